#include "engine/connectivity/ModalAlertBox.hpp"

#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/services/KZJLocalization.hpp"
#include "platform/foundation/Log.hpp"
#include "platform/foundation/NotificationCenter.hpp"
#include "platform/foundation/RunLoop.hpp"

namespace engine {

ModalAlertBox& ModalAlertBox::sharedModalAlertBox() {
    static ModalAlertBox* box = new ModalAlertBox();  // lives for the whole process
    return *box;
}

ModalAlertBox::ModalAlertBox() : exitAction_([](int status) { std::exit(status); }) {}

void ModalAlertBox::setPresenter(Presenter presenter) {
    std::lock_guard lock(fieldsMutex_);
    presenter_ = std::move(presenter);
}

void ModalAlertBox::setExitAction(ExitAction action) {
    std::lock_guard lock(fieldsMutex_);
    exitAction_ = std::move(action);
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
    if (modalShowing_.try_lock()) {
        std::lock_guard owned(modalShowing_, std::adopt_lock);
        if (platform::isMainThread()) {
            showAlertBox(type);
        } else {
            // The main thread never waits for this thread, so waiting for it here cannot
            // close a cycle.
            platform::dispatchMainSync([this, type] { showAlertBox(type); });
        }
        return state_;
    }
    if (platform::isMainThread()) {
        platform::log("WARNING: trying to show Alert Box from main thread!");
    } else {
        while (!modalShowing_.try_lock_for(std::chrono::milliseconds(100))) {
        }
        modalShowing_.unlock();
    }
    return state_;
}

void ModalAlertBox::showAlertBox(int type) {
    state_ = kNone;
    type_ = type;
    Presenter presenter;
    std::string title, message;
    {
        std::lock_guard lock(fieldsMutex_);
        presenter = presenter_;
        title = title_;
        message = message_;
    }
    if (!presenter) {
        platform::log("Network alert not shown: no alert presenter is installed");
        return;
    }
    std::vector<std::string> buttons{KZJLocalization::localizedString("button_quit")};
    if (type == kQuitAndRetry) buttons.push_back(KZJLocalization::localizedString("button_retry"));
    if (type == kQuitAndOffline) buttons.push_back("Offline Mode");

    visible_ = true;
    presenter(title, message, buttons, [this](int index) { alertViewClickedButtonAtIndex(index); });
    auto& loop = platform::RunLoop::main();
    while (visible_) {
        loop.runUntil([this] { return !visible_; }, platform::seconds(0.1));
    }
}

void ModalAlertBox::alertViewClickedButtonAtIndex(int index) {
    if (index == 1) {
        state_ = type_.load();
        visible_ = false;
    } else {
        alertViewCancel();
    }
}

void ModalAlertBox::alertViewCancel() {
    state_ = kQuit;
    visible_ = false;
    platform::NotificationCenter::defaultCenter().post(kApplicationWillTerminateNotification);
    ExitAction exit;
    {
        std::lock_guard lock(fieldsMutex_);
        exit = exitAction_;
    }
    exit(0);
}

}  // namespace engine
