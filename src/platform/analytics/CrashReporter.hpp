#pragma once

#include <mutex>

#include "platform/analytics/ServiceRecord.hpp"

namespace platform::analytics {

/// The crash-reporting service started at launch with its reporting kit. Its debug mode and
/// start are recorded in "crash.jsonl", next to the crash-and-feedback service's lines.
class CrashReporter {
public:
    static CrashReporter& shared();

    void setDebugMode(bool debug);
    bool debugMode() const;
    void start();
    bool isStarted() const;

    ServiceRecord& record() { return record_; }

private:
    CrashReporter() = default;

    mutable std::mutex mutex_;
    ServiceRecord record_{"crash.jsonl"};
    bool debug_ = false;
    bool started_ = false;
};

}  // namespace platform::analytics
