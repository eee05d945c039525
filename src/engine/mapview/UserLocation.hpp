#pragma once

#include <mutex>
#include <utility>

namespace engine {

/// One coordinate pair (latitude, longitude), read and written as one value.
class UserLocation {
public:
    std::pair<double, double> location() const {
        std::lock_guard lock(mutex_);
        return location_;
    }
    void setLocation(std::pair<double, double> location) {
        std::lock_guard lock(mutex_);
        location_ = location;
    }

private:
    mutable std::mutex mutex_;
    std::pair<double, double> location_{0, 0};
};

}  // namespace engine
