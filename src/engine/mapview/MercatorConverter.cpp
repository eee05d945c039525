/*
 * Projects degrees onto a square Mercator world, with x counted from longitude -180 and y growing
 * southwards. The size is stored first in convert because both projections read it.
 */
#include "engine/mapview/MercatorConverter.hpp"

#include <cmath>
#include <numbers>

namespace engine {

void MercatorConverter::convert(float latitude, float longitude, float mapSize) {
    googleMapSize_ = mapSize;
    x_ = longToX(longitude);
    y_ = latToY(latitude);
}

float MercatorConverter::longToX(float longitude) const {
    return (longitude + 180.0f) / 360.0f * googleMapSize_;
}

// The equator gives s = 0, a logarithm of 0 and y = 0.5, which is pixel 256 on a world of 512.
float MercatorConverter::latToY(float latitude) const {
    const double s = static_cast<float>(std::sin(latitude * std::numbers::pi / 180));
    const double y = 0.5 - std::log((1 + s) / (1 - s)) / (4 * std::numbers::pi);
    return static_cast<float>(y * googleMapSize_);
}

}  // namespace engine
