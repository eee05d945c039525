/*
 * Tracks which input holds the keyboard and passes typing on to it. The holder is a weak
 * reference, so an input that is destroyed stops holding the keyboard without a notification, and
 * typing with no holder does nothing.
 */
#include "platform/ui/Keyboard.hpp"

#include "platform/foundation/Device.hpp"
#include "platform/foundation/NotificationCenter.hpp"

namespace platform::ui {

namespace {

void announce(const NotificationKind<double>& kind) {
    postNotification(NotificationCenter::defaultCenter(), kind, &Keyboard::shared(), Keyboard::height);
}

}  // namespace

Keyboard& Keyboard::shared() {
    return Device::current().facility<Keyboard>();
}

bool Keyboard::attach(const std::shared_ptr<TextInput>& input) {
    auto current = holder_.lock();
    if (current == input) return true;
    if (current && !current->resignFirstResponder()) return false;
    // Read after the old holder has resigned: if resigning led to detach, the keyboard counts as
    // hidden and showing is announced again.
    const bool wasVisible = isVisible();
    holder_ = input;
    if (!wasVisible && input) announce(KeyboardWillShowNotification);
    return true;
}

void Keyboard::detach(const TextInput* input) {
    auto current = holder_.lock();
    // A late call from an input that has already lost the keyboard must not take it from the new
    // holder.
    if (current.get() != input) return;
    holder_.reset();
    announce(KeyboardWillHideNotification);
}

bool Keyboard::dismiss() {
    if (auto current = holder_.lock()) current->resignFirstResponder();
    return !isVisible();
}

void Keyboard::typeText(const std::string& text) {
    if (auto current = holder_.lock()) current->insertText(text);
}

void Keyboard::deleteBackward() {
    if (auto current = holder_.lock()) current->deleteBackward();
}

void Keyboard::pressReturn() {
    if (auto current = holder_.lock()) current->returnKeyPressed();
}

}  // namespace platform::ui
