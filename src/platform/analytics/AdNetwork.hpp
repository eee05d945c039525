#pragma once

#include <mutex>
#include <optional>
#include <string>

#include "platform/analytics/ServiceRecord.hpp"

namespace platform::analytics {

/// The mediated banner-ad network's start-up: initialised once at launch with a site id
/// when one is configured, and given a log level outside production. Records go to
/// "adnetwork.jsonl".
class AdNetwork {
public:
    static AdNetwork& shared();

    /// Initialises the network; no site id (or an empty one) initialises it without one.
    void initialize(std::optional<std::string> siteID);
    bool isInitialized() const;
    std::optional<std::string> siteID() const;
    void setLogLevel(int level);
    int logLevel() const;

    ServiceRecord& record() { return record_; }

private:
    AdNetwork() = default;

    mutable std::mutex mutex_;
    ServiceRecord record_{"adnetwork.jsonl"};
    bool initialized_ = false;
    std::optional<std::string> siteID_;
    int logLevel_ = 0;
};

}  // namespace platform::analytics
