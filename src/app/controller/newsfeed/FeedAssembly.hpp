#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/model/Article.hpp"

namespace app::feed {

/// Article ids of the two ad-slot placeholders.
inline constexpr const char* kBannerSlotID = "inline_ad_id";
inline constexpr const char* kNativeSlotID = "gemini_inline_ad_id";

/// A new slot placeholder: an article with only its id set.
ArticlePtr makeSlot(const char* slotID);
bool isBannerSlot(const Article& article);
bool isNativeSlot(const Article& article);
bool isSlot(const Article& article);

/// What an assembly needs besides the gathered articles. Alert sub-categories are compared
/// by their whole id.
struct AssemblyRules {
    /// Remove dismissed alerts and forget dismissed ids no longer gathered (front page).
    bool removeDismissed = false;
    std::set<std::string> dismissedIDs;
    /// Sub-category ids of the alert kinds the user switched off.
    std::set<std::string> switchedOffAlertSubcategoryIDs;
    /// Sub-category ids of all alert kinds the store knows (kept out of the pager list).
    std::set<std::string> alertSubcategoryIDs;
};

/// Ad-slot settings of the station.
struct SlotRules {
    long bannerInterval = 0;  ///< articles between banner slots (0 when absent)
    long nativeInterval = 0;  ///< articles between native slots (0 when absent)
    std::string nativeKey;    ///< the native-ads key (empty when absent)
};

struct AssemblyResult {
    /// The rows: sorted, filtered, without duplicates, lead marked, ad slots placed.
    std::vector<ArticlePtr> articles;
    /// The list the article pager pages through: rows before the slots, without alerts.
    std::vector<ArticlePtr> pureArticles;
    /// The first ordinary article, marked as the lead; none when there is none.
    ArticlePtr lead;
    /// The dismissed ids to store (those still gathered), when dismissals were applied.
    std::optional<std::set<std::string>> dismissedIDsToStore;
    /// After `appendPage`: the number of rows kept in place when every shown row was kept,
    /// so only the rows after them are new; none when shown rows went away.
    std::optional<std::size_t> keptRows;
};

/// Alerts first, then newest first; equal keys keep their gathered order.
void sortArticles(std::vector<ArticlePtr>& articles);

/// Runs the whole assembly on `gathered` (the stored articles of the feed's items).
AssemblyResult assemble(std::vector<ArticlePtr> gathered, const AssemblyRules& rules, const SlotRules& slots);

/// A page load: the rows already shown (`shownRows`, slots included, `shownLead` their lead)
/// keep their places and their lead, and the articles of `assembled` not shown yet follow
/// them in their sorted order with slots of their own. Re-sorting the whole list instead
/// would move shown rows under the user's eyes (a table that inserts only the new rows would
/// then show stories twice and skip others). Shown articles no longer assembled (a dismissed
/// alert, a switched-off kind) go. `alertSubcategoryIDs` keeps alerts out of the pager list.
AssemblyResult appendPage(const std::vector<ArticlePtr>& shownRows, const ArticlePtr& shownLead,
                          AssemblyResult assembled, const std::set<std::string>& alertSubcategoryIDs,
                          const SlotRules& slots);

/// Keeps only the articles whose ids are in `fetched` (what a first-page fetch returned), so a
/// refresh shows the first page again rather than every page stored so far, re-sorted.
void keepFetched(std::vector<ArticlePtr>& gathered, const std::set<std::string>& fetched);

/// Places banner and native slot placeholders between the counted articles (neither alerts
/// nor `lead`). Native slots are off only when the key is empty and the native interval
/// is 0; the banner interval falls back to 8 when both intervals are 0.
std::vector<ArticlePtr> injectInlineAds(const std::vector<ArticlePtr>& articles, const ArticlePtr& lead,
                                        const SlotRules& slots);

}  // namespace app::feed
