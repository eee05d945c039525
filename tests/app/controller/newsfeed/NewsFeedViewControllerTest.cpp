#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "app/AppTest.hpp"
#include "app/controller/article/ArticleBodyPages.hpp"
#include "app/controller/article/ArticlePageViewController.hpp"
#include "app/controller/menu/MenuType.hpp"
#include "app/controller/newsfeed/NewsFeedViewController.hpp"
#include "app/model/NavigationItem.hpp"
#include "app/model/SubcategoryItem.hpp"
#include "app/store/RecordCatalogue.hpp"
#include "app/store/UserPreferences.hpp"
#include "app/util/AppNotifications.hpp"
#include "cli/demo/DemoHostileReplies.hpp"
#include "platform/foundation/Bundle.hpp"
#include "platform/foundation/UserDefaults.hpp"
#include "platform/net/HttpClient.hpp"
#include "platform/ui/AlertView.hpp"
#include "platform/ui/Application.hpp"
#include "platform/ui/IndexPath.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/Screen.hpp"
#include "platform/ui/Window.hpp"
#include "support/LoopbackServer.hpp"

using app::NewsFeedViewController;
using nlohmann::json;

namespace {

// A news service on loopback that serves canned article pages and records the order of
// the requests it gets.
class NewsFeedTest : public app_test::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        server_.server.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
            // A held article reply waits, so a test can act before the reply arrives.
            if (request.path.rfind("/ws/v2/news/article/", 0) == 0)
                while (holdArticles_) std::this_thread::sleep_for(std::chrono::milliseconds(2));
            // A held feed page waits too, so a refresh is still running when a test looks.
            if (request.path.rfind("/ws/v2/news/navigation_articles/", 0) == 0 ||
                request.path.rfind("/ws/v2/news/sub_category/", 0) == 0) {
                if (holdFeeds_) ++heldFeeds_;
                while (holdFeeds_) std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            if (isHeldAlone(request.path)) {
                ++heldAlone_;
                heldAnswer_.wait();
            }
            std::lock_guard lock(mutex_);
            paths_.push_back(request.path);
            if (trickling_.count(request.path))
                return demo::serveHostileReply(response, demo::HostileReply::Trickle,
                                               [this] { return stopping_.load(); });
            if (auto hostile = hostile_.find(request.path); hostile != hostile_.end())
                return demo::serveHostileReply(response, hostile->second);
            auto it = replies_.find(request.path);
            response.status = it == replies_.end() ? 200 : it->second.first;
            response.set_header("Connection", "close");
            response.set_content(it == replies_.end() ? "[]" : it->second.second, "application/json");
        });
        server_.start();
        platform::Bundle::main().setInfoOverride(app::info::kNewsServiceProductionURL, server_.baseUrl());
        store().setEnvironmentType(2);
        store().preferences().setBreakingNewsAlertsActive(true);
        const json navigation[] = {
            {{"navigation_id", "10"},
             {"nav_name", "News"},
             {"sub_categories",
              {{{"sub_category_id", "101"}, {"navigation_id", "10"}, {"name", "Local"}},
               {{"sub_category_id", "102"}, {"navigation_id", "10"}, {"name", "Politics"}}}}},
            {{"navigation_id", "20"},
             {"nav_name", "Sports"},
             {"sub_categories", {{{"sub_category_id", "201"}, {"navigation_id", "20"}, {"name", "College"}}}}},
            {{"navigation_id", "60"},
             {"nav_name", "Alerts"},
             {"sub_categories",
              {{{"sub_category_id", "601"}, {"navigation_id", "60"}, {"name", "breaking_news"}, {"color", "Green"}}}}},
            {{"navigation_id", "30"}, {"nav_name", "Team"}, {"type", "news_team"}}};
        for (const auto& item : navigation)
            store().catalogue().addNavigationItem(app::NavigationItem::navigationItemWithData(item, catalogue()));
        serve(
            "/ws/v2/news/navigation_articles/10/0", 200,
            R"([{"article_id":"a1","sub_category_id":"101","article_title":"First","updated_date":"2025-12-31 10:00:00"},
                  {"article_id":"a2","sub_category_id":"102","article_title":"Second","updated_date":"2025-12-31 09:00:00"}])");
        serve(
            "/ws/v2/news/navigation_articles/60/0", 200,
            R"([{"article_id":"x1","sub_category_id":"601","article_title":"Alert","updated_date":"2025-12-30 10:00:00"}])");
        window_ = std::make_shared<platform::ui::Window>(platform::ui::Rect{0, 0, 320, 568});
        window_->makeKeyAndVisible();
        makeFeed();
    }
    void TearDown() override {
        holdArticles_ = false;
        holdFeeds_ = false;
        heldAnswer_.release();
        stopping_ = true;
        feed_.reset();
        window_.reset();
        server_.stop();
        AppTest::TearDown();
    }
    // A short table shows only its first rows, so no page load starts by itself.
    void makeFeed() {
        feed_ = std::make_shared<NewsFeedViewController>(context());
        feed_->view()->setFrame({0, 0, 320, 120});
        feed_->updateUI();
    }
    void serve(const std::string& path, int status, std::string body) {
        std::lock_guard lock(mutex_);
        replies_[path] = {status, std::move(body)};
    }
    std::vector<std::string> paths() {
        std::lock_guard lock(mutex_);
        return paths_;
    }
    void clearPaths() {
        std::lock_guard lock(mutex_);
        paths_.clear();
    }
    // One path's reply waits until `heldAnswer_` is released; the others go on.
    void holdAlone(const std::string& path) {
        std::lock_guard lock(mutex_);
        heldAlonePath_ = path;
    }
    bool isHeldAlone(const std::string& path) {
        std::lock_guard lock(mutex_);
        return path == heldAlonePath_;
    }
    // Runs until the chain's requests are in and its assembly ended the refresh.
    void fetchAndWait(std::size_t requests) {
        feed_->fetchArticles();
        ASSERT_TRUE(runUntil(
            [&] { return paths().size() >= requests && !feed_->articleTableRefreshControl()->isRefreshing(); }));
        advance(0);
    }
    std::vector<std::string> rowIDs() {
        std::vector<std::string> ids;
        for (const auto& a : feed_->articles()) ids.push_back(a->articleID().value_or("?"));
        return ids;
    }

    testing_support::LoopbackServer server_;
    std::mutex mutex_;
    std::map<std::string, std::pair<int, std::string>> replies_;
    std::vector<std::string> paths_;
    std::atomic<bool> holdArticles_{false};
    std::atomic<bool> holdFeeds_{false};
    std::atomic<int> heldFeeds_{0};                      // feed requests that arrived while held
    std::set<std::string> trickling_;                    // paths answered a byte a second, until the test ends
    std::map<std::string, demo::HostileReply> hostile_;  // paths answered with a reply that ends
    std::string heldAlonePath_;
    std::atomic<int> heldAlone_{0};  // requests of that path that arrived
    testing_support::HeldAnswer heldAnswer_;
    std::atomic<bool> stopping_{false};
    std::shared_ptr<platform::ui::Window> window_;
    std::shared_ptr<NewsFeedViewController> feed_;
};

const std::string kNav = "/ws/v2/news/navigation_articles/";
const std::string kSub = "/ws/v2/news/sub_category/";

// The feed asks the side menu and the centre through the app's notifications: the playlist
// button for the playlist's screen, and a feed appearing while the menu searches for the
// search menu's width.
TEST_F(NewsFeedTest, PlaylistButtonAndSearchMenuReachTheMenuWithTheirValues) {
    std::vector<std::int32_t> menuTypes;
    auto menuToken = app::notifications::observe(app::notifications::kSetCenterViewController,
                                                 [&](std::int32_t type) { menuTypes.push_back(type); });
    feed_->onPlaylistClick();
    EXPECT_EQ(menuTypes, std::vector<std::int32_t>{app::menuTypeNumber(app::MenuType::Playlist)});

    std::vector<double> widths;
    auto widthToken = app::notifications::observe(app::notifications::kSideMenuSizeUpdate,
                                                  [&](double width) { widths.push_back(width); });
    struct Case {
        std::int32_t menuMode;
        std::vector<double> announced;
    };
    const double screen = platform::ui::Screen::main().bounds().width();
    for (const auto& c : {Case{1, {}}, Case{3, {screen - 50}}}) {
        widths.clear();
        store().setSideMenuMode(c.menuMode);
        feed_->viewWillAppear(false);
        feed_->viewWillDisappear(false);
        EXPECT_EQ(widths, c.announced) << "menu mode " << c.menuMode;
    }
}

TEST_F(NewsFeedTest, FrontPageRequestsEveryNavigationItemInOrderThenAssembles) {
    fetchAndWait(4);
    EXPECT_EQ(paths(), (std::vector<std::string>{kNav + "10/0", kNav + "20/0", kNav + "60/0", kNav + "30/0"}));
    EXPECT_EQ(rowIDs(), (std::vector<std::string>{"x1", "a1", "a2"}));
    EXPECT_EQ(feed_->pureArticleArray().size(), 2u);
    EXPECT_EQ(feed_->articlesTableView()->numberOfRowsInSection(0), 3);
}

TEST_F(NewsFeedTest, FavouritesRequestTheirSubcategoriesAndAlertsAndPageOnFromTheLastStandardRow) {
    store().addFilteredSubcategoryID("201");
    serve(kSub + "201/0", 200,
          R"([{"article_id":"s1","sub_category_id":"201","updated_date":"2025-12-31 08:00:00"},
              {"article_id":"s2","sub_category_id":"201","updated_date":"2025-12-31 07:00:00"}])");
    fetchAndWait(2);
    EXPECT_EQ(paths(), (std::vector<std::string>{kSub + "201/0", kSub + "601/0"}));
    ASSERT_EQ(rowIDs(), (std::vector<std::string>{"s1", "s2"}));

    clearPaths();
    auto& table = *feed_->articlesTableView();
    feed_->tableViewCellForRowAtIndexPath(table, platform::ui::IndexPath::forRow(1, 0));
    EXPECT_TRUE(feed_->isLoadingData());
    EXPECT_EQ(feed_->offset(), 1);
    ASSERT_TRUE(runUntil([&] { return paths().size() >= 2 && !feed_->isLoadingData(); }));
    EXPECT_EQ(paths(), (std::vector<std::string>{kSub + "201/1", kSub + "601/1"}));
}

// The next page brings a story newer than the shown ones: it joins the list after them, so
// the rows the table keeps still show their own stories and none shows twice; a pull-down
// shows the first page again as it was.
TEST_F(NewsFeedTest, TheNextPageFollowsTheShownRowsAndARefreshShowsTheFirstPageAgain) {
    serve(kNav + "10/1", 200,
          R"([{"article_id":"a3","sub_category_id":"101","updated_date":"2025-12-31 11:00:00"},
              {"article_id":"a4","sub_category_id":"102","updated_date":"2025-12-31 08:00:00"}])");
    fetchAndWait(4);
    ASSERT_EQ(rowIDs(), (std::vector<std::string>{"x1", "a1", "a2"}));

    clearPaths();
    auto& table = *feed_->articlesTableView();
    feed_->tableViewCellForRowAtIndexPath(table, platform::ui::IndexPath::forRow(2, 0));
    ASSERT_TRUE(runUntil([&] { return paths().size() >= 4 && !feed_->isLoadingData(); }));
    advance(0);
    EXPECT_EQ(rowIDs(), (std::vector<std::string>{"x1", "a1", "a2", "a3", "a4"}));
    EXPECT_EQ(table.numberOfRowsInSection(0), 5);
    std::vector<std::string> pager;
    for (const auto& article : feed_->pureArticleArray()) pager.push_back(article->articleID().value_or("?"));
    EXPECT_EQ(pager, (std::vector<std::string>{"a1", "a2", "a3", "a4"}));
    EXPECT_TRUE(feed_->articles()[1]->isLeadArticle());
    EXPECT_FALSE(feed_->articles()[3]->isLeadArticle());

    clearPaths();
    feed_->onArticleTableRefreshControlSelected();
    ASSERT_TRUE(runUntil([&] { return paths().size() >= 4 && !feed_->articleTableRefreshControl()->isRefreshing(); }));
    advance(0);
    EXPECT_EQ(rowIDs(), (std::vector<std::string>{"x1", "a1", "a2"}));
}

// The next page brings the row that asked for it back to the bottom for a user who scrolled
// down to it; a feed whose first row was still at its top (the page did not fill the screen)
// stays there.
TEST_F(NewsFeedTest, TheNextPageMovesTheFeedOnlyForAUserWhoScrolledToItsLastRow) {
    serve(kNav + "10/1", 200,
          R"([{"article_id":"a3","sub_category_id":"101","updated_date":"2025-12-31 08:00:00"},
              {"article_id":"a4","sub_category_id":"102","updated_date":"2025-12-31 07:00:00"}])");
    auto& table = *feed_->articlesTableView();
    struct Case {
        double scrolledTo;
        double offsetAfter;
    };
    // The 120 pt table over an alert row (81), the lead (243) and the last row (81, at 324).
    for (const auto& c : {Case{0, 0}, Case{200, 324 + 81 - 120}}) {
        clearPaths();
        feed_->onArticleTableRefreshControlSelected();
        ASSERT_TRUE(
            runUntil([&] { return paths().size() >= 4 && !feed_->articleTableRefreshControl()->isRefreshing(); }));
        advance(0);
        ASSERT_EQ(rowIDs(), (std::vector<std::string>{"x1", "a1", "a2"}));
        table.setContentOffset({0, c.scrolledTo});
        clearPaths();
        feed_->tableViewCellForRowAtIndexPath(table, platform::ui::IndexPath::forRow(2, 0));
        ASSERT_TRUE(runUntil([&] { return paths().size() >= 4 && !feed_->isLoadingData(); }));
        advance(0);
        ASSERT_EQ(rowIDs().size(), 5u);
        EXPECT_DOUBLE_EQ(table.contentOffset().y, c.offsetAfter) << "scrolled to " << c.scrolledTo;
    }
}

// A first page whose last row is in view asks for the next page while the table shows it. That
// page load holds until its own assembly: the rows laid out again once the refresh ended ask for
// the last row once more and start nothing, and page 1 is the page that comes (a second load
// would have asked for page 2, leaving page 1 unseen).
TEST_F(NewsFeedTest, APageLoadStartedAsThePageIsShownHoldsUntilItsOwnAssembly) {
    serve(kNav + "10/1", 200,
          R"([{"article_id":"a3","sub_category_id":"101","updated_date":"2025-12-31 08:00:00"},
              {"article_id":"a4","sub_category_id":"102","updated_date":"2025-12-31 07:00:00"}])");
    feed_->view()->setFrame(window_->bounds());
    window_->addSubview(feed_->view());
    fetchAndWait(1);
    EXPECT_TRUE(feed_->isLoadingData());
    feed_->tableViewCellForRowAtIndexPath(*feed_->articlesTableView(), platform::ui::IndexPath::forRow(2, 0));
    EXPECT_TRUE(runUntil([&] { return rowIDs().size() == 5; }));
    advance(0);
    std::vector<std::string> pages;
    for (const auto& path : paths())
        if (path.rfind(kNav + "10/", 0) == 0) pages.push_back(path.substr(kNav.size() + 3));
    ASSERT_GE(pages.size(), 2u);
    EXPECT_EQ(pages[1], "1");
    const auto rows = rowIDs();
    EXPECT_EQ(std::vector<std::string>(rows.begin(), rows.begin() + std::min<std::size_t>(rows.size(), 5)),
              (std::vector<std::string>{"x1", "a1", "a2", "a3", "a4"}));
}

TEST_F(NewsFeedTest, CategoryFeedsRequestTheirSubcategoryOrTheirWholeCategory) {
    feed_->setSubcategoryItem(store().subcategoryItems().at("102"));
    fetchAndWait(1);
    EXPECT_EQ(paths(), (std::vector<std::string>{kSub + "102/0"}));

    clearPaths();
    auto whole = std::make_shared<app::SubcategoryItem>();
    whole->setSubcategoryID(std::string(NewsFeedViewController::kAllSubcategoriesID));
    whole->setNavigationID(std::string("10"));
    feed_->setSubcategoryItem(whole);
    fetchAndWait(1);
    EXPECT_EQ(paths(), (std::vector<std::string>{kNav + "10/0"}));
    EXPECT_EQ(rowIDs(), (std::vector<std::string>{"a1", "a2"}));
}

TEST_F(NewsFeedTest, FailureOfAnItemWithSubcategoriesStopsTheChainWithAnAlert) {
    serve(kNav + "20/0", 500, "oops");
    fetchAndWait(2);
    EXPECT_EQ(paths(), (std::vector<std::string>{kNav + "10/0", kNav + "20/0"}));
    EXPECT_EQ(rowIDs(), (std::vector<std::string>{"a1", "a2"}));
    const auto alerts = platform::ui::AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->title(), "Error Retrieving Articles");
    EXPECT_EQ(alerts[0]->message(), "There was an error retrieving some articles. Please try again later.");
    ASSERT_EQ(alerts[0]->numberOfButtons(), 1);
    EXPECT_EQ(alerts[0]->buttonTitleAtIndex(0), "OK");
    EXPECT_FALSE(platform::ui::Application::shared().isNetworkActivityIndicatorVisible());

    // A failing item without sub-categories is passed over in silence.
    alerts[0]->pressButton("OK");
    serve(kNav + "20/0", 200, "[]");
    serve(kNav + "30/0", 500, "oops");
    clearPaths();
    fetchAndWait(4);
    EXPECT_EQ(paths().size(), 4u);
    EXPECT_TRUE(platform::ui::AlertView::visibleAlerts().empty());
}

// A feed left empty by a failed request says what failed, not that there is no news.
TEST_F(NewsFeedTest, AnEmptyFeedWhoseRequestFailedSaysWhatFailed) {
    std::string tooLong = "[0";
    for (int i = 0; i < 2000; ++i) tooLong += ",0";
    struct Case {
        const char* name;
        int status;
        std::string body;
        const char* text;
    };
    const Case cases[] = {
        {"no articles", 200, "[]", "message_no_articles"},
        {"an error status", 500, "oops", "error_feed_service"},
        {"invalid UTF-8", 200, "[{\"article_title\": \"Caf\xe9\"}]", "error_feed_unreadable"},
        {"truncated", 200, "[{\"article_id\": ", "error_feed_unreadable"},
        {"garbage", 200, "\x01\x02<html>", "error_feed_unreadable"},
        {"a number for the list", 200, "42", "error_feed_unreadable"},
        {"an object for the list", 200, R"({"articles":[{"article_id":"s1"}]})", "error_feed_unreadable"},
        {"entries whose every text is null", 200, R"([{"article_id":null,"article_title":null,"updated_date":null}])",
         "error_feed_unreadable"},
        {"objects where texts belong", 200, R"([{"article_id":{"id":"s1"},"article_title":{"text":"Snow"}}])",
         "error_feed_unreadable"},
        {"past the size cap", 200, "[" + std::string(8u << 20, ' ') + "]", "error_feed_too_large"},
        {"past the list bound", 200, tooLong + "]", "error_feed_too_large"},
    };
    feed_->setSubcategoryItem(store().subcategoryItems().at("102"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        serve(kSub + "102/0", c.status, c.body);
        clearPaths();
        fetchAndWait(1);
        EXPECT_TRUE(feed_->articles().empty());
        EXPECT_EQ(feed_->articlesTableView()->backgroundView(), feed_->noArticlesLabel());
        EXPECT_EQ(feed_->noArticlesLabel()->text(), platform::localized(c.text));
        EXPECT_TRUE(platform::ui::AlertView::visibleAlerts().empty()) << "a sub-category's failure takes no alert";
    }
}

// A service that answers, but with redirects that never end, a redirect to a "file://" address
// or chunks whose framing breaks, was reached: the feed says that its reply could not be read,
// not to check the connection.
TEST_F(NewsFeedTest, AFeedWhoseServiceSendsABrokenReplySaysItCouldNotBeRead) {
    feed_->setSubcategoryItem(store().subcategoryItems().at("102"));
    for (auto reply :
         {demo::HostileReply::RedirectLoop, demo::HostileReply::RedirectToFile, demo::HostileReply::BrokenChunks}) {
        {
            std::lock_guard lock(mutex_);
            hostile_[kSub + "102/0"] = reply;
        }
        clearPaths();
        fetchAndWait(1);
        EXPECT_TRUE(feed_->articles().empty());
        EXPECT_EQ(feed_->noArticlesLabel()->text(), platform::localized("error_feed_unreadable"));
    }
}

// The items are asked for one after another; one that trickles holds the chain no longer than
// one request's time-out, after which the feed says so, and a pull asks again.
TEST_F(NewsFeedTest, AFeedWhoseServiceTricklesSaysSoWithinTheTimeOutAndAPullTriesAgain) {
    store().addFilteredSubcategoryID("201");
    {
        std::lock_guard lock(mutex_);
        trickling_.insert(kSub + "201/0");
    }
    feed_->fetchArticles();
    ASSERT_TRUE(runUntil([&] { return !paths().empty(); }));
    advance(NewsFeedViewController::kChainTimeoutSeconds - 1);
    EXPECT_TRUE(feed_->articleTableRefreshControl()->isRefreshing());
    advance(1);
    EXPECT_FALSE(feed_->articleTableRefreshControl()->isRefreshing());
    EXPECT_EQ(paths(), (std::vector<std::string>{kSub + "201/0"})) << "the next item waits for the one before";
    EXPECT_EQ(feed_->articlesTableView()->backgroundView(), feed_->noArticlesLabel());
    EXPECT_EQ(feed_->noArticlesLabel()->text(), platform::localized("error_feed_timed_out"));
    EXPECT_FALSE(platform::ui::Application::shared().isNetworkActivityIndicatorVisible());
    auto alerts = platform::ui::AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u) << "a chain that runs out of time is told, a sub-category chain's too";
    EXPECT_EQ(alerts[0]->title(), NewsFeedViewController::kErrorTitle);
    alerts[0]->pressButton("OK");

    {
        std::lock_guard lock(mutex_);
        trickling_.clear();
    }
    serve(kSub + "201/0", 200, R"([{"article_id":"s1","sub_category_id":"201","updated_date":"2025-12-31 08:00:00"}])");
    clearPaths();
    feed_->onArticleTableRefreshControlSelected();
    ASSERT_TRUE(runUntil([&] { return paths().size() >= 2 && !feed_->articleTableRefreshControl()->isRefreshing(); }));
    advance(0);
    EXPECT_EQ(rowIDs(), (std::vector<std::string>{"s1"}));
    EXPECT_EQ(feed_->articlesTableView()->backgroundView(), nullptr);
}

// A pull-down over stored stories against a service that takes the request and never answers
// ends when the chain's time is up: the stories stay and the alert says the fetch failed, which
// the request's own later time-out could no longer say.
TEST_F(NewsFeedTest, ARefreshOverStoredStoriesThatTimesOutEndsWithTheAlert) {
    fetchAndWait(4);
    ASSERT_EQ(rowIDs(), (std::vector<std::string>{"x1", "a1", "a2"}));
    holdFeeds_ = true;
    feed_->onArticleTableRefreshControlSelected();
    ASSERT_TRUE(runUntil([&] { return heldFeeds_ > 0; }));
    advance(NewsFeedViewController::kChainTimeoutSeconds - 1);
    EXPECT_TRUE(feed_->articleTableRefreshControl()->isRefreshing());
    EXPECT_TRUE(platform::ui::AlertView::visibleAlerts().empty());
    advance(1);
    EXPECT_FALSE(feed_->articleTableRefreshControl()->isRefreshing());
    EXPECT_FALSE(platform::ui::Application::shared().isNetworkActivityIndicatorVisible());
    const auto alerts = platform::ui::AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->title(), "Error Retrieving Articles");
    EXPECT_EQ(alerts[0]->message(), "There was an error retrieving some articles. Please try again later.");
    EXPECT_EQ(rowIDs(), (std::vector<std::string>{"x1", "a1", "a2"})) << "the stored stories stay";
    EXPECT_EQ(feed_->articlesTableView()->backgroundView(), nullptr);
    EXPECT_EQ(heldFeeds_, 1) << "the next item waits for the one before";
}

// A request that fails just as the chain's time runs out (the platform's time-out of one
// request is the chain's too) lands in the same turn of the loop as the chain's end, before the
// assembly it asked for: the user hears of the failure once.
TEST_F(NewsFeedTest, AFailureLandingAsTheChainsTimeRunsOutIsToldOnce) {
    serve(kNav + "20/0", 500, "oops");
    holdAlone(kNav + "20/0");
    feed_->fetchArticles();
    ASSERT_TRUE(runUntil([&] { return heldAlone_ > 0; }));
    advance(0);
    ASSERT_EQ(loop().pendingTaskCount(), 0u);
    heldAnswer_.release();
    // The failed reply waits on the main loop, which now wakes with the chain's time up too.
    const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (loop().pendingTaskCount() == 0 && std::chrono::steady_clock::now() < bound)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_GE(loop().pendingTaskCount(), 1u);
    clock_->advance(platform::seconds(NewsFeedViewController::kChainTimeoutSeconds));
    advance(0);
    EXPECT_EQ(platform::ui::AlertView::visibleAlerts().size(), 1u);
    EXPECT_FALSE(feed_->articleTableRefreshControl()->isRefreshing());
    EXPECT_EQ(rowIDs(), (std::vector<std::string>{"a1", "a2"})) << "the rows fetched before the failure";
    EXPECT_EQ(paths(), (std::vector<std::string>{kNav + "10/0", kNav + "20/0"}));
}

TEST_F(NewsFeedTest, OverlappingChainsEachRequestEveryItemAndTheNewestAssembles) {
    feed_->fetchArticles();
    feed_->onArticleTableRefreshControlSelected();
    ASSERT_TRUE(runUntil([&] { return paths().size() >= 8 && !feed_->articleTableRefreshControl()->isRefreshing(); }));
    auto seen = paths();
    for (const char* item : {"10/0", "20/0", "60/0", "30/0"})
        EXPECT_EQ(std::count(seen.begin(), seen.end(), kNav + item), 2) << item;
    EXPECT_EQ(rowIDs(), (std::vector<std::string>{"x1", "a1", "a2"}));
}

TEST_F(NewsFeedTest, AlertColoursFollowTheSubcategoryColourWord) {
    auto article = [this](const char* subcategory) {
        app::Article a;
        a.setCatalogue(catalogue());
        a.setSubcategoryID(std::string(subcategory));
        return a;
    };
    auto blue =
        app::SubcategoryItem::subcategoryItemWithData({{"sub_category_id", "602"}, {"color", "BLUE"}}, catalogue());
    store().catalogue().addSubcategoryItem(blue);
    auto feed = std::make_shared<NewsFeedViewController>(context());
    struct Case {
        const char* subcategory;
        const char* background;
        const char* divider;
    };
    for (auto c : {Case{"601", "618934", "415c23"}, Case{"602", "227db8", "17547b"}, Case{"101", "e0383f", "96262a"},
                   Case{"999", "e0383f", "96262a"}}) {
        EXPECT_EQ(feed->getBackgroundColorForArticle(article(c.subcategory)).hexString(), c.background);
        EXPECT_EQ(feed->getDividerColorForArticle(article(c.subcategory)).hexString(), c.divider);
    }
}

TEST_F(NewsFeedTest, PendingPushArticle) {
    struct Case {
        const char* name;
        json payload;
        const char* served;  // reply of the article request, when one is made
        bool pressCancel;
        std::optional<std::string> opened;
        bool payloadStays;
    };
    const Case cases[] = {
        {"found in the store",
         {{"notification_type", "article"}, {"article_id", "a1"}, {"category_id", "101"}},
         nullptr,
         false,
         "a1",
         false},
        {"retrieved",
         {{"notification_type", "article"}, {"article_id", "r1"}, {"category_id", "101"}},
         R"({"article_id":"r1","sub_category_id":"101"})",
         false,
         "r1",
         false},
        {"cancelled",
         {{"notification_type", "article"}, {"article_id", "r2"}, {"category_id", "101"}},
         R"({"article_id":"r2","sub_category_id":"101"})",
         true,
         std::nullopt,
         false},
        {"missing id", {{"notification_type", "article"}, {"article_id", "a1"}}, nullptr, false, std::nullopt, false},
        {"another type", {{"notification_type", "weather"}}, nullptr, false, std::nullopt, true},
    };
    for (const auto& c : cases)
        if (c.served)
            serve("/ws/v2/news/article/" + c.payload["article_id"].get<std::string>() + "/101", 200, c.served);
    for (const auto& c : cases) {
        makeFeed();
        auto& defaults = context()->defaults();
        defaults.setObject(app::keys::kPushNotificationDictionary, c.payload);
        // The cancelled article's reply is held until Cancel has been pressed.
        holdArticles_ = c.pressCancel;
        fetchAndWait(paths().size() + 4);
        if (c.pressCancel) {
            ASSERT_TRUE(feed_->alertView()) << c.name;
            feed_->alertView()->pressButton("Cancel");
            holdArticles_ = false;
        }
        if (c.served) {
            ASSERT_TRUE(
                runUntil([&] { return !platform::ui::Application::shared().isNetworkActivityIndicatorVisible(); }));
        }
        advance(0);
        if (c.opened) {
            ASSERT_EQ(feed_->openRequests().size(), 1u) << c.name;
            EXPECT_EQ(feed_->openRequests()[0].article->articleID(), c.opened) << c.name;
        } else {
            EXPECT_TRUE(feed_->openRequests().empty()) << c.name;
        }
        EXPECT_EQ(defaults.dictionaryForKey(app::keys::kPushNotificationDictionary).is_object(), c.payloadStays)
            << c.name;
        defaults.removeObjectForKey(app::keys::kPushNotificationDictionary);
    }
}

TEST_F(NewsFeedTest, TapsOpenAlertsAloneAndArticlesInThePagerList) {
    fetchAndWait(4);
    auto& table = *feed_->articlesTableView();
    feed_->tableViewDidSelectRowAtIndexPath(table, platform::ui::IndexPath::forRow(0, 0));
    feed_->tableViewDidSelectRowAtIndexPath(table, platform::ui::IndexPath::forRow(2, 0));
    ASSERT_EQ(feed_->openRequests().size(), 2u);
    EXPECT_EQ(feed_->openRequests()[0].articleArray.size(), 1u);
    EXPECT_EQ(feed_->openRequests()[1].articleArray.size(), 2u);
    EXPECT_EQ(feed_->openRequests()[1].index, 1u);
}

// The first rows' bodies go into pages before a tap. A refresh that brings a new body for the
// same article puts the new one in, and the tap shows it at once; the old body is nowhere.
TEST_F(NewsFeedTest, TheFirstRowsBodiesArePreparedBeforeATapAndARefreshLeavesNoOldOne) {
    platform::ui::Screen::main().setBounds({0, 0, 320, 568});
    const std::string before = "<p>Council meets tonight.</p>";
    const std::string after = "<p>Council meeting moved to Friday.</p>";
    const std::string second = "<p>Second story.</p>";
    auto reply = [&](const std::string& firstBody) {
        return json::array({{{"article_id", "a1"},
                             {"sub_category_id", "101"},
                             {"article_title", "First"},
                             {"article_text", firstBody},
                             {"updated_date", "2025-12-31 10:00:00"}},
                            {{"article_id", "a2"},
                             {"sub_category_id", "102"},
                             {"article_title", "Second"},
                             {"article_text", second},
                             {"updated_date", "2025-12-31 09:00:00"}}})
            .dump();
    };
    serve(kNav + "10/0", 200, reply(before));
    auto& pages = context()->articlePages();
    pages.keepReady(3);
    auto navigation = std::make_shared<platform::ui::NavigationController>(feed_);
    window_->setRootViewController(navigation);
    auto settled = [&] { return !feed_->articleTableRefreshControl()->isRefreshing() && !feed_->isLoadingData(); };
    fetchAndWait(4);
    ASSERT_TRUE(runUntil([&] {
        return settled() && pages.prefilledCount(before) == 1 && pages.prefilledCount(second) == 1 &&
               pages.readyCount() == 3;
    }));

    serve(kNav + "10/0", 200, reply(after));
    clearPaths();
    feed_->onArticleTableRefreshControlSelected();
    ASSERT_TRUE(runUntil([&] { return paths().size() >= 4 && settled(); }));
    advance(0);
    ASSERT_TRUE(runUntil([&] { return pages.prefilledCount(after) == 1 && pages.readyCount() == 3; }));
    EXPECT_EQ(pages.prefilledCount(before), 0u);

    ASSERT_EQ(rowIDs(), (std::vector<std::string>{"x1", "a1", "a2"}));
    feed_->tableViewDidSelectRowAtIndexPath(*feed_->articlesTableView(), platform::ui::IndexPath::forRow(1, 0));
    loop().drain();
    auto* pager = dynamic_cast<app::ArticlePageViewController*>(navigation->topViewController());
    ASSERT_TRUE(pager);
    auto page = pager->currentPage();
    ASSERT_TRUE(page);
    auto& body = *page->articleTextView();
    EXPECT_FALSE(body.isHidden());
    EXPECT_FALSE(body.isBusy()) << "the body was drawn before the tap";
    EXPECT_EQ(body.visibleText(), "Council meeting moved to Friday.");
}

// A pull on the feed shows the spinner while the finger pulls, and after it lets go until the
// refresh has its rows.
TEST_F(NewsFeedTest, APullShowsTheSpinner) {
    feed_->view()->setFrame(window_->bounds());
    window_->addSubview(feed_->view());
    feed_->updateUI();
    fetchAndWait(2);
    const auto& control = feed_->articleTableRefreshControl();
    // The spinner's darkest pixel against the page behind it, inside the control's frame.
    auto spinnerInk = [&] {
        auto shot = window_->renderImage();
        if (!shot || control->isHidden()) return 0.0;
        const auto frame = control->convertRectTo(control->bounds(), window_.get());
        const auto page = shot->pixel(2, static_cast<int>(frame.midY()));
        double strongest = 0;
        for (int y = static_cast<int>(std::max(0.0, frame.minY())); y < static_cast<int>(frame.maxY()); ++y)
            for (int x = static_cast<int>(frame.minX()); x < static_cast<int>(frame.maxX()); ++x) {
                const auto c = shot->pixel(x, y);
                strongest =
                    std::max(strongest, std::fabs(c.r - page.r) + std::fabs(c.g - page.g) + std::fabs(c.b - page.b));
            }
        return strongest;
    };
    const platform::ui::Point start{160, 200};
    window_->touchesDown({start});
    for (int step = 1; step <= 10; ++step) {
        window_->touchesMove({{start.x, start.y + 20.0 * step}});
        advance(0.02);
    }
    window_->layoutIfNeeded();
    EXPECT_GT(spinnerInk(), 0.6) << "no spinner while the finger pulls";
    // The refresh's pages are held, so a fast loopback reply cannot end it before the look.
    holdFeeds_ = true;
    window_->touchesUp();
    advance(0);
    EXPECT_TRUE(control->isRefreshing());
    window_->layoutIfNeeded();
    EXPECT_GT(spinnerInk(), 0.6) << "no spinner while the feed refreshes";
    holdFeeds_ = false;
    EXPECT_TRUE(runUntil([&] { return !control->isRefreshing(); }));
}

}  // namespace
