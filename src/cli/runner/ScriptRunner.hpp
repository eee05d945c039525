#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "cli/runner/PromoScreens.hpp"
#include "cli/runner/ScriptCommand.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/foundation/TypedNotification.hpp"
#include "platform/ui/Geometry.hpp"

namespace platform {
class UserDefaults;
}
namespace platform::ui {
class View;
}

namespace runner {

/// The app-wide notifications the runner posts. The runner knows no app, so it declares them
/// itself; the station app's executable checks that they match the app's own declarations.
/// `menu N`: the menu type number N goes to the centre.
inline constexpr platform::NotificationKind<std::int32_t> kSetCenterViewControllerNotification{
    "com.morlun.morlunnews.NotifSetCenterViewController"};
/// `restart CALL`: start over on the station with these call letters.
inline constexpr platform::NotificationKind<std::string> kRestartAppNotification{
    "com.morlun.morlunnews.NotifRestartApp"};

/// Drives the launched app from runner commands: runs the main loop, touches the key window
/// like a finger, types, answers alerts, posts the app-wide notifications, delivers push
/// payloads and writes dumps and screenshots. Works on whatever app is launched through
/// `platform::ui::Application`; it knows nothing of the station app. Main thread only.
///
/// The script is also served inside loops that the app nests in the main loop (a modal
/// alert spins one until it is answered): from `start` on, a slice of the loop takes the
/// next line whenever such a loop turns, so `alert-button` can answer the alert whose loop
/// would otherwise keep the script from ever running again. A `wait` or `wait-for` begun
/// outside such a loop is finished inside it.
class ScriptRunner {
public:
    /// Dumps go to `out`; reasons and log lines to `err`. The promotions toolkit's screens
    /// keep their ids and events in `defaults`, the app's store (none: in memory only).
    ScriptRunner(std::ostream& out, std::ostream& err, std::shared_ptr<platform::UserDefaults> defaults = nullptr);
    ~ScriptRunner();
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;

    struct Outcome {
        bool ok = true;
        bool quit = false;
        std::string reason;
    };

    /// Takes the script in `in` (kept until the run ends) and serves it from then on in
    /// every loop the app nests, even before `finish` is called (an app may nest one while
    /// it launches).
    void start(std::istream& in, bool interactive);
    /// Runs the script to its end or to `quit`. A script ends at its first error with
    /// status 1 (the reason on `err`); an interactive session prompts on `err`, reports
    /// errors and goes on. Answers the exit status: 0 or 1.
    int finish();
    /// `start` then `finish`.
    int run(std::istream& in, bool interactive);
    /// Whether the last `run` ended at a `quit` command.
    bool quitRequested() const { return quitRequested_; }

    /// Called after every command (the window view redraws the screen).
    void setAfterCommand(std::function<void()> hook) { afterCommand_ = std::move(hook); }
    /// Called with the exit status when the script ends inside a loop the app nests, which
    /// the runner cannot return from: the run must end there. Without it the script's end
    /// waits until that loop ends by itself.
    void setEndInsideNestedLoop(std::function<void(int status)> hook) { endInsideNestedLoop_ = std::move(hook); }
    /// Ends the script as `quit` does, before its next step, once `condition` holds (a
    /// termination signal arrived). A `wait` under way ends within one of its steps.
    void setEndWhen(std::function<bool()> condition) { endWhen_ = std::move(condition); }

    /// Faults of `check` that are known and being fixed elsewhere: one that stays past the
    /// check's time is reported on `err` once ("known fault: ...") and the line passes; met again
    /// in the same run, it passes at once.
    void setKnownFaults(std::vector<std::regex> known) { knownFaults_ = std::move(known); }

    /// How long one step of `wait` and `wait-for` runs the loop before it looks again, in seconds.
    static constexpr double kPollInterval = 0.05;

private:
    /// A `wait` or `wait-for` under way: it may be finished in a nested loop.
    struct Pending {
        std::string text;  // wait-for's or wait-gone's text; empty for wait
        double seconds = 0;
        platform::Duration start{}, limit{};
        int line = 0;
        bool met = false;        // the text showed (wait-for, tap) or no longer shows (wait-gone)
        bool untilGone = false;  // wait-gone: waits for no visible view to show the text
        /// A `tap "TEXT"` or `long-press "TEXT"` waiting for its text; the gesture ends the wait.
        std::optional<ScriptCommand> gesture;
        // A `promo` command waiting for its screen to open.
        std::shared_ptr<const PromoScreens::Opening> promo;
        std::string drawnLabel;          // `drawn`: also waits for the visible maps and movies, then reports
        bool needsMap = false;           // `drawn --map`: a map must be on screen
        bool checkScreen = false;        // `check`: waits for the screen to pass the walker's checks
        std::string fault;               // `check`: what the screen failed last
        std::vector<std::string> known;  // `check`: known faults the screen showed last
    };

    /// Runs a command; a `wait` or `wait-for` is only begun (`pending_`), later steps end it.
    Outcome execute(const ScriptCommand& command);
    /// One step of the script at loop depth `depth`: the next line, or a slice of the wait
    /// under way.
    void step(int depth);
    /// Ends the script as `quit` does when the end condition holds; answers whether it did.
    bool endIfAsked();
    void runNextLine();
    void continueWaiting(int depth);
    Outcome waitOutcome(const Pending& pending) const;
    bool isKnownFault(const std::string& fault) const;
    void endLine(int number, const Outcome& outcome);
    /// Runs the main loop for `span`; loops the app nests meanwhile are served.
    void runLoopFor(platform::Duration span, int depth);
    std::optional<platform::Duration> nestedSlice();
    Outcome swipe(const ScriptCommand& command);
    /// Taps or long-presses the view a `tap "TEXT"` or `long-press "TEXT"` found; false when it
    /// is no longer on screen.
    bool touchView(const ScriptCommand& command, platform::ui::View& view);
    void longPress(platform::ui::Point point, const ScriptCommand& command);
    Outcome scroll(double dy);
    void performGesture(const std::function<void()>& gesture);
    /// Whether a loop at `depth` turns inside the lift of the gesture under way (a button's
    /// action that asks modally): its finger is up, so a line cannot join its touches.
    bool insideGestureLift(int depth) const;
    Outcome pressKey(ScriptCommand::Key key);
    Outcome deliverPush(const std::string& file);
    /// Prints how long after the last input the screen's content was drawn.
    void reportDrawn(const Pending& pending);

    std::ostream& out_;
    std::ostream& err_;
    std::function<void()> afterCommand_;
    std::function<void(int)> endInsideNestedLoop_;
    std::function<bool()> endWhen_;
    std::istream* in_ = nullptr;
    bool interactive_ = false;
    bool quitRequested_ = false;
    bool finished_ = true;
    int status_ = 0;
    int lineNumber_ = 0;
    /// Loops deeper than this are the app's own, where the script is served.
    int servedAbove_ = 0;
    /// The depth of the line whose gesture's finger is on the screen; none between gestures.
    std::optional<int> gestureDepth_;
    std::optional<Pending> pending_;
    /// When the last tap, key, typed text, menu post or gesture's lift happened (the
    /// script's start before any), on the main loop's clock: `drawn` counts from there.
    platform::Duration lastInput_{};
    std::optional<platform::SourceId> slice_;
    std::vector<std::regex> knownFaults_;
    std::set<std::string> knownFaultsMet_;
    PromoScreens promoScreens_;
};

/// Whether a visible view of the key window (or an alert over it) shows `text`, in full or
/// as part of its text.
bool screenShowsText(const std::string& text);

/// Whether no view the key window shows still waits for its content (`View::awaitsContent`:
/// a map's visible tiles, a movie's first frame) and, with `needsMap`, that it shows a map;
/// when not, what is missing.
std::optional<std::string> screenContentMissing(bool needsMap = false);

}  // namespace runner
