#include "platform/analytics/CrashReporter.hpp"

namespace platform::analytics {

CrashReporter& CrashReporter::shared() {
    static CrashReporter service;
    return service;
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

void CrashReporter::reset() {
    std::lock_guard lock(mutex_);
    debug_ = false;
    started_ = false;
}

}  // namespace platform::analytics
