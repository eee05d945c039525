#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace app {

/// What the side menu switches among. The numbers travel in notifications ("menuType",
/// printed with "%ld") and in the runner's scripts, so they never change.
enum class MenuType : std::int32_t {
    MyNewsFeed = 0,
    Weather = 1,
    Traffic = 2,
    CategoryFeed = 3,
    Playlist = 4,
    Settings = 5,
    AppDiscovery = 6,
    WebPage = 7,
    Tutorial = 8,
    NewsTeam = 9,
    VideoStream = 10,
    Link = 11,
    LiveStream = 12,
};

/// Where the screen of a menu type goes.
enum class MenuPlacement {
    CentreInStack,     ///< a screen made once, shown as the centre panel inside its navigation stack
    CentreBare,        ///< a screen made once, set as the centre panel itself (no navigation stack)
    PresentedInStack,  ///< a screen made once, presented modally inside its own navigation stack
    PresentedNew,      ///< a new screen each time, presented modally over the centre
    OutsideTheApp,     ///< nothing is shown in the app; the system opens the row's address
};

struct MenuTypeEntry {
    MenuType type;
    /// The layout resource (and class) of the screen; none when the app shows no screen.
    const char* screenName;
    /// The strings-table key of the screen's navigation title; none when the title comes
    /// from the tapped row or the chosen sub-category instead.
    const char* titleKey;
    MenuPlacement placement;
};

/// Every menu type, indexed by its number.
inline constexpr std::array<MenuTypeEntry, 13> kMenuTypes{{
    {MenuType::MyNewsFeed, "NewsFeedViewController", "title_my_news_feed", MenuPlacement::CentreInStack},
    {MenuType::Weather, "WeatherViewController", "title_weather", MenuPlacement::CentreInStack},
    {MenuType::Traffic, "TrafficViewController", "title_traffic", MenuPlacement::CentreInStack},
    {MenuType::CategoryFeed, "NewsFeedViewController", nullptr, MenuPlacement::CentreInStack},
    {MenuType::Playlist, "PlaylistViewController", "title_playlist", MenuPlacement::CentreInStack},
    {MenuType::Settings, "SettingsViewController", "title_settings", MenuPlacement::CentreInStack},
    {MenuType::AppDiscovery, "AppDiscoveryViewController", "title_app_discovery", MenuPlacement::CentreInStack},
    {MenuType::WebPage, "WebViewViewController", nullptr, MenuPlacement::PresentedInStack},
    {MenuType::Tutorial, "TutorialViewController", nullptr, MenuPlacement::CentreBare},
    {MenuType::NewsTeam, "NewsTeamViewController", nullptr, MenuPlacement::CentreInStack},
    {MenuType::VideoStream, "VideoViewController", nullptr, MenuPlacement::PresentedNew},
    {MenuType::Link, nullptr, nullptr, MenuPlacement::OutsideTheApp},
    {MenuType::LiveStream, "VideoViewController", nullptr, MenuPlacement::PresentedNew},
}};

constexpr std::int32_t menuTypeNumber(MenuType type) {
    return static_cast<std::int32_t>(type);
}

/// The menu type of a number from a notification or a script; none for any other number.
constexpr std::optional<MenuType> menuTypeFromNumber(long number) {
    if (number < 0 || number >= static_cast<long>(kMenuTypes.size())) return std::nullopt;
    return kMenuTypes[static_cast<std::size_t>(number)].type;
}

constexpr const MenuTypeEntry& menuTypeEntry(MenuType type) {
    return kMenuTypes[static_cast<std::size_t>(type)];
}

/// Whether the menu type opens over the centre or outside the app, rather than in the centre.
constexpr bool isPresented(MenuType type) {
    const auto placement = menuTypeEntry(type).placement;
    return placement == MenuPlacement::PresentedInStack || placement == MenuPlacement::PresentedNew ||
           placement == MenuPlacement::OutsideTheApp;
}

namespace detail {
constexpr bool tableIsInTypeOrder() {
    for (std::size_t i = 0; i < kMenuTypes.size(); ++i) {
        if (static_cast<std::size_t>(kMenuTypes[i].type) != i) return false;
    }
    return true;
}
}  // namespace detail
static_assert(detail::tableIsInTypeOrder(), "kMenuTypes is indexed by the menu type's number");

}  // namespace app
