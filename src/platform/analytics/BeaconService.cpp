/*
 * Guards three flags with a mutex and records each accepted change after releasing it. A non-empty
 * key must be given to setup before start or restart succeeds, and segments are handed out only
 * once started.
 */
#include "platform/analytics/BeaconService.hpp"

#include "platform/foundation/Device.hpp"
#include "platform/foundation/UserDefaults.hpp"

namespace platform::analytics {

BeaconService& BeaconService::shared() {
    return Device::current().facility<BeaconService>([] { return std::unique_ptr<BeaconService>(new BeaconService); });
}

void BeaconService::setup(const std::string& key) {
    {
        std::lock_guard lock(mutex_);
        setUp_ = !key.empty();
    }
    record_.append("setup", {{"keyConfigured", !key.empty()}});
}

bool BeaconService::isSetUp() const {
    std::lock_guard lock(mutex_);
    return setUp_;
}

void BeaconService::setDebugMode(bool debug) {
    {
        std::lock_guard lock(mutex_);
        debug_ = debug;
    }
    record_.append("debugMode", {{"on", debug}});
}

bool BeaconService::debugMode() const {
    std::lock_guard lock(mutex_);
    return debug_;
}

bool BeaconService::start() {
    {
        std::lock_guard lock(mutex_);
        // Check and change share one lock, so a concurrent setup cannot fall between them. A
        // refused start leaves no record.
        if (!setUp_) return false;
        started_ = true;
    }
    record_.append("start");
    return true;
}

// Does not need an earlier start, and never clears started_ on the way, so other threads do not
// see a stopped service.
bool BeaconService::restart() {
    {
        std::lock_guard lock(mutex_);
        if (!setUp_) return false;
        started_ = true;
    }
    record_.append("restart");
    return true;
}

bool BeaconService::isStarted() const {
    std::lock_guard lock(mutex_);
    return started_;
}

std::vector<std::string> BeaconService::audienceSegments(const UserDefaults& choices) const {
    if (!isStarted()) return {};
    std::vector<std::string> segments;
    const auto list = choices.arrayForKey("BeaconAudienceSegments");
    // A value that is not a list counts as no segments.
    if (!list.is_array()) return segments;
    for (const auto& entry : list) {
        // Order and duplicates are kept: ["a", "", 3, "b"] gives "a" and "b".
        if (entry.is_string() && !entry.get<std::string>().empty()) segments.push_back(entry.get<std::string>());
    }
    return segments;
}

}  // namespace platform::analytics
