/*
 * Loads pages from a loopback server into the web screen and checks its toolbar, title, layout and
 * zoom. Routes are registered before the server starts, and results are polled with runUntil
 * because loading, titles and zoom change while the main loop runs. Toolbar colours pass through
 * user defaults: the settings screen writes them and the web screen's toolbar reads them back. The
 * zoom arithmetic, the toolkit's image lookup and the check on stored colours are tested without
 * loading a page.
 */
#include "toolkits/settingskit/QJWebViewController.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <optional>
#include <thread>

#include "SettingsKitTestSupport.hpp"
#include "platform/foundation/UserDefaults.hpp"
#include "platform/net/HttpClient.hpp"
#include "platform/ui/NavigationBar.hpp"
#include "platform/ui/Window.hpp"
#include "support/LoopbackServer.hpp"
#include "toolkits/settingskit/MyLibrary.hpp"
#include "toolkits/settingskit/QJSettingsViewController.hpp"

namespace {

class QJWebPageTest : public settingskit_test::ToolkitTest {};

TEST_F(QJWebPageTest, TheReloadSlotSpinsWhileThePageLoadsAndTheTitleFollowsThePage) {
    testing_support::LoopbackServer server;
    // The page answers only once the test has seen it loading, however slow the machine (or
    // after a bound only a broken run meets).
    auto seenLoading = std::make_shared<std::atomic<bool>>(false);
    // The handler runs outside the test's thread, so the flag is atomic. It is captured as a
    // shared pointer because locals are destroyed in reverse order, which releases the test's own
    // reference before the server goes.
    server.server.Get("/terms.html", [seenLoading](const httplib::Request&, httplib::Response& response) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!*seenLoading && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        response.set_content("<html><head><title>Terms of Use</title></head><body><p>Be kind.</p></body></html>",
                             "text/html");
    });
    server.start();
    auto tint = platform::ui::Color::rgb255(0x33, 0x4f, 0x66);
    // This screen is never shown and needs no settings data; it exists only to store the colours.
    // It has to do so before the page below is shown with the same defaults.
    std::make_shared<settingskit::QJSettingsViewController>(nullptr, defaults())
        ->setupWebToolbarTint(tint, platform::ui::Color::white());
    auto page = std::make_shared<settingskit::QJWebViewController>(server.baseUrl() + "/terms.html", defaults());
    page->setTitle("Loading...");
    show(page);
    auto& bar = *page->toolBar();
    EXPECT_EQ(bar.frame().height(), settingskit::QJWebViewController::kToolbarHeight);
    EXPECT_EQ(bar.frame().maxY(), page->view()->bounds().height());
    // The web view's frame is measured from the top of the screen's view, which reaches under both
    // bars, so their heights are added.
    const double barsBottom = platform::ui::StatusBar::shared().frame().height() + platform::ui::NavigationBar::kHeight;
    EXPECT_EQ(page->webView()->frame().y(), barsBottom) << "the page starts below the navigation bar";
    EXPECT_EQ(page->webView()->frame().maxY(), bar.frame().y());
    EXPECT_EQ(bar.barTintColor(), tint) << "the colours the settings screen stored";
    // The result is kept and asserted only after the flag is set. Returning earlier would leave
    // the handler waiting out its 60 seconds.
    const bool loading = runUntil([&] { return bar.isLoading(); }, 60);
    *seenLoading = true;
    ASSERT_TRUE(loading);
    EXPECT_TRUE(bar.itemRefesh()->customView()) << "a spinning indicator";
    // Both conditions are polled together, since the end of loading and the new title need not
    // arrive in the same turn of the loop.
    ASSERT_TRUE(runUntil([&] { return !bar.isLoading() && page->title() == "Terms of Use"; }, 60))
        << bar.isLoading() << " title " << page->title() << " web " << page->webView()->title() << " "
        << page->webView()->visibleText();
    EXPECT_FALSE(bar.itemRefesh()->customView());
    // The first page has no history behind it, so there is nothing to go back to.
    EXPECT_FALSE(bar.itemBack()->isEnabled());

    bar.action();
    ASSERT_TRUE(topAlert());
    ASSERT_TRUE(topAlert()->pressButton(settingskit::QJWebViewToolBar::kOpenInBrowserTitle));
    const auto opened = platform::ui::SystemIntents::shared().intentsOfKind("openURL");
    ASSERT_EQ(opened.size(), 1u);
    // value() gives an empty string when the key is absent, so a wrong intent fails the
    // comparison.
    EXPECT_EQ(opened[0].details.value("url", ""), server.baseUrl() + "/terms.html");
}

TEST_F(QJWebPageTest, AWidePageIsZoomedToTheViewsWidthAndTheNextPageMeasuredAgain) {
    testing_support::LoopbackServer server;
    // With no body margin, the fixed 960-pixel block alone sets the content width that the
    // expected zoom is worked out from.
    server.server.Get("/wide.html", [](const httplib::Request&, httplib::Response& response) {
        response.set_content(
            "<html><head><title>Wide</title></head><body style=\"margin:0\">"
            "<div style=\"width:960px;height:40px;background:#c00\"></div>"
            "<a id=\"next\" href=\"/narrow.html\">next</a></body></html>",
            "text/html");
    });
    server.server.Get("/narrow.html", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("<html><head><title>Narrow</title></head><body><p>Short.</p></body></html>", "text/html");
    });
    server.start();
    auto page = std::make_shared<settingskit::QJWebViewController>(server.baseUrl() + "/wide.html", defaults());
    show(page);
    auto& web = *page->webView();
    // A view 320 wide, for example, would need a zoom of 320 / 960, one third.
    const double fit = web.bounds().width() / 960;
    ASSERT_TRUE(runUntil([&] { return page->title() == "Wide" && std::abs(web.pageZoom() - fit) < 1e-6; }, 60))
        << "zoom " << web.pageZoom() << " for " << fit;

    web.loadURL(server.baseUrl() + "/narrow.html");
    ASSERT_TRUE(runUntil([&] { return page->title() == "Narrow" && !web.isBusy(); }, 60));
    // The zoom is polled separately because it may settle after the load ends. If the second page
    // were not measured, the wide page's smaller zoom would remain.
    ASSERT_TRUE(runUntil([&] { return web.pageZoom() == 1; }, 60)) << "zoom " << web.pageZoom();
}

TEST(QJWebPageZoom, OnlyAPositiveWidthChangesTheZoom) {
    using settingskit::QJWebViewController;
    // The width arrives as text and may be missing. With a view of 320, "960" gives one third,
    // while "1e12" gives 3.2e-10 and is raised to kMinimumZoom. "inf" and "nan" are listed because
    // common number parsers accept them, so checking that the text parses is not enough.
    const struct {
        std::optional<std::string> width;
        double zoom;
    } cases[] = {
        {"960", 1.0 / 3},
        {"320", 1},
        {"320.0", 1},
        {std::nullopt, 1},
        {"", 1},
        {"abc", 1},
        {"0", 1},
        {"-640", 1},
        {"inf", 1},
        {"nan", 1},
        {"1e12", QJWebViewController::kMinimumZoom},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(QJWebViewController::zoomToFit(320, c.width), c.zoom) << c.width.value_or("(none)");
    // A view with no width yet would otherwise give 0 / 960, a zoom of zero.
    EXPECT_DOUBLE_EQ(QJWebViewController::zoomToFit(0, "960"), 1);
}

TEST_F(QJWebPageTest, TheToolkitsImagesComeFromItsOwnFolderAndStoredColoursAreChecked) {
    EXPECT_TRUE(settingskit::myLibraryImageNamed("StarFullLarge.png"));
    EXPECT_TRUE(settingskit::myLibraryImageNamed("back.png"));
    EXPECT_FALSE(settingskit::myLibraryImageNamed("no_such_image.png"));
    EXPECT_EQ(settingskit::myLibraryImageNamed("play.png"), platform::ui::Image::named("play.png"))
        << "the app's own image comes first";
    // The four values fail in different ways: too few components, a component that is not a
    // number, one above 1, and an object where an array is expected. Each must give no colour at
    // all.
    for (const char* stored : {R"([0.5,0.5])", R"(["a",0,0,1])", R"([2,0,0,1])", R"({"r":1})"}) {
        defaults().setObject(settingskit::QJSettingsViewController::kWebToolbarTintKey, nlohmann::json::parse(stored));
        EXPECT_FALSE(settingskit::QJWebViewToolBar::storedColor(
            defaults(), settingskit::QJSettingsViewController::kWebToolbarTintKey))
            << stored;
    }
}

}  // namespace
