#pragma once

#include <mutex>

#include "platform/location/Coordinate.hpp"

namespace engine {

/// One coordinate pair that several threads may read and replace, always as a whole.
class UserLocation {
public:
    platform::location::Coordinate location() const {
        std::lock_guard lock(mutex_);
        return location_;
    }
    void setLocation(platform::location::Coordinate location) {
        std::lock_guard lock(mutex_);
        location_ = location;
    }

private:
    mutable std::mutex mutex_;
    platform::location::Coordinate location_;
};

}  // namespace engine
