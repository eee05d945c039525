#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/ui/Application.hpp"
#include "platform/ui/Keyboard.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/Window.hpp"
#include "support/MainLoopTest.hpp"

namespace runner_test {

/// A one-line input of the tiny app: typed text lands in its label text.
class TypingLabel : public platform::ui::Label, public platform::ui::TextInput {
public:
    using Label::Label;
    void insertText(const std::string& typed) override { setText(text() + typed); }
    void deleteBackward() override {
        if (!text().empty()) setText(text().substr(0, text().size() - 1));
    }
    void returnKeyPressed() override { ++returns; }
    int returns = 0;
    bool resignFirstResponder() override;
};

/// A tiny app for the runner's tests: a window with the label "Hello", a button "Press"
/// that makes the label read "Pressed" one second later, a button "Ask" that asks modally,
/// an input that takes the keyboard, a label "Hold" that a long press makes read how far the
/// held finger moved ("Held, moved DX DY"), and a record of what the application told it.
/// Its screen passes the walker's checks, unless `coversPress`.
class TinyAppDelegate : public platform::ui::ApplicationDelegate {
public:
    bool applicationDidFinishLaunchingWithOptions(platform::ui::Application&,
                                                  const nlohmann::json& launchOptions) override;
    void applicationDidReceiveRemoteNotification(platform::ui::Application& application,
                                                 const nlohmann::json& payload) override;
    void applicationDidRegisterForRemoteNotificationsWithDeviceToken(platform::ui::Application&,
                                                                     const std::string& token) override {
        tokens.push_back(token);
    }
    std::shared_ptr<platform::ui::Window> window() const override { return window_; }

    /// Shows a "Quit"/"Retry" alert and spins the main loop until it is answered, as an
    /// engine's modal network alert does; the label then reads "Answered " and the button.
    void askModally();
    /// Makes `held`, whose long press reports the finger's move.
    void addHoldLabel(platform::ui::View& view);

    /// Whether the launch itself asks (a station whose services cannot be reached).
    bool asksAtLaunch = false;
    /// Whether a clear view lies over "Press" and takes its taps, as a page's stray view would.
    bool coversPress = false;

    nlohmann::json launchOptions;
    std::vector<nlohmann::json> payloads;
    std::vector<platform::ui::ApplicationState> statesAtDelivery;
    std::vector<std::string> tokens;
    std::shared_ptr<platform::ui::Label> label;
    std::shared_ptr<TypingLabel> field;
    std::shared_ptr<platform::ui::Label> held;

private:
    std::shared_ptr<platform::ui::Window> window_;
};

/// A main-loop test whose run loop forgets what the run left posted.
class RunnerTest : public testing_support::MainLoopTest {
protected:
    void TearDown() override;
};

}  // namespace runner_test
