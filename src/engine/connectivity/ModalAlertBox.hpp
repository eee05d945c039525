#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

/// The engine's one modal network alert: a title, a message, the quit button and, by type,
/// a retry or an offline-mode button. One alert at a time, always shown on the main thread.
/// A worker thread asks the main thread to show it and waits for the answer; a main-thread
/// caller spins the run loop in 0.1 s slices until the user answers, so the screen stays
/// live. Threads that fail while an alert is up take that alert's answer.
class ModalAlertBox {
public:
    enum Answer : int { kNone = 0, kQuit = 1, kRetry = 2, kOfflineMode = 3 };
    enum Type : int { kQuitOnly = 0, kQuitAndRetry = 2, kQuitAndOffline = 3 };

    /// Shows an alert on the main thread and calls `answer` with the tapped button's index
    /// (0 is the first button). The platform's alert view is plugged in here.
    using Presenter = std::function<void(const std::string& title, const std::string& message,
                                         const std::vector<std::string>& buttons, std::function<void(int)> answer)>;
    /// Ends the process after "button_quit"; tests replace it to observe the quit.
    using ExitAction = std::function<void(int status)>;

    static ModalAlertBox& sharedModalAlertBox();

    void setPresenter(Presenter presenter);
    void setExitAction(ExitAction action);

    /// Shows an alert of `type` (or joins the one on screen) and returns the answer.
    int showModal(int type);
    /// Main thread only: shows the alert and runs the loop until it is answered.
    void showAlertBox(int type);

    int state() const { return state_; }
    std::string title() const;
    void setTitle(std::string title);
    std::string message() const;
    void setMessage(std::string message);
    bool visible() const { return visible_; }

    /// Button taps: index 1 answers the alert's type, index 0 is quit.
    void alertViewClickedButtonAtIndex(int index);
    /// Quit: posts the application-will-terminate notification and ends the process.
    void alertViewCancel();

private:
    ModalAlertBox();

    std::timed_mutex modalShowing_;
    mutable std::mutex fieldsMutex_;
    Presenter presenter_;
    ExitAction exitAction_;
    std::string title_;
    std::string message_;
    std::atomic<int> state_{kNone};
    std::atomic<int> type_{kQuitOnly};
    std::atomic<bool> visible_{false};
};

/// Posted before the process ends on the quit button.
inline constexpr char kApplicationWillTerminateNotification[] = "UIApplicationWillTerminateNotification";

}  // namespace engine
