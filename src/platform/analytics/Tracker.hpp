#pragma once

#include <mutex>
#include <optional>
#include <string>

namespace platform::analytics {

class AnalyticsService;

/// One app-analytics tracker (one tracking id). Screens set a screen name and send a
/// screen view when they appear; user actions are events of category, action, label and
/// an optional value. Hits are recorded in the analytics service's file at once.
class Tracker {
public:
    Tracker(AnalyticsService& service, std::string trackingID);

    const std::string& trackingID() const { return trackingID_; }
    std::string screenName() const;
    void setScreenName(std::string name);

    /// Records a screen view of the current screen name.
    void sendScreenView();
    void sendEvent(const std::string& category, const std::string& action, const std::string& label,
                   std::optional<double> value = std::nullopt);

private:
    AnalyticsService& service_;
    const std::string trackingID_;
    mutable std::mutex mutex_;
    std::string screenName_;
};

}  // namespace platform::analytics
