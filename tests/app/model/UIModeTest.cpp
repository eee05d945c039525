/*
 * Compares the colours of the regular and the night mode with literal values and checks how a mode
 * is found by its type name. One table lists a getter with its expected colour in each mode, and
 * the same loop reads both modes through it. The lookup test checks the name together with some
 * colours, so a mode with the right name but the wrong colours would fail.
 */
#include "app/model/UIMode.hpp"

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using app::UIMode;
using platform::ui::Color;

namespace {

// The parsed colour is dereferenced unchecked, so pass only text that fromHex can read.
Color hex(const char* text) {
    return *Color::fromHex(text);
}

TEST(UIMode, ColourTablesOfBothModes) {
    struct Case {
        const char* property;
        std::function<Color(const UIMode&)> read;
        Color regular;
        Color night;
    };
    // Each row holds a name for the failure message, a pointer to the getter and the regular and
    // night colours, in that order. The std::function lets the loop call a member pointer with the
    // mode as its argument.
    const std::vector<Case> cases = {
        {"windowBackgroundColor", &UIMode::windowBackgroundColor, hex("ffffff"), hex("222222")},
        {"navBarBgColor", &UIMode::navBarBgColor, hex("334f66"), hex("222222")},
        {"navBarTextColor", &UIMode::navBarTextColor, Color::white(), hex("999999")},
        {"articleTableViewCellBgColor", &UIMode::articleTableViewCellBgColor, Color::white(), Color::clear()},
        {"trafficWeatherTabBarTopRuleColor", &UIMode::trafficWeatherTabBarTopRuleColor, hex("e5e5e5"), Color::black()},
        // The same by day and at night: the section headers (and the feed's and playlist's
        // separators, which take their colour) and the byline.
        {"settingHeaderBGColor", &UIMode::settingHeaderBGColor, hex("e5e5e5"), hex("e5e5e5")},
        {"articleDetailBylineLabelColor", &UIMode::articleDetailBylineLabelColor, hex("999999"), hex("999999")},
        // At night the recommended apps' rows turn grey while their names stay dark.
        {"appDiscoveryTableViewCellBGColor", &UIMode::appDiscoveryTableViewCellBGColor, Color::white(), hex("999999")},
        {"appDiscoveryAppNameLabelColor", &UIMode::appDiscoveryAppNameLabelColor, hex("333333"), hex("333333")},
        {"appDiscoveryArrowColor", &UIMode::appDiscoveryArrowColor, hex("334f66"), hex("333333")},
        {"appDiscoveryNoAppsLabelColor", &UIMode::appDiscoveryNoAppsLabelColor, hex("333333"), hex("e5e5e5")},
        {"newsTeamBioTextColor", &UIMode::newsTeamBioTextColor, hex("333333"), hex("333333")},
        {"inlineAdBGColor", &UIMode::inlineAdBGColor, Color::white(), Color::black()},
    };
    const auto regular = UIMode::regularMode();
    const auto night = UIMode::nightMode();
    for (const auto& c : cases) {
        EXPECT_EQ(c.read(*regular), c.regular) << c.property;
        EXPECT_EQ(c.read(*night), c.night) << c.property;
    }
    // The feed's and the playlist's separators take the headers' colour: at night they must
    // still stand out from the screen's background.
    EXPECT_NE(night->settingHeaderBGColor(), night->windowBackgroundColor());
    // These getters return strings in the three-digit form, where #999 means the same as 999999,
    // so they are compared as text and not as colours.
    EXPECT_EQ(regular->articleDetailContentBgColorHex(), "#FFF");
    EXPECT_EQ(regular->articleDetailTextContentColorHex(), "#333");
    EXPECT_EQ(night->articleDetailTextContentColorHex(), "#999");
}

TEST(UIMode, ModeForTypeMatchesExactNamesOnly) {
    const auto night = UIMode::modeForType("AppUIModeNight");
    ASSERT_TRUE(night);
    EXPECT_EQ(night->modeType(), "AppUIModeNight");
    EXPECT_EQ(night->windowBackgroundColor(), hex("222222"));
    // The night background is the same #333 that the regular mode uses for its text, so mixing up
    // the two getters or the two modes would show here.
    EXPECT_EQ(night->articleDetailContentBgColorHex(), "#333");

    const auto regular = UIMode::modeForType("AppUIModeRegular");
    ASSERT_TRUE(regular);
    EXPECT_EQ(regular->modeType(), "AppUIModeRegular");
    EXPECT_EQ(regular->navBarBgColor(), hex("334f66"));

    // Other letter case, an empty name, a trailing blank and no name at all give no mode. There is
    // no fallback to the regular mode, so a caller has to choose its own default.
    for (std::optional<std::string_view> type :
         {std::optional<std::string_view>("appuimodenight"), std::optional<std::string_view>(""),
          std::optional<std::string_view>("AppUIModeNight "), std::optional<std::string_view>()}) {
        EXPECT_FALSE(UIMode::modeForType(type)) << type.value_or("(none)");
    }
}

}  // namespace
