#include <gtest/gtest.h>

#include <memory>

#include "UiTest.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/Screen.hpp"
#include "platform/ui/ViewController.hpp"
#include "platform/ui/Window.hpp"

using namespace platform::ui;

namespace {

class NavigationLayoutTest : public ui_test::UiTest {
protected:
    void TearDown() override {
        StatusBar::shared().setHidden(false);
        UiTest::TearDown();
    }
};

// A screen's content begins where its stack lays the bar out, also before the stack's first
// layout, when the bar's own frame still lies at the top; with the status bar hidden the bar
// moves up with it, and with no bar shown the content begins at the top.
TEST_F(NavigationLayoutTest, ContentBeginsWhereTheStackLaysItsBarOut) {
    auto loose = std::make_shared<ViewController>();
    EXPECT_EQ(loose->contentTop(), 0) << "outside a stack";

    for (const bool statusBarHidden : {false, true}) {
        SCOPED_TRACE(statusBarHidden ? "status bar hidden" : "status bar shown");
        StatusBar::shared().setHidden(statusBarHidden);
        auto screen = std::make_shared<ViewController>();
        auto stack = std::make_shared<NavigationController>(screen);
        auto part = std::make_shared<ViewController>();
        screen->addChildViewController(part);
        stack->view();
        const double before = screen->contentTop();
        if (!statusBarHidden) {
            EXPECT_EQ(stack->navigationBar().frame().minY(), 0) << "the bar is not laid out yet";
        }

        auto window = std::make_shared<Window>(Screen::main().bounds());
        window->setRootViewController(stack);
        window->makeKeyAndVisible();
        advance(0);
        const double barBottom = stack->navigationBar().frame().maxY();
        EXPECT_EQ(barBottom, (statusBarHidden ? 0 : 20) + NavigationBar::kHeight);
        EXPECT_EQ(before, barBottom);
        EXPECT_EQ(screen->contentTop(), barBottom);
        EXPECT_EQ(part->contentTop(), barBottom) << "a screen's part is in the same stack";

        stack->setNavigationBarHidden(true);
        EXPECT_EQ(screen->contentTop(), 0);
    }
}

}  // namespace
