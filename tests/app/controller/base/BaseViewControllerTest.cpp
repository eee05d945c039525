/*
 * Drives BaseViewController inside a real window and against a loopback HTTP server that plays the
 * ad server. SetUp installs two routes, starts the server and points the bundle's ad address at
 * it; a banner then fetches its JSON and picture from there, and BannerScreen counts the outcome
 * while the tests wait in runUntil. The server side records the last query under a mutex, which
 * queryValue reads back. The tests follow colour changes on screens that are loaded but not
 * visible, one banner reused for two units, the alert's single button, and a foot banner whose
 * view turns.
 */
#include "app/controller/base/BaseViewController.hpp"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>

#include <gtest/gtest.h>

#include "app/AppTest.hpp"
#include "app/model/AdConfiguration.hpp"
#include "app/store/SettingsManager.hpp"
#include "app/store/UserPreferences.hpp"
#include "platform/foundation/Bundle.hpp"
#include "platform/net/HttpClient.hpp"
#include "platform/ui/AlertView.hpp"
#include "platform/ui/Color.hpp"
#include "platform/ui/Font.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/Screen.hpp"
#include "platform/ui/SystemIntents.hpp"
#include "platform/ui/Window.hpp"
#include "support/LoopbackServer.hpp"

using app::BaseViewController;
using platform::ui::Color;
using platform::ui::Rect;

namespace {

// Screens to look at: written when STATION_SCREENSHOT_DIR names a folder.
void writeScreenshot(platform::ui::Window& window, const std::string& name) {
    // Without the variable getenv returns null and nothing is written, so an ordinary run leaves
    // no pictures behind.
    if (const char* folder = std::getenv("STATION_SCREENSHOT_DIR")) {
        window.writePng(std::filesystem::path(folder) / name);
    }
}

// A screen that handles its banner's results the way the app's screens do.
class BannerScreen : public BaseViewController, public platform::ads::BannerViewDelegate {
public:
    using BaseViewController::BaseViewController;
    void placeBanner(const std::string& unit) {
        const auto bounds = view()->bounds();
        createBannerAdWithFrame(Rect(0, bounds.height() - 50, bounds.width(), 50), unit);
        bannerAdView()->setDelegate(std::static_pointer_cast<BannerScreen>(shared_from_this()));
        showBannerAd(false);
    }
    void adViewDidReceiveAd(platform::ads::BannerView&) override {
        // The counters are what the tests wait on: runUntil polls them until the callback has
        // come. Receiving shows the banner and failing hides it, so the hidden state checked
        // afterwards is the work of these callbacks.
        ++received;
        showBannerAd(true);
    }
    void adViewDidFailToReceiveAd(platform::ads::BannerView&, const platform::Error& error) override {
        lastError = error;
        ++failed;
        showBannerAd(false);
    }
    void onBannerAdClick(platform::ui::GestureRecognizer&) override { ++clicks; }
    int received = 0;
    int failed = 0;
    int clicks = 0;
    platform::Error lastError;
};

class BaseViewControllerTest : public app_test::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // Fixes the starting mode, so that the white background expected below does not depend on
        // a stored preference.
        store().preferences().setUiModeType(app::UIMode::kModeTypeRegular);
        server_.server.Get(
            "/ads/banner/news.json", [this](const httplib::Request& request, httplib::Response& response) {
                // Requests are answered outside the test's own thread, so the query is written and
                // read under the same lock.
                std::lock_guard lock(mutex_);
                // Each request for the news unit replaces the previous query, so queryValue speaks
                // of the latest one. The "missing" unit has no route and leaves it untouched.
                query_ = request.params;
                // The picture is given by bare name and served by the route below from the same
                // folder as this JSON, so a loaded creative also shows that the name was resolved
                // against that folder.
                response.set_content(R"({"image": "news.png", "click": "https://shop.example.com/news"})",
                                     "application/json");
            });
        server_.server.Get("/ads/banner/news.png", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(
                testing_support::readFile(testing_support::sourcePath("demo/ads/banner/qzx_news_banner.png")),
                "image/png");
        });
        // One request per connection, so stopping the server never waits out a keep-alive.
        server_.server.set_keep_alive_max_count(1);
        server_.start();
        // Set after the start and before a test body runs, so a banner made there finds the
        // loopback address. The unit "news" then leads to /ads/banner/news.json.
        platform::Bundle::main().setInfoOverride(platform::ads::kAdServerInfoKey, server_.baseUrl() + "/ads");
    }
    void TearDown() override {
        // The handler writes to query_ and mutex_, which are declared after server_ and so
        // destroyed before it. Stopping here keeps a late request from touching destroyed members.
        server_.stop();
        AppTest::TearDown();
    }
    std::string queryValue(const std::string& name) {
        std::lock_guard lock(mutex_);
        auto it = query_.find(name);
        // The marker tells a parameter that was not sent from one sent empty. For a repeated
        // parameter just one of its values comes back.
        return it == query_.end() ? "(absent)" : it->second;
    }

    testing_support::LoopbackServer server_;
    std::mutex mutex_;
    std::multimap<std::string, std::string> query_;
};

TEST_F(BaseViewControllerTest, ModeChangeRecoloursLoadedScreensThatAreNotVisible) {
    auto screen = BaseViewController::baseViewController(context());
    auto navigation = std::make_shared<platform::ui::NavigationController>(screen);
    screen->view();  // loaded, never shown
    EXPECT_EQ(screen->view()->frame(), Rect(0, 0, 375, 667));
    EXPECT_EQ(screen->view()->backgroundColor(), Color::white());

    // The colours are checked right after this call without running the main loop, so the change
    // has to reach the loaded screens synchronously.
    store().preferences().setUiModeType(app::UIMode::kModeTypeNight);
    const auto night = app::UIMode::nightMode();
    EXPECT_EQ(screen->view()->backgroundColor(), night->windowBackgroundColor());
    auto& bar = navigation->navigationBar();
    EXPECT_EQ(bar.barTintColor(), night->navBarBgColor());
    EXPECT_EQ(bar.tintColor(), night->navBarButtonTint());
    EXPECT_EQ(bar.titleTextAttributes().foregroundColor, night->navBarTextColor());
    EXPECT_EQ(bar.titleTextAttributes().font, platform::ui::Font("Oswald-Bold", 20));

    // A destroyed screen is no longer told: its token went with it.
    {
        auto gone = BaseViewController::baseViewController(context());
        gone->view();
    }
    store().preferences().setUiModeType(app::UIMode::kModeTypeRegular);
    EXPECT_EQ(screen->view()->backgroundColor(), Color::white());
}

TEST_F(BaseViewControllerTest, OneCentredBannerReloadsWithEachUnitAndAlertsSayOK) {
    // The first function supplies the segments, which arrive joined by a comma. The second is left
    // empty, and the query then carries zero coordinates, as checked below.
    context()->setAdTargeting({[] { return std::vector<std::string>{"sports", "weather"}; }, {}});
    auto screen = BaseViewController::baseViewController<BannerScreen>(context());
    screen->setTitle("Front Page");
    auto window = std::make_shared<platform::ui::Window>(platform::ui::Screen::main().bounds());
    window->setRootViewController(std::make_shared<platform::ui::NavigationController>(screen));
    window->makeKeyAndVisible();

    screen->createBannerAdWithFrame(Rect(0, 617, 375, 50), "news");
    auto banner = screen->bannerAdView();
    ASSERT_TRUE(banner);
    // The banner is 320 wide whatever width was asked for, and centred: (375 - 320) / 2 = 27.5.
    // The top and height come from the requested frame.
    EXPECT_EQ(banner->frame(), Rect(27.5, 617, 320, 50));
    EXPECT_EQ(banner->backgroundColor(), Color::black());
    EXPECT_EQ(banner->adUnitID(), "news");
    // The banner refers to its screen weakly; an owning reference would form a cycle, since the
    // screen holds the banner.
    EXPECT_EQ(banner->rootViewController().lock(), screen);
    banner->setDelegate(screen);
    // Hidden by hand first, so that being visible after the wait can be credited to
    // adViewDidReceiveAd.
    screen->showBannerAd(false);
    EXPECT_TRUE(banner->isHidden());

    ASSERT_TRUE(runUntil([&] { return screen->received == 1; }));
    EXPECT_FALSE(banner->isHidden());
    ASSERT_TRUE(banner->creativeImage());
    EXPECT_EQ(queryValue("test"), "1");
    EXPECT_EQ(queryValue("audience_segments"), "sports,weather");
    EXPECT_EQ(queryValue("lat"), "0.000000");
    EXPECT_EQ(queryValue("lon"), "0.000000");

    // A tap opens the click-through in the browser and still reaches the screen's recognizer.
    ASSERT_TRUE(window->tapView(banner.get()));
    advance(1);
    auto opened = platform::ui::SystemIntents::shared().intentsOfKind("openURL");
    ASSERT_EQ(opened.size(), 1u);
    // Searches the dumped details for the link, so the check does not depend on the key it is
    // stored under.
    EXPECT_NE(opened[0].details.dump().find("https://shop.example.com/news"), std::string::npos);
    EXPECT_EQ(screen->clicks, 1);
    writeScreenshot(*window, "base_banner_regular.png");
    store().preferences().setUiModeType(app::UIMode::kModeTypeNight);
    writeScreenshot(*window, "base_banner_night.png");

    screen->showAlertWithTitle("Error Retrieving Articles", "Try again later.");
    auto alert = platform::ui::AlertView::topAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "Error Retrieving Articles");
    EXPECT_EQ(alert->message(), "Try again later.");
    ASSERT_EQ(alert->numberOfButtons(), 1);
    EXPECT_EQ(alert->buttonTitleAtIndex(alert->cancelButtonIndex()), "OK");
    EXPECT_TRUE(alert->pressButton("OK"));

    // The second call keeps the view and its frame; the unknown unit gets the server's 404.
    screen->createBannerAdWithFrame(Rect(0, 300, 200, 50), "missing");
    EXPECT_EQ(screen->bannerAdView(), banner);
    // The new frame is ignored: had it counted, the top would now be 300 instead of 617. The
    // single subview below shows that no second banner was added either.
    EXPECT_EQ(banner->frame(), Rect(27.5, 617, 320, 50));
    EXPECT_EQ(banner->adUnitID(), "missing");
    EXPECT_EQ(screen->view()->subviews().size(), 1u);
    ASSERT_TRUE(runUntil([&] { return screen->failed == 1; }));
    EXPECT_EQ(screen->lastError.code, platform::ads::kErrorNoFill);
    EXPECT_TRUE(banner->isHidden());
}

// A screen made while the device lay on its side (set as the centre under a turned page) keeps
// its foot banner at the bottom, centred, once its view turns back to portrait.
TEST_F(BaseViewControllerTest, FootBannerFollowsTheViewsBottomWhenItTurns) {
    auto configuration = std::make_shared<app::AdConfiguration>();
    configuration->setBanner("news");
    auto screen = BaseViewController::baseViewController<BannerScreen>(context());
    // The landscape frame is set before the banner is made, so the first placement is computed
    // from a height of 375.
    screen->view()->setFrame(Rect(0, 0, 667, 375));
    ASSERT_TRUE(screen->createFootBannerAd(configuration, {}, 44));
    // Centred at (667 - 320) / 2 = 173.5, with the top at 375 - 50 - 44 = 281: the last argument
    // is the space left free below the banner.
    EXPECT_EQ(screen->bannerAdView()->frame(), Rect(173.5, 281, 320, 50));

    screen->view()->setFrame(Rect(0, 0, 375, 667));
    // The banner is not created again; resizing the view alone moves it to 667 - 50 - 44 = 573 and
    // centres it at 27.5. Had it kept its distance from the top, it would still be at 281.
    EXPECT_EQ(screen->bannerAdView()->frame(), Rect(27.5, 573, 320, 50));
}

}  // namespace
