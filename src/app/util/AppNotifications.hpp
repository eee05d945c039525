#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

#include <nlohmann/json_fwd.hpp>

#include "app/model/UIMode.hpp"
#include "platform/foundation/NotificationCenter.hpp"
#include "platform/foundation/TypedNotification.hpp"
#include "platform/location/Coordinate.hpp"

namespace platform::ui {
class GestureRecognizer;
}

/// Names of the notifications the app's parts exchange through the default centre.
namespace app::notifications {

/// The colour theme changed: the mode now in force.
inline constexpr platform::NotificationKind<std::shared_ptr<const UIMode>> kUIModeChanged{
    "com.morlun.morlunnews.NotifUIModeChanged"};
/// The side menu's width in points: the menu opens to it, or, at 0, closes onto the centre.
inline constexpr platform::NotificationKind<double> kSideMenuSizeUpdate{
    "com.morlun.morlunnews.NotifSideMenuSizeUpdate"};
inline constexpr const char* kCenterPanelShowComplete = "com.morlun.morlunnews.NotifCenterPanelShowComplete";
/// The menu type (its number, as a script names it too) whose screen goes to the centre.
inline constexpr platform::NotificationKind<std::int32_t> kSetCenterViewController{
    "com.morlun.morlunnews.NotifSetCenterViewController"};
inline constexpr const char* kTutorialDone = "com.morlun.morlunnews.NotifTutorialDone";
inline constexpr const char* kTutorialSlideChanged = "com.morlun.morlunnews.NotifTutorialSlideChanged";
/// Start over on the station with these call letters.
inline constexpr platform::NotificationKind<std::string> kRestartApp{"com.morlun.morlunnews.NotifRestartApp"};
/// The weather map's engine saw the user's position.
inline constexpr platform::NotificationKind<platform::location::Coordinate> kDidUpdateUserLocation{
    "com.morlun.morlunnews.NotifDidUpdateUserLocation"};
/// The hour chosen on the weather screen's hourly selector (its index from midnight).
inline constexpr platform::NotificationKind<int> kHourlyForecastSelected{
    "com.morlun.morlunnews.NotifHourlyForecastSelected"};
inline constexpr const char* kWeatherDataDownloaded = "com.morlun.morlunnews.NotifWeatherDataDownloaded";
/// The settings store received a new layer list from a weather-map engine.
inline constexpr const char* kLayersListUpdated = "com.morlun.morlunnews.NotifLayersListUpdated";
/// The weather map's engine reported that its tile service gave nothing it can use.
inline constexpr const char* kWeatherMapError = "com.morlun.morlunnews.NotifWeatherMapError";
/// A playlist row's check mark, with the row's article (its ids empty when it has none).
struct CheckedRow {
    bool isChecked = false;
    std::string articleID;
    std::string subcategoryID;
};
inline constexpr platform::NotificationKind<CheckedRow> kTableViewCellChecked{
    "com.morlun.morlunnews.NotifTableViewCellChecked"};
/// A playlist row's drag handle: every event of its press, with the recognizer.
inline constexpr platform::NotificationKind<std::shared_ptr<platform::ui::GestureRecognizer>> kTableViewCellMove{
    "com.morlun.morlunnews.NotifTableViewCellMove"};
inline constexpr const char* kVideoViewControllerDismissed = "com.morlun.morlunnews.NotifVideoViewControllerDismissed";
inline constexpr const char* kAppDidBecomeActive = "com.morlun.morlunnews.NotifAppDidBecomeActive";
/// A push notification's payload (as the push service sent it) asks for an article.
inline constexpr platform::NotificationKind<nlohmann::json> kPushShowArticle{
    "com.morlun.morlunnews.NotifPushShowArticle"};

// Posters. Each posts synchronously on the calling thread (the main thread in the app), so
// every observer has run when the call returns. `sender` is the posting object, or null.
void postUIModeChanged(const void* sender, std::shared_ptr<const UIMode> mode);
void postSideMenuSizeUpdate(double width);
void postCenterPanelShowComplete();
void postSetCenterViewController(std::int32_t menuType);
void postTutorialDone(const void* sender);
void postTutorialSlideChanged(const void* sender);
void postRestartApp(const void* sender, const std::string& station);
void postDidUpdateUserLocation(const void* sender, platform::location::Coordinate userLocation);
void postHourlyForecastSelected(int index);
void postWeatherDataDownloaded();
void postTableViewCellChecked(const void* sender, CheckedRow row);
void postTableViewCellMove(const void* sender, std::shared_ptr<platform::ui::GestureRecognizer> gestureRecognizer);
void postVideoViewControllerDismissed();

/// Registers `callback` for `name` from any sender, delivered on the posting thread, which
/// must be the main thread (the observers are screens; debug builds abort otherwise). The
/// registration lasts as long as the returned token: keep it in the observing object.
[[nodiscard]] platform::ObserverToken observe(const char* name, platform::NotificationCenter::Callback callback);

/// Aborts in debug builds when an observer of `name` runs off the main thread.
void checkObserverOnMainThread(const char* name);

/// Registers `callback` for a typed notification from any sender, on the same terms as
/// `observe` above: it takes the payload, or the payload and the sender.
template <class Payload, class Callback>
[[nodiscard]] platform::ObserverToken observe(const platform::NotificationKind<Payload>& kind, Callback callback) {
    return platform::observeNotification(
        platform::NotificationCenter::defaultCenter(), kind, nullptr,
        [name = kind.name, callback = std::move(callback)](const Payload& payload, const void* sender) mutable {
            checkObserverOnMainThread(name);
            if constexpr (std::is_invocable_v<Callback&, const Payload&, const void*>)
                callback(payload, sender);
            else
                callback(payload);
        });
}

}  // namespace app::notifications
