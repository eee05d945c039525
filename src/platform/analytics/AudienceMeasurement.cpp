/*
 * Holds the measurement state under a mutex and mirrors each change as a record line. The setters
 * release the lock before appending, so getters never wait for the file.
 */
#include "platform/analytics/AudienceMeasurement.hpp"

#include "platform/foundation/Device.hpp"

namespace platform::analytics {

AudienceMeasurement& AudienceMeasurement::shared() {
    return Device::current().facility<AudienceMeasurement>(
        [] { return std::unique_ptr<AudienceMeasurement>(new AudienceMeasurement); });
}

void AudienceMeasurement::configure(const std::string& customerID, const std::string& publisherSecret,
                                    double autoUpdateInterval, bool foregroundOnly) {
    {
        std::lock_guard lock(mutex_);
        configured_ = true;
        customerID_ = customerID;
    }
    // The secret is reduced to whether it is non-empty and is not kept in a member either. With an
    // empty one the line says false, yet the object still counts as configured.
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
    // The state is carried by the call name itself, so these lines need no extra fields. Setting
    // the same state twice appends two lines.
    record_.append(active ? "userExperienceActive" : "userExperienceInactive");
}

bool AudienceMeasurement::isUserExperienceActive() const {
    std::lock_guard lock(mutex_);
    return active_;
}

}  // namespace platform::analytics
