#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/AdRequest.hpp"

namespace app {

/// Where a banner request's targeting comes from: the beacon service's audience segments
/// for the user and the location manager's last known coordinate with its desired
/// accuracy. The app delegate installs the sources of the services it starts in its app
/// context; a source left empty means no segments, and the coordinate 0, 0.
struct AdTargeting {
    std::function<std::vector<std::string>()> audienceSegments;
    std::function<std::optional<platform::ads::AdLocation>()> lastLocation;
};

}  // namespace app
