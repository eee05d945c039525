/*
 * Draws a centred row of dots and turns the end of a tap into a step of one page. Drawing and tap
 * handling share dotRect, so the side a tap falls on is judged against the dot as drawn.
 */
#include "platform/ui/PageControl.hpp"

#include <algorithm>

#include <cairo.h>

#include "platform/ui/Layer.hpp"
#include "platform/ui/Touch.hpp"

namespace platform::ui {

PageControl::PageControl(Rect frame) : Control(frame) {
    setBackgroundColor(Color::clear());
}

void PageControl::setNumberOfPages(int pages) {
    pages_ = std::max(0, pages);
    // Clamps the index to the new count and asks for a redraw: index 4 of 5 pages becomes 2 when 3
    // are left.
    setCurrentPage(current_);
}

void PageControl::setCurrentPage(int page) {
    // The inner max keeps the upper bound at 0 when there are no pages, since std::clamp needs low
    // <= high.
    current_ = std::clamp(page, 0, std::max(0, pages_ - 1));
    setNeedsDisplay();
}

Size PageControl::sizeForNumberOfPages(int pages) {
    if (pages <= 0) return {0, 37};
    // Gaps lie only between dots: 3 pages take 3 * 7 + 2 * 9 = 39.
    return {pages * kDotSize + (pages - 1) * kDotSpacing, 37};
}

Rect PageControl::dotRect(int page) const {
    const Size dots = sizeForNumberOfPages(pages_);
    const Rect b = bounds();
    const double x0 = b.midX() - dots.width / 2;
    return {x0 + page * (kDotSize + kDotSpacing), b.midY() - kDotSize / 2, kDotSize, kDotSize};
}

void PageControl::endTracking(const Touch& touch, const Event&) {
    const Point p = touch.locationInView(this);
    if (!bounds().contains(p) || pages_ < 2) return;
    const double middle = dotRect(current_).midX();
    const int next = p.x > middle ? current_ + 1 : current_ - 1;
    if (next < 0 || next >= pages_) return;
    setCurrentPage(next);
    sendActionsForControlEvents(ControlEventValueChanged);
}

void PageControl::drawRect(_cairo* cr, Rect) {
    if (hidesForSinglePage_ && pages_ <= 1) return;
    for (int i = 0; i < pages_; ++i) {
        const Rect dot = dotRect(i);
        cairo_arc(cr, dot.midX(), dot.midY(), kDotSize / 2, 0, 2 * 3.141592653589793);
        setSourceColor(cr, i == current_ ? currentDotColor_ : dotColor_);
        cairo_fill(cr);
    }
}

}  // namespace platform::ui
