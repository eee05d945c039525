/*
 * Takes a promotion screen through one visit against a demo service run by the test itself. The
 * fixture points the two address keys of the main bundle at that service, the library fetches its
 * promotion configurations, and a screen made for one configuration key becomes the root of a
 * window, where layout starts the page. Scripts run in the page stand in for taps, and their
 * effects are read from the recording delegate, the tool bar and the web view's list of windows.
 * Page loads, script answers and page events arrive later through the main loop, so the test waits
 * for each before checking it.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

#include "PromoTestSupport.hpp"
#include "cli/demo/DemoPromoService.hpp"
#include "cli/demo/DemoService.hpp"
#include "platform/foundation/Bundle.hpp"
#include "platform/ui/Screen.hpp"
#include "platform/ui/Window.hpp"
#include "support/MainLoopTest.hpp"
#include "toolkits/promo/VNQAnalyticsService.hpp"
#include "toolkits/promo/VNQPromoLibrary.hpp"
#include "toolkits/promo/VNQPromoWebViewController.hpp"
#include "toolkits/promo/VNQStudioWebService.hpp"

using promo::VNQPromoWebViewController;

namespace {

// A missing event name is recorded as "" and missing data as JSON null, so a check on events
// cannot tell a missing value from an empty one.
struct Host : promo::VNQPromoWebViewControllerDelegate {
    int created = 0, closed = 0;
    std::vector<std::pair<std::string, nlohmann::json>> events;
    void promoWebViewCreated(VNQPromoWebViewController&) override { ++created; }
    void closePromoWebView(VNQPromoWebViewController&) override { ++closed; }
    void promoWebViewDidFireEventWithData(VNQPromoWebViewController&, const std::optional<std::string>& name,
                                          const nlohmann::json* data) override {
        events.emplace_back(name.value_or(""), data ? *data : nlohmann::json());
    }
};

class PromoWebScreenTest : public testing_support::MainLoopTest {
protected:
    void SetUp() override {
        MainLoopTest::SetUp();
        demo::DemoPromoService::install(demo_);
        ASSERT_TRUE(demo_.start());
        // The service is started before its address is read, and both overrides stand before a
        // test body makes its first fetch.
        platform::Bundle::main().setInfoOverride(promo::VNQPromoLibrary::kServiceAddressKey, demo_.baseUrl());
        platform::Bundle::main().setInfoOverride(promo::VNQStudioWebService::kAddressKey, demo_.baseUrl());
    }
    void TearDown() override {
        // The window holds the screen as its root, so it is let go while the library and the demo
        // service still exist.
        window_.reset();
        MainLoopTest::TearDown();
    }
    // The heading has to stand at the very start of the visible text; whatever follows it is free
    // to change. The window must also be idle, or a half-loaded page could pass.
    bool showing(VNQPromoWebViewController& screen, const std::string& heading) {
        return runUntil(
            [&] {
                auto top = screen.vnqWebView()->activeWindow();
                return top && top->visibleText().rfind(heading, 0) == 0 && !top->isBusy() &&
                       !screen.vnqWebView()->isLoading();
            },
            60);
    }
    void run(VNQPromoWebViewController& screen, const std::string& script) {
        bool done = false;
        screen.vnqWebView()->stringByEvaluatingJavaScriptFromString(script, [&](auto) { done = true; });
        ASSERT_TRUE(runUntil([&] { return done; }));
    }

    // Members are built in this order: analytics_ needs the toolkit's store, and library_ needs
    // both, so reordering them would hand out references to objects not yet built.
    demo::DemoService demo_{testing_support::sourcePath("demo")};
    promo_test::PromoToolkit toolkit_{nullptr};
    promo::VNQAnalyticsService analytics_{toolkit_.store};
    promo::VNQPromoLibrary library_{toolkit_.store, analytics_};
    std::shared_ptr<platform::ui::Window> window_;
};

TEST_F(PromoWebScreenTest, APromotionPageOpensWindowsReportsEventsAndAsksToClose) {
    auto& library = library_;
    library.setClientKey(demo::DemoPromoService::kClientKey);
    // The optional tells "no answer yet" from "answered with a failure": the wait looks at
    // has_value(), the check after it at the result inside.
    std::optional<platform::Result<std::vector<std::string>>> keys;
    library.fetchPromotionConfigurations([&](auto r) { keys = std::move(r); });
    ASSERT_TRUE(runUntil([&] { return keys.has_value(); }));
    ASSERT_TRUE(*keys);

    auto host = std::make_shared<Host>();
    auto screen = VNQPromoWebViewController::promoWebViewControllerWithPromoConfigKey(library, "spring-festival");
    screen->setDelegate(host);
    window_ = std::make_shared<platform::ui::Window>(platform::ui::Screen::main().bounds());
    window_->setRootViewController(screen);
    window_->makeKeyAndVisible();
    window_->layoutIfNeeded();
    EXPECT_EQ(host->created, 1);
    ASSERT_TRUE(showing(*screen, "Spring Festival"));
    EXPECT_NE(screen->vnqWebView()->currentURL().find("spring.html?utm_source="), std::string::npos);
    const auto& items = screen->toolBar()->items();
    ASSERT_EQ(items.size(), 7u);
    EXPECT_EQ(items.back(), screen->refreshButton()) << "idle: the reload button";
    EXPECT_FALSE(screen->backButton()->isEnabled());
    EXPECT_FALSE(screen->forwardButton()->isEnabled());

    run(*screen, "document.getElementById('remind').click()");
    ASSERT_TRUE(runUntil([&] { return !host->events.empty(); }));
    EXPECT_EQ(host->events[0].first, "remind me");
    EXPECT_EQ(host->events[0].second, nlohmann::json({{"promo", "spring-festival"}}));

    run(*screen, "document.getElementById('schedule').click()");
    ASSERT_TRUE(showing(*screen, "Festival schedule"));
    EXPECT_EQ(screen->vnqWebView()->windows().size(), 2u);
    EXPECT_TRUE(screen->backButton()->isEnabled()) << "back closes the stacked window";
    run(*screen, "document.getElementById('close').click()");
    ASSERT_TRUE(runUntil([&] { return screen->vnqWebView()->windows().size() == 1; }));

    // The count of 1 below also shows that closing the page's stacked window did not ask the host
    // to close the screen.
    screen->closeButton()->trigger();
    EXPECT_EQ(host->closed, 1);
}

}  // namespace
