/*
 * Draws the circles and optional spokes under a sweep arm, scaled to the view's current width. A
 * notification with a new type goes through setType(), which stores it and asks for a redraw.
 */
#include "engine/radar/SweepingArmBackGrid.hpp"

#include <cairo.h>

#include <cmath>

#include "engine/foundation/util/KZJConstants.hpp"
#include "platform/foundation/TypedNotification.hpp"

namespace engine {

SweepingArmBackGrid::SweepingArmBackGrid(platform::ui::Rect frame, int type) : platform::ui::View(frame), type_(type) {
    setOpaque(false);
    setUserInteractionEnabled(false);
    auto* self = this;
    changeType_ = platform::observeNotification(
        platform::NotificationCenter::defaultCenter(), gChangeRadarGridTypeNotification, nullptr,
        [self](int type) { self->setType(type); }, platform::NotificationCenter::Delivery::MainQueue);
}

void SweepingArmBackGrid::setType(int type) {
    type_ = type;
    setNeedsDisplay();
}

// Only the width is read, so the view must be square for the grid to fit it.
void SweepingArmBackGrid::drawRect(_cairo* cr, platform::ui::Rect) {
    const double w = bounds().width();
    // Half the width is the outer radius: a view 2048 wide is still drawn, a wider one is left
    // empty.
    if (w / 2 > 1024 || type_ == 0) return;
    const double c = w / 2;
    cairo_save(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    cairo_set_line_width(cr, 1.0);
    for (double radius : {c, c * 2 / 3, c / 3}) {
        // Without a new sub-path cairo would join each circle to the end of the one before with a
        // line.
        cairo_new_sub_path(cr);
        cairo_arc(cr, c, c, radius, 0, 2 * M_PI);
    }
    cairo_stroke(cr);
    if (type_ == 1) {
        // The factor is the cosine of 45 degrees, so the diagonals end on the outer circle: c =
        // 300 gives k of about 212.
        const double k = c * 0.70710677;
        cairo_move_to(cr, c, 0);
        cairo_line_to(cr, c, w);
        cairo_move_to(cr, 0, c);
        cairo_line_to(cr, w, c);
        cairo_move_to(cr, c - k, c - k);
        cairo_line_to(cr, c + k, c + k);
        cairo_move_to(cr, c - k, c + k);
        cairo_line_to(cr, c + k, c - k);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

}  // namespace engine
