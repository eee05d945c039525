#include "support/ResidentMemory.hpp"

#include <algorithm>
#include <chrono>
#include <fstream>

#include <unistd.h>

namespace testing_support {

long long residentBytes() {
    long long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return resident * ::sysconf(_SC_PAGESIZE);
}

ResidentPeak::ResidentPeak() : start_(residentBytes()), peak_(start_) {
    watcher_ = std::thread([this] {
        while (!done_) {
            const long long now = residentBytes();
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
    const long long now = residentBytes();
    return std::max(peak_.load(), now) - start_;
}

}  // namespace testing_support
