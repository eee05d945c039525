/*
 * Drives the real app delegate against a loopback news server and checks what launch, pushes, the
 * menu and search lead to. The fixture registers canned replies, starts the server and points the
 * app's settings at it; a test then calls launch(), waits with loaded() for the navigation, and
 * moves time on with advance() where the splash or an animation matters. The server's handlers run
 * on other threads, so what they share with a test is either atomic or guarded by a mutex. Tests
 * change the replies through the fixture's flags and strings.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

#include "app/AppDelegate.hpp"
#include "app/AppTest.hpp"
#include "app/controller/article/ArticlePageViewController.hpp"
#include "app/controller/menu/MenuType.hpp"
#include "app/controller/menu/NavigationMenuTableViewCell.hpp"
#include "app/controller/menu/SideMenuViewController.hpp"
#include "app/controller/webview/WebViewViewController.hpp"
#include "app/store/UserPreferences.hpp"
#include "app/util/AppNotifications.hpp"
#include "platform/ads/NativeAdsService.hpp"
#include "platform/foundation/Bundle.hpp"
#include "platform/foundation/UserDefaults.hpp"
#include "platform/net/HttpClient.hpp"
#include "platform/push/PushCenter.hpp"
#include "platform/ui/AlertView.hpp"
#include "platform/ui/Application.hpp"
#include "platform/ui/Color.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/ImageView.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/Screen.hpp"
#include "platform/ui/Window.hpp"
#include "support/LoopbackServer.hpp"

namespace {

using app::AppDelegate;

// The key "k7" is what the first test expects the native ads service to hold after the load.
const char* kProvider =
    R"({"station_id":"1","name":"QZX News","ad_configuration":{"ad_config_id":"1","gemini_ios_api_key":"k7"}})";
// The category becomes one menu row with two sub-categories, and the alerts item becomes none. The
// ids 101 and 102 are the ones the articles, pushes and favourites below refer to.
const char* kNavigation = R"([
  {"navigation_id":"10","type":"category","nav_name":"News",
   "sub_categories":[{"sub_category_id":"101","navigation_id":"10","name":"Local"},
                     {"sub_category_id":"102","navigation_id":"10","name":"Politics"}]},
  {"navigation_id":"60","type":"alerts","nav_name":"Alerts"}])";
// Two articles are served so that the article push test can show that only the pushed one, 5002,
// reaches the pager.
const char* kLocalArticles = R"([
  {"article_id":"5001","sub_category_id":"101","article_title":"Council votes","updated_date":"2025-12-31 10:00:00"},
  {"article_id":"5002","sub_category_id":"102","article_title":"Budget passes","updated_date":"2025-12-31 09:00:00"}])";

// 7002 is dated 34 hours after 7001 but listed second, so a menu that kept the server's order
// would fail the search test.
const char* kSearchResults = R"([
  {"article_id":"7001","sub_category_id":"101","article_title":"Storm damage cleared","updated_date":"2025-12-30 08:00:00"},
  {"article_id":"7002","sub_category_id":"101","article_title":"Storm watch tonight","updated_date":"2025-12-31 18:00:00"}])";

/// A screen that names itself as the video screen does, for the orientation rule.
class VideoScreenStandIn : public app::BaseViewController {
public:
    using BaseViewController::BaseViewController;
    std::string className() const override { return "VideoViewController"; }
};

class AppDelegateTest : public app_test::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // Both stations get the same replies. The restart test can therefore switch from QZX to
        // ABC and tell them apart only by the provider name.
        for (const char* station : {"QZX", "ABC"}) {
            server_.server.Get(std::string("/ws/v2/news/provider/") + station, [this](const auto&, auto& res) {
                res.set_header("Connection", "close");
                // Read at each request, so a test can let the first one fail and the retry
                // succeed.
                if (stationFails_) {
                    res.status = 500;
                    return;
                }
                // The sponsor test edits this string while the server is running, and a string,
                // unlike the flags, cannot be read during a write.
                std::lock_guard lock(providerMutex_);
                res.set_content(providerReply_, "application/json");
            });
            server_.server.Get(std::string("/ws/v2/news/navigation/") + station, [this](const auto&, auto& res) {
                // Counted before the wait below, so a test can tell that the request is under way
                // while its reply is still held. A test that sets holdNavigation_ has to clear it
                // again, or this handler never returns.
                ++navigationRequests_;
                res.set_header("Connection", "close");
                while (holdNavigation_) std::this_thread::sleep_for(std::chrono::milliseconds(2));
                res.set_content(kNavigation, "application/json");
            });
        }
        // The station's search: two articles for "storm" (oldest first), a failure for "fail".
        server_.server.Get("/ws/v2/news/search/QZX/.*", [this](const httplib::Request& req, httplib::Response& res) {
            res.set_header("Connection", "close");
            {
                std::lock_guard lock(searchMutex_);
                // The target keeps the percent escapes as they were sent, while the path used
                // below is already decoded. The search test needs the raw form to check the
                // escaping.
                searchTargets_.push_back(req.target);
            }
            if (req.path.ends_with("/fail")) {
                res.status = 500;
                return;
            }
            // Any other text finds nothing, which is how the tests reach the "no results" label.
            res.set_content(req.path.ends_with("/storm") ? kSearchResults : "[]", "application/json");
        });
        // The front page's article requests. Every reply closes its connection, so the server
        // stops at once at the end of a test.
        server_.server.Get("/ws/v2/news/.*", [](const httplib::Request& req, httplib::Response& res) {
            res.set_header("Connection", "close");
            // Just this one path has articles; every other request that ends up here gets an empty
            // list.
            res.set_content(req.path == "/ws/v2/news/navigation_articles/10/0" ? kLocalArticles : "[]",
                            "application/json");
        });
        server_.start();
        // These overrides are in place before any launch(), so the delegate is created with the
        // loopback address and station QZX already set.
        platform::Bundle::main().setInfoOverride(app::info::kNewsServiceProductionURL, server_.baseUrl());
        platform::Bundle::main().setInfoOverride(app::info::kQueryProviderName, "QZX");
        // Marks the tutorial as seen, so that a launch ends on the front page. The first-run test
        // removes this key again.
        context()->defaults().setBool(app::keys::kUserHasViewedTutorial, true);
    }
    void TearDown() override {
        // The handlers use this fixture's members, so the server stops before the base class takes
        // its part down.
        server_.stop();
        AppTest::TearDown();
    }

    // The options stand for what the system hands over at launch; the push tests put their payload
    // in them under the remote notification key.
    void launch(const nlohmann::json& options = nlohmann::json::object()) {
        delegate_ = std::make_shared<AppDelegate>(context());
        platform::ui::Application::shared().launch(delegate_, options);
    }
    bool loaded() {
        // True once the navigation has arrived, which says nothing about the splash. Tests that
        // need the splash gone also have to move time on.
        return runUntil([&] { return delegate_->navigationLoaded(); });
    }
    // The splash counts as shown while its view has a parent, and so also during the slide that
    // takes it away.
    bool splashShown() { return delegate_->splashViewController()->view()->superview() != nullptr; }
    // This pointer and the one from centerFor() are meant for comparing identities: a test asks
    // whether the very controller kept for a menu type is in the centre.
    platform::ui::ViewController* center() { return delegate_->menuViewController()->centerPanel().get(); }
    platform::ui::ViewController* centerFor(app::MenuType type) {
        return delegate_->sideMenuViewController()->centerControllerForMenuType(type).get();
    }

    testing_support::LoopbackServer server_;
    std::shared_ptr<AppDelegate> delegate_;
    std::mutex providerMutex_;
    std::string providerReply_ = kProvider;
    std::atomic<bool> stationFails_{false};
    std::atomic<bool> holdNavigation_{false};
    std::atomic<int> navigationRequests_{0};
    std::mutex searchMutex_;
    std::vector<std::string> searchTargets_;
};

// The times trace one path. After 2.5 s the first check has found nothing; 0.24 s more is just
// short of the next one, another 0.02 s makes 0.26 and passes the 0.25 s mark, and a final 0.4 s
// completes the slide.
TEST_F(AppDelegateTest, SplashLeavesAfterTheFirstCheckThenPollsUntilTheNavigationArrives) {
    holdNavigation_ = true;
    launch();
    // Time may move only once the request has reached the server; otherwise the check at 2.5 s
    // might find that nothing had been asked for yet.
    ASSERT_TRUE(runUntil([&] { return navigationRequests_ > 0; }));
    advance(2.5);  // the first check finds no navigation yet
    EXPECT_TRUE(splashShown());
    EXPECT_EQ(delegate_->splashViewController()->progressBar(), nullptr) << "the station load shows no progress bar";
    holdNavigation_ = false;
    ASSERT_TRUE(loaded());
    advance(0.24);
    EXPECT_TRUE(splashShown()) << "the next check comes 0.25 s after the first";
    advance(0.02);
    EXPECT_TRUE(splashShown()) << "the slide takes 0.4 s";
    advance(0.4);
    EXPECT_FALSE(splashShown());
    EXPECT_EQ(center(), centerFor(app::MenuType::MyNewsFeed));
    EXPECT_EQ(platform::ads::NativeAdsService::shared().key(), "k7") << "native ads start with the station's key";
    const auto& rows = delegate_->sideMenuViewController()->navigationMenuItems();
    ASSERT_EQ(rows.size(), 7u) << "six fixed rows and News; the alerts item is left out";
    // News stands at index 3 among the fixed rows. The category test selects that same index.
    EXPECT_EQ(rows[3]->name(), "News");
}

// The splash covers the app until the navigation has arrived, so nothing a user sees is
// replaced: the arrival puts the front page in the centre, whatever was chosen under it.
TEST_F(AppDelegateTest, TheNavigationsArrivalShowsTheFrontPageOverAScreenChosenWhileTheStationLoads) {
    holdNavigation_ = true;
    launch();
    ASSERT_TRUE(runUntil([&] { return navigationRequests_ > 0; }));
    // Goes through the notification instead of calling the menu directly, so the observer that
    // changes the centre is tested too.
    app::notifications::postSetCenterViewController(app::menuTypeNumber(app::MenuType::Settings));
    EXPECT_EQ(center(), centerFor(app::MenuType::Settings));
    EXPECT_TRUE(splashShown());
    holdNavigation_ = false;
    ASSERT_TRUE(loaded());
    // Long enough for the first check at 2.5 s and the slide of 0.4 s, 2.9 s together, so the
    // splash must be gone.
    advance(3.5);
    EXPECT_FALSE(splashShown());
    EXPECT_EQ(center(), centerFor(app::MenuType::MyNewsFeed));
}

TEST_F(AppDelegateTest, ASponsorPictureThatNeverArrivesHoldsNeitherTheMainLoopNorTheLoad) {
    // The station's sponsor picture sits on a server that accepts and then holds its reply
    // until the test lets it go, or for a bound no working run meets however slow the machine
    // (a main thread that waited for the picture would wait that long).
    std::mutex mutex;
    // Wakes the handler when the test sets released. The three flags belong to the mutex above,
    // since the handler and the test both use them.
    std::condition_variable changed;
    bool released = false, gaveUp = false, asked = false;
    testing_support::LoopbackServer sponsor;
    // A real PNG, because the last check waits until the image view holds a decoded image.
    const std::string picture = platform::ui::Image::fromColor(platform::ui::Color::red(), {4, 4})->pngData();
    sponsor.server.Get("/sponsor.png", [&](const httplib::Request&, httplib::Response& res) {
        std::unique_lock lock(mutex);
        asked = true;
        changed.notify_all();
        // wait_for() gives back the predicate's value, so gaveUp is true only when the time ran
        // out with released still false. The lock is let go during the wait, which lets the test
        // look at asked.
        gaveUp = !changed.wait_for(lock, std::chrono::seconds(60), [&] { return released; });
        res.set_header("Connection", "close");
        res.set_content(picture, "image/png");
    });
    sponsor.start();
    {
        std::lock_guard lock(providerMutex_);
        // Position 1 is just after the opening brace, so the reply becomes
        // {"splash_ad_image":"...","station_id":"1",... and stays valid JSON thanks to the comma
        // at the end of the inserted text.
        providerReply_.insert(1, R"("splash_ad_image":")" + sponsor.baseUrl() + R"(/sponsor.png",)");
    }

    launch();
    // The picture cannot have arrived here, so a finished load shows that the load does not depend
    // on it.
    ASSERT_TRUE(loaded());
    // Waits for the picture request itself. Without this the test could pass although the picture
    // was never asked for.
    ASSERT_TRUE(runUntil([&] {
        std::lock_guard lock(mutex);
        return asked;
    }));
    {
        std::lock_guard lock(mutex);
        EXPECT_FALSE(gaveUp) << "the main thread waited for the sponsor picture";
        // Set under the lock, so the handler cannot miss the change between testing the flag and
        // going to sleep.
        released = true;
    }
    changed.notify_all();
    // The late picture must still reach the splash after the load has finished without it.
    EXPECT_TRUE(runUntil([&] { return delegate_->splashViewController()->sponsorAdImageView()->image() != nullptr; }));
    sponsor.stop();
}

TEST_F(AppDelegateTest, RetryAfterAFailedStationRequestRepeatsTheWholeLoad) {
    stationFails_ = true;
    launch();
    ASSERT_TRUE(runUntil([] { return platform::ui::AlertView::topAlert() != nullptr; }));
    auto alert = platform::ui::AlertView::topAlert();
    EXPECT_EQ(alert->message(),
              platform::localized("error_retrieving_data") + " " + platform::localized("error_no_internet_connection"));
    // Cleared before the press, since the retry sends its request to the same handler.
    stationFails_ = false;
    ASSERT_TRUE(alert->pressButton("Retry"));
    ASSERT_TRUE(loaded());
    // The first step reaches the splash's check and the second lets its slide finish.
    advance(2.5);
    advance(0.4);
    EXPECT_FALSE(splashShown());
    EXPECT_EQ(center(), centerFor(app::MenuType::MyNewsFeed));
    EXPECT_TRUE(delegate_->sideMenuViewController()->myNewsFeedViewController()->hasStartedFetching())
        << "the front page, which could fetch nothing before the navigation, is not left blank";
}

TEST_F(AppDelegateTest, RestartLoadsTheNewStationUnderTheSplash) {
    launch();
    ASSERT_TRUE(loaded());
    advance(3);
    // The splash has to be gone at this point, or finding it again after the restart would prove
    // nothing.
    ASSERT_FALSE(splashShown());
    app::notifications::postRestartApp(nullptr, "ABC");
    // These three checks follow the post without running the loop, so the new station, the cleared
    // navigation and the splash must all be in place by the time the post returns.
    EXPECT_EQ(store().providerName(), "ABC");
    EXPECT_FALSE(delegate_->navigationLoaded());
    EXPECT_TRUE(splashShown());
    ASSERT_TRUE(loaded());
    advance(3);
    EXPECT_FALSE(splashShown());
}

TEST_F(AppDelegateTest, LaunchFromAWeatherPushOpensTheWeatherScreenOnceTheNavigationArrives) {
    nlohmann::json payload = {{"aps", {{"alert", "Storm ahead"}}}, {"data", {{"notification_type", "weather"}}}};
    // With the app not yet running, the payload arrives in the launch options and no alert is
    // pressed in this test.
    launch({{platform::ui::kLaunchOptionsRemoteNotificationKey, payload}});
    EXPECT_TRUE(store().openedFromPush());
    ASSERT_TRUE(loaded());
    EXPECT_EQ(center(), centerFor(app::MenuType::Weather));
    // A weather push sets openedFromPush but must not claim that an article is waiting.
    EXPECT_FALSE(store().articleFromPush());
}

TEST_F(AppDelegateTest, LaunchFromAnArticlePushOpensThatArticleFromTheFrontPage) {
    nlohmann::json payload = {
        {"aps", {{"alert", "Council votes"}}},
        {"data", {{"notification_type", "article"}, {"article_id", "5002"}, {"category_id", "102"}}}};
    launch({{platform::ui::kLaunchOptionsRemoteNotificationKey, payload}});
    ASSERT_TRUE(loaded());
    auto feed = delegate_->sideMenuViewController()->myNewsFeedViewController();
    // The article may be opened some time after the navigation has arrived, so the test waits for
    // the request and does not look at once.
    ASSERT_TRUE(runUntil([&] { return !feed->openRequests().empty(); }));
    EXPECT_EQ(center(), centerFor(app::MenuType::MyNewsFeed));
    EXPECT_TRUE(store().articleFromPush());
    ASSERT_EQ(feed->openRequests().size(), 1u);
    EXPECT_EQ(feed->openRequests()[0].article->articleID(), "5002");
    // The centre is the feed's navigation stack, and the pager has to be on top of it, not in the
    // centre itself.
    auto* navigation = dynamic_cast<platform::ui::NavigationController*>(center());
    ASSERT_TRUE(navigation);
    auto* pager = dynamic_cast<app::ArticlePageViewController*>(navigation->topViewController());
    ASSERT_TRUE(pager) << "the article opens in the pager";
    // The feed's reply holds two articles, yet the pager gets only the pushed one.
    ASSERT_EQ(pager->articleArray().size(), 1u);
    EXPECT_EQ(pager->articleArray()[0]->articleID(), "5002");
    EXPECT_FALSE(context()->defaults().hasKey(app::keys::kPushNotificationDictionary))
        << "the pending article is opened once";
}

TEST_F(AppDelegateTest, ActiveTextPushAsksFirstAndDismissReloadsWithoutMovingTheCentre) {
    launch();
    ASSERT_TRUE(loaded());
    // Moves the centre away from the front page, so that an unwanted return to it would be
    // noticed.
    delegate_->sideMenuViewController()->setViewController(app::MenuType::Settings);
    nlohmann::json payload = {{"aps", {{"alert", {{"body", "Hello"}}}}}, {"data", {{"notification_type", "text"}}}};
    auto& application = platform::ui::Application::shared();
    delegate_->applicationDidReceiveRemoteNotification(application, payload);
    auto alert = platform::ui::AlertView::topAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message(), "Hello");
    ASSERT_TRUE(alert->pressButton("View"));
    EXPECT_EQ(center(), centerFor(app::MenuType::Settings)) << "not opened from a push: nothing moves";
    // View leaves the push data in place, whereas Dismiss, tested next with the same payload,
    // clears it.
    EXPECT_TRUE(delegate_->pushDataDictionary());

    delegate_->applicationDidReceiveRemoteNotification(application, payload);
    ASSERT_TRUE(platform::ui::AlertView::topAlert()->pressButton("Dismiss"));
    EXPECT_FALSE(delegate_->pushDataDictionary());
    EXPECT_TRUE(delegate_->pushDismissed());
    // The launch has already made a navigation request, so only a higher count shows that Dismiss
    // loaded again.
    const int before = navigationRequests_;
    ASSERT_TRUE(runUntil([&] { return navigationRequests_ > before && !delegate_->pushDismissed(); }));
    EXPECT_EQ(center(), centerFor(app::MenuType::Settings));
}

// The payload's data is stored as it came, however deep or long, and the store still reads
// back from its file.
TEST_F(AppDelegateTest, APushPayloadsDataIsStoredWhole) {
    launch();
    ASSERT_TRUE(loaded());
    nlohmann::json deep = 1;
    // Each pass wraps the value in one more array of a single element, so 100 passes leave the
    // number 1 under 100 levels. array() is named outright because braces alone could be read as a
    // copy.
    for (int i = 0; i < 100; ++i) deep = nlohmann::json::array({deep});
    // The fields are awkward on purpose: an object where other payloads have text, a deeply nested
    // value and a text of 4096 characters.
    const nlohmann::json data = {{"notification_type", "category"},
                                 {"category_id", "102"},
                                 {"sub_category_id", {{"x", 1}}},
                                 {"extra", deep},
                                 {"note", std::string(4096, 'x')}};
    nlohmann::json payload = {{"aps", {{"alert", "Scores"}}}, {"data", data}};
    delegate_->applicationDidReceiveRemoteNotification(platform::ui::Application::shared(), payload);
    EXPECT_EQ(context()->defaults().dictionaryForKey(app::keys::kPushNotificationDictionary), data);
    // Drops what is held in memory, so the second comparison tests what was written to the file.
    context()->defaults().reload();
    EXPECT_EQ(context()->defaults().dictionaryForKey(app::keys::kPushNotificationDictionary), data);
    ASSERT_TRUE(platform::ui::AlertView::topAlert());
    ASSERT_TRUE(platform::ui::AlertView::topAlert()->pressButton("Dismiss"));
    // Dismiss sets off a load, and the test waits for it to get through before it ends.
    const int before = navigationRequests_;
    ASSERT_TRUE(runUntil([&] { return navigationRequests_ > before && !delegate_->pushDismissed(); }));
}

// The watch extension's request is handled as a push payload, but it is no push: the badge
// stays, and the request gets no reply.
TEST_F(AppDelegateTest, AWatchRequestIsHandledAsAPushAndNeverAnswered) {
    launch();
    ASSERT_TRUE(loaded());
    auto& application = platform::ui::Application::shared();
    // Starts from 3 so that a reset to zero, or any other change, can be seen at the end.
    application.setApplicationIconBadgeNumber(3);
    const nlohmann::json data = {{"notification_type", "weather"}};
    int replies = 0;
    delegate_->applicationHandleWatchKitExtensionRequestReply(application,
                                                              {{"aps", {{"alert", "Storm warning"}}}, {"data", data}},
                                                              [&](const nlohmann::json&) { ++replies; });
    EXPECT_EQ(context()->defaults().dictionaryForKey(app::keys::kPushNotificationDictionary), data);
    // The data is kept in two places, the stored defaults and the delegate, and both must match
    // what was sent.
    EXPECT_EQ(delegate_->pushDataDictionary(), data);
    auto alert = platform::ui::AlertView::topAlert();
    ASSERT_TRUE(alert) << "the app is active: the request asks first, as a push does";
    EXPECT_EQ(alert->message(), "Storm warning");
    ASSERT_TRUE(alert->pressButton("View"));
    // Unlike the text push, this request moves the centre once it is confirmed.
    EXPECT_EQ(center(), centerFor(app::MenuType::Weather));
    EXPECT_EQ(application.applicationIconBadgeNumber(), 3);
    // Runs whatever is still queued, so a reply sent later through the loop would be counted as
    // well.
    loop().drain();
    EXPECT_EQ(replies, 0);
}

TEST_F(AppDelegateTest, DeviceTokenTextIsPlainLowerCaseHex) {
    // The first byte shows that a leading zero is kept, and 0xff that a byte above 0x7f still
    // gives two digits where char is signed. Nine bytes make 18 digits.
    EXPECT_EQ(AppDelegate::deviceTokenText(std::string("\x0a\x1b\x2c\x3d\x4e\x5f\x60\x71\xff", 9)),
              "0a1b2c3d4e5f6071ff");
}

TEST_F(AppDelegateTest, OrientationFollowsTheTopmostScreen) {
    launch();
    auto& application = platform::ui::Application::shared();
    // Before anything is presented the mask is 2. Under the video screen it becomes 26, which is 2
    // + 8 + 16: the same bit and two more.
    EXPECT_EQ(delegate_->applicationSupportedInterfaceOrientationsForWindow(application, nullptr), 2u);
    auto video = std::make_shared<VideoScreenStandIn>(context());
    delegate_->menuViewController()->presentViewController(video, false);
    EXPECT_EQ(delegate_->applicationSupportedInterfaceOrientationsForWindow(application, nullptr), 26u);
    // Taken away first, so the next answer can come only from the screen inside the stack.
    video->dismissViewController(false);
    // Here the topmost presented controller is the stack and not the video screen, so a rule that
    // read only its class name would give 2.
    auto stack = std::make_shared<app::BaseNavigationController>(std::make_shared<VideoScreenStandIn>(context()));
    delegate_->menuViewController()->presentViewController(stack, false);
    EXPECT_EQ(delegate_->applicationSupportedInterfaceOrientationsForWindow(application, nullptr), 26u)
        << "the rule looks into the app's navigation stacks";
}

TEST_F(AppDelegateTest, MenuSearchFindsArticlesNewestFirstAndOpensThemInOnePager) {
    launch();
    ASSERT_TRUE(loaded());
    auto menu = delegate_->sideMenuViewController();
    // Mixes a space and a tab in front with spaces behind, to test trimming at both ends.
    menu->onSearchSubmit(" \tstorm  ");
    ASSERT_TRUE(runUntil([&] { return menu->searchResultsItems().size() == 2; }));
    EXPECT_EQ(menu->searchResultsItems()[0]->articleID(), "7002") << "newest first";
    EXPECT_FALSE(menu->searchResultsTableView()->isHidden());
    EXPECT_TRUE(menu->noResultsLabel()->isHidden());

    // Holds a space, an ampersand and a slash. Left unescaped, the slash would split the text into
    // two path segments.
    menu->onSearchSubmit("a b&c/d");
    ASSERT_TRUE(runUntil([&] { return !menu->noResultsLabel()->isHidden(); }));
    EXPECT_EQ(menu->noResultsLabel()->text(), platform::localized("message_no_search_results"));
    menu->onSearchSubmit("   ");
    // The label is still visible from the search before, so it cannot show that this one was sent.
    // The number of recorded targets can.
    ASSERT_TRUE(runUntil([&] {
        std::lock_guard lock(searchMutex_);
        return searchTargets_.size() == 3;
    }));
    ASSERT_TRUE(runUntil([&] { return !menu->noResultsLabel()->isHidden(); }));
    {
        std::lock_guard lock(searchMutex_);
        EXPECT_EQ(searchTargets_[0], "/ws/v2/news/search/QZX/storm") << "spaces and tabs are trimmed";
        EXPECT_EQ(searchTargets_[1], "/ws/v2/news/search/QZX/a%20b%26c%2Fd") << "the text stays one escaped segment";
        EXPECT_EQ(searchTargets_[2], "/ws/v2/news/search/QZX/") << "spaces alone are sent as an empty search";
    }
    menu->onSearchSubmit("fail");
    // Compares the text and not the visibility, since the label was already showing the "no
    // results" message.
    ASSERT_TRUE(runUntil([&] { return menu->noResultsLabel()->text() == platform::localized("error_search_query"); }));
    EXPECT_TRUE(menu->searchResultsTableView()->isHidden());
    // Neither the empty replies nor the failure has replaced the two articles from the first
    // search, and the rows selected below depend on that.
    EXPECT_EQ(menu->searchResultsItems().size(), 2u) << "earlier results wait unseen";

    auto* navigation = dynamic_cast<platform::ui::NavigationController*>(center());
    ASSERT_TRUE(navigation);
    // Row 0 is the newest result, 7002.
    menu->tableViewDidSelectRowAtIndexPath(*menu->searchResultsTableView(), {0, 0});
    auto first = menu->articlePageViewController();
    ASSERT_TRUE(first);
    EXPECT_EQ(navigation->topViewController(), first.get());
    ASSERT_EQ(first->articleArray().size(), 1u) << "a result opens alone";
    EXPECT_EQ(first->currentIndex(), 0);
    EXPECT_TRUE(store().articleDetailPresentedFromSearchResults());

    // The pager is still on the stack: the next result gets a pager of its own.
    menu->tableViewDidSelectRowAtIndexPath(*menu->searchResultsTableView(), {0, 1});
    auto second = menu->articlePageViewController();
    EXPECT_NE(second, first) << "a pager is never pushed twice";
    EXPECT_EQ(navigation->topViewController(), second.get());
    ASSERT_EQ(second->articleArray().size(), 1u);
    // Row 1 is the older article, 7001, so the second pager has its own content and not the first
    // one's.
    EXPECT_EQ(second->articleArray()[0]->articleID(), "7001");
}

TEST_F(AppDelegateTest, EachMenuTypeReachesItsScreen) {
    launch();
    ASSERT_TRUE(loaded());
    auto menu = delegate_->sideMenuViewController();
    // Walks the app's own table, so a new menu type with a centre placement is covered without a
    // change here. Types with another placement are passed over.
    for (const auto& entry : app::kMenuTypes) {
        if (entry.placement != app::MenuPlacement::CentreInStack && entry.placement != app::MenuPlacement::CentreBare)
            continue;
        menu->setViewController(entry.type);
        EXPECT_EQ(center(), centerFor(entry.type)) << "menu type " << app::menuTypeNumber(entry.type);
        ASSERT_TRUE(menu->screen(entry.type));
    }
    // Weather is chosen first to give the link a known screen to leave alone: the remembered
    // number is 1 before and after it.
    menu->setViewController(app::MenuType::Weather);
    menu->setViewController(app::MenuType::Link);
    EXPECT_EQ(menu->lastKnownViewController(), 1) << "a link is not a centre screen to return to";
    menu->setViewController(app::MenuType::Tutorial);
    EXPECT_EQ(menu->lastKnownViewController(), 0) << "the tutorial returns to the front page";
    menu->setViewController(42);
    EXPECT_EQ(menu->selectedIndex(), 42) << "an unknown number is remembered and shows nothing";
    // The tutorial was the last screen shown, so it must still be in the centre after the unknown
    // number.
    EXPECT_EQ(center(), centerFor(app::MenuType::Tutorial));
}

TEST_F(AppDelegateTest, CategoryRowOpensItsSubcategoryMenuAndFavouritesFollowTheRow) {
    launch();
    ASSERT_TRUE(loaded());
    auto menu = delegate_->sideMenuViewController();
    auto& table = *menu->navigationMenuTableView();
    menu->tableViewDidSelectRowAtIndexPath(table, {0, 3});
    // The two sub-categories of News come after an added first entry that stands for all of them,
    // which makes three. Local is therefore at index 1 and Politics at 2.
    ASSERT_EQ(menu->subcategoryMenuItems().size(), 3u);
    EXPECT_EQ(menu->subcategoryMenuItems()[0]->subcategoryID(), "all_the_subcategory_things");
    EXPECT_EQ(store().sideMenuMode(), 2);
    EXPECT_EQ(delegate_->menuViewController()->leftFixedWidth(), platform::ui::Screen::main().bounds().width());

    std::vector<std::string> posted;
    auto token = app::notifications::observe(app::notifications::kSideMenuFavoriteButtonClicked,
                                             [&](const app::NavigationMenuTableViewCell::FavoriteButtonClick& click) {
                                                 posted.push_back(click.isFavorite ? "1" : "0");
                                             });
    // A cell used on its own, outside any table: it is given an item and its button handler is
    // called directly.
    app::NavigationMenuTableViewCell row;
    row.setMenuItem(menu->navigationMenuItems()[3]);
    row.onFavoriteButtonClick();
    // A click on the category's row marks both of its sub-categories, though neither was clicked
    // itself.
    EXPECT_TRUE(store().subcategoryItems().at("101")->isFavorite());
    EXPECT_TRUE(store().subcategoryItems().at("102")->isFavorite());
    row.setMenuItem(menu->subcategoryMenuItems()[1]);
    // The new item's row already shows the favourite set through its category, so the next click
    // has to clear it.
    EXPECT_EQ(row.favoriteButtonState(), 1);
    row.onFavoriteButtonClick();
    EXPECT_FALSE(store().subcategoryItems().at("101")->isFavorite());
    // One announcement for each click, in order: the category's click turned favourites on,
    // Local's turned its own off.
    EXPECT_EQ(posted, (std::vector<std::string>{"1", "0"}));

    menu->tableViewDidSelectRowAtIndexPath(table, {0, 3});
    EXPECT_EQ(store().sideMenuMode(), 1) << "a second tap closes the sub-category menu";

    // Opens the menu again, since the tap before closed it, and then picks row 2, Politics.
    menu->tableViewDidSelectRowAtIndexPath(table, {0, 3});
    menu->tableViewDidSelectRowAtIndexPath(*menu->subcategoryMenuTableView(), {0, 2});
    const auto& categoryFeed = menu->newsFeedViewController();
    EXPECT_EQ(center(), centerFor(app::MenuType::CategoryFeed));
    ASSERT_TRUE(categoryFeed->subcategoryItem());
    EXPECT_EQ(categoryFeed->subcategoryItem()->subcategoryID(), "102");
    EXPECT_EQ(categoryFeed->navigationTitle(), "Politics");
    // The sub-category belongs to the category feed alone, so going back to the front page must
    // not carry it over.
    menu->setViewController(app::MenuType::MyNewsFeed);
    EXPECT_FALSE(menu->myNewsFeedViewController()->subcategoryItem()) << "the front page has no sub-category";
    EXPECT_EQ(menu->myNewsFeedViewController()->navigationTitle(), platform::localized("title_my_news_feed"));
}

TEST_F(AppDelegateTest, FirstRunShowsTheTutorialAfterTheSplashAndDoneReturnsForGood) {
    // Undoes what SetUp() stored, which makes this launch a first run.
    context()->defaults().removeObjectForKey(app::keys::kUserHasViewedTutorial);
    launch();
    ASSERT_TRUE(loaded());
    // The first check at 2.5 s finds the navigation already there, so no further poll is needed
    // before the slide of 0.4 s.
    advance(2.5 + 0.4);
    ASSERT_FALSE(splashShown());
    auto menu = delegate_->sideMenuViewController();
    ASSERT_EQ(center(), menu->tutorialViewController().get());
    const auto& tutorial = menu->tutorialViewController();
    EXPECT_TRUE(tutorial->view()->window()) << "the tutorial is on screen";

    // Starts at 1 because the first slide is already showing: with four slides, three presses
    // reach the last one.
    for (std::size_t i = 1; i < tutorial->numSlides(); ++i) {
        tutorial->nextButton()->sendActionsForControlEvents(platform::ui::ControlEventTouchUpInside);
        // Gives the slide change time to finish before the next press.
        advance(1);
    }
    ASSERT_FALSE(tutorial->doneButton()->isHidden());
    // Tapped through the window and not by sending the action, so the button must also be
    // reachable on screen.
    ASSERT_TRUE(platform::ui::Window::keyWindow()->tapView(tutorial->doneButton().get()));
    EXPECT_EQ(center(), centerFor(app::MenuType::MyNewsFeed)) << "done goes back to the front page";
    EXPECT_TRUE(store().preferences().userHasViewedTutorial());
    // The check above could be met from memory. After the store is restarted, only a saved value
    // can pass.
    restartStore();
    EXPECT_TRUE(store().preferences().userHasViewedTutorial()) << "kept for the next launch";
}

// Under a page turned on its side the side panels keep their upright shape, and so do the
// widths of the menu's modes: a search laid out meanwhile once took the turned screen's width
// and put its "Cancel" outside the field once upright.
TEST_F(AppDelegateTest, TheMenuKeepsItsUprightWidthsUnderATurnedPage) {
    launch();
    ASSERT_TRUE(loaded());
    using Menu = app::SideMenuViewController;
    auto menu = delegate_->sideMenuViewController();
    const auto& panels = delegate_->menuViewController();
    auto page = app::BaseViewController::baseViewController<app::WebViewViewController>(context());
    panels->presentViewController(page, false);
    advance(1);
    auto& application = platform::ui::Application::shared();
    ASSERT_TRUE(application.rotateToInterfaceOrientation(platform::ui::InterfaceOrientation::LandscapeLeft));
    // Confirms that the screen really is turned before the widths are read. Its width is now 667,
    // while upright it is 375.
    ASSERT_EQ(platform::ui::Screen::main().bounds().width(), 667);

    menu->setMenuMode(Menu::kModeSearch, Menu::sideMenuWidthForMode(Menu::kModeSearch));
    // 375 - 50 = 325. A width taken from the turned screen would give 667 - 50 = 617.
    EXPECT_EQ(panels->leftFixedWidth(), 375 - 50);
    const auto field = menu->searchFieldViewFrameForMode(Menu::kModeSearch);
    EXPECT_EQ(field.width(), 375 - 50);
    // The button's right edge has to lie within the 325 points of the field's view.
    EXPECT_LE(menu->searchCancelButtonFrameForMode(Menu::kModeSearch).maxX(), field.width());
    page->dismissViewController(false);
    advance(1);
}

// Each menu mode announces the side menu's width, and the delegate opens the menu to it, or
// shows the centre when the menu closes.
TEST_F(AppDelegateTest, MenuModesAnnounceTheirWidthAndTheMenuOpensToIt) {
    launch();
    ASSERT_TRUE(loaded());
    using Menu = app::SideMenuViewController;
    using State = platform::ui::SidePanelController::State;
    auto menu = delegate_->sideMenuViewController();
    const auto& panels = delegate_->menuViewController();
    // Read from the screen and not written as a number. At 375 points the three open modes below
    // expect 325, 375 and 187.5.
    const double screen = platform::ui::Screen::main().bounds().width();
    std::vector<double> announced;
    auto token = app::notifications::observe(app::notifications::kSideMenuSizeUpdate,
                                             [&](double width) { announced.push_back(width); });
    struct Case {
        std::int32_t mode;
        double width;
    };
    for (const auto& c : {Case{Menu::kModeSearch, screen - 50}, Case{Menu::kModeSubcategories, screen},
                          Case{Menu::kModeNavigation, screen / 2}}) {
        // Emptied on every pass, so the comparison also fails if a mode announces its width twice.
        announced.clear();
        menu->setMenuMode(c.mode, Menu::sideMenuWidthForMode(c.mode));
        EXPECT_EQ(announced, std::vector<double>{c.width}) << "mode " << c.mode;
        EXPECT_EQ(panels->leftFixedWidth(), c.width) << "mode " << c.mode;
        EXPECT_EQ(panels->state(), State::LeftVisible) << "mode " << c.mode;
    }
    announced.clear();
    // Closing announces a width of 0, and the delegate answers it by showing the centre, not by
    // opening a menu without width.
    menu->setMenuMode(Menu::kModeClosed, Menu::sideMenuWidthForMode(Menu::kModeClosed));
    EXPECT_EQ(announced, std::vector<double>{0});
    EXPECT_EQ(panels->state(), State::CenterVisible);

    announced.clear();
    // The menu is closed at this point, so going to search is a real change of mode, and still
    // nothing may be posted.
    menu->setMenuMode(Menu::kModeSearch, std::nullopt);
    EXPECT_TRUE(announced.empty()) << "without a width the mode changes quietly";
}

TEST_F(AppDelegateTest, NavigationAndSubcategoryModesTakeTheKeyboardFromTheSearchField) {
    launch();
    ASSERT_TRUE(loaded());
    auto menu = delegate_->sideMenuViewController();
    for (const auto mode :
         {app::SideMenuViewController::kModeSubcategories, app::SideMenuViewController::kModeNavigation}) {
        // The search field takes the keyboard again on every pass, because the mode tested before
        // took it away. No widths are passed, so the focus must change with the mode alone and not
        // with an announcement.
        menu->setMenuMode(app::SideMenuViewController::kModeSearch, std::nullopt);
        ASSERT_TRUE(menu->searchTextField()->becomeFirstResponder());
        menu->setMenuMode(mode, std::nullopt);
        EXPECT_FALSE(menu->searchTextField()->isFirstResponder()) << "mode " << mode;
    }
}

}  // namespace
