#pragma once

#include <mutex>
#include <string>

#include "platform/analytics/ServiceRecord.hpp"

namespace platform::analytics {

/// The audience-measurement service: configured once with the publisher's customer id and
/// secret, it follows whether the user is engaged with content (video playback). What the
/// app asks is recorded in "audience.jsonl"; the publisher secret never is.
class AudienceMeasurement {
public:
    static AudienceMeasurement& shared();

    /// `autoUpdateInterval` in seconds; `foregroundOnly` limits updates to the foreground.
    void configure(const std::string& customerID, const std::string& publisherSecret, double autoUpdateInterval,
                   bool foregroundOnly);
    bool isConfigured() const;
    std::string customerID() const;

    /// The user's experience of content became active (playback started) or inactive.
    void setUserExperienceActive(bool active);
    bool isUserExperienceActive() const;

    ServiceRecord& record() { return record_; }

private:
    AudienceMeasurement() = default;

    mutable std::mutex mutex_;
    ServiceRecord record_{"audience.jsonl"};
    bool configured_ = false;
    std::string customerID_;
    bool active_ = false;
};

}  // namespace platform::analytics
