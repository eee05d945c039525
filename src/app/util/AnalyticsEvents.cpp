/*
 * Forwards events and screen views to the analytics service's default tracker, looked up on each
 * call, so a call made while there is none is dropped, not queued.
 */
#include "app/util/AnalyticsEvents.hpp"

#include "platform/analytics/AnalyticsService.hpp"
#include "platform/analytics/Tracker.hpp"

namespace app::analytics {

void sendEvent(const std::string& category, const std::string& action, const std::string& label,
               std::optional<double> value) {
    if (auto tracker = platform::analytics::AnalyticsService::shared().defaultTracker())
        tracker->sendEvent(category, action, label, value);
}

void sendScreenView(const std::string& screenName) {
    if (auto tracker = platform::analytics::AnalyticsService::shared().defaultTracker()) {
        // The screen view call takes no name, so the name has to be set before it.
        tracker->setScreenName(screenName);
        tracker->sendScreenView();
    }
}

}  // namespace app::analytics
