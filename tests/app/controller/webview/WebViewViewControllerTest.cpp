#include <gtest/gtest.h>

#include <functional>

#include "app/AppTest.hpp"
#include "app/activity/SafariActivity.hpp"
#include "app/controller/webview/WebViewViewController.hpp"
#include "app/model/AdConfiguration.hpp"
#include "platform/net/HttpClient.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/Screen.hpp"
#include "platform/ui/SystemIntents.hpp"
#include "platform/ui/Window.hpp"
#include "support/LoopbackServer.hpp"

using app::WebViewViewController;
using platform::ui::ShareItem;

namespace {

class WebViewScreenTest : public app_test::AppTest {
protected:
    void TearDown() override {
        window_.reset();
        AppTest::TearDown();
    }

    // The screen presented over a root screen in its own navigation controller, as the side
    // menu shows it.
    std::shared_ptr<WebViewViewController> present(const std::string& url, bool hideToolbar,
                                                   const std::function<void(WebViewViewController&)>& before = {}) {
        root_ = std::make_shared<platform::ui::ViewController>();
        window_ = std::make_shared<platform::ui::Window>(platform::ui::Screen::main().bounds());
        window_->setRootViewController(root_);
        window_->makeKeyAndVisible();
        auto screen = app::BaseViewController::baseViewController<WebViewViewController>(context());
        screen->setUrl(url);
        screen->setHideToolbar(hideToolbar);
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
                auto top = screen.vnqWebView()->activeWindow();
                return top && top->visibleText().find(text) == 0 && !top->isBusy() && !screen.vnqWebView()->isLoading();
            },
            60);
    }

    std::shared_ptr<platform::ui::ViewController> root_;
    std::shared_ptr<platform::ui::Window> window_;
};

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
    EXPECT_EQ(web.frame().height(),
              screen->view()->bounds().height() - barBottom - WebViewViewController::kToolbarHeight);
    EXPECT_EQ(screen->toolbar()->frame().y(), web.frame().maxY());
    EXPECT_FALSE(screen->backBtn()->isEnabled());
    EXPECT_TRUE(screen->reloadBtn()->isEnabled());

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
    ASSERT_TRUE(runUntil([&] { return opened && web.windows().size() == 2; }));
    ASSERT_TRUE(showing(*screen, "Second demo page"));
    EXPECT_TRUE(screen->backBtn()->isEnabled());
    screen->onBackClick();
    EXPECT_EQ(web.windows().size(), 1u);

    screen->onActionClick();
    auto sheet = platform::ui::SystemIntents::shared().presentedShareSheet();
    ASSERT_TRUE(sheet);
    ASSERT_EQ(sheet->items.size(), 2u);
    EXPECT_EQ(sheet->items[1].kind, ShareItem::Kind::URL);
    ASSERT_EQ(sheet->applicationActivities.size(), 1u);
    EXPECT_TRUE(sheet->applicationActivities[0]->canPerformWithActivityItems(sheet->items));
    platform::ui::SystemIntents::shared().dismissShareSheet();

    auto navigation = screen->navigationController()->shared_from_this();
    screen->backAction();
    advance(1);
    EXPECT_EQ(root_->presentedViewController(), nullptr) << "the left button closes a presented browser";
    // Put away, the browser keeps no page; shown again, it loads its address anew.
    ASSERT_EQ(web.windows().size(), 1u);
    EXPECT_EQ(web.activeWindow()->page(), nullptr);
    root_->presentViewController(navigation, false);
    advance(1);
    EXPECT_TRUE(showing(*screen, "First demo page"));
}

TEST_F(WebViewScreenTest, AnEmptyAddressShowsABlankPageAndTheToolbarCanBeHidden) {
    auto screen = present("", true);
    ASSERT_TRUE(runUntil(
        [&] { return screen->vnqWebView()->currentURL() == "about:blank" && !screen->vnqWebView()->isLoading(); }, 60));
    EXPECT_TRUE(screen->toolbar()->isHidden());
    EXPECT_EQ(screen->vnqWebView()->frame().maxY(), screen->view()->bounds().height());
    EXPECT_TRUE(platform::ui::SystemIntents::shared().intentsOfKind("openURL").empty());
}

TEST_F(WebViewScreenTest, TheTopMarginShortensThePageAndTheRotationHookKeepsTheBannerCentred) {
    auto screen = present("", false, [](WebViewViewController& page) {
        page.setTopMargin(30);
        page.setAdConfiguration(
            app::AdConfiguration::adConfigurationWithData({{"ad_config_id", "7"}, {"banner", "unit"}}));
    });
    ASSERT_TRUE(runUntil([&] { return !screen->vnqWebView()->isLoading(); }, 60));
    const double barBottom = screen->navigationController()->navigationBar().frame().maxY();
    const auto& web = *screen->vnqWebView();
    EXPECT_EQ(web.frame().y(), barBottom) << "the margin moves the page down only while it is first built";
    EXPECT_EQ(web.frame().height(),
              screen->view()->bounds().height() - barBottom - 30 - WebViewViewController::kToolbarHeight);
    ASSERT_NE(screen->bannerAdView(), nullptr);

    platform::ui::StatusBar::shared().setHidden(true);
    screen->viewWillTransitionToSize({667, 375});
    EXPECT_FALSE(platform::ui::StatusBar::shared().isHidden()) << "the status bar shows alongside the rotation";
    EXPECT_EQ(screen->bannerAdView()->frame(), (platform::ui::Rect{(667 - 320) / 2.0, 375 - 50, 320, 50}));
    screen->viewWillTransitionToSize({375, 667});
    EXPECT_EQ(screen->bannerAdView()->frame(), (platform::ui::Rect{(375 - 320) / 2.0, 667 - 50, 320, 50}));
    EXPECT_EQ(screen->supportedInterfaceOrientations(), 26u) << "portrait and both landscapes";

    const auto fixed = WebViewViewController::fixedSpacer(12);
    EXPECT_EQ(fixed->width(), 12);
    EXPECT_NE(WebViewViewController::flexibleSpacer(), nullptr);
}

TEST(SafariActivity, OffersAndOpensOnlyBrowserAddresses) {
    app::SafariActivity activity;
    EXPECT_FALSE(activity.canPerformWithActivityItems(
        {ShareItem::text("https://a.example"), ShareItem::url("javascript:alert(1)")}));
    std::vector<ShareItem> items{ShareItem::url("https://a.example/1"), ShareItem::url("file:///etc/passwd"),
                                 ShareItem::url("http://b.example/2")};
    EXPECT_TRUE(activity.canPerformWithActivityItems(items));
    activity.prepareWithActivityItems(items);
    EXPECT_EQ(activity.url(), "http://b.example/2") << "the last openable address wins";
}

}  // namespace
