/*
 * Builds the fields of screen views and events and passes them to the owning service, which
 * records them. The tracker holds the service by reference, so the service must outlive it.
 */
#include "platform/analytics/Tracker.hpp"

#include "platform/analytics/AnalyticsService.hpp"

namespace platform::analytics {

Tracker::Tracker(AnalyticsService& service, std::string trackingID)
    : service_(service), trackingID_(std::move(trackingID)) {}

std::string Tracker::screenName() const {
    std::lock_guard lock(mutex_);
    return screenName_;
}

void Tracker::setScreenName(std::string name) {
    std::lock_guard lock(mutex_);
    screenName_ = std::move(name);
}

void Tracker::sendScreenView() {
    // screenName() releases the tracker's mutex before recordHit takes the service's, so the two
    // are not held together.
    service_.recordHit(*this, "screenView", {{"screen", screenName()}});
}

void Tracker::sendEvent(const std::string& category, const std::string& action, const std::string& label,
                        std::optional<double> value) {
    nlohmann::json fields = {{"category", category}, {"action", action}, {"label", label}};
    // An absent value leaves the field out, while 0 is still written.
    if (value) fields["value"] = *value;
    if (auto screen = screenName(); !screen.empty()) fields["screen"] = screen;
    service_.recordHit(*this, "event", std::move(fields));
}

}  // namespace platform::analytics
