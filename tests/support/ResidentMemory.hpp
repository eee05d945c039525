#pragma once

#include <atomic>
#include <thread>

namespace testing_support {

/// The process's resident memory now, in bytes (from /proc/self/statm).
long long residentBytes();

/// Watches the process's resident memory from its creation on, a sample every
/// millisecond, so a test can report how much a step took at its peak. Memory goals are
/// sizes, not times: nothing here waits for anything. Under a sanitizer, whose shadow memory
/// and quarantine of freed blocks would swell the resident figure, it watches the heap in use.
class ResidentPeak {
public:
    ResidentPeak();
    ~ResidentPeak();
    ResidentPeak(const ResidentPeak&) = delete;
    ResidentPeak& operator=(const ResidentPeak&) = delete;

    /// The highest resident size seen above the size at creation, in bytes.
    long long growth();

private:
    long long start_;
    std::atomic<long long> peak_;
    std::atomic<bool> done_{false};
    std::thread watcher_;
};

}  // namespace testing_support
