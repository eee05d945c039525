#pragma once

#include <chrono>
#include <vector>

#include "platform/foundation/Date.hpp"

namespace platform {

/// The zones of places whose standard offset from GMT (the offset outside daylight-saving
/// time) is `offset`, in ICU's order; none for an offset no place keeps.
std::vector<TimeZone> zonesWithStandardOffset(std::chrono::seconds offset);

}  // namespace platform
