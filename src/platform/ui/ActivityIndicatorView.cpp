/*
 * Draws a wheel of twelve spokes that fade behind a leading one. The leading spoke is worked out
 * from the run loop's clock at each draw, so starting and stopping only change a flag and the
 * view's visibility. The style decides both colour and size.
 */
#include "platform/ui/ActivityIndicatorView.hpp"

#include <cairo.h>

#include <cmath>
#include <numbers>

#include "platform/foundation/RunLoop.hpp"
#include "platform/ui/Layer.hpp"

namespace platform::ui {

ActivityIndicatorView::ActivityIndicatorView(Style style) : View(Rect{0, 0, 20, 20}), style_(style) {
    setStyle(style);
    setBackgroundColor(Color::clear());
    setHidden(true);
    setUserInteractionEnabled(false);
}

void ActivityIndicatorView::setStyle(Style style) {
    style_ = style;
    // Replaces a colour set earlier through `setColor`.
    color_ = style == Style::Gray ? Color::gray() : Color::white();
    // The centre is kept while the size changes: around (10, 10), going from 20 to 37 points moves
    // the origin from 0 to -8.5.
    Point c = center();
    Size s = sizeThatFits({});
    setFrame({c.x - s.width / 2, c.y - s.height / 2, s.width, s.height});
}

void ActivityIndicatorView::setHidesWhenStopped(bool v) {
    hidesWhenStopped_ = v;
    // While animating only the flag changes; `stopAnimating` applies it later.
    if (!animating_) setHidden(v);
}

void ActivityIndicatorView::startAnimating() {
    animating_ = true;
    setHidden(false);
}

void ActivityIndicatorView::stopAnimating() {
    animating_ = false;
    if (hidesWhenStopped_) setHidden(true);
}

Size ActivityIndicatorView::sizeThatFits(Size) const {
    return style_ == Style::WhiteLarge ? Size{37, 37} : Size{20, 20};
}

void ActivityIndicatorView::drawRect(cairo_t* cr, Rect rect) {
    const double seconds = std::chrono::duration<double>(platform::RunLoop::main().now()).count();
    // Half a second into a turn gives spoke 6, which points straight down; a stopped wheel leads
    // with spoke 0, at the top.
    const int lead = animating_ ? static_cast<int>(std::floor(std::fmod(seconds, 1.0) * 12)) : 0;
    const double radius = std::min(rect.width(), rect.height()) / 2;
    cairo_save(cr);
    cairo_translate(cr, rect.midX(), rect.midY());
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, radius * 0.18);
    for (int i = 0; i < 12; ++i) {
        const double angle = i * std::numbers::pi / 6 - std::numbers::pi / 2;
        // Adding 12 keeps the remainder from going negative: with lead 2, spoke 11 has age 3 and
        // opacity 0.79.
        const int age = (lead - i + 12) % 12;
        setSourceColor(cr, color_, 1.0 - age * 0.07);
        cairo_move_to(cr, std::cos(angle) * radius * 0.5, std::sin(angle) * radius * 0.5);
        cairo_line_to(cr, std::cos(angle) * radius * 0.9, std::sin(angle) * radius * 0.9);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

}  // namespace platform::ui
