/*
 * Turns the header's colour and text tables into the two ready-made themes, one macro expansion
 * per column, and picks between them by name.
 */
#include "app/model/UIMode.hpp"

namespace app {
namespace {

using platform::ui::Color;

// Splits 0xRRGGBB into channels from 0 to 1 with full opacity: 0x334f66 gives 51/255, 79/255 and
// 102/255, that is 0.2, about 0.31 and 0.4.
constexpr Color hex(unsigned rgb) {
    return Color{((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, 1};
}

}  // namespace

std::shared_ptr<UIMode> UIMode::regularMode() {
    auto mode = std::make_shared<UIMode>();
    mode->modeType_ = kModeTypeRegular;
#define STATION_UIMODE_SET(name, setter, regular, night) mode->name##_ = regular;
    STATION_UIMODE_COLORS(STATION_UIMODE_SET)
    STATION_UIMODE_CSS_TEXTS(STATION_UIMODE_SET)
#undef STATION_UIMODE_SET
    return mode;
}

std::shared_ptr<UIMode> UIMode::nightMode() {
    auto mode = std::make_shared<UIMode>();
    mode->modeType_ = kModeTypeNight;
#define STATION_UIMODE_SET(name, setter, regular, night) mode->name##_ = night;
    STATION_UIMODE_COLORS(STATION_UIMODE_SET)
    STATION_UIMODE_CSS_TEXTS(STATION_UIMODE_SET)
#undef STATION_UIMODE_SET
    return mode;
}

std::shared_ptr<UIMode> UIMode::modeForType(std::optional<std::string_view> type) {
    if (type == kModeTypeRegular) return regularMode();
    if (type == kModeTypeNight) return nightMode();
    return nullptr;
}

}  // namespace app
