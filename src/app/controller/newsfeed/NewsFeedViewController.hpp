#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/ads/AdManagerDelegate.hpp"
#include "app/ads/ContentItem.hpp"
#include "app/controller/base/BaseViewController.hpp"
#include "app/controller/newsfeed/AlertTableViewCell.hpp"
#include "app/controller/newsfeed/FeedAssembly.hpp"
#include "app/controller/newsfeed/InlineAdTableViewCell.hpp"
#include "app/model/AdConfiguration.hpp"
#include "app/model/Article.hpp"
#include "app/model/NavigationItem.hpp"
#include "app/model/SubcategoryItem.hpp"
#include "app/rest/APIManager.hpp"
#include "app/util/MapTable.hpp"
#include "platform/ads/BannerView.hpp"
#include "platform/ads/NativeAd.hpp"
#include "platform/foundation/Error.hpp"
#include "platform/ui/ActivityIndicatorView.hpp"
#include "platform/ui/Color.hpp"
#include "platform/ui/Geometry.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/RefreshControl.hpp"
#include "platform/ui/TableView.hpp"

namespace platform {
struct Notification;
}

namespace platform::ui {
class AlertView;
}

namespace app {

/// The news feed: the front page (no sub-category) or a category feed. It fetches its
/// items' articles as a chain of requests, one after another, and after each chain rebuilds
/// its rows from the settings store: alerts first, newest first, dismissed alerts and
/// switched-off alert kinds removed, duplicates dropped, the lead marked and ad slots
/// placed. It pages further from the last standard row, refreshes on pull-down and opens
/// a pushed article.
///
/// Every chain keeps its own progress; only the newest chain's assembly reaches the table,
/// so a pull-down during a chain cannot mix the two.
class NewsFeedViewController : public BaseViewController,
                               public platform::ui::TableViewDataSource,
                               public platform::ui::TableViewDelegate,
                               public AlertTableViewCellDelegate,
                               public InlineAdTableViewCellDelegate,
                               public AdManagerDelegate,
                               public platform::ads::BannerViewDelegate,
                               public platform::ads::NativeAdDelegate {
public:
    /// An article the feed asked to open, with the list the article pager pages
    /// through and the article's index in it (none when it is not in the list).
    struct ArticleOpenRequest {
        ArticlePtr article;
        std::vector<ArticlePtr> articleArray;
        std::optional<std::size_t> index;
    };

    static constexpr double kFooterHeight = 5;
    static constexpr const char* kRetrievingTitle = "Retrieving Article";
    static constexpr const char* kRetrievingMessage = "Please wait while the article is retrieved";
    static constexpr const char* kUnavailableMessage = "Sorry the article is no longer available.";
    static constexpr const char* kErrorTitle = "Error Retrieving Articles";
    static constexpr const char* kErrorMessage = "There was an error retrieving some articles. Please try again later.";
    static constexpr const char* kAllSubcategoriesID = "all_the_subcategory_things";
    /// The playlist's menu type number, which the playlist button asks the centre to show
    /// (`MenuType::Playlist`: the menu's types sit above this screen and are not included).
    static constexpr std::int32_t kPlaylistMenuType = 4;
    /// The longest a fetch chain takes before its feed is shown: the platform's time-out of
    /// one request. Its items are asked for one after another, so a service that trickles
    /// would otherwise hold a blank feed for that time once per item. A chain whose time runs
    /// out has failed: it shows the alert `kErrorTitle`.
    static constexpr double kChainTimeoutSeconds = 60;

    explicit NewsFeedViewController(AppContextPtr context);
    ~NewsFeedViewController() override;
    std::string className() const override { return "NewsFeedViewController"; }

    // Set by the side menu before `reloadView`.
    const std::string& navigationTitle() const { return navigationTitle_; }
    void setNavigationTitle(std::string title) { navigationTitle_ = std::move(title); }
    const SubcategoryItemPtr& subcategoryItem() const { return subcategoryItem_; }
    void setSubcategoryItem(SubcategoryItemPtr item) { subcategoryItem_ = std::move(item); }

    const std::shared_ptr<platform::ui::TableView>& articlesTableView() const { return tableView_; }
    const std::vector<ArticlePtr>& articles() const { return articles_; }
    const std::vector<ArticlePtr>& pureArticleArray() const { return pureArticleArray_; }
    const std::shared_ptr<platform::ui::Label>& noArticlesLabel() const { return noArticlesLabel_; }
    const std::shared_ptr<platform::ui::RefreshControl>& articleTableRefreshControl() const { return refreshControl_; }
    const std::shared_ptr<platform::ui::ActivityIndicatorView>& loadMoreActivityIndicatorView() const {
        return loadMoreSpinner_;
    }
    std::int32_t offset() const { return offset_; }
    bool isLoadingData() const { return isLoadingData_; }
    /// Whether a fetch has begun: before the first, the feed shows nothing at all.
    bool hasStartedFetching() const { return latestChain_ != 0; }
    bool cancelArticleFetch() const { return cancelArticleFetch_; }
    const std::shared_ptr<platform::ui::AlertView>& alertView() const { return alertView_; }
    const std::vector<ContentItemPtr>& adItems() const { return adItems_; }
    /// What taps and pushes asked to open, oldest first; each also pushed an article pager.
    const std::vector<ArticleOpenRequest>& openRequests() const { return openRequests_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void updateUI() override;

    void reloadView();
    void fetchArticles();
    void onArticleTableRefreshControlSelected();
    void onCenterPanelShowComplete(const platform::Notification& notification);
    void onPlaylistClick();
    void showArticleNotification(const nlohmann::json& payload);
    void showArticleID(const std::string& articleID, const std::string& subcategoryID);
    void showArticle(const ArticlePtr& article, const std::vector<ArticlePtr>& articleArray);
    void updateAdConfiguration();

    platform::ui::Rect articleTableViewFrame();
    platform::ui::Color getBackgroundColorForArticle(const Article& article) const;
    platform::ui::Color getDividerColorForArticle(const Article& article) const;

    // Native slots.
    std::shared_ptr<platform::ads::NativeAd> getNativeAdAtIndex(std::size_t row);
    void getAdsIfNeeded();
    void reloadAds();

    // Table.
    int tableViewNumberOfRowsInSection(platform::ui::TableView& tableView, int section) override;
    std::shared_ptr<platform::ui::TableViewCell> tableViewCellForRowAtIndexPath(
        platform::ui::TableView& tableView, const platform::ui::IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(platform::ui::TableView&, const platform::ui::IndexPath&) override;
    double tableViewHeightForHeaderInSection(platform::ui::TableView&, int) override { return 0; }
    double tableViewHeightForFooterInSection(platform::ui::TableView&, int) override { return kFooterHeight; }
    std::shared_ptr<platform::ui::View> tableViewViewForFooterInSection(platform::ui::TableView&, int) override;
    void tableViewWillDisplayCellForRowAtIndexPath(platform::ui::TableView&, platform::ui::TableViewCell& cell,
                                                   const platform::ui::IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(platform::ui::TableView& tableView,
                                          const platform::ui::IndexPath& indexPath) override;
    void scrollViewDidEndDecelerating(platform::ui::ScrollView&) override;

    // Rows, ads and alerts.
    void alertTableViewCellRemoveArticle(const ArticlePtr& article) override;
    void inlineAdTableViewAdDidReceiveAdForArticle(const ArticlePtr& article) override;
    void inlineAdTableViewAdDidFailForArticle(const ArticlePtr& article) override;
    void adIsAvailable(AdManager&) override {}
    void adViewDidReceiveAd(platform::ads::BannerView& bannerView) override;
    void adViewDidFailToReceiveAd(platform::ads::BannerView& bannerView, const platform::Error& error) override;
    void alertViewClickedButtonAtIndex(platform::ui::AlertView& alertView, int buttonIndex) override;

private:
    int firstVisibleRow() const;
    void prefillArticleBodies(int firstRow);
    struct Chain {
        std::uint64_t id = 0;
        std::int32_t offset = 0;
        std::int32_t numSectionArticlesRetrieved = 0;
        bool shouldFetchFilteredArticles = false;
        bool shouldRefreshDismissedArticles = false;
        std::vector<SubcategoryItemPtr> filteredSubcategoryItems;
        /// Ids of the articles the chain's requests returned, and whether one failed.
        std::set<std::string> fetchedIDs;
        bool requestFailed = false;
        /// The first failure of its requests, which an empty feed tells.
        std::optional<platform::Error> failure;
        /// Its time ran out before its requests were in; it was assembled then.
        bool timedOut = false;
        /// Its requests are in (the last one's failure told, if it was one) and its assembly
        /// is on its way: its time can no longer run out.
        bool assemblyScheduled = false;
        /// Assembled: the requests still out change nothing.
        bool ended = false;
        void record(const platform::Result<APIManager::List<ArticlePtr>>& articles);
    };
    using ChainPtr = std::shared_ptr<Chain>;

    std::shared_ptr<NewsFeedViewController> self();
    void schedule(std::function<void(NewsFeedViewController&)> step);
    void fetchArticlesForNavigationItem(const ChainPtr& chain, const NavigationItemPtr& item, bool continuing);
    void fetchArticlesForSubcategoryItem(const ChainPtr& chain, const SubcategoryItemPtr& item);
    void scheduleAssembly(const ChainPtr& chain);
    void startDeadline(const ChainPtr& chain);
    /// What the feed says when it has no rows after `chain`.
    std::string emptyFeedText(const Chain& chain) const;
    void setEmptyFeedText(const std::string& text);
    void onArticlesRetrieved(const ChainPtr& chain);
    std::vector<ArticlePtr> gather(const Chain& chain) const;
    void updateTable(const Chain& chain, std::optional<std::size_t> keptRows);
    void openPendingPushArticle();
    void getArticleWithArticleID(const std::string& articleID, const std::string& subcategoryID);
    void setNetworkActivity(bool on);
    AdConfigurationPtr feedAdConfiguration(bool bannerFallback) const;
    std::shared_ptr<platform::ads::BannerView> createBannerAdWithAdUnitID(const std::string& adUnitID);
    bool isLeadRow(const Article& article) const { return lead_ && lead_.get() == &article; }

    std::string navigationTitle_;
    SubcategoryItemPtr subcategoryItem_;
    std::shared_ptr<platform::ui::TableView> tableView_;
    std::shared_ptr<platform::ui::Label> noArticlesLabel_;
    std::shared_ptr<platform::ui::RefreshControl> refreshControl_;
    std::shared_ptr<platform::ui::ActivityIndicatorView> loadMoreSpinner_;
    std::vector<ArticlePtr> articles_;
    std::vector<ArticlePtr> pureArticleArray_;
    ArticlePtr lead_;
    std::int32_t offset_ = 0;
    platform::ui::IndexPath lastIndexPath_{0, 0};
    bool isLoadingData_ = false;
    /// The page under way was asked for by a row that a user scrolled down to.
    bool pageLoadFollowsScroll_ = false;
    bool cancelArticleFetch_ = false;
    std::shared_ptr<platform::ui::AlertView> alertView_;
    maptable::MapTable<std::size_t, platform::ads::NativeAd> mapTable_;
    std::vector<ContentItemPtr> adItems_;
    std::vector<ArticleOpenRequest> openRequests_;
    std::uint64_t latestChain_ = 0;
    platform::ObserverToken pushObserver_;
    platform::ObserverToken centerPanelObserver_;
};

}  // namespace app
