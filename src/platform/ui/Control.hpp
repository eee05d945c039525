/*
 * Declares the base for interactive views: a few state flags, a list of targets with event masks,
 * and touch handlers that drive both. States and events are bit sets, so one unsigned value can
 * carry several of them, and a target runs when its mask shares at least one bit with the events
 * sent. Subclasses add behaviour by overriding the state setters and the tracking hooks, which the
 * touch handlers call.
 */
#pragma once

#include <functional>
#include <vector>

#include "platform/ui/View.hpp"

namespace platform::ui {

/// Control states as bits; Normal is none of them.
enum ControlState : unsigned {
    ControlStateNormal = 0,
    ControlStateHighlighted = 1 << 0,
    ControlStateDisabled = 1 << 1,
    ControlStateSelected = 1 << 2,
};

enum ControlEvent : unsigned {
    ControlEventTouchDown = 1 << 0,
    ControlEventTouchDownRepeat = 1 << 1,
    ControlEventTouchDragInside = 1 << 2,
    ControlEventTouchDragOutside = 1 << 3,
    ControlEventTouchUpInside = 1 << 6,
    ControlEventTouchUpOutside = 1 << 7,
    ControlEventTouchCancel = 1 << 8,
    ControlEventValueChanged = 1 << 12,
    ControlEventEditingDidBegin = 1 << 16,
    ControlEventEditingChanged = 1 << 17,
    ControlEventEditingDidEnd = 1 << 18,
    ControlEventEditingDidEndOnExit = 1 << 19,
    // Covers bits 0 to 11, so it takes in the touch events above but not ValueChanged at bit 12 or
    // the editing events.
    ControlEventAllTouchEvents = 0xFFF,
};

/// A view that tracks touches and sends actions for control events (target-action).
/// Subclasses refine tracking with begin/continue/endTracking.
class Control : public View {
public:
    using Action = std::function<void(Control& sender)>;
    /// A finger that leaves the control by less than this still counts as inside.
    static constexpr double kTouchSlop = 70;

    using View::View;

    bool isEnabled() const { return enabled_; }
    // Stores the flag and nothing else: disabling a control in the middle of a touch does not
    // clear its highlight or tracking.
    virtual void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected) { selected_ = selected; }
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted) { highlighted_ = highlighted; }
    unsigned state() const;
    bool isTracking() const { return tracking_; }

    /// Returns an identifier for `removeTarget`.
    int addTarget(Action action, unsigned events);
    void removeTarget(int identifier);
    // Identifiers are not reset, so an old one cannot match a target added later.
    void removeAllTargets() { targets_.clear(); }
    void sendActionsForControlEvents(unsigned events);

    // Returning true keeps the control tracking; once either hook returns false, continueTracking
    // and endTracking are not called again for that touch.
    virtual bool beginTracking(const Touch& touch, const Event& event);
    virtual bool continueTracking(const Touch& touch, const Event& event);
    virtual void endTracking(const Touch& touch, const Event& event);
    virtual void cancelTracking(const Event& event);

    void touchesBegan(const std::vector<Touch*>& touches, const Event& event) override;
    void touchesMoved(const std::vector<Touch*>& touches, const Event& event) override;
    void touchesEnded(const std::vector<Touch*>& touches, const Event& event) override;
    void touchesCancelled(const std::vector<Touch*>& touches, const Event& event) override;

protected:
    bool isInsideWithSlop(const Touch& touch) const;

private:
    struct Target {
        int id;
        Action action;
        // A mask of ControlEvent bits; a target with 0 is stored but never runs.
        unsigned events;
    };
    std::vector<Target> targets_;
    // Counts up with every addTarget and is not lowered on removal.
    int nextTarget_ = 1;
    bool enabled_ = true;
    bool selected_ = false;
    bool highlighted_ = false;
    bool tracking_ = false;
    bool wasInside_ = true;
};

}  // namespace platform::ui
