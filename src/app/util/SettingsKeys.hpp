/*
 * Names the strings under which settings are stored and bundle values are looked up, together with
 * the two accepted UI mode values. Stored data is found again only by the same text, so changing a
 * user-defaults string leaves the values already saved on devices unread.
 */
#pragma once

namespace app {

/// The app's user-defaults keys.
namespace keys {
inline constexpr const char* kUserHasViewedTutorial = "com.morlun.morlunnews.UserHasViewedTutorial";
inline constexpr const char* kHasViewedTutorialPlaylist = "com.morlun.morlunnews.HasViewedTutorialPlaylist";
inline constexpr const char* kAppUIMode = "com.morlun.morlunnews.AppUIMode";
// Holds the station record as a dictionary; it is written and removed together with the call
// letters below.
inline constexpr const char* kProvider = "com.morlun.morlunnews.Provider";
/// The call letters the stored station record was fetched for.
inline constexpr const char* kProviderCallLetters = "com.morlun.morlunnews.ProviderCallLetters";
// Latitude and longitude are stored as two doubles and written together.
inline constexpr const char* kCurrentCoordinateLatitude = "com.morlun.morlunnews.CurrentCoordinateLatitude";
inline constexpr const char* kCurrentCoordinateLongitude = "com.morlun.morlunnews.CurrentCoordinateLongitude";
inline constexpr const char* kCurrentLocation = "com.morlun.morlunnews.CurrentLocation";
// A dictionary whose keys are the subcategory ids; the value "1" only marks presence.
inline constexpr const char* kFilteredSubcategoryIDs = "com.morlun.morlunnews.FilteredSubcategoryIDs";
// Stored as decimal text such as "15.000000", not as a number.
inline constexpr const char* kArticleDetailFontSize = "com.morlun.morlunnews.ArticleDetailFontSize";
// The playlist is read back from this array, which also fixes its order.
inline constexpr const char* kPlaylistArray = "com.morlun.morlunnews.PlaylistArray";
// An index of the array by subcategory and article id, rewritten whenever the array is stored.
inline constexpr const char* kPlaylistDictionary = "com.morlun.morlunnews.PlaylistDictionary";
inline constexpr const char* kPlaylistPlaysVideos = "com.morlun.morlunnews.PlaylistPlaysVideos";
inline constexpr const char* kSchoolClosingAlertActive = "com.morlun.morlunnews.SchoolClosingAlertActive";
inline constexpr const char* kWeatherAlertActive = "com.morlun.morlunnews.WeatherAlertActive";
inline constexpr const char* kBreakingNewsAlertActive = "com.morlun.morlunnews.BreakingNewsAlertActive";
// An array of id strings.
inline constexpr const char* kDismissedArticleIDs = "com.morlun.morlunnews.DismissedArticleIDs";
inline constexpr const char* kDeviceToken = "com.morlun.morlunnews.DeviceToken";
inline constexpr const char* kPushNotificationDictionary = "com.morlun.morlunnews.PushNotificationDictionary";
inline constexpr const char* kDefaultStation = "com.morlun.morlunnews.DefaultStation";
inline constexpr const char* kWeatherForecast = "com.morlun.morlunnews.WeatherForecast";
inline constexpr const char* kWeatherHourly = "com.morlun.morlunnews.WeatherHourly";
inline constexpr const char* kWeatherCondition = "com.morlun.morlunnews.WeatherCondition";
inline constexpr const char* kWeatherLocation = "com.morlun.morlunnews.WeatherLocation";
}  // namespace keys

/// Information-dictionary keys of the hosts the news service runs on (scheme, host and
/// port; the service's path is appended) and of the app-store lookup service.
namespace info {
// These names must match the entries of the bundle's information dictionary, where they are looked
// up.
inline constexpr const char* kQueryProviderName = "QueryProviderName";
inline constexpr const char* kNewsServiceProductionURL = "NewsServiceProductionURL";
inline constexpr const char* kNewsServiceReviewURL = "NewsServiceReviewURL";
inline constexpr const char* kNewsServiceDevelopmentURL = "NewsServiceDevelopmentURL";
inline constexpr const char* kAppStoreLookupURL = "AppStoreLookupURL";
inline constexpr const char* kAnalyticsTrackingID = "AnalyticsTrackingID";
/// The station's account of the weather vendor's tile service.
inline constexpr const char* kEngineTileServiceMemberID = "EngineTileServiceMemberID";
}  // namespace info

// The values accepted under kAppUIMode; the settings manager ignores a request for another value
// and replaces a stored one it does not know with the regular mode.
inline constexpr const char* kUIModeRegular = "AppUIModeRegular";
inline constexpr const char* kUIModeNight = "AppUIModeNight";

}  // namespace app
