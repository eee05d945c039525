/*
 * Shows one network alert at a time on the main thread and hands its answer to every thread that
 * asks meanwhile. The first caller of showModal claims the showing_ flag and runs showAlertBox,
 * directly or through the main thread; later callers wait on the condition variable, except the
 * main thread, which returns at once. The button handler passes the answer back through the atomic
 * state_, and a quit goes on to terminate, which posts the notification before it runs the exit
 * action.
 */
#include "engine/connectivity/ModalAlertBox.hpp"

#include <cstdlib>
#include <vector>

#include "engine/foundation/localization/KZJLocalization.hpp"
#include "platform/foundation/Log.hpp"
#include "platform/foundation/NotificationCenter.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/ui/AlertView.hpp"

namespace engine {

namespace {

void exitProcess(int status) {
    std::exit(status);
}

}  // namespace

ModalAlertBox::ModalAlertBox() : exitAction_(exitProcess) {}

void ModalAlertBox::setExitAction(ExitAction action) {
    std::lock_guard lock(fieldsMutex_);
    // terminate calls the action without testing it, and an empty std::function would throw there,
    // so an empty one is replaced by the default.
    exitAction_ = action ? std::move(action) : ExitAction(exitProcess);
}

std::string ModalAlertBox::title() const {
    std::lock_guard lock(fieldsMutex_);
    return title_;
}

void ModalAlertBox::setTitle(std::string title) {
    std::lock_guard lock(fieldsMutex_);
    title_ = std::move(title);
}

std::string ModalAlertBox::message() const {
    std::lock_guard lock(fieldsMutex_);
    return message_;
}

void ModalAlertBox::setMessage(std::string message) {
    std::lock_guard lock(fieldsMutex_);
    message_ = std::move(message);
}

int ModalAlertBox::showModal(int type) {
    std::unique_lock lock(showingMutex_);
    if (!showing_) {
        showing_ = true;
        // Released before the alert goes up, so that other callers can get in, see showing_ set
        // and wait or return instead of blocking on the mutex.
        lock.unlock();
        if (platform::isMainThread()) {
            showAlertBox(type);
        } else {
            // The main thread never waits for this thread, so waiting for it here cannot
            // close a cycle.
            platform::dispatchMainSync([this, type] { showAlertBox(type); });
        }
        lock.lock();
        showing_ = false;
        lock.unlock();
        showingEnded_.notify_all();
        return state_;
    }
    // A main thread that waited here would stop the run loop that the alert needs for its button
    // taps, so it takes state_ as it stands.
    if (platform::isMainThread()) {
        platform::log("WARNING: trying to show Alert Box from main thread!");
        return state_;
    }
    ++waiting_;
    showingEnded_.wait(lock, [this] { return !showing_; });
    --waiting_;
    return state_;
}

void ModalAlertBox::showAlertBox(int type) {
    // Clears the answer of an earlier alert; if this one cannot be shown, the loop below is
    // skipped and kNone remains.
    state_ = kNone;
    type_ = type;
    std::string title, message;
    {
        std::lock_guard lock(fieldsMutex_);
        title = title_;
        message = message_;
    }
    std::vector<std::string> buttons{KZJLocalization::localizedString("button_quit")};
    if (type == kQuitAndRetry) buttons.push_back(KZJLocalization::localizedString("button_retry"));
    if (type == kQuitAndOffline) buttons.push_back("Offline Mode");

    // No cancel button: quit is index 0 and the other answer index 1, in the order shown.
    auto alert = platform::ui::AlertView::create(title, message, {}, "", buttons);
    alert->setHandler([this](platform::ui::AlertView&, int index) { alertViewClickedButtonAtIndex(index); });
    alert->show();
    visible_ = alert->isVisible();
    if (!visible_) platform::log("Network alert not shown: there is no key window");
    auto& loop = platform::RunLoop::main();
    while (alert->isVisible()) {
        loop.runUntil([&alert] { return !alert->isVisible(); }, platform::seconds(0.1));
    }
    visible_ = false;
}

void ModalAlertBox::alertViewClickedButtonAtIndex(int index) {
    if (index == 1) {
        // The second button's answer has the same number as the alert's type: for kQuitAndRetry,
        // 2, a tap on index 1 stores 2, which is kRetry.
        state_ = type_.load();
    } else {
        alertViewCancel();
    }
}

void ModalAlertBox::alertViewCancel() {
    state_ = kQuit;
    terminate();
}

void ModalAlertBox::terminate() {
    platform::NotificationCenter::defaultCenter().post(kApplicationWillTerminateNotification, this);
    // Copied so that the action runs without fieldsMutex_ held and may itself use the box's
    // setters.
    ExitAction exit;
    {
        std::lock_guard lock(fieldsMutex_);
        exit = exitAction_;
    }
    exit(0);
}

}  // namespace engine
