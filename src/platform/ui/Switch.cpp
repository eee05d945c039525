/*
 * Draws a two-state switch and flips it when a touch ends on or near it. Drawing reads on_, which
 * a touch changes through setOn before it sends value-changed, so a handler sees the new state.
 * The animated flag has no effect here: the knob is simply redrawn at its other end.
 */
#include "platform/ui/Switch.hpp"

#include <cairo.h>

#include "platform/ui/Layer.hpp"
#include "platform/ui/Path.hpp"
#include "platform/ui/Touch.hpp"

namespace platform::ui {

Switch::Switch(Rect frame) : Control(Rect(frame.origin, kSize)) {
    setBackgroundColor(Color::clear());
}

void Switch::setOn(bool on, bool) {
    on_ = on;
    setNeedsDisplay();
}

void Switch::endTracking(const Touch& touch, const Event&) {
    // The negative inset enlarges the bounds by kTouchSlop on each side, so a finger lifted
    // slightly outside still counts.
    if (!bounds().insetBy(-kTouchSlop, -kTouchSlop).contains(touch.locationInView(this))) return;
    setOn(!on_);
    sendActionsForControlEvents(ControlEventValueChanged);
}

void Switch::drawRect(_cairo* cr, Rect) {
    const Rect b = bounds().insetBy(1, 1);
    const double radius = b.height() / 2;
    Path::roundedRect(b, radius).apply(cr);
    if (on_) {
        setSourceColor(cr, onTint_, isEnabled() ? 1 : 0.5);
        cairo_fill(cr);
    } else {
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, 0.9, 0.9, 0.9);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
    // In the fixed 51 by 31 size the radius is 14.5, which puts the knob's centre at 35.5 when on
    // and at 15.5 when off.
    const double knobX = on_ ? b.maxX() - radius : b.minX() + radius;
    cairo_arc(cr, knobX, b.midY(), radius - 1.5, 0, 2 * 3.141592653589793);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.15);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

}  // namespace platform::ui
