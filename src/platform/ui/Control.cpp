/*
 * Turns touches on a view into highlight changes and control events, and delivers those events to
 * the registered actions. A touch runs from touchesBegan through touchesMoved to touchesEnded or
 * touchesCancelled, and the handlers that need a position read only the first touch. Each handler
 * updates tracking and highlight before it sends its event, so actions see the new state.
 */
#include "platform/ui/Control.hpp"

#include <algorithm>

namespace platform::ui {

unsigned Control::state() const {
    unsigned s = ControlStateNormal;
    if (highlighted_) s |= ControlStateHighlighted;
    // The flag is stored as enabled but reported as disabled; a disabled, selected control gives 2
    // | 4 = 6.
    if (!enabled_) s |= ControlStateDisabled;
    if (selected_) s |= ControlStateSelected;
    return s;
}

int Control::addTarget(Action action, unsigned events) {
    targets_.push_back({nextTarget_, std::move(action), events});
    return nextTarget_++;
}

void Control::removeTarget(int identifier) {
    targets_.erase(
        std::remove_if(targets_.begin(), targets_.end(), [&](const Target& t) { return t.id == identifier; }),
        targets_.end());
}

void Control::sendActionsForControlEvents(unsigned events) {
    // Keeps the control alive if an action drops its last other owner; the control must already be
    // owned by a shared_ptr.
    auto keep = shared_from_this();
    // Iterates over a copy because an action may add or remove targets; such changes take effect
    // from the next send.
    for (const auto& target : std::vector<Target>(targets_)) {
        if (target.events & events) target.action(*this);
    }
}

bool Control::beginTracking(const Touch&, const Event&) {
    return true;
}

bool Control::continueTracking(const Touch&, const Event&) {
    return true;
}

void Control::endTracking(const Touch&, const Event&) {}

void Control::cancelTracking(const Event&) {}

bool Control::isInsideWithSlop(const Touch& touch) const {
    // Negative insets grow the rect on every side: a 100 by 40 control accepts touches within 240
    // by 180.
    return bounds().insetBy(-kTouchSlop, -kTouchSlop).contains(touch.locationInView(this));
}

void Control::touchesBegan(const std::vector<Touch*>& touches, const Event& event) {
    if (!enabled_ || touches.empty()) return;
    const Touch& touch = *touches.front();
    // A false result only silences the later tracking hooks; highlight and events carry on.
    tracking_ = beginTracking(touch, event);
    wasInside_ = true;
    setHighlighted(true);
    // Both bits go out in one call, so a target registered for both runs once.
    sendActionsForControlEvents(touch.tapCount > 1 ? ControlEventTouchDown | ControlEventTouchDownRepeat
                                                   : ControlEventTouchDown);
}

void Control::touchesMoved(const std::vector<Touch*>& touches, const Event& event) {
    if (!enabled_ || touches.empty()) return;
    const Touch& touch = *touches.front();
    const bool inside = isInsideWithSlop(touch);
    if (tracking_) tracking_ = continueTracking(touch, event);
    setHighlighted(inside);
    sendActionsForControlEvents(inside ? ControlEventTouchDragInside : ControlEventTouchDragOutside);
    wasInside_ = inside;
}

void Control::touchesEnded(const std::vector<Touch*>& touches, const Event& event) {
    if (!enabled_ || touches.empty()) return;
    const Touch& touch = *touches.front();
    if (tracking_) endTracking(touch, event);
    tracking_ = false;
    setHighlighted(false);
    sendActionsForControlEvents(isInsideWithSlop(touch) ? ControlEventTouchUpInside : ControlEventTouchUpOutside);
}

void Control::touchesCancelled(const std::vector<Touch*>&, const Event& event) {
    // There is no enabled check here, so a cancel resets even a control that was disabled during
    // the touch.
    if (tracking_) cancelTracking(event);
    tracking_ = false;
    setHighlighted(false);
    sendActionsForControlEvents(ControlEventTouchCancel);
}

}  // namespace platform::ui
