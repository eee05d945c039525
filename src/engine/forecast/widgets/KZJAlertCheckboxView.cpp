/*
 * Adds a switch and its label to a standard alert and places them whenever the alert is laid out.
 * The constructor builds both once; layoutSubviews then moves them into the content box now in use
 * and computes their frames from its size. Because the same two objects are reused, they are moved
 * between boxes rather than rebuilt.
 */
#include "engine/forecast/widgets/KZJAlertCheckboxView.hpp"

#include "platform/ui/Color.hpp"
#include "platform/ui/Geometry.hpp"

namespace engine {

using platform::ui::Color;
using platform::ui::Rect;

KZJAlertCheckboxView::KZJAlertCheckboxView(std::string title, const std::string& message,
                                           std::weak_ptr<platform::ui::AlertViewDelegate> delegate,
                                           const std::string& closeButtonTitle)
    // The three line breaks leave room for the switch row.
    : AlertView(std::move(title), message + "\n\n\n", std::move(delegate), closeButtonTitle) {
    switchControl_ = std::make_shared<platform::ui::Switch>();
    label_ = std::make_shared<platform::ui::Label>();
    label_->setBackgroundColor(Color::clear());
    label_->setTextColor(Color::white());
    label_->setTextAlignment(platform::ui::TextAlignment::Right);
    label_->setShadowColor(Color::black());
    addSubview(switchControl_);
    addSubview(label_);
}

void KZJAlertCheckboxView::layoutSubviews() {
    AlertView::layoutSubviews();
    platform::ui::View* box = contentBox();
    if (!box) return;
    // Every `show` builds a new box; the row moves into the one on screen.
    if (switchControl_->superview() != box) {
        box->addSubview(switchControl_);
        box->addSubview(label_);
    }
    // In a box 280 wide and 200 high with a 50 by 30 switch, the switch lands at x 206, y 92, and
    // the label spans x 24 to 194.
    const double W = box->bounds().width(), H = box->bounds().height();
    const auto size = switchControl_->frame().size;
    const Rect switchFrame{W - size.width - 24, H - 3.6 * size.height, size.width, size.height};
    switchControl_->setFrame(switchFrame);
    label_->setFrame({24, switchFrame.y(), switchFrame.x() - 36, size.height});
}

}  // namespace engine
