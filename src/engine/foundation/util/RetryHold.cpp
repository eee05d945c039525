#include "engine/foundation/util/RetryHold.hpp"

#include <algorithm>
#include <cstdint>

namespace engine {

void RetryHold::failed(platform::Duration now, platform::Duration cap) {
    // Past 2^20 times the first wait any cap of a refresh interval is reached long before.
    const int doublings = std::min(failures_, 20);
    ++failures_;
    const auto wait = platform::seconds(kFirstWaitSeconds) * (std::int64_t{1} << doublings);
    notBefore_ = now + std::max(std::min(wait, cap), platform::Duration::zero());
}

void RetryHold::succeeded() {
    failures_ = 0;
    notBefore_ = {};
}

std::optional<platform::Duration> RetryHold::notBefore() const {
    if (failures_ == 0) return std::nullopt;
    return notBefore_;
}

}  // namespace engine
