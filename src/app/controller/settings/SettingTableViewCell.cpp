/*
 * Builds a reusable settings row: the constructor makes the icon, name, switch and value label
 * once, and the screen later fills them and reveals what the row needs. A turn of the switch goes
 * through switchChanged to the delegate along with the row's type, so the receiver needs no index
 * path. Layout looks at what is visible on the right to decide how wide the name may be.
 */
#include "app/controller/settings/SettingTableViewCell.hpp"

#include "platform/ui/Geometry.hpp"
#include "platform/ui/View.hpp"

namespace app {

using platform::ui::Rect;

SettingTableViewCell::SettingTableViewCell()
    : platform::ui::TableViewCell(platform::ui::TableViewCellStyle::Default, kReuseIdentifier) {
    setFrame({0, 0, 320, kHeight});
    iconImageview_ = std::make_shared<platform::ui::ImageView>();
    iconImageview_->setContentMode(platform::ui::ContentMode::Center);
    nameLabel_ = std::make_shared<platform::ui::Label>();
    // A long name wraps onto a second line, then shrinks, before it is cut.
    nameLabel_->setNumberOfLines(2);
    nameLabel_->setLineBreakMode(platform::ui::LineBreakMode::WordWrap);
    nameLabel_->setAdjustsFontSizeToFitWidth(true);
    nameLabel_->setMinimumScaleFactor(0.75);
    toggleSwitch_ = std::make_shared<platform::ui::Switch>();
    rightLabel_ = std::make_shared<platform::ui::Label>();
    rightLabel_->setTextAlignment(platform::ui::TextAlignment::Right);
    // Captures a plain this, since a shared pointer would make the cell and its own switch keep
    // each other alive.
    toggleSwitch_->addTarget([this](platform::ui::Control&) { switchChanged(); },
                             platform::ui::ControlEventValueChanged);
    for (const auto& view : std::initializer_list<std::shared_ptr<platform::ui::View>>{iconImageview_, nameLabel_,
                                                                                       toggleSwitch_, rightLabel_})
        contentView()->addSubview(view);
    toggleSwitch_->setHidden(true);
    rightLabel_->setHidden(true);
}

void SettingTableViewCell::switchChanged() {
    // The delegate is held weakly: if it is unset or already gone, the turn is dropped.
    if (auto delegate = delegate_.lock())
        delegate->settingTableViewCellSwitchChangedValue(toggleSwitch_->isOn(), settingType_);
}

void SettingTableViewCell::layoutSubviews() {
    platform::ui::TableViewCell::layoutSubviews();
    const Rect bounds = contentView()->bounds();
    const double height = bounds.height();
    iconImageview_->setFrame({15, (height - 24) / 2, 24, 24});
    const auto switchSize = toggleSwitch_->sizeThatFits({});
    toggleSwitch_->setFrame({bounds.width() - 15 - switchSize.width, (height - switchSize.height) / 2, switchSize.width,
                             switchSize.height});
    rightLabel_->setFrame({bounds.width() - 115, 0, 100, height});
    // The name takes the row's width up to whatever shows on its right.
    const bool accessory = !toggleSwitch_->isHidden() || !rightLabel_->isHidden();
    // In a row 320 wide the name gets 320 - 54 - 120 = 146 beside a switch or value, ending at
    // 200, 5 before the value label starts at 205. With nothing there it gets 251, leaving a
    // margin of 15.
    nameLabel_->setFrame({54, 0, bounds.width() - 54 - (accessory ? 120 : 15), height});
}

}  // namespace app
