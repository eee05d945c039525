#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "platform/analytics/ServiceRecord.hpp"

namespace platform {
class UserDefaults;
}

namespace platform::analytics {

/// The beacon and location-marketing service: set up with its key, started at launch and
/// restarted when the app returns to the foreground. It knows the audience segments the
/// marketing side put the user in; on this platform they come from the list
/// "BeaconAudienceSegments" in the store of the user's choices (a tester sets them with the
/// runner's --set). Records go to
/// "beacon.jsonl"; the key never does.
class BeaconService {
public:
    static BeaconService& shared();

    void setup(const std::string& key);
    bool isSetUp() const;
    void setDebugMode(bool debug);
    bool debugMode() const;
    /// Starts the service; false (nothing started) when it was not set up.
    bool start();
    /// Stops and starts again (the app came back to the foreground); false when not set up.
    bool restart();
    bool isStarted() const;

    /// The user's audience segments, as `choices` keeps them; empty when the service is not
    /// started.
    std::vector<std::string> audienceSegments(const UserDefaults& choices) const;

    ServiceRecord& record() { return record_; }

private:
    BeaconService() = default;

    mutable std::mutex mutex_;
    ServiceRecord record_{"beacon.jsonl"};
    bool setUp_ = false;
    bool debug_ = false;
    bool started_ = false;
};

}  // namespace platform::analytics
