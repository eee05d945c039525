/*
 * Maps a value between two limits to a thumb position and a dragged thumb back to a value.
 * thumbRect and valueAt are inverse to each other and share the same travel, the width less one
 * thumb. Tracking notes where the thumb was gripped, moves the value through setValue and sends
 * the events itself, since setValue sends none. The limits are kept in order, so the value can be
 * clamped to them at each change.
 */
#include "platform/ui/Slider.hpp"

#include <algorithm>
#include <cmath>

#include <cairo.h>

#include "platform/ui/Layer.hpp"
#include "platform/ui/Path.hpp"
#include "platform/ui/Touch.hpp"

namespace platform::ui {

namespace {
constexpr double kTrackHeight = 2;
}

Slider::Slider(Rect frame) : Control(frame) {
    setBackgroundColor(Color::clear());
}

void Slider::setValue(double value, bool) {
    value_ = std::clamp(value, minimum_, maximum_);
    setNeedsDisplay();
}

void Slider::setMinimumValue(double v) {
    minimum_ = v;
    // The limits must not cross, as std::clamp needs them in order. With 0 to 1, a new minimum of
    // 2 moves the maximum to 2, and the value follows.
    if (maximum_ < minimum_) maximum_ = minimum_;
    setValue(value_);
}

void Slider::setMaximumValue(double v) {
    maximum_ = v;
    if (minimum_ > maximum_) minimum_ = maximum_;
    setValue(value_);
}

Rect Slider::thumbRect() const {
    const Rect b = bounds();
    // In bounds 228 wide the thumb of 28 can travel 200, so 0.25 of the range puts its left edge
    // at 50. Equal limits place it at the start.
    const double travel = std::max(0.0, b.width() - kThumbSize);
    const double fraction = maximum_ > minimum_ ? (value_ - minimum_) / (maximum_ - minimum_) : 0;
    return {b.minX() + travel * fraction, b.midY() - kThumbSize / 2, kThumbSize, kThumbSize};
}

double Slider::valueAt(double thumbX) const {
    const double travel = bounds().width() - kThumbSize;
    if (travel <= 0) return minimum_;
    const double fraction = std::clamp((thumbX - bounds().minX()) / travel, 0.0, 1.0);
    return minimum_ + fraction * (maximum_ - minimum_);
}

bool Slider::beginTracking(const Touch& touch, const Event&) {
    const Point p = touch.locationInView(this);
    // A fingertip is wider than the thumb: allow a little around it.
    const Rect grab = thumbRect().insetBy(-10, -10);
    if (!grab.contains(p)) return false;
    // Remembers where on the thumb the finger landed, so it does not jump. Gripped 10 in from its
    // edge, a finger at 110 puts that edge at 100.
    grabOffset_ = p.x - thumbRect().minX();
    changedWhileTracking_ = false;
    return true;
}

bool Slider::continueTracking(const Touch& touch, const Event&) {
    const double next = valueAt(touch.locationInView(this).x - grabOffset_);
    // A finger moving on past the end of the track yields the same value and sends nothing.
    if (next != value_) {
        setValue(next);
        changedWhileTracking_ = true;
        if (continuous_) sendActionsForControlEvents(ControlEventValueChanged);
    }
    return true;
}

void Slider::endTracking(const Touch&, const Event&) {
    if (!continuous_ && changedWhileTracking_) sendActionsForControlEvents(ControlEventValueChanged);
    changedWhileTracking_ = false;
}

bool Slider::takesDrag(Point, Point movement) {
    // A movement of 6 by 6 is taken, one of 3 across and 8 down is left to others.
    return isEnabled() && std::abs(movement.x) >= std::abs(movement.y);
}

Size Slider::sizeThatFits(Size size) const {
    return {size.width > 0 ? size.width : 118, 31};
}

void Slider::drawRect(_cairo* cr, Rect) {
    const Rect b = bounds();
    const Rect thumb = thumbRect();
    const double y = b.midY() - kTrackHeight / 2;
    // The track starts and ends half a thumb inside the bounds, under the thumb's centre at either
    // limit.
    const double left = b.minX() + kThumbSize / 2;
    const double right = b.maxX() - kThumbSize / 2;
    setSourceColor(cr, maximumTrackTintColor(), isEnabled() ? 1 : 0.5);
    Path::roundedRect({thumb.midX(), y, std::max(0.0, right - thumb.midX()), kTrackHeight}, 1).apply(cr);
    cairo_fill(cr);
    setSourceColor(cr, minimumTrackTintColor(), isEnabled() ? 1 : 0.5);
    Path::roundedRect({left, y, std::max(0.0, thumb.midX() - left), kTrackHeight}, 1).apply(cr);
    cairo_fill(cr);
    // The thumb: a white disc with a soft grey rim.
    cairo_arc(cr, thumb.midX(), thumb.midY(), kThumbSize / 2 - 1, 0, 2 * 3.141592653589793);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.2);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

}  // namespace platform::ui
