#pragma once

#include <memory>
#include <string>

#include "platform/ui/AlertView.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/Switch.hpp"

namespace engine {

/// An alert with a row holding a label and a switch above its buttons ("Don't show
/// again"-style choices).
class KZJAlertCheckboxView : public platform::ui::AlertView {
public:
    KZJAlertCheckboxView(std::string title, const std::string& message,
                         std::weak_ptr<platform::ui::AlertViewDelegate> delegate, const std::string& closeButtonTitle);

    bool switchIsON() const { return switchControl_->isOn(); }
    void setSwitchIsON(bool on) { switchControl_->setOn(on); }
    const std::string& switchText() const { return label_->text(); }
    void setSwitchText(const std::string& text) { label_->setText(text); }
    const std::shared_ptr<platform::ui::Switch>& switchControl() const { return switchControl_; }
    const std::shared_ptr<platform::ui::Label>& label() const { return label_; }

    /// The switch sits 24 points from the box's right edge, 3.6 switch heights above its
    /// bottom; the label runs from 24 points to 12 points left of the switch.
    void layoutSubviews() override;

private:
    std::shared_ptr<platform::ui::Switch> switchControl_;
    std::shared_ptr<platform::ui::Label> label_;
};

}  // namespace engine
