/*
 * Drives the in-app browser screen through real page loads from loopback servers, and checks its
 * layout, history, sharing, loading indicator, failure messages and night colours. A test
 * registers its pages, starts the server, and calls present(), which builds a fresh root, window
 * and browser and shows it; showing() then waits until the expected page is on top and idle. Pages
 * that must stay unfinished block in a HeldAnswer, while advance() moves time up to the screen's
 * load limits. Alerts, the share sheet and the desktop's browser are reached through shared
 * objects, so the tests look there for what the screen did. The last test checks the share sheet's
 * browser activity without a screen.
 */
#include <gtest/gtest.h>

#include <cairo.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/AppTest.hpp"
#include "app/activity/SafariActivity.hpp"
#include "app/controller/webview/WebViewViewController.hpp"
#include "app/model/AdConfiguration.hpp"
#include "app/model/UIMode.hpp"
#include "app/store/UserPreferences.hpp"
#include "platform/foundation/Bundle.hpp"
#include "platform/net/HttpClient.hpp"
#include "platform/ui/ActivityIndicatorView.hpp"
#include "platform/ui/AlertView.hpp"
#include "platform/ui/Application.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/Render.hpp"
#include "platform/ui/Screen.hpp"
#include "platform/ui/SystemIntents.hpp"
#include "platform/ui/Window.hpp"
#include "platform/web/WebPage.hpp"
#include "support/Golden.hpp"
#include "support/LoopbackServer.hpp"

using app::WebViewViewController;
using platform::ui::ShareItem;

namespace {

// Reads one pixel straight from the image's memory, which cairo allows only after a flush. The
// stride is in bytes and may exceed the width's four bytes a pixel, so the row is found in bytes
// and only then indexed by pixel: with a stride of 1280, pixel (2, 3) lies at byte 3 * 1280 + 2 *
// 4 = 3848. The surface must have 32-bit pixels and contain the point, as neither is checked here.
std::uint32_t pixelAt(cairo_surface_t* surface, int x, int y) {
    cairo_surface_flush(surface);
    const auto* row = cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
    return reinterpret_cast<const std::uint32_t*>(row)[x];
}

// An animating spinner can still be hidden, or sit in another view, so those are checked too.
// Being a direct child of the screen's view puts its frame in that view's coordinates, the ones
// the page's frame is compared in.
bool spinsOverThePage(WebViewViewController& screen) {
    const auto& spinner = *screen.loadingIndicator();
    return spinner.isAnimating() && !spinner.isHidden() && spinner.superview() == screen.view().get() &&
           screen.vnqWebView()->frame().contains(spinner.frame());
}

class WebViewScreenTest : public app_test::AppTest {
protected:
    // The window goes before the base class takes the app down; root_ is held until the fixture
    // itself is destroyed.
    void TearDown() override {
        window_.reset();
        AppTest::TearDown();
    }

    // The screen presented over a root screen in its own navigation controller, as the side
    // menu shows it.
    std::shared_ptr<WebViewViewController> present(const std::string& url, bool hideToolbar,
                                                   const std::function<void(WebViewViewController&)>& before = {}) {
        // A second call in one test replaces the root and the window, so window_ and root_ belong
        // to the latest screen.
        root_ = std::make_shared<platform::ui::ViewController>();
        window_ = std::make_shared<platform::ui::Window>(platform::ui::Screen::main().bounds());
        window_->setRootViewController(root_);
        window_->makeKeyAndVisible();
        auto screen = app::BaseViewController::baseViewController<WebViewViewController>(context());
        screen->setUrl(url);
        screen->setHideToolbar(hideToolbar);
        // Runs after the address and the toolbar are set, and before the screen is presented, for
        // settings that must be in place when its view is built, such as the top margin.
        if (before) before(*screen);
        auto navigation = std::make_shared<platform::ui::NavigationController>(screen);
        root_->presentViewController(navigation, false);
        advance(1);
        return screen;
    }

    // The page the stacked web view shows on top says `text` and nothing is loading.
    bool showing(WebViewViewController& screen, const std::string& text) {
        return runUntil(
            [&] {
                // The top window is looked up anew on each try, because a page can open another
                // window or close one during the wait. The text has to stand at the very start of
                // the page, since find() must return 0; a page that merely contains it does not
                // count.
                auto top = screen.vnqWebView()->activeWindow();
                return top && top->visibleText().find(text) == 0 && !top->isBusy() && !screen.vnqWebView()->isLoading();
            },
            60);
    }

    std::shared_ptr<platform::ui::ViewController> root_;
    std::shared_ptr<platform::ui::Window> window_;
};

// One browser goes through the whole sequence, and each step builds on the last: two pages of
// history, a window opened by the page, the share sheet, then closing and showing it again.
TEST_F(WebViewScreenTest, ShowsThePageWithItsToolbarClosesAndKeepsNoPageWhileAway) {
    testing_support::LoopbackServer loopback;
    auto& server = loopback.server;
    server.Get("/first.html", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("<html><body><p>First demo page</p><a id='next' href='/second.html'>next</a></body></html>",
                        "text/html");
    });
    server.Get("/second.html", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("<html><body><p>Second demo page</p></body></html>", "text/html");
    });
    loopback.start();
    auto screen = present(loopback.baseUrl() + "/first.html", false);
    auto& web = *screen->vnqWebView();
    ASSERT_TRUE(showing(*screen, "First demo page"));
    const double barBottom = screen->navigationController()->navigationBar().frame().maxY();
    EXPECT_GT(barBottom, 0);
    EXPECT_EQ(web.frame().y(), barBottom) << "the page starts below the navigation bar";
    // The bar, the page and the toolbar stack without gaps: the page gets what the bar and
    // kToolbarHeight leave of the view's height, and the toolbar begins where the page ends.
    EXPECT_EQ(web.frame().height(),
              screen->view()->bounds().height() - barBottom - WebViewViewController::kToolbarHeight);
    EXPECT_EQ(screen->toolbar()->frame().y(), web.frame().maxY());
    EXPECT_FALSE(screen->backBtn()->isEnabled());
    EXPECT_TRUE(screen->reloadBtn()->isEnabled());

    // Loading in the same window leaves the first page in its history, which is what enables back
    // here. Going back uses that entry up, so the button is disabled again.
    web.loadURL(loopback.baseUrl() + "/second.html");
    ASSERT_TRUE(showing(*screen, "Second demo page"));
    EXPECT_TRUE(screen->backBtn()->isEnabled());
    screen->onBackClick();
    ASSERT_TRUE(showing(*screen, "First demo page"));
    EXPECT_FALSE(screen->backBtn()->isEnabled());

    // A window the page opens enables back although it has no history; back closes it.
    bool opened = false;
    web.stringByEvaluatingJavaScriptFromString("window.open('" + loopback.baseUrl() + "/second.html')",
                                               [&](auto) { opened = true; });
    // The script's callback and the new window are separate events, so both are awaited. The
    // callback also writes to a local variable, which must still exist when it runs.
    ASSERT_TRUE(runUntil([&] { return opened && web.windows().size() == 2; }));
    ASSERT_TRUE(showing(*screen, "Second demo page"));
    EXPECT_TRUE(screen->backBtn()->isEnabled());
    screen->onBackClick();
    // Checked without a wait: back has to close the window within the click itself.
    EXPECT_EQ(web.windows().size(), 1u);

    screen->onActionClick();
    // No desktop is set in this test, so the sheet is found in SystemIntents and not among the
    // alerts, as it is in the window run below.
    auto sheet = platform::ui::SystemIntents::shared().presentedShareSheet();
    ASSERT_TRUE(sheet);
    // The sizes are asserted, not just expected, because the next lines index into the lists.
    ASSERT_EQ(sheet->items.size(), 2u);
    EXPECT_EQ(sheet->items[1].kind, ShareItem::Kind::URL);
    ASSERT_EQ(sheet->applicationActivities.size(), 1u);
    EXPECT_TRUE(sheet->applicationActivities[0]->canPerformWithActivityItems(sheet->items));
    platform::ui::SystemIntents::shared().dismissShareSheet();

    // Keeps the navigation controller, and the browser in it, for the second presentation after
    // the root has let go of it.
    auto navigation = screen->navigationController()->shared_from_this();
    screen->backAction();
    advance(1);
    EXPECT_EQ(root_->presentedViewController(), nullptr) << "the left button closes a presented browser";
    // Put away, the browser keeps no page; shown again, it loads its address anew.
    ASSERT_EQ(web.windows().size(), 1u);
    EXPECT_EQ(web.activeWindow()->page(), nullptr);
    root_->presentViewController(navigation, false);
    advance(1);
    // The first page shows again because that is the address the screen was given.
    EXPECT_TRUE(showing(*screen, "First demo page"));
}

/// The desktop of a window run, recording the addresses handed to its browser.
class RecordingDesktop : public platform::ui::DesktopActions {
public:
    // Returning true reports the address as opened; the two actions below report false, as nothing
    // is done for them.
    bool openInBrowser(const std::string& url) override {
        browser.push_back(url);
        return true;
    }
    bool composeMail(const std::string&) override { return false; }
    bool copyToClipboard(const std::string&) override { return false; }
    std::vector<std::string> browser;
};

// In a window run the share sheet is the desktop's: its browser action shows the activity's
// picture beside its title, and hands the page's address to the desktop's browser.
TEST_F(WebViewScreenTest, AWindowRunsShareSheetShowsTheBrowserActionWithItsPicture) {
    testing_support::LoopbackServer loopback;
    loopback.server.Get("/page.html", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("<html><body><p>A shared page</p></body></html>", "text/html");
    });
    loopback.start();
    auto desktop = std::make_shared<RecordingDesktop>();
    // The desktop has to be set before the action button is clicked, since the sheet then comes up
    // as an alert view in the window.
    platform::ui::SystemIntents::shared().setDesktopActions(desktop);
    auto screen = present(loopback.baseUrl() + "/page.html", false);
    ASSERT_TRUE(showing(*screen, "A shared page"));

    screen->onActionClick();
    auto sheet = platform::ui::AlertView::topAlert();
    ASSERT_TRUE(sheet);
    const std::string title = platform::localized("label_open_in_safari");
    // The title could also be found on a view that is no button; the cast then gives null and the
    // assertion prints the window's text.
    auto* action = dynamic_cast<platform::ui::Button*>(window_->findViewWithText(title));
    ASSERT_TRUE(action) << window_->dumpText();
    const auto picture = action->imageForState(platform::ui::ControlStateNormal);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->size(), (platform::ui::Size{24, 24}));
    EXPECT_TRUE(app::SafariActivity().activityImage()) << "the resource \"safari_activity.png\"";
    // The button alone: the sheet's message is the page's address, whose port changes.
    sheet->layoutIfNeeded();
    auto shot = platform::ui::renderViewToImage(*action, 2);
    ASSERT_TRUE(shot);
    EXPECT_TRUE(testing_support::matchesGolden(*shot, "app/share_sheet_browser_action"));

    ASSERT_TRUE(sheet->pressButton(title));
    // Comparing the whole list also catches an address handed over twice.
    EXPECT_EQ(desktop->browser, std::vector<std::string>{loopback.baseUrl() + "/page.html"});
}

TEST_F(WebViewScreenTest, AnEmptyAddressShowsABlankPageAndTheToolbarCanBeHidden) {
    auto screen = present("", true);
    // The address is checked along with the loading state, because a view that has not begun to
    // load is not loading either.
    ASSERT_TRUE(runUntil(
        [&] { return screen->vnqWebView()->currentURL() == "about:blank" && !screen->vnqWebView()->isLoading(); }, 60));
    EXPECT_TRUE(screen->toolbar()->isHidden());
    // A hidden toolbar gives its height to the page, which then reaches the bottom of the view.
    EXPECT_EQ(screen->vnqWebView()->frame().maxY(), screen->view()->bounds().height());
    EXPECT_TRUE(platform::ui::SystemIntents::shared().intentsOfKind("openURL").empty());
}

TEST_F(WebViewScreenTest, TheTopMarginShortensThePageAndTheRotationHookKeepsTheBannerCentred) {
    // The margin and the banner's configuration go in before the view exists; the checks below are
    // about what is built from them.
    auto screen = present("", false, [](WebViewViewController& page) {
        page.setTopMargin(30);
        page.setAdConfiguration(
            app::AdConfiguration::adConfigurationWithData({{"ad_config_id", "7"}, {"banner", "unit"}}));
    });
    ASSERT_TRUE(runUntil([&] { return !screen->vnqWebView()->isLoading(); }, 60));
    const double barBottom = screen->navigationController()->navigationBar().frame().maxY();
    const auto& web = *screen->vnqWebView();
    EXPECT_EQ(web.frame().y(), barBottom) << "the margin moves the page down only while it is first built";
    // The 30 comes off the page's height while its top stays at the bar, so the free strip lies
    // between the page and the toolbar.
    EXPECT_EQ(web.frame().height(),
              screen->view()->bounds().height() - barBottom - 30 - WebViewViewController::kToolbarHeight);
    ASSERT_NE(screen->bannerAdView(), nullptr);

    // Hidden first, so that the check after the rotation can tell that the hook brought the status
    // bar back.
    platform::ui::StatusBar::shared().setHidden(true);
    screen->viewWillTransitionToSize({667, 375});
    EXPECT_FALSE(platform::ui::StatusBar::shared().isHidden()) << "the status bar shows alongside the rotation";
    // The hook is called directly and the window keeps its size, so the banner must be placed from
    // the size passed in: x is (667 - 320) / 2 = 173.5 and y is 375 - 50 = 325. Turned back to 375
    // x 667, it lands at 27.5 and 617.
    EXPECT_EQ(screen->bannerAdView()->frame(), (platform::ui::Rect{(667 - 320) / 2.0, 375 - 50, 320, 50}));
    screen->viewWillTransitionToSize({375, 667});
    EXPECT_EQ(screen->bannerAdView()->frame(), (platform::ui::Rect{(375 - 320) / 2.0, 667 - 50, 320, 50}));
    // The mask is 2 + 8 + 16, one bit for each orientation allowed; 4, portrait upside down in
    // UIKit's numbering, is left out.
    EXPECT_EQ(screen->supportedInterfaceOrientations(), 26u) << "portrait and both landscapes";

    const auto fixed = WebViewViewController::fixedSpacer(12);
    EXPECT_EQ(fixed->width(), 12);
    EXPECT_NE(WebViewViewController::flexibleSpacer(), nullptr);
}

// The indicator spins from the moment the screen shows until the page has something to show;
// a load that never ends is given up and the screen says so.
TEST_F(WebViewScreenTest, ALoadingPageSpinsAtOnceAndALoadThatNeverEndsSaysSo) {
    // Declared before the server, so it is destroyed after it. The handler blocks in wait() on a
    // server thread, and releaseOnStop() lets it go when the server stops; otherwise that thread
    // would never finish.
    testing_support::HeldAnswer never;
    testing_support::LoopbackServer loopback;
    loopback.releaseOnStop(never);
    loopback.server.Get("/never.html", [&](const httplib::Request&, httplib::Response& res) {
        never.wait();
        res.set_content("<html><body><p>Too late</p></body></html>", "text/html");
    });
    loopback.start();
    auto screen = present(loopback.baseUrl() + "/never.html", true);
    EXPECT_TRUE(spinsOverThePage(*screen)) << "the indicator shows as the screen does";
    // The load has to be under way before time is moved on, so that the limit is reached by a load
    // that is really waiting.
    ASSERT_TRUE(runUntil([&] { return screen->vnqWebView()->isLoading(); }));
    EXPECT_TRUE(platform::ui::AlertView::visibleAlerts().empty());

    advance(WebViewViewController::kLoadTimeoutSeconds);
    const auto alerts = platform::ui::AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u) << "a load that never ends says so";
    EXPECT_EQ(alerts[0]->message(), "The page could not be loaded.");
    EXPECT_FALSE(screen->loadingIndicator()->isAnimating());
    // The engine may take a moment to stop, so this is polled. The count after it shows that
    // stopping the load does not bring up a second alert.
    EXPECT_TRUE(runUntil([&] { return !screen->vnqWebView()->activeWindow()->isLoading(); })) << "the load was stopped";
    EXPECT_EQ(platform::ui::AlertView::visibleAlerts().size(), 1u);
}

// A loaded machine can take longer to start the engine's processes than a page has to load:
// the page's bound counts from the engine's start of the load, and the start has a bound of its
// own. A page busy in a script holds its process, so the engine begins the next load only when
// the script ends.
TEST_F(WebViewScreenTest, TheEnginesStartOfALoadIsNotCountedAgainstThePage) {
    testing_support::HeldAnswer never;
    testing_support::LoopbackServer loopback;
    loopback.releaseOnStop(never);
    // Atomic because the handler raises it on a server thread while the test reads it.
    std::atomic<int> asked{0};
    loopback.server.Get("/busy.html", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("<html><body><p>Busy page</p></body></html>", "text/html");
    });
    loopback.server.Get("/never.html", [&](const httplib::Request&, httplib::Response& res) {
        ++asked;
        never.wait();
        res.set_content("<html><body><p>Too late</p></body></html>", "text/html");
    });
    loopback.start();
    auto& application = platform::ui::Application::shared();
    auto screen = present(loopback.baseUrl() + "/busy.html", true);
    auto& web = *screen->vnqWebView();
    ASSERT_TRUE(showing(*screen, "Busy page"));
    // The script spins for 4000 ms of real time by Date.now(). The advance() calls that follow
    // must return within that time, or the engine begins the load early and the assertions on the
    // network indicator fail.
    const auto holdTheProcess = [&] {
        web.stringByEvaluatingJavaScriptFromString("const end = Date.now() + 4000; while (Date.now() < end) {}",
                                                   [](auto) {});
    };

    holdTheProcess();
    screen->loadURL(loopback.baseUrl() + "/never.html");
    // Moves 5 past the page's limit while the engine is still held; if the limit counted from
    // loadURL(), the alert would be up by now.
    advance(WebViewViewController::kLoadTimeoutSeconds + 5);
    ASSERT_FALSE(application.isNetworkActivityIndicatorVisible()) << "the engine began the load at once";
    EXPECT_TRUE(platform::ui::AlertView::visibleAlerts().empty()) << "the engine's start counted against the page";
    // Waits for the engine's start and for the request to reach the server, so the page's own time
    // is running before the clock moves again.
    ASSERT_TRUE(runUntil([&] { return application.isNetworkActivityIndicatorVisible() && asked == 1; }));
    // The limit is approached in two steps, one short of it and then the last one, which shows
    // both that the alert does not come early and that it comes on time.
    advance(WebViewViewController::kLoadTimeoutSeconds - 1);
    EXPECT_TRUE(platform::ui::AlertView::visibleAlerts().empty());
    advance(1);
    auto alerts = platform::ui::AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u) << "the page's own bound ends";
    EXPECT_EQ(alerts[0]->message(), "The page could not be loaded.");
    // Dismissed so that the second half starts with no alert and can again expect exactly one.
    ASSERT_TRUE(alerts[0]->pressButton("OK"));

    // An engine that never begins the load is given up too.
    screen->loadURL(loopback.baseUrl() + "/busy.html");
    // The script needs a page to run in, so the busy page is loaded again after the load that was
    // given up.
    ASSERT_TRUE(showing(*screen, "Busy page"));
    holdTheProcess();
    screen->loadURL(loopback.baseUrl() + "/never.html");
    // This half never lets the engine begin, so the start's own limit applies, tested again one
    // short of it and then at it.
    advance(WebViewViewController::kLoadStartTimeoutSeconds - 1);
    ASSERT_FALSE(application.isNetworkActivityIndicatorVisible()) << "the engine began the load at once";
    EXPECT_TRUE(platform::ui::AlertView::visibleAlerts().empty());
    advance(1);
    alerts = platform::ui::AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u) << "a load the engine never begins says so";
    EXPECT_EQ(alerts[0]->message(), "The page could not be loaded.");
}

// The held answer separates the two states: before release() the page cannot have arrived and the
// indicator must spin, after it the page is drawn and the indicator must stop.
TEST_F(WebViewScreenTest, TheIndicatorGoesOnceThePageIsDrawnAndAFailedLoadSaysSo) {
    testing_support::HeldAnswer held;
    testing_support::LoopbackServer loopback;
    loopback.releaseOnStop(held);
    loopback.server.Get("/page.html", [&](const httplib::Request&, httplib::Response& res) {
        held.wait();
        res.set_content("<html><body><p>Contest rules</p></body></html>", "text/html");
    });
    loopback.start();
    auto screen = present(loopback.baseUrl() + "/page.html", true);
    EXPECT_TRUE(spinsOverThePage(*screen));
    held.release();
    ASSERT_TRUE(showing(*screen, "Contest rules"));
    EXPECT_FALSE(screen->loadingIndicator()->isAnimating());
    // Goes through the full time limit after the page has finished, to show that the limit does
    // not strike a load that is done.
    advance(WebViewViewController::kLoadTimeoutSeconds);
    EXPECT_TRUE(platform::ui::AlertView::visibleAlerts().empty()) << "a finished load is not given up";

    // Nothing listens on this port, so the connection is refused and the failure comes from the
    // engine, not from the time limit. The load goes straight to the web view, and the screen must
    // still report it.
    screen->vnqWebView()->loadURL("http://127.0.0.1:" + std::to_string(testing_support::unusedLoopbackPort()) + "/");
    ASSERT_TRUE(runUntil([&] { return !platform::ui::AlertView::visibleAlerts().empty(); }));
    EXPECT_EQ(platform::ui::AlertView::visibleAlerts()[0]->message(), "The page could not be loaded.");
    EXPECT_FALSE(screen->loadingIndicator()->isAnimating());
}

// After a failed load's alert the page is not left blank: it says what failed and where, and
// with the toolbar that reload tries again, which loads the address that failed; a hidden
// toolbar leaves the hint out. The note goes once a load starts.
TEST_F(WebViewScreenTest, AFailedLoadSaysSoOnThePageAndReloadTriesTheAddressAgain) {
    // The toolbar is shown in the first round and hidden in the second; each round presents a new
    // screen in a new window.
    for (bool hideToolbar : {false, true}) {
        SCOPED_TRACE(hideToolbar ? "toolbar hidden" : "toolbar shown");
        // The port is picked while nothing listens on it, and the server below starts on that same
        // port, so the address that failed becomes the one that works.
        const int port = testing_support::unusedLoopbackPort();
        const std::string address = "http://127.0.0.1:" + std::to_string(port) + "/profile";
        auto screen = present(address, hideToolbar);
        ASSERT_TRUE(runUntil([&] { return !platform::ui::AlertView::visibleAlerts().empty(); }, 60));
        ASSERT_TRUE(platform::ui::AlertView::visibleAlerts()[0]->pressButton("OK"));
        const auto& note = *screen->failureLabel();
        ASSERT_FALSE(note.isHidden());
        // Compares addresses: the view found in the window must be the failure label itself, not
        // another view or an alert with the same words.
        EXPECT_EQ(window_->findViewContainingText("The page could not be loaded."), &note) << "seen on the page";
        EXPECT_NE(note.text().find(address), std::string::npos) << note.text();
        // The hint must be there exactly when the toolbar is: with it shown both sides are true,
        // with it hidden both are false. The address in the note ends in /profile, so it cannot
        // supply the word by itself.
        EXPECT_EQ(note.text().find("reload") != std::string::npos, !hideToolbar) << note.text();
        EXPECT_TRUE(screen->vnqWebView()->frame().contains(note.frame()));
        // The rest needs the reload button, which the hidden toolbar does not offer.
        if (hideToolbar) continue;

        testing_support::LoopbackServer loopback;
        loopback.server.Get("/profile", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("<html><body><p>Profile of the week</p></body></html>", "text/html");
        });
        loopback.startOnPort(port);
        ASSERT_EQ(loopback.port(), port);
        ASSERT_TRUE(screen->reloadBtn()->isEnabled());
        // A tap through the window, not a call to the handler, so the button must really be
        // reachable. The note is checked right after it, before the page has had time to arrive.
        ASSERT_TRUE(window_->tapView(screen->reloadBtn().get()));
        EXPECT_TRUE(note.isHidden()) << "the note goes as the load starts";
        EXPECT_TRUE(showing(*screen, "Profile of the week"));
        EXPECT_TRUE(note.isHidden());
    }
}

// At night a page without colours of its own (the demo station's privacy policy) is drawn in
// the night's colours, never white; by day it keeps the engine's white.
TEST_F(WebViewScreenTest, APageWithoutColoursOfItsOwnFollowsTheNightTheme) {
    testing_support::LoopbackServer loopback;
    loopback.server.Get("/privacy.html", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("<html><body><h1>Privacy Policy</h1><p>Your settings stay on your device.</p></body></html>",
                        "text/html");
    });
    loopback.start();
    // Each mode is paired with the pixel expected for it, alpha first: opaque white by day and
    // opaque 0x333333 grey at night.
    for (const auto& [mode, background] :
         {std::pair{app::UIMode::kModeTypeRegular, 0xffffffffu}, std::pair{app::UIMode::kModeTypeNight, 0xff333333u}}) {
        SCOPED_TRACE(mode);
        // Set before the screen is presented, so that both the page and the indicator are made
        // under this mode.
        store().preferences().setUiModeType(mode);
        auto screen = present(loopback.baseUrl() + "/privacy.html", true);
        ASSERT_TRUE(showing(*screen, "Privacy Policy"));
        auto page = screen->vnqWebView()->activeWindow()->page();
        ASSERT_TRUE(page && page->snapshot());
        // Samples two pixels in from the left and in the last row but one, away from the text at
        // the top, so the colour is the page's background. With a height of 500 that is row 498 of
        // 0 to 499.
        const int bottom = cairo_image_surface_get_height(page->snapshot()) - 2;
        EXPECT_EQ(pixelAt(page->snapshot(), 2, bottom), background);
        // The comparison is by the mode's text; the white spinner is for the dark page and the
        // grey one for the white page.
        EXPECT_EQ(screen->loadingIndicator()->style(), std::string_view(mode) == app::UIMode::kModeTypeNight
                                                           ? platform::ui::ActivityIndicatorView::Style::White
                                                           : platform::ui::ActivityIndicatorView::Style::Gray);
        // Closes this round's browser before the next one replaces the root and the window.
        root_->dismissViewController(false);
        advance(1);
    }
}

TEST(SafariActivity, OffersAndOpensOnlyBrowserAddresses) {
    app::SafariActivity activity;
    // Neither item will do, each for its own reason: the first holds a web address but is of the
    // text kind, the second is of the URL kind but has a scheme other than http or https.
    EXPECT_FALSE(activity.canPerformWithActivityItems(
        {ShareItem::text("https://a.example"), ShareItem::url("javascript:alert(1)")}));
    std::vector<ShareItem> items{ShareItem::url("https://a.example/1"), ShareItem::url("file:///etc/passwd"),
                                 ShareItem::url("http://b.example/2")};
    // One openable address is enough; the file address among the items does not spoil the offer.
    EXPECT_TRUE(activity.canPerformWithActivityItems(items));
    // The first and third items qualify and the file address between them is passed over, so the
    // third is kept.
    activity.prepareWithActivityItems(items);
    EXPECT_EQ(activity.url(), "http://b.example/2") << "the last openable address wins";
}

}  // namespace
