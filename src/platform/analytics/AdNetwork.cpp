/*
 * Stores the ad network's start-up settings and logs each change to a service record. The mutex
 * covers the settings and is released before the record is appended to.
 */
#include "platform/analytics/AdNetwork.hpp"

#include "platform/foundation/Device.hpp"

namespace platform::analytics {

AdNetwork& AdNetwork::shared() {
    return Device::current().facility<AdNetwork>([] { return std::unique_ptr<AdNetwork>(new AdNetwork); });
}

void AdNetwork::initialize(std::optional<std::string> siteID) {
    // An empty id is treated as none, so siteID() never returns an empty string.
    if (siteID && siteID->empty()) siteID.reset();
    {
        std::lock_guard lock(mutex_);
        initialized_ = true;
        // Copied, not moved, because the record below still reads the id; a missing one is logged
        // as JSON null.
        siteID_ = siteID;
    }
    record_.append("initialize", {{"siteID", siteID ? nlohmann::json(*siteID) : nlohmann::json(nullptr)}});
}

bool AdNetwork::isInitialized() const {
    std::lock_guard lock(mutex_);
    return initialized_;
}

std::optional<std::string> AdNetwork::siteID() const {
    std::lock_guard lock(mutex_);
    return siteID_;
}

void AdNetwork::setLogLevel(int level) {
    {
        std::lock_guard lock(mutex_);
        logLevel_ = level;
    }
    record_.append("logLevel", {{"level", level}});
}

int AdNetwork::logLevel() const {
    std::lock_guard lock(mutex_);
    return logLevel_;
}

}  // namespace platform::analytics
