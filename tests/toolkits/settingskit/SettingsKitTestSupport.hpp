#pragma once

#include <memory>

#include "platform/foundation/UserDefaults.hpp"
#include "platform/net/Reachability.hpp"
#include "platform/ui/AlertView.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/Render.hpp"
#include "platform/ui/Screen.hpp"
#include "platform/ui/SystemIntents.hpp"
#include "platform/ui/Window.hpp"
#include "support/Golden.hpp"
#include "support/MainLoopTest.hpp"
#include "toolkits/settingskit/ConnectivityHelper.hpp"

namespace settingskit_test {

/// A main-loop test whose screens live in a navigation stack in a window of the screen's
/// size. The screens keep
/// what lasts in the test's own user-defaults file (`defaults()`), as an app hands them its
/// own, and test the connection on what their settings data is handed (`onWifi()`,
/// `offline()`), whatever this machine's interfaces are.
class ToolkitTest : public testing_support::MainLoopTest {
protected:
    void SetUp() override {
        MainLoopTest::SetUp();
        defaults_ = std::make_unique<platform::UserDefaults>(tempDir_ / "toolkit-defaults.json");
    }
    void TearDown() override {
        stack_.reset();
        window_.reset();
        defaults_.reset();
        MainLoopTest::TearDown();
    }
    platform::UserDefaults& defaults() { return *defaults_; }
    static settingskit::ConnectivityHelper onWifi() {
        return settingskit::ConnectivityHelper([] { return platform::net::ReachableViaWiFi; });
    }
    static settingskit::ConnectivityHelper offline() {
        return settingskit::ConnectivityHelper([] { return platform::net::NotReachable; });
    }
    /// Shows `root` at the bottom of a new navigation stack.
    void show(const std::shared_ptr<platform::ui::ViewController>& root) {
        stack_ = std::make_shared<platform::ui::NavigationController>(root);
        window_ = std::make_shared<platform::ui::Window>(platform::ui::Screen::main().bounds());
        window_->setRootViewController(stack_);
        window_->makeKeyAndVisible();
        advance(1);
        window_->layoutIfNeeded();
    }
    void expectGolden(const std::string& name) {
        advance(1);
        auto shot = platform::ui::renderViewToImage(*window_, 1);
        ASSERT_TRUE(shot);
        EXPECT_TRUE(testing_support::matchesGolden(*shot, name, 16, 0.01));
    }
    static std::shared_ptr<platform::ui::AlertView> topAlert() { return platform::ui::AlertView::topAlert(); }

    std::shared_ptr<platform::ui::NavigationController> stack_;
    std::shared_ptr<platform::ui::Window> window_;
    std::unique_ptr<platform::UserDefaults> defaults_;
};

}  // namespace settingskit_test
