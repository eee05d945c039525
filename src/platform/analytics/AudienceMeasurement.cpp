#include "platform/analytics/AudienceMeasurement.hpp"

namespace platform::analytics {

AudienceMeasurement& AudienceMeasurement::shared() {
    static AudienceMeasurement service;
    return service;
}

void AudienceMeasurement::configure(const std::string& customerID, const std::string& publisherSecret,
                                    double autoUpdateInterval, bool foregroundOnly) {
    {
        std::lock_guard lock(mutex_);
        configured_ = true;
        customerID_ = customerID;
    }
    record_.append("configure", {{"customerID", customerID},
                                 {"publisherSecretConfigured", !publisherSecret.empty()},
                                 {"autoUpdateInterval", autoUpdateInterval},
                                 {"foregroundOnly", foregroundOnly}});
}

bool AudienceMeasurement::isConfigured() const {
    std::lock_guard lock(mutex_);
    return configured_;
}

std::string AudienceMeasurement::customerID() const {
    std::lock_guard lock(mutex_);
    return customerID_;
}

void AudienceMeasurement::setUserExperienceActive(bool active) {
    {
        std::lock_guard lock(mutex_);
        active_ = active;
    }
    record_.append(active ? "userExperienceActive" : "userExperienceInactive");
}

bool AudienceMeasurement::isUserExperienceActive() const {
    std::lock_guard lock(mutex_);
    return active_;
}

void AudienceMeasurement::reset() {
    std::lock_guard lock(mutex_);
    configured_ = false;
    customerID_.clear();
    active_ = false;
}

}  // namespace platform::analytics
