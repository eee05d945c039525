/*
 * Keeps a debug flag and a started flag under a mutex and appends a line for each change asked
 * for, after the lock is released. start has no precondition, and calling it again appends another
 * line.
 */
#include "platform/analytics/CrashReporter.hpp"

#include "platform/foundation/Device.hpp"

namespace platform::analytics {

CrashReporter& CrashReporter::shared() {
    return Device::current().facility<CrashReporter>([] { return std::unique_ptr<CrashReporter>(new CrashReporter); });
}

void CrashReporter::setDebugMode(bool debug) {
    {
        std::lock_guard lock(mutex_);
        debug_ = debug;
    }
    record_.append("reporter.debugMode", {{"on", debug}});
}

bool CrashReporter::debugMode() const {
    std::lock_guard lock(mutex_);
    return debug_;
}

void CrashReporter::start() {
    {
        std::lock_guard lock(mutex_);
        started_ = true;
    }
    record_.append("reporter.start");
}

bool CrashReporter::isStarted() const {
    std::lock_guard lock(mutex_);
    return started_;
}

}  // namespace platform::analytics
