#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/map/MapGeometry.hpp"

namespace engine {

/// The polar image of one scan: pixel (x, y) is range bin x (0 at the radar) of azimuth
/// step y (row 0 at azimuth 0), four bytes red, green, blue, alpha (straight alpha).
struct RadarImageData {
    std::vector<std::uint8_t> imageData;
    float width = 0;
    float height = 0;
};

/// One parsed scan.
struct RadarData {
    /// The text form of the document's "Timestamp".
    std::string version;
    /// Ground range of the scan's outer edge, metres.
    float beamLength = 0;
    RadarImageData textureImageData;
    platform::map::LocationCoordinate2D centerPoint;
};

}  // namespace engine
