/*
 * Keeps the analytics settings and the trackers behind one mutex, and turns setting changes and
 * hits into appended record lines. A setter stores its value under the lock, releases it and then
 * records the change, so no file is written while the lock is held. Trackers pass their hits back
 * to recordHit, which adds what the service knows before appending. Once exception tracking has
 * been switched on, a process-wide terminate handler can add one last line.
 */
#include "platform/analytics/AnalyticsService.hpp"

#include <exception>

#include "platform/foundation/Device.hpp"
#include "platform/foundation/Log.hpp"

namespace platform::analytics {

namespace {

// The handler that recordUncaughtException replaced. While it is set, a second install is skipped;
// installing twice would store recordUncaughtException as its own predecessor and make it call
// itself.
std::terminate_handler previousTerminate = nullptr;

void recordUncaughtException() {
    std::string what = "unknown";
    // std::terminate also runs with no exception in flight, for example when a joinable
    // std::thread is destroyed; "unknown" is then recorded.
    if (auto current = std::current_exception()) {
        try {
            // Rethrowing is how the exception's type becomes reachable. A thrown value not derived
            // from std::exception, such as an int, keeps "unknown".
            std::rethrow_exception(current);
        } catch (const std::exception& e) {
            what = e.what();
        } catch (...) {
        }
    }
    // The handler stays installed after tracking is switched off, so the flag is asked again here.
    if (AnalyticsService::shared().tracksUncaughtExceptions()) {
        AnalyticsService::shared().record().append("uncaughtException", {{"what", what}});
    }
    if (previousTerminate) previousTerminate();
    // A terminate handler must not return; this covers a previous handler that is null or comes
    // back.
    std::abort();
}

}  // namespace

AnalyticsService& AnalyticsService::shared() {
    return Device::current().facility<AnalyticsService>(
        [] { return std::unique_ptr<AnalyticsService>(new AnalyticsService); });
}

AnalyticsService::AnalyticsService() = default;

void AnalyticsService::setTrackUncaughtExceptions(bool track) {
    {
        std::lock_guard lock(mutex_);
        trackUncaughtExceptions_ = track;
        if (track && !previousTerminate) {
            previousTerminate = std::set_terminate(recordUncaughtException);
        }
    }
    recordConfiguration("trackUncaughtExceptions", track);
}

bool AnalyticsService::tracksUncaughtExceptions() const {
    std::lock_guard lock(mutex_);
    return trackUncaughtExceptions_;
}

void AnalyticsService::setDispatchInterval(double seconds) {
    {
        std::lock_guard lock(mutex_);
        dispatchInterval_ = seconds;
    }
    recordConfiguration("dispatchInterval", seconds);
}

double AnalyticsService::dispatchInterval() const {
    std::lock_guard lock(mutex_);
    return dispatchInterval_;
}

void AnalyticsService::setDryRun(bool dryRun) {
    {
        std::lock_guard lock(mutex_);
        dryRun_ = dryRun;
    }
    recordConfiguration("dryRun", dryRun);
}

bool AnalyticsService::isDryRun() const {
    std::lock_guard lock(mutex_);
    return dryRun_;
}

void AnalyticsService::setLogLevel(AnalyticsLogLevel level) {
    {
        std::lock_guard lock(mutex_);
        logLevel_ = level;
    }
    recordConfiguration("logLevel", static_cast<int>(level));
}

AnalyticsLogLevel AnalyticsService::logLevel() const {
    std::lock_guard lock(mutex_);
    return logLevel_;
}

std::shared_ptr<Tracker> AnalyticsService::trackerWithTrackingID(const std::string& trackingID) {
    std::lock_guard lock(mutex_);
    // For a new id operator[] inserts a null pointer, which the next line fills; later calls with
    // that id share the same tracker and its screen name.
    auto& tracker = trackers_[trackingID];
    if (!tracker) tracker = std::make_shared<Tracker>(*this, trackingID);
    return tracker;
}

std::shared_ptr<Tracker> AnalyticsService::defaultTracker() const {
    std::lock_guard lock(mutex_);
    return defaultTracker_;
}

void AnalyticsService::setDefaultTracker(std::shared_ptr<Tracker> tracker) {
    std::string id;
    {
        std::lock_guard lock(mutex_);
        defaultTracker_ = std::move(tracker);
        // A null tracker clears the default and is recorded with an empty id.
        if (defaultTracker_) id = defaultTracker_->trackingID();
    }
    recordConfiguration("defaultTracker", id);
}

void AnalyticsService::recordHit(const Tracker& tracker, const std::string& call, nlohmann::json fields) {
    bool dryRun = false;
    bool verbose = false;
    {
        // The settings are copied so that logging and appending run without the lock.
        std::lock_guard lock(mutex_);
        dryRun = dryRun_;
        verbose = logLevel_ >= AnalyticsLogLevel::Verbose;
    }
    fields["trackingID"] = tracker.trackingID();
    if (dryRun) fields["dryRun"] = true;
    // Must come before the append below, which moves the fields away.
    if (verbose) platform::log("Analytics " + call + ": " + fields.dump());
    record_.append(call, std::move(fields));
}

void AnalyticsService::recordConfiguration(const std::string& setting, nlohmann::json value) {
    record_.append("configure", {{"setting", setting}, {"value", std::move(value)}});
}

}  // namespace platform::analytics
