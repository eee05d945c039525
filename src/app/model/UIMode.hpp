/*
 * Describes a colour theme once, as macro tables, and generates the class from them. Each table
 * takes another macro, X, and applies it to every row; the class body expands the tables for
 * accessors and again for private fields, and the factory functions expand them to assign one of
 * the two value columns. A new row therefore gains its field, getter, setter and both values
 * together. Each helper macro is undefined right after use, so the same name can be defined again
 * for the next expansion.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ui/Color.hpp"

// The theme's colour table: property, setter, regular value, night value. The values are
// expanded only in UIMode.cpp, where `hex` and `Color` are in scope.
#define STATION_UIMODE_COLORS(X)                                                                             \
    X(windowBackgroundColor, setWindowBackgroundColor, hex(0xffffff), hex(0x222222))                         \
    X(navBarBgColor, setNavBarBgColor, hex(0x334f66), hex(0x222222))                                         \
    X(navBarTintColor, setNavBarTintColor, Color::white(), hex(0x999999))                                    \
    X(navBarTextColor, setNavBarTextColor, Color::white(), hex(0x999999))                                    \
    X(navBarButtonTint, setNavBarButtonTint, Color::white(), hex(0x999999))                                  \
    X(toolbarBgColor, setToolbarBgColor, hex(0xe5e5e5), hex(0x333333))                                       \
    X(toolbarTintColor, setToolbarTintColor, hex(0x334f66), hex(0x999999))                                   \
    X(toolbarButtonLabelColor, setToolbarButtonLabelColor, hex(0x333333), hex(0x999999))                     \
    X(articleTableViewCellBgColor, setArticleTableViewCellBgColor, Color::white(), Color::clear())           \
    X(articleTableViewCellLabelColor, setArticleTableViewCellLabelColor, hex(0x333333), hex(0x999999))       \
    X(articleTableViewCellDividerColor, setArticleTableViewCellDividerColor, hex(0xffffff), hex(0x222222))   \
    X(articleTableRefreshControlColor, setArticleTableRefreshControlColor, hex(0x333333), hex(0x999999))     \
    X(articleDetailContentBgColor, setArticleDetailContentBgColor, Color::white(), hex(0x333333))            \
    X(articleDetailBylineLabelColor, setArticleDetailBylineLabelColor, hex(0x999999), hex(0x999999))         \
    X(articleDetailTextContentColor, setArticleDetailTextContentColor, hex(0x333333), hex(0x999999))         \
    X(playlistTableViewCellBgColor, setPlaylistTableViewCellBgColor, Color::white(), Color::clear())         \
    X(playlistTableViewCellLabelColor, setPlaylistTableViewCellLabelColor, hex(0x333333), hex(0x999999))     \
    X(playlistTableViewCellButtonTint, setPlaylistTableViewCellButtonTint, hex(0x334f66), hex(0x999999))     \
    X(playlistTableViewCellDividerColor, setPlaylistTableViewCellDividerColor, hex(0xffffff), hex(0x222222)) \
    X(trafficWeatherTabBgColor, setTrafficWeatherTabBgColor, Color::white(), hex(0x333333))                  \
    X(trafficWeatherTabLabelColor, setTrafficWeatherTabLabelColor, hex(0x333333), hex(0x999999))             \
    X(trafficWeatherTabActiveBarColor, setTrafficWeatherTabActiveBarColor, hex(0x334f66), hex(0x999999))     \
    X(trafficWeatherTabBarTopRuleColor, setTrafficWeatherTabBarTopRuleColor, hex(0xe5e5e5), Color::black())  \
    X(newsTeamTableViewCellBgColor, setNewsTeamTableViewCellBgColor, Color::white(), hex(0x333333))          \
    X(newsTeamTableViewCellLabelColor, setNewsTeamTableViewCellLabelColor, hex(0x333333), hex(0x999999))     \
    X(newsTeamTableViewCellArrowColor, setNewsTeamTableViewCellArrowColor, hex(0x334f66), hex(0x999999))     \
    X(newsTeamNameLabelColor, setNewsTeamNameLabelColor, hex(0x333333), hex(0x999999))                       \
    X(newsTeamTitleLabelColor, setNewsTeamTitleLabelColor, hex(0x999999), hex(0x999999))                     \
    X(newsTeamBioTextColor, setNewsTeamBioTextColor, hex(0x333333), hex(0x333333))                           \
    X(newsTeamSocialBGColor, setNewsTeamSocialBGColor, Color::white(), hex(0x333333))                        \
    X(newsTeamSocialLabelColor, setNewsTeamSocialLabelColor, hex(0x333333), hex(0x999999))                   \
    X(newsTeamSocialArrowColor, setNewsTeamSocialArrowColor, hex(0x334f66), hex(0x999999))                   \
    X(settingIconColor, setSettingIconColor, hex(0x334f66), hex(0x999999))                                   \
    X(settingNameLabel, setSettingNameLabel, hex(0x333333), hex(0x999999))                                   \
    X(settingCellBGColor, setSettingCellBGColor, Color::white(), hex(0x333333))                              \
    X(settingHeaderBGColor, setSettingHeaderBGColor, hex(0xe5e5e5), hex(0xe5e5e5))                           \
    X(aboutBGColor, setAboutBGColor, Color::white(), hex(0x222222))                                          \
    X(aboutAppNameColor, setAboutAppNameColor, hex(0x333333), hex(0x999999))                                 \
    X(aboutVersionLabelColor, setAboutVersionLabelColor, hex(0x333333), hex(0x999999))                       \
    X(aboutBuildLabelColor, setAboutBuildLabelColor, hex(0x333333), hex(0x999999))                           \
    X(aboutLibrariesLabelColor, setAboutLibrariesLabelColor, hex(0x333333), hex(0x999999))                   \
    X(aboutHeaderBGColor, setAboutHeaderBGColor, hex(0xe5e5e5), hex(0x333333))                               \
    X(aboutIconColor, setAboutIconColor, hex(0x334f66), hex(0x999999))                                       \
    X(appDiscoveryTableViewCellBGColor, setAppDiscoveryTableViewCellBGColor, Color::white(), hex(0x999999))  \
    X(appDiscoveryAppNameLabelColor, setAppDiscoveryAppNameLabelColor, hex(0x333333), hex(0x333333))         \
    X(appDiscoveryArrowColor, setAppDiscoveryArrowColor, hex(0x334f66), hex(0x333333))                       \
    X(appDiscoveryNoAppsLabelColor, setAppDiscoveryNoAppsLabelColor, hex(0x333333), hex(0xe5e5e5))           \
    X(weatherBGColor, setWeatherBGColor, Color::white(), hex(0x333333))                                      \
    X(weatherTextColor, setWeatherTextColor, hex(0x333333), hex(0x999999))                                   \
    X(weatherArrowColor, setWeatherArrowColor, hex(0x334f66), hex(0x999999))                                 \
    X(inlineAdBGColor, setInlineAdBGColor, Color::white(), Color::black())

// These are kept apart from the colours because their fields are strings. Both rows repeat a row
// of the colour table in CSS shorthand: "#333" means #333333, the night value of
// articleDetailContentBgColor, and "#999" means #999999, the night value of
// articleDetailTextContentColor. Change a colour there and its text here together, or the page and
// the native views around it will differ.
#define STATION_UIMODE_CSS_TEXTS(X)                                                      \
    X(articleDetailContentBgColorHex, setArticleDetailContentBgColorHex, "#FFF", "#333") \
    X(articleDetailTextContentColorHex, setArticleDetailTextContentColorHex, "#333", "#999")

namespace app {

/// The app's colour theme: every colour a screen takes from the regular (day) or the night
/// look, plus two CSS colour texts for the article and news-team pages. A record is built
/// whole by `regularMode` or `nightMode`; records are interchangeable values.
class UIMode {
public:
    using Color = platform::ui::Color;

    // `modeForType` compares a stored text with these by content. If either is changed, a text
    // saved earlier no longer matches and gives no mode.
    static constexpr const char* kModeTypeRegular = "AppUIModeRegular";
    static constexpr const char* kModeTypeNight = "AppUIModeNight";

    // Each call makes a new record, so changing one through its setters does not alter a theme
    // handed out before. Comparing two returned pointers says nothing about whether the modes are
    // the same; compare `modeType` for that.
    static std::shared_ptr<UIMode> regularMode();
    static std::shared_ptr<UIMode> nightMode();
    /// The mode named exactly (case-sensitively) by `type`; nothing for any other text or none.
    static std::shared_ptr<UIMode> modeForType(std::optional<std::string_view> type);

    /// "AppUIModeRegular" or "AppUIModeNight": the text the settings store persists.
    const std::string& modeType() const { return modeType_; }
    // Changes the name only. The colours and CSS texts stay as they were, so to switch looks take
    // a whole new record from one of the factory functions.
    void setModeType(std::string v) { modeType_ = std::move(v); }

// The row navBarBgColor, setNavBarBgColor becomes a getter and a setter of those names over the
// field navBarBgColor_. The two value arguments are not used in the body, so the preprocessor
// drops them and `hex` need not be known here. A value with a comma outside parentheses would be
// split into extra arguments and break every expansion.
#define STATION_UIMODE_ACCESSORS(name, setter, regular, night) \
    const Color& name() const {                                \
        return name##_;                                        \
    }                                                          \
    void setter(const Color& v) {                              \
        name##_ = v;                                           \
    }
    // The getters return references into the record, so the caller must keep the shared pointer
    // while using one. The string version below differs from this one in taking its new value by
    // copy and moving it in.
    STATION_UIMODE_COLORS(STATION_UIMODE_ACCESSORS)
#undef STATION_UIMODE_ACCESSORS

#define STATION_UIMODE_ACCESSORS(name, setter, regular, night) \
    const std::string& name() const {                          \
        return name##_;                                        \
    }                                                          \
    void setter(std::string v) {                               \
        name##_ = std::move(v);                                \
    }
    STATION_UIMODE_CSS_TEXTS(STATION_UIMODE_ACCESSORS)
#undef STATION_UIMODE_ACCESSORS

private:
    // Empty in a record made by the default constructor, as are the CSS texts; the factory
    // functions fill them straight after construction.
    std::string modeType_;
// The field name is the row's name with an underscore added, and the accessors above and the
// assignments in the factories paste the same name. Fields are laid out in row order, colours
// first and CSS texts after them.
#define STATION_UIMODE_FIELD(name, setter, regular, night) Color name##_;
    STATION_UIMODE_COLORS(STATION_UIMODE_FIELD)
#undef STATION_UIMODE_FIELD
#define STATION_UIMODE_FIELD(name, setter, regular, night) std::string name##_;
    STATION_UIMODE_CSS_TEXTS(STATION_UIMODE_FIELD)
#undef STATION_UIMODE_FIELD
};

using UIModePtr = std::shared_ptr<UIMode>;

}  // namespace app
