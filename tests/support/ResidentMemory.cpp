#include "support/ResidentMemory.hpp"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <fstream>

#include <unistd.h>

#if defined(__has_feature)
#if __has_feature(thread_sanitizer) || __has_feature(address_sanitizer)
#define STATION_RESIDENT_UNDER_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
#define STATION_RESIDENT_UNDER_SANITIZER 1
#endif

#ifdef STATION_RESIDENT_UNDER_SANITIZER
// The sanitizer's allocator, which serves every malloc and new of the process.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace testing_support {

long long residentBytes() {
    long long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return resident * ::sysconf(_SC_PAGESIZE);
}

namespace {

// What a step's growth is measured in. Under a sanitizer the resident size counts more than
// the step holds: ThreadSanitizer's shadow of every byte it touches, four times the memory
// itself and more (the million-layer document holds 109 MB of heap at its peak and grew the
// process by 476 MB), and AddressSanitizer's quarantine, which keeps every freed block
// resident for a while, so a streamed read that frees each piece it is done with grows the
// process by all it ever read. There the figure is the heap the program holds, from the
// sanitizer's own allocator.
long long memoryInUse() {
#ifdef STATION_RESIDENT_UNDER_SANITIZER
    return static_cast<long long>(__sanitizer_get_current_allocated_bytes());
#else
    return residentBytes();
#endif
}

}  // namespace

ResidentPeak::ResidentPeak() : start_(memoryInUse()), peak_(start_) {
    watcher_ = std::thread([this] {
        while (!done_) {
            const long long now = memoryInUse();
            long long seen = peak_.load();
            while (now > seen && !peak_.compare_exchange_weak(seen, now)) {
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
}

ResidentPeak::~ResidentPeak() {
    done_ = true;
    watcher_.join();
}

long long ResidentPeak::growth() {
    const long long now = memoryInUse();
    return std::max(peak_.load(), now) - start_;
}

}  // namespace testing_support
