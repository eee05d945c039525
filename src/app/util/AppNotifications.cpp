#include "app/util/AppNotifications.hpp"

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "platform/foundation/MainThread.hpp"

namespace app::notifications {
namespace {

platform::NotificationCenter& center() {
    return platform::NotificationCenter::defaultCenter();
}

std::string printed(const char* format, auto value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

}  // namespace

void postUIModeChanged(const void* sender, const std::string& modeType) {
    center().post(kUIModeChanged, sender, {{kKeyUIMode, modeType}});
}

void postSideMenuSizeUpdate(double width) {
    center().post(kSideMenuSizeUpdate, nullptr, {{kKeyWidth, printed("%f", width)}});
}

void postCenterPanelShowComplete() {
    center().post(kCenterPanelShowComplete);
}

void postSetCenterViewController(long menuType) {
    center().post(kSetCenterViewController, nullptr, {{kKeyMenuType, printed("%ld", menuType)}});
}

void postTutorialDone(const void* sender) {
    center().post(kTutorialDone, sender);
}

void postTutorialSlideChanged(const void* sender) {
    center().post(kTutorialSlideChanged, sender);
}

void postRestartApp(const void* sender, const std::string& station) {
    center().post(kRestartApp, sender, {{kKeyStation, station}});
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

void postTableViewCellChecked(const void* sender, bool isChecked, const std::string& articleID,
                              const std::string& subcategoryID) {
    center().post(kTableViewCellChecked, sender,
                  {{kKeyIsChecked, printed("%d", isChecked ? 1 : 0)},
                   {kKeyArticleID, articleID},
                   {kKeySubcategoryID, subcategoryID}});
}

void postTableViewCellMove(const void* sender, std::shared_ptr<platform::ui::GestureRecognizer> gestureRecognizer) {
    platform::postNotification(center(), kTableViewCellMove, sender, std::move(gestureRecognizer));
}

void postVideoViewControllerDismissed() {
    center().post(kVideoViewControllerDismissed);
}

void checkObserverOnMainThread(const char* name) {
    if constexpr (platform::kChecksMainThread)
        if (!platform::isMainThread())
            platform::failOffMainThread((std::string("observer of \"") + name + "\"").c_str());
}

platform::ObserverToken observe(const char* name, platform::NotificationCenter::Callback callback) {
    if constexpr (!platform::kChecksMainThread) return center().addObserver(name, nullptr, std::move(callback));
    // The observers change views: a post from a worker would reach them on that thread.
    return center().addObserver(
        name, nullptr, [name = std::string(name), callback = std::move(callback)](const platform::Notification& n) {
            if (!platform::isMainThread()) platform::failOffMainThread(("observer of \"" + name + "\"").c_str());
            callback(n);
        });
}

double numberValue(const platform::Notification& notification, std::string_view key) {
    const auto& info = notification.userInfo;
    if (!info.is_object()) return 0;
    auto it = info.find(key);
    if (it == info.end()) return 0;
    if (it->is_number()) return it->get<double>();
    if (!it->is_string()) return 0;
    // strtod also reads hexadecimal, infinities and NaN, which the platform's conversion
    // does not: only plain decimal text counts.
    const std::string& text = it->get_ref<const std::string&>();
    std::size_t start = 0;
    while (start < text.size() && std::isspace(static_cast<unsigned char>(text[start]))) ++start;
    std::size_t end = start;
    if (end < text.size() && (text[end] == '+' || text[end] == '-')) ++end;
    bool digits = false;
    while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end, digits = true;
    if (end < text.size() && text[end] == '.') {
        ++end;
        while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end, digits = true;
    }
    if (!digits) return 0;
    return std::strtod(text.substr(start, end - start).c_str(), nullptr);
}

std::string textValue(const platform::Notification& notification, std::string_view key) {
    const auto& info = notification.userInfo;
    if (!info.is_object()) return {};
    auto it = info.find(key);
    return it != info.end() && it->is_string() ? it->get<std::string>() : std::string{};
}

}  // namespace app::notifications
