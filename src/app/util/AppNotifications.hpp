#pragma once

/// Names of the notifications the app's parts exchange through the default centre.
namespace app::notifications {

inline constexpr const char* kUIModeChanged = "com.morlun.morlunnews.NotifUIModeChanged";
inline constexpr const char* kSideMenuSizeUpdate = "com.morlun.morlunnews.NotifSideMenuSizeUpdate";
inline constexpr const char* kCenterPanelShowComplete = "com.morlun.morlunnews.NotifCenterPanelShowComplete";
inline constexpr const char* kSetCenterViewController = "com.morlun.morlunnews.NotifSetCenterViewController";
inline constexpr const char* kTutorialDone = "com.morlun.morlunnews.NotifTutorialDone";
inline constexpr const char* kTutorialSlideChanged = "com.morlun.morlunnews.NotifTutorialSlideChanged";
inline constexpr const char* kRestartApp = "com.morlun.morlunnews.NotifRestartApp";
inline constexpr const char* kDidUpdateUserLocation = "com.morlun.morlunnews.NotifDidUpdateUserLocation";
inline constexpr const char* kHourlyForecastSelected = "com.morlun.morlunnews.NotifHourlyForecastSelected";
inline constexpr const char* kWeatherDataDownloaded = "com.morlun.morlunnews.NotifWeatherDataDownloaded";
inline constexpr const char* kSideMenuFavoriteButtonClicked =
    "com.morlun.morlunnews.NotifSideMenuFavoriteButtonClicked";
inline constexpr const char* kTableViewCellChecked = "com.morlun.morlunnews.NotifTableViewCellChecked";
inline constexpr const char* kTableViewCellMove = "com.morlun.morlunnews.NotifTableViewCellMove";
inline constexpr const char* kVideoViewControllerDismissed = "com.morlun.morlunnews.NotifVideoViewControllerDismissed";
inline constexpr const char* kAppDidBecomeActive = "com.morlun.morlunnews.NotifAppDidBecomeActive";
inline constexpr const char* kPushShowArticle = "com.morlun.morlunnews.NotifPushShowArticle";

}  // namespace app::notifications
