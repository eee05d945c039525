#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace app {

/// One row of the settings screen: its label (already localized), the name of its icon
/// among the app's images (none or "" for no icon) and its row type.
class SettingItem {
public:
    SettingItem(std::string name, std::optional<std::string> iconName, std::int32_t settingType)
        : name_(std::move(name)), iconName_(std::move(iconName)), settingType_(settingType) {}

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::optional<std::string>& iconName() const { return iconName_; }
    void setIconName(std::optional<std::string> name) { iconName_ = std::move(name); }
    std::int32_t settingType() const { return settingType_; }
    void setSettingType(std::int32_t type) { settingType_ = type; }

private:
    std::string name_;
    std::optional<std::string> iconName_;
    std::int32_t settingType_;
};

using SettingItemPtr = std::shared_ptr<SettingItem>;

}  // namespace app
