/*
 * Draws a row of titled segments and turns a finished touch into a selection. The list of titles
 * drives the segment count, the width of a segment and the hit test. selected_ holds either
 * noSegment or a valid index, and the methods that change the titles or the selection keep it so,
 * then ask for a redraw. A tap that moves the selection sends value-changed; setting it from code
 * stays silent.
 */
#include "platform/ui/SegmentedControl.hpp"

#include <algorithm>
#include <cmath>

#include <cairo.h>

#include "platform/ui/Layer.hpp"
#include "platform/ui/Path.hpp"
#include "platform/ui/TextLayout.hpp"
#include "platform/ui/Touch.hpp"

namespace platform::ui {

SegmentedControl::SegmentedControl(std::vector<std::string> items, Rect frame)
    : Control(frame), titles_(std::move(items)) {
    setBackgroundColor(Color::clear());
}

std::string SegmentedControl::titleForSegmentAtIndex(int index) const {
    if (index < 0 || index >= numberOfSegments()) return {};
    return titles_[static_cast<std::size_t>(index)];
}

void SegmentedControl::setTitle(const std::string& title, int index) {
    if (index < 0 || index >= numberOfSegments()) return;
    titles_[static_cast<std::size_t>(index)] = title;
    setNeedsDisplay();
}

void SegmentedControl::insertSegmentWithTitle(const std::string& title, int index) {
    index = std::clamp(index, 0, numberOfSegments());
    titles_.insert(titles_.begin() + index, title);
    // Keeps the same title selected when another goes in at or before it: with segment 1 selected,
    // inserting at 0 moves the selection to 2. noSegment is -1, below the clamped index, so it
    // stays as it is.
    if (selected_ >= index) ++selected_;
    setNeedsDisplay();
}

void SegmentedControl::removeAllSegments() {
    titles_.clear();
    selected_ = noSegment;
    setNeedsDisplay();
}

void SegmentedControl::setSelectedSegmentIndex(int index) {
    selected_ = index >= 0 && index < numberOfSegments() ? index : noSegment;
    setNeedsDisplay();
}

Rect SegmentedControl::segmentRect(int index) const {
    const Rect b = bounds();
    // Three segments in 300 units are 100 wide each, so segment 1 spans 100 to 200. An empty
    // control gets width 0 instead of a division by zero.
    const double width = numberOfSegments() > 0 ? b.width() / numberOfSegments() : 0;
    return {b.minX() + width * index, b.minY(), width, b.height()};
}

void SegmentedControl::endTracking(const Touch& touch, const Event&) {
    const Point p = touch.locationInView(this);
    if (!bounds().contains(p)) return;
    for (int i = 0; i < numberOfSegments(); ++i) {
        if (!segmentRect(i).contains(p) || i == selected_) continue;
        selected_ = i;
        setNeedsDisplay();
        // Sent after selected_ has changed, so a handler that asks for the selection gets the new
        // index.
        sendActionsForControlEvents(ControlEventValueChanged);
        return;
    }
}

void SegmentedControl::drawRect(_cairo* cr, Rect) {
    const Color tint = tintColor();
    const Rect outline = bounds().insetBy(0.5, 0.5);
    // Only the selected segment is filled: the outline clips it and is stroked on its own.
    cairo_save(cr);
    Path::roundedRect(outline, 4).apply(cr);
    cairo_clip(cr);
    if (selected_ != noSegment) {
        const Rect s = segmentRect(selected_);
        setSourceColor(cr, tint);
        cairo_rectangle(cr, s.x(), s.y(), s.width(), s.height());
        cairo_fill(cr);
    }
    cairo_restore(cr);
    // cairo_clip consumed the first path, so the outline is built again for the stroke.
    Path::roundedRect(outline, 4).apply(cr);
    setSourceColor(cr, tint);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    for (int i = 0; i < numberOfSegments(); ++i) {
        const Rect s = segmentRect(i);
        if (i > 0) {
            cairo_move_to(cr, std::round(s.minX()) + 0.5, s.minY());
            cairo_line_to(cr, std::round(s.minX()) + 0.5, s.maxY());
            cairo_stroke(cr);
        }
        TextStyle style;
        style.font = font_;
        style.alignment = TextAlignment::Center;
        TextLayout layout(titles_[static_cast<std::size_t>(i)], style, s.width() - 8);
        // The selected title stands on the tint: white, or black on a light tint.
        const bool lightTint = 0.299 * tint.r + 0.587 * tint.g + 0.114 * tint.b > 0.6;
        setSourceColor(cr, i != selected_ ? tint : lightTint ? Color::black() : Color::white());
        layout.draw(cr, {s.minX() + 4, s.midY() - layout.size().height / 2});
    }
}

std::optional<std::string> SegmentedControl::dumpText() const {
    return titleForSegmentAtIndex(selected_);
}

}  // namespace platform::ui
