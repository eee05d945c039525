/*
 * Drives the recommended apps screen from the station's list of store links, through one store
 * look-up per link, to the rows on screen. The fixture points both services at a loopback server
 * and puts the screen in a real window, so icons load and rows are drawn. Two tests use the demo
 * services and compare pictures by day and at night. The last one holds look-ups back with a gate
 * shared with the server's threads, to fix the order of the answers. Addresses have to be set with
 * pointAt before show, which starts the load.
 */
#include "app/controller/appdiscovery/AppDiscoveryViewController.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "app/AppTest.hpp"
#include "app/controller/appdiscovery/AppDiscoveryTableViewCell.hpp"
#include "app/model/UIMode.hpp"
#include "app/store/UserPreferences.hpp"
#include "platform/foundation/Bundle.hpp"
#include "platform/net/HttpClient.hpp"
#include "platform/ui/Application.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/Render.hpp"
#include "platform/ui/Screen.hpp"
#include "platform/ui/SystemIntents.hpp"
#include "platform/ui/Window.hpp"
#include "support/Golden.hpp"
#include "support/LoopbackServer.hpp"

using app::AppDiscoveryViewController;

namespace {

// The recommended apps at the root of their navigation stack in a window, as the side menu
// shows them, over the demo station or a loopback server of the test's own.
class AppDiscoveryTest : public app_test::AppTest {
protected:
    // The call letters name the station in the list's address, so they are set before a screen is
    // shown.
    void SetUp() override {
        AppTest::SetUp();
        store().setProviderName("QZX");
    }
    // The screen goes before the server that answers it, and both go before the base class takes
    // down what they were built on.
    void TearDown() override {
        stack_.reset();
        window_.reset();
        server_.stop();
        AppTest::TearDown();
    }
    // storeBase has to end in a slash, because the look-up's name is put straight after it:
    // ".../store/" is asked as "/store/lookup". Environment type 2 goes with the production
    // address overridden here.
    void pointAt(const std::string& base, const std::string& storeBase) {
        platform::Bundle::main().setInfoOverride(app::info::kNewsServiceProductionURL, base);
        platform::Bundle::main().setInfoOverride(app::info::kAppStoreLookupURL, storeBase);
        store().setEnvironmentType(2);
    }
    std::shared_ptr<AppDiscoveryViewController> show() {
        auto screen = app::BaseViewController::baseViewController<AppDiscoveryViewController>(context());
        stack_ = std::make_shared<platform::ui::NavigationController>(screen);
        screen->navigationItem().setTitle(platform::localized("title_app_discovery"));
        window_ = std::make_shared<platform::ui::Window>(platform::ui::Screen::main().bounds());
        window_->setRootViewController(stack_);
        window_->makeKeyAndVisible();
        // Runs what is due without moving time on, then lays the window out, so the screen has its
        // size when a test first looks at it.
        advance(0);
        window_->layoutIfNeeded();
        return screen;
    }
    static std::vector<std::string> names(const AppDiscoveryViewController& screen) {
        std::vector<std::string> found;
        // An app without a name becomes "?", which shows up in a failed comparison instead of
        // throwing.
        for (const auto& item : screen.appDiscoveryArray()) found.push_back(item->name().value_or("?"));
        return found;
    }

    /// Whether the three demo apps come, each with its icon drawn.
    bool showsAllDemoApps(AppDiscoveryViewController& screen) {
        // Three things must hold together: three apps listed, an icon in each visible cell, and
        // three visible cells. The last count matters because the loop over the cells also passes
        // when there are none yet.
        const bool shown = runUntil([&] {
            if (screen.appDiscoveryArray().size() != 3) return false;
            for (const auto& cell : screen.tableView()->visibleCells())
                if (!std::static_pointer_cast<app::AppDiscoveryTableViewCell>(cell)->appIconImageView()->image())
                    return false;
            return screen.tableView()->visibleCells().size() == 3;
        });
        // Another second passes once the icons are there, so that animations can settle before a
        // caller compares a picture.
        advance(1);
        return shown;
    }

    testing_support::LoopbackServer server_;
    std::shared_ptr<platform::ui::NavigationController> stack_;
    std::shared_ptr<platform::ui::Window> window_;
};

TEST_F(AppDiscoveryTest, TheDemoAppsShowWithTheirIconsAndOpenTheirStorePages) {
    // One server plays both parts here: the news service at its root and the app store under
    // /appstore/.
    pointAt(engineServices_->baseUrl(), engineServices_->baseUrl() + "/appstore/");
    auto screen = show();
    // Checked before the loop is run again, while the answers cannot yet have been handled.
    EXPECT_TRUE(platform::ui::Application::shared().isNetworkActivityIndicatorVisible()) << "while the list loads";
    ASSERT_TRUE(showsAllDemoApps(*screen));
    EXPECT_FALSE(platform::ui::Application::shared().isNetworkActivityIndicatorVisible());
    EXPECT_EQ(names(*screen), (std::vector<std::string>{"QZX Weather", "QZX Traffic", "Prairie Lantern Radio"}));
    EXPECT_EQ(screen->noAppsLabel()->alpha(), 0);
    auto first =
        std::static_pointer_cast<app::AppDiscoveryTableViewCell>(screen->tableView()->cellForRowAtIndexPath({0, 0}));
    EXPECT_EQ(first->bgViewTopLayoutConstraint(), 6);
    auto shot = platform::ui::renderViewToImage(*window_, 1);
    ASSERT_TRUE(shot);
    EXPECT_TRUE(testing_support::matchesGolden(*shot, "app/app_discovery", 16, 0.01));

    // Row 1 is the second app, so its store link, the one with id100000002, is what must be
    // opened, and just once.
    screen->tableViewDidSelectRowAtIndexPath(*screen->tableView(), {0, 1});
    const auto opened = platform::ui::SystemIntents::shared().intentsOfKind("openURL");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].details.value("url", ""), "https://apps.morlun.example/app/qzx/id100000002?mt=8");
}

// At night the rows are the theme's grey cards with dark names and arrows.
TEST_F(AppDiscoveryTest, AtNightTheRowsAreGreyCardsWithDarkNames) {
    // The theme is stored before the screen is made, so the rows are built in night colours from
    // the start.
    store().preferences().setUiMode(app::UIMode::nightMode());
    pointAt(engineServices_->baseUrl(), engineServices_->baseUrl() + "/appstore/");
    auto screen = show();
    ASSERT_TRUE(showsAllDemoApps(*screen));
    auto shot = platform::ui::renderViewToImage(*window_, 1);
    ASSERT_TRUE(shot);
    EXPECT_TRUE(testing_support::matchesGolden(*shot, "app/app_discovery_night", 16, 0.01));
}

/// Holds each store look-up until the test releases its app's id (or a generous bound passes).
class LookUpGate {
public:
    // Ids are added under the lock, and the waiters are woken after it is given up, so they need
    // not block on it again. All are woken because each may wait for a different id. A released id
    // stays released, so later visits are not held.
    void release(std::initializer_list<std::string> ids) {
        {
            std::lock_guard lock(mutex_);
            released_.insert(ids.begin(), ids.end());
        }
        changed_.notify_all();
    }
    void waitFor(const std::string& id) {
        // The condition is tested before sleeping, so an id released earlier passes straight
        // through. After 60 seconds the look-up is answered anyway, which keeps a failed test from
        // leaving a server thread waiting for good.
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, std::chrono::seconds(60), [&] { return released_.count(id) > 0; });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::set<std::string> released_;
};

TEST_F(AppDiscoveryTest, RowsKeepTheStationsOrderWhateverOrderTheLookUpsAnswerIn) {
    // Atomic because the test thread sets it while the server's threads read it.
    std::atomic<bool> emptyList{false};
    server_.server.Get("/ws/v2/news/app_discovery/QZX/ios", [&](const httplib::Request&, httplib::Response& response) {
        response.set_content(emptyList ? "[]" : R"([{"batchid":"https://s.example/app/one/id1?mt=8"},
                                             {"batchid":"https://s.example/app/two/id2?mt=8"},
                                             {"batchid":"https://s.example/app/three/id3?mt=8"},
                                             {"batchid":"https://s.example/app/gone/id4?mt=8"}])",
                             "application/json");
    });
    // The third answers first, then the first, then the second (each look-up waits until the
    // test releases it, so the order holds on a loaded machine too); the fourth has no record.
    auto gate = std::make_shared<LookUpGate>();
    gate->release({"3", "4"});
    // The handler holds its own share of the gate, since the server runs until TearDown, after the
    // test's local variables are gone.
    server_.server.Get("/store/lookup", [gate](const httplib::Request& request, httplib::Response& response) {
        const auto id = request.get_param_value("id");
        gate->waitFor(id);
        // Id 4 gets an empty result list. Any other id is named after itself, so id 1 answers with
        // the track name "App 1".
        response.set_content(
            id == "4" ? R"({"resultCount":0,"results":[]})" : R"({"results":[{"trackName":"App )" + id + R"("}]})",
            "application/json");
    });
    server_.start();
    pointAt(server_.baseUrl(), server_.baseUrl() + "/store/");
    auto screen = show();
    // Ids 1 and 2 are still held and 4 has no record, so the list can hold one app at this point.
    ASSERT_TRUE(runUntil([&] { return screen->appDiscoveryArray().size() == 1; }));
    EXPECT_EQ(names(*screen), (std::vector<std::string>{"App 3"}));
    gate->release({"1"});
    // App 1 arrives after App 3 but belongs in front of it. The final comparison checks that each
    // late answer was put in its place and not at the end.
    ASSERT_TRUE(runUntil([&] { return screen->appDiscoveryArray().size() == 2; }));
    gate->release({"2"});
    ASSERT_TRUE(runUntil([&] { return screen->appDiscoveryArray().size() == 3; }));
    EXPECT_EQ(names(*screen), (std::vector<std::string>{"App 1", "App 2", "App 3"}));

    // A new visit while look-ups are out lists each app once.
    screen->viewWillAppear(false);
    // The second visit starts while the first one's look-ups are out. Their answers must not be
    // added to the new list, or apps would appear twice.
    screen->viewWillAppear(false);
    EXPECT_TRUE(screen->appDiscoveryArray().empty());
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 0) << "the old rows go at once";
    ASSERT_TRUE(runUntil([&] { return screen->appDiscoveryArray().size() == 3; }));
    // Real time is needed here, because answers to the first visit come from the server's threads.
    // The drain then handles those that arrived, so a duplicate would be in the list before it is
    // checked.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    loop().drain();
    EXPECT_EQ(names(*screen), (std::vector<std::string>{"App 1", "App 2", "App 3"}));

    // From now on the station's list is empty, so no look-up is made and the message has to appear
    // instead of rows.
    emptyList = true;
    screen->viewWillAppear(false);
    ASSERT_TRUE(runUntil([&] { return screen->noAppsLabel()->alpha() == 1; })) << "the message fades in";
    advance(AppDiscoveryViewController::kFadeDuration);
    EXPECT_EQ(screen->noAppsLabel()->text(), platform::localized("message_no_app_discovery_items"));
}

}  // namespace
