#pragma once

#include <functional>
#include <iosfwd>
#include <string>

#include "cli/runner/ScriptCommand.hpp"

namespace runner {

/// Names of the app-wide notifications the runner posts.
inline constexpr const char* kSetCenterViewControllerNotification =
    "com.morlun.morlunnews.NotifSetCenterViewController";
inline constexpr const char* kRestartAppNotification = "com.morlun.morlunnews.NotifRestartApp";

/// Drives the launched app from runner commands: runs the main loop, touches the key window
/// like a finger, types, answers alerts, posts the app-wide notifications, delivers push
/// payloads and writes dumps and screenshots. Works on whatever app is launched through
/// `platform::ui::Application`; it knows nothing of the station app. Main thread only.
class ScriptRunner {
public:
    /// Dumps go to `out`; reasons and log lines to `err`.
    ScriptRunner(std::ostream& out, std::ostream& err);

    struct Outcome {
        bool ok = true;
        bool quit = false;
        std::string reason;
    };

    /// Runs one command; a failure leaves the reason in the outcome.
    Outcome execute(const ScriptCommand& command);

    /// Runs the script in `in` to its end or to `quit`. A script ends at its first error
    /// with status 1 (the reason on `err`); an interactive session prompts on `err`, reports
    /// errors and goes on. Answers the exit status: 0 or 1.
    int run(std::istream& in, bool interactive);
    /// Whether the last `run` ended at a `quit` command.
    bool quitRequested() const { return quitRequested_; }

    /// Called after every command (the window view redraws the screen).
    void setAfterCommand(std::function<void()> hook) { afterCommand_ = std::move(hook); }

    /// How long one step of `wait-for` runs the loop before it looks again, in seconds.
    static constexpr double kPollInterval = 0.05;

private:
    Outcome waitFor(const std::string& text, double seconds);
    Outcome swipe(const ScriptCommand& command);
    Outcome scroll(double dy);
    Outcome pressKey(ScriptCommand::Key key);
    Outcome deliverPush(const std::string& file);

    std::ostream& out_;
    std::ostream& err_;
    std::function<void()> afterCommand_;
    bool quitRequested_ = false;
};

/// Whether a visible view of the key window (or an alert over it) shows `text`, in full or
/// as part of its text.
bool screenShowsText(const std::string& text);

}  // namespace runner
