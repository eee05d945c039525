/*
 * Checks that coordinates lie in range and measures the distance between two of them on a sphere,
 * with degrees converted to radians first.
 */
#include "platform/location/Coordinate.hpp"

#include <cmath>
#include <numbers>

namespace platform::location {

namespace {
constexpr double kEarthRadiusMetres = 6371008.8;

double radians(double degrees) {
    return degrees * std::numbers::pi / 180.0;
}
}  // namespace

bool isValid(const Coordinate& c) {
    return std::isfinite(c.latitude) && std::isfinite(c.longitude) && std::abs(c.latitude) <= 90 &&
           std::abs(c.longitude) <= 180;
}

double distanceBetween(const Coordinate& a, const Coordinate& b) {
    double dLat = radians(b.latitude - a.latitude);
    double dLon = radians(b.longitude - a.longitude);
    double h = std::sin(dLat / 2) * std::sin(dLat / 2) +
               std::cos(radians(a.latitude)) * std::cos(radians(b.latitude)) * std::sin(dLon / 2) * std::sin(dLon / 2);
    // Rounding can lift h slightly above 1 for opposite points, where asin would give NaN, so the
    // root is capped.
    return 2 * kEarthRadiusMetres * std::asin(std::min(1.0, std::sqrt(h)));
}

}  // namespace platform::location
