#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>

namespace engine {

/// A connection manager's modal network alert (`KZJConnectionManager::alertBox`): a title, a
/// message, the quit button and, by type, a retry or an offline-mode button, shown as the
/// platform's alert view. One alert at a time, always on the main thread. A worker thread
/// asks the main thread to show it and waits for the answer; a main-thread caller spins the
/// run loop in 0.1 s slices until the alert is gone, so the screen stays live. Threads that
/// fail while an alert is up take that alert's answer.
class ModalAlertBox {
public:
    enum Answer : int { kNone = 0, kQuit = 1, kRetry = 2, kOfflineMode = 3 };
    enum Type : int { kQuitOnly = 0, kQuitAndRetry = 2, kQuitAndOffline = 3 };

    /// Ends the process after "button_quit" (by default `std::exit`; none restores that).
    /// Tests replace it to observe the quit.
    using ExitAction = std::function<void(int status)>;

    ModalAlertBox();
    ModalAlertBox(const ModalAlertBox&) = delete;
    ModalAlertBox& operator=(const ModalAlertBox&) = delete;

    void setExitAction(ExitAction action);

    /// Shows an alert of `type` (or joins the one on screen) and returns the answer.
    int showModal(int type);
    /// Main thread only: shows the alert and runs the loop until it is dismissed. Without a
    /// key window nothing can be shown, and the answer stays "none".
    void showAlertBox(int type);

    int state() const { return state_; }
    std::string title() const;
    void setTitle(std::string title);
    std::string message() const;
    void setMessage(std::string message);
    /// Whether the alert is on screen.
    bool visible() const { return visible_; }
    /// Threads waiting for the answer of the alert another thread is showing.
    int waitingThreads() const { return waiting_; }

    /// Button taps: index 1 answers the alert's type, index 0 is quit.
    void alertViewClickedButtonAtIndex(int index);
    /// Quit: posts the application-will-terminate notification and ends the process.
    void alertViewCancel();
    /// Posts the application-will-terminate notification once and ends the process with
    /// status 0 (through the exit action).
    void terminate();

private:
    // One thread at a time shows the alert; the others wait for it to finish. A flag under
    // a mutex rather than a held lock, so a main-thread caller nested inside the alert's own
    // run loop finds it taken instead of re-locking a mutex it owns.
    std::mutex showingMutex_;
    std::condition_variable showingEnded_;
    bool showing_ = false;
    std::atomic<int> waiting_{0};

    mutable std::mutex fieldsMutex_;
    ExitAction exitAction_;
    std::string title_;
    std::string message_;
    std::atomic<int> state_{kNone};
    std::atomic<int> type_{kQuitOnly};
    std::atomic<bool> visible_{false};
};

/// Posted by the box (its sender) before the process ends on its quit button.
inline constexpr char kApplicationWillTerminateNotification[] = "UIApplicationWillTerminateNotification";

}  // namespace engine
