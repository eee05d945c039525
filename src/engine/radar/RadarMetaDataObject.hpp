#pragma once

#include <optional>

#include "platform/foundation/Date.hpp"

namespace engine {

/// Radar data types: the products a scan may offer.
enum : int { kRadarDataTypeReflectivity = 0, kRadarDataTypeVelocity = 1 };

/// One scan (tilt) of a radar site's metadata list.
struct RadarMetaDataObject {
    bool reflectivityDataEnabled = false;
    bool velocityDataEnabled = false;
    /// Sent back as `elv` when the scan is requested.
    int elevation = 0;
    std::optional<platform::Date> timestamp;
    /// Antenna tilt in degrees; the list is ordered by it.
    float tilt = 0;

    bool isEnabledDataType(int type) const;
    /// The same scan: both have the same time stamp, the same elevation and tilts closer
    /// than 0.001 degrees.
    bool isEqualTo(const RadarMetaDataObject& other) const;
};

}  // namespace engine
