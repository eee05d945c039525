/*
 * Draws a line beneath a label and runs a stored action when a touch ends on the view. addTarget
 * replaces any earlier action and target, and the constructor's colour serves both text and line.
 */
#include "engine/forecast/widgets/UnderlinedActionLabel.hpp"

#include <cairo.h>

namespace engine {

UnderlinedActionLabel::UnderlinedActionLabel(platform::ui::Rect frame, const platform::ui::Color& color)
    : View(frame), color_(color) {
    label_ = std::make_shared<platform::ui::Label>(platform::ui::Rect{0, 0, frame.width(), frame.height()});
    label_->setTextColor(color);
    label_->setBackgroundColor(platform::ui::Color::clear());
    label_->setAdjustsFontSizeToFitWidth(true);
    label_->setTextAlignment(platform::ui::TextAlignment::Center);
    setBackgroundColor(platform::ui::Color::clear());
    setOpaque(false);
    addSubview(label_);
}

void UnderlinedActionLabel::addTarget(std::weak_ptr<void> target, std::function<void()> action) {
    target_ = std::move(target);
    selector_ = std::move(action);
}

void UnderlinedActionLabel::touchesEnded(const std::vector<platform::ui::Touch*>&, const platform::ui::Event&) {
    // The locked pointer keeps the target alive until the action returns, even if the action drops
    // the last other reference.
    const auto target = target_.lock();
    if (target && selector_) selector_();
}

void UnderlinedActionLabel::drawRect(_cairo* cr, platform::ui::Rect rect) {
    cairo_save(cr);
    cairo_set_source_rgba(cr, color_.r, color_.g, color_.b, color_.a);
    cairo_set_line_width(cr, 2.0);
    // A 2-point stroke is centred on its path, so at height 20 the line at 19 covers 18 to 20 and
    // keeps its full thickness inside the view.
    cairo_move_to(cr, rect.x(), rect.height() - 1);
    cairo_line_to(cr, rect.width(), rect.height() - 1);
    cairo_stroke(cr);
    cairo_restore(cr);
}

}  // namespace engine
