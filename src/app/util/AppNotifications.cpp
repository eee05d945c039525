/*
 * Wraps the default notification center so that posting and observing go through one set of
 * functions. Posters with a payload use the typed kinds, which tie a name to its payload type; the
 * others post a bare name. In builds that check threads, an observer registered by name has its
 * callback wrapped in a main-thread check, and the typed observe template makes the same check
 * through checkObserverOnMainThread.
 */
#include "app/util/AppNotifications.hpp"

#include "platform/foundation/MainThread.hpp"
#include "platform/ui/GestureRecognizer.hpp"

namespace app::notifications {
namespace {

platform::NotificationCenter& center() {
    return platform::NotificationCenter::defaultCenter();
}

}  // namespace

void postUIModeChanged(const void* sender, std::shared_ptr<const UIMode> mode) {
    platform::postNotification(center(), kUIModeChanged, sender, std::move(mode));
}

void postSideMenuSizeUpdate(double width) {
    // Posted with a null sender, so observers have only the width to go by.
    platform::postNotification(center(), kSideMenuSizeUpdate, nullptr, width);
}

void postCenterPanelShowComplete() {
    center().post(kCenterPanelShowComplete);
}

void postSetCenterViewController(std::int32_t menuType) {
    platform::postNotification(center(), kSetCenterViewController, nullptr, menuType);
}

void postTutorialDone(const void* sender) {
    center().post(kTutorialDone, sender);
}

void postTutorialSlideChanged(const void* sender) {
    center().post(kTutorialSlideChanged, sender);
}

void postRestartApp(const void* sender, const std::string& station) {
    platform::postNotification(center(), kRestartApp, sender, station);
}

void postDidUpdateUserLocation(const void* sender, platform::location::Coordinate userLocation) {
    platform::postNotification(center(), kDidUpdateUserLocation, sender, userLocation);
}

void postHourlyForecastSelected(int index) {
    platform::postNotification(center(), kHourlyForecastSelected, nullptr, index);
}

void postWeatherDataDownloaded() {
    center().post(kWeatherDataDownloaded);
}

void postTableViewCellChecked(const void* sender, CheckedRow row) {
    platform::postNotification(center(), kTableViewCellChecked, sender, std::move(row));
}

void postTableViewCellMove(const void* sender, std::shared_ptr<platform::ui::GestureRecognizer> gestureRecognizer) {
    platform::postNotification(center(), kTableViewCellMove, sender, std::move(gestureRecognizer));
}

void postVideoViewControllerDismissed() {
    center().post(kVideoViewControllerDismissed);
}

void checkObserverOnMainThread(const char* name) {
    // The message is put together only after the check has failed, so a delivery on the main
    // thread builds no string.
    if constexpr (platform::kChecksMainThread)
        if (!platform::isMainThread())
            platform::failOffMainThread((std::string("observer of \"") + name + "\"").c_str());
}

platform::ObserverToken observe(const char* name, platform::NotificationCenter::Callback callback) {
    // With checking off, the callback is registered as it is, with no wrapper and no copy of the
    // name. The wrapper below needs its own copy because it outlives this call, which the caller's
    // pointer need not do.
    if constexpr (!platform::kChecksMainThread) return center().addObserver(name, nullptr, std::move(callback));
    // The observers change views: a post from a worker would reach them on that thread.
    return center().addObserver(
        name, nullptr, [name = std::string(name), callback = std::move(callback)](const platform::Notification& n) {
            // Checked ahead of the callback, so no observer code has run on the wrong thread when
            // the failure is reported.
            if (!platform::isMainThread()) platform::failOffMainThread(("observer of \"" + name + "\"").c_str());
            callback(n);
        });
}

}  // namespace app::notifications
