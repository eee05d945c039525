/*
 * Turns gathered articles into the rows of the feed. `assemble` sorts, filters, picks the lead,
 * drops duplicates, copies out the pager list and places the ad slots last, so the earlier steps
 * deal with real articles only. `appendPage` takes such a result, discards its slots and merges it
 * behind the rows already shown. Articles are shared pointers, so setting a lead flag changes the
 * object that other lists hold too.
 */
#include "app/controller/newsfeed/FeedAssembly.hpp"

#include <algorithm>
#include <unordered_map>

#include <string_view>
#include <unordered_set>

namespace app::feed {

ArticlePtr makeSlot(const char* slotID) {
    auto slot = std::make_shared<Article>();
    slot->setArticleID(std::string(slotID));
    return slot;
}

// An article without an id compares unequal to the slot id, so it is not taken for a slot.
bool isBannerSlot(const Article& article) {
    return article.articleID() == kBannerSlotID;
}
bool isNativeSlot(const Article& article) {
    return article.articleID() == kNativeSlotID;
}
bool isSlot(const Article& article) {
    return isBannerSlot(article) || isNativeSlot(article);
}

namespace {

struct Keyed {
    ArticlePtr article;
    bool alert;
};

// Slot placement over articles whose alert flags are already known; `alert(i)` says
// whether article i is an alert.
template <typename AlertFlag>
std::vector<ArticlePtr> placeSlots(const std::vector<ArticlePtr>& articles, const ArticlePtr& lead,
                                   const SlotRules& slots, AlertFlag alert);

bool inSet(const std::set<std::string>& ids, const std::optional<std::string>& id) {
    return id && ids.count(*id) > 0;
}

// The alert flag costs a catalogue lookup; it is read once per article.
std::vector<Keyed> keyed(std::vector<ArticlePtr> articles) {
    std::vector<Keyed> result;
    result.reserve(articles.size());
    // Nulls are dropped here, which lets the sorting and filtering below dereference each entry
    // unchecked.
    for (auto& article : articles)
        if (article) result.push_back({std::move(article), false});
    for (auto& entry : result) entry.alert = entry.article->isAlert();
    return result;
}

void sortKeyed(std::vector<Keyed>& entries) {
    std::stable_sort(entries.begin(), entries.end(), [](const Keyed& a, const Keyed& b) {
        if (a.alert != b.alert) return a.alert;
        // An article without a date sorts as the oldest.
        const auto& da = a.article->updatedDate();
        const auto& db = b.article->updatedDate();
        // Two undated articles give false in both directions and so count as equal;
        // `std::stable_sort` needs such a strict ordering.
        if (!da || !db) return da.has_value() && !db.has_value();
        return *da > *db;
    });
}

}  // namespace

// The vector is emptied and refilled, and can come back shorter because `keyed` leaves out nulls.
void sortArticles(std::vector<ArticlePtr>& articles) {
    auto entries = keyed(std::move(articles));
    sortKeyed(entries);
    articles.clear();
    for (auto& entry : entries) articles.push_back(std::move(entry.article));
}

AssemblyResult assemble(std::vector<ArticlePtr> gathered, const AssemblyRules& rules, const SlotRules& slots) {
    AssemblyResult result;
    auto entries = keyed(std::move(gathered));
    sortKeyed(entries);

    // When this step is skipped `dismissedIDsToStore` stays unset, which differs from an empty
    // set, meaning that none of the ids was gathered. With a and b dismissed and b and c gathered,
    // b is removed, {b} is to be stored and a is forgotten.
    if (rules.removeDismissed && !rules.dismissedIDs.empty()) {
        std::set<std::string> stillGathered;
        std::erase_if(entries, [&](const Keyed& e) {
            if (!inSet(rules.dismissedIDs, e.article->articleID())) return false;
            stillGathered.insert(*e.article->articleID());
            return true;
        });
        result.dismissedIDsToStore = std::move(stillGathered);
    }

    if (!rules.switchedOffAlertSubcategoryIDs.empty())
        std::erase_if(entries, [&](const Keyed& e) {
            return inSet(rules.switchedOffAlertSubcategoryIDs, e.article->subcategoryID());
        });

    // The lead is chosen before duplicates go, so a duplicate can take the lead away.
    // The ids stay alive in the entries' articles for the whole pass.
    std::unordered_set<std::string_view> seen;
    seen.reserve(entries.size());
    std::vector<bool> duplicate(entries.size(), false);
    // Alerts come first after the sort and are kept even when they repeat an id, but their ids
    // still count as seen. For an alert a followed by ordinary articles a and b, the ordinary a is
    // picked as lead and then found to be a duplicate, so the list ends without a lead; b does not
    // take over.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        auto& e = entries[i];
        bool lead = !e.alert && !result.lead;
        e.article->setIsLeadArticle(lead);
        if (lead) result.lead = e.article;
        const auto& id = e.article->articleID();
        // Articles without an id share the empty key, so they count as duplicates of each other.
        const std::string_view key = id ? std::string_view(*id) : std::string_view();
        if (e.alert) {
            seen.insert(key);
        } else if (!seen.insert(key).second) {
            duplicate[i] = true;
        }
    }
    // Filled in step with `result.articles`, so that index i means the same article in both when
    // the slots are placed.
    std::vector<bool> alerts;
    result.articles.reserve(entries.size());
    alerts.reserve(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (!duplicate[i]) {
            result.articles.push_back(entries[i].article);
            alerts.push_back(entries[i].alert);
        }
    // The search compares pointers, so an alert with the lead's id does not keep the lead alive.
    if (result.lead && std::find(result.articles.begin(), result.articles.end(), result.lead) == result.articles.end())
        result.lead = nullptr;

    // The test is the sub-category id, not the alert flag; an article without a sub-category stays
    // in the pager list.
    for (const auto& article : result.articles)
        if (!inSet(rules.alertSubcategoryIDs, article->subcategoryID())) result.pureArticles.push_back(article);

    result.articles = placeSlots(result.articles, result.lead, slots, [&](std::size_t i) { return alerts[i]; });
    return result;
}

namespace {

std::string idOf(const Article& article) {
    return article.articleID().value_or(std::string());
}

}  // namespace

AssemblyResult appendPage(const std::vector<ArticlePtr>& shownRows, const ArticlePtr& shownLead,
                          AssemblyResult assembled, const std::set<std::string>& alertSubcategoryIDs,
                          const SlotRules& slots) {
    // `emplace` keeps the first article for an id, so later ones with the same id do not replace
    // it.
    std::unordered_map<std::string, ArticlePtr> current;
    for (const auto& article : assembled.articles)
        if (article && !isSlot(*article)) current.emplace(idOf(*article), article);

    AssemblyResult result;
    result.dismissedIDsToStore = std::move(assembled.dismissedIDsToStore);
    std::unordered_set<std::string> shownIDs;
    for (const auto& row : shownRows) {
        if (!row) continue;
        // Shown slots keep their place even when articles around them go.
        if (isSlot(*row)) {
            result.articles.push_back(row);
            continue;
        }
        const auto found = current.find(idOf(*row));
        if (found == current.end() || !shownIDs.insert(found->first).second) continue;
        // The stored copy may be newer than the row's: the pager shows the stored one.
        result.articles.push_back(found->second);
        // The lead is matched by id because the stored copy may be another object. If the shown
        // lead has gone, no other article is promoted.
        if (shownLead && idOf(*shownLead) == found->first) result.lead = found->second;
    }
    // Each shown row adds at most one article, so equal sizes mean none was dropped. This must be
    // checked before the new articles are appended.
    if (result.articles.size() == shownRows.size()) result.keptRows = shownRows.size();

    std::vector<ArticlePtr> added;
    for (const auto& article : assembled.articles)
        if (article && !isSlot(*article) && !shownIDs.count(idOf(*article))) added.push_back(article);
    // Without a lead to skip, only alerts go uncounted, and counting starts afresh at the page
    // boundary. With a banner interval of 3, native slots off and 4 ordinary articles added, the
    // banner lands before the fourth.
    for (const auto& article : injectInlineAds(added, nullptr, slots)) result.articles.push_back(article);

    for (const auto& article : result.articles) {
        if (isSlot(*article)) continue;
        // `assemble` may have marked a different lead, so the flag is set again on the articles
        // kept here.
        article->setIsLeadArticle(article == result.lead);
        if (!inSet(alertSubcategoryIDs, article->subcategoryID())) result.pureArticles.push_back(article);
    }
    return result;
}

void keepFetched(std::vector<ArticlePtr>& gathered, const std::set<std::string>& fetched) {
    std::erase_if(gathered, [&](const ArticlePtr& article) { return !article || !fetched.count(idOf(*article)); });
}

std::vector<ArticlePtr> injectInlineAds(const std::vector<ArticlePtr>& articles, const ArticlePtr& lead,
                                        const SlotRules& slots) {
    // Reads the alert flag from the articles themselves, so the list must not hold nulls.
    return placeSlots(articles, lead, slots, [&](std::size_t i) { return articles[i]->isAlert(); });
}

namespace {

template <typename AlertFlag>
std::vector<ArticlePtr> placeSlots(const std::vector<ArticlePtr>& articles, const ArticlePtr& lead,
                                   const SlotRules& slots, AlertFlag alert) {
    const long nativeInterval = slots.nativeInterval;
    const bool nativeOn = !(slots.nativeKey.empty() && nativeInterval == 0);
    long bannerInterval = slots.bannerInterval;
    if (bannerInterval == 0 && nativeInterval == 0) bannerInterval = 8;
    // The size includes the lead and alerts. A list shorter than the banner interval gets no
    // slots, native ones included.
    if (articles.empty() || static_cast<long>(articles.size()) < bannerInterval) return articles;

    std::vector<ArticlePtr> placed;
    placed.reserve(articles.size() + articles.size() / 2 + 1);
    long counted = 0;
    bool nativeTurn = nativeOn;
    for (std::size_t i = 0; i < articles.size(); ++i) {
        const auto& article = articles[i];
        // The lead and alerts neither advance the count nor get a slot directly before them.
        if (article == lead || alert(i)) {
            placed.push_back(article);
            continue;
        }
        // A slot goes in just before a counted article, so none ends the list. Native slots take
        // the first turn when on: with both intervals 2, articles 1 to 6 become 1 2 native 3 4
        // banner 5 6.
        if (bannerInterval >= 1 && counted == bannerInterval && !nativeTurn) {
            placed.push_back(makeSlot(kBannerSlotID));
            // Without native slots the turn stays with the banner, so banners follow every
            // interval whatever its parity.
            nativeTurn = nativeOn;
            counted = 0;
        } else if (nativeOn && counted == nativeInterval && nativeTurn) {
            placed.push_back(makeSlot(kNativeSlotID));
            nativeTurn = false;
            counted = 0;
        }
        ++counted;
        placed.push_back(article);
    }
    return placed;
}

}  // namespace

}  // namespace app::feed
