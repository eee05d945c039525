#pragma once

#include <cstdint>
#include <memory>

#include "platform/ui/ImageView.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/Switch.hpp"
#include "platform/ui/TableViewCell.hpp"

namespace app {

/// Hears of a settings row's switch being turned.
class SettingTableViewCellDelegate {
public:
    virtual ~SettingTableViewCellDelegate() = default;
    virtual void settingTableViewCellSwitchChangedValue(bool value, std::int32_t settingType) = 0;
};

/// A row of the settings screen: an icon, a name, and at the right either a switch or a
/// value label (both hidden until the screen shows one).
class SettingTableViewCell : public platform::ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "SettingCell";
    static constexpr double kHeight = 50;

    SettingTableViewCell();

    const std::shared_ptr<platform::ui::ImageView>& iconImageview() const { return iconImageview_; }
    const std::shared_ptr<platform::ui::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<platform::ui::Switch>& toggleSwitch() const { return toggleSwitch_; }
    const std::shared_ptr<platform::ui::Label>& rightLabel() const { return rightLabel_; }
    std::int32_t settingType() const { return settingType_; }
    void setSettingType(std::int32_t type) { settingType_ = type; }
    void setDelegate(std::weak_ptr<SettingTableViewCellDelegate> delegate) { delegate_ = std::move(delegate); }

    /// Tells the delegate the switch's new state and this row's type.
    void switchChanged();
    void layoutSubviews() override;

private:
    std::shared_ptr<platform::ui::ImageView> iconImageview_;
    std::shared_ptr<platform::ui::Label> nameLabel_;
    std::shared_ptr<platform::ui::Switch> toggleSwitch_;
    std::shared_ptr<platform::ui::Label> rightLabel_;
    std::int32_t settingType_ = -1;
    std::weak_ptr<SettingTableViewCellDelegate> delegate_;
};

}  // namespace app
