#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include <nlohmann/json_fwd.hpp>

#include "platform/analytics/ServiceRecord.hpp"
#include "platform/analytics/Tracker.hpp"
#include "platform/foundation/Error.hpp"

namespace platform::analytics {

/// Log levels of the analytics service; at `Verbose` every hit is also logged.
enum class AnalyticsLogLevel { None = 0, Error = 1, Warning = 2, Info = 3, Verbose = 4 };

/// The app-analytics service: its configuration and its trackers. Every hit and every
/// configuration change is recorded in "analytics.jsonl" in the data directory; hits made
/// while running dry are recorded with "dryRun": true (a dry run sends nothing anywhere).
/// Safe from any thread.
class AnalyticsService {
public:
    static AnalyticsService& shared();

    /// When on, an exception that ends the process is recorded ("uncaughtException")
    /// before the process's previous terminate handler runs.
    void setTrackUncaughtExceptions(bool track);
    bool tracksUncaughtExceptions() const;
    /// How often collected hits would be sent, in seconds.
    void setDispatchInterval(double seconds);
    double dispatchInterval() const;
    void setDryRun(bool dryRun);
    bool isDryRun() const;
    void setLogLevel(AnalyticsLogLevel level);
    AnalyticsLogLevel logLevel() const;

    /// The tracker for `trackingID`, made once per id.
    std::shared_ptr<Tracker> trackerWithTrackingID(const std::string& trackingID);
    /// The tracker screens use; none until one is set.
    std::shared_ptr<Tracker> defaultTracker() const;
    void setDefaultTracker(std::shared_ptr<Tracker> tracker);

    ServiceRecord& record() { return record_; }

private:
    friend class Tracker;
    AnalyticsService();
    void recordHit(const Tracker& tracker, const std::string& call, nlohmann::json fields);
    void recordConfiguration(const std::string& setting, nlohmann::json value);

    mutable std::mutex mutex_;
    ServiceRecord record_{"analytics.jsonl"};
    bool trackUncaughtExceptions_ = false;
    double dispatchInterval_ = 120;
    bool dryRun_ = false;
    AnalyticsLogLevel logLevel_ = AnalyticsLogLevel::Warning;
    std::unordered_map<std::string, std::shared_ptr<Tracker>> trackers_;
    std::shared_ptr<Tracker> defaultTracker_;
};

}  // namespace platform::analytics
