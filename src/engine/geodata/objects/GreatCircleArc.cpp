#include "engine/geodata/objects/GreatCircleArc.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/foundation/util/KZJConstants.hpp"
#include "engine/geodata/objects/GeoObject.hpp"

namespace engine {

namespace {
// The single-precision factor the features' own distances use, widened.
constexpr double kArcDegToRad = static_cast<double>(gDegToRad);
// Below this sine (ends within about 6 m of each other or of the antipode, given the
// single-precision degree factor) the ends fix no single great circle.
constexpr double kMinSine = 1e-6;
}  // namespace

CartesianPoint CartesianPoint::fromLatitudeLongitude(double latitude, double longitude) {
    const double lat = latitude * kArcDegToRad;
    const double lon = longitude * kArcDegToRad;
    return {std::cos(lat) * std::cos(lon), std::cos(lat) * std::sin(lon), std::sin(lat)};
}

platform::map::LocationCoordinate2D CartesianPoint::toPoint() const {
    return {std::asin(std::clamp(z, -1.0, 1.0)) / kArcDegToRad, std::atan2(y, x) / kArcDegToRad};
}

std::string CartesianPoint::description() const {
    const auto point = toPoint();
    char text[64];
    std::snprintf(text, sizeof text, "(LAT: %.4f, LON: %.4f)", point.latitude, point.longitude);
    return text;
}

GreatCircleArc::GreatCircleArc(const CartesianPoint& start, const CartesianPoint& end)
    : startPoint_(start), endPoint_(end) {
    // Rounding can push the dot product of unit vectors just past 1.
    const double dot = std::clamp(start.x * end.x + start.y * end.y + start.z * end.z, -1.0, 1.0);
    angularDistance_ = std::acos(dot);
    sinAngularDistance_ = std::sin(angularDistance_);
}

std::optional<GreatCircleArc> GreatCircleArc::withNumberOfSteps(const CartesianPoint& start, const CartesianPoint& end,
                                                                int numberOfSteps) {
    if (numberOfSteps <= 1) return std::nullopt;
    GreatCircleArc arc(start, end);
    arc.numberOfPoints_ = numberOfSteps;
    arc.fillPoints();
    return arc;
}

GreatCircleArc GreatCircleArc::withAngularStep(const CartesianPoint& start, const CartesianPoint& end,
                                               double angularStepDegrees) {
    GreatCircleArc arc(start, end);
    const double steps = arc.angularDistance_ / (angularStepDegrees * kArcDegToRad);
    // A step of zero, a negative or a not-a-number step asks for no interior points.
    arc.numberOfPoints_ = std::isfinite(steps) && steps >= 1 ? static_cast<int>(std::min(steps, 1e6)) + 1 : 2;
    arc.fillPoints();
    return arc;
}

void GreatCircleArc::fillPoints() {
    points_.clear();
    const int m = numberOfPoints_ - 1;
    if (m < 2 || std::fabs(sinAngularDistance_) < kMinSine) return;
    const double d = angularDistance_;
    points_.reserve(static_cast<std::size_t>(m - 1));
    for (int i = 1; i < m; ++i) {
        const double a = std::sin(d - i * d / m);
        const double b = std::sin(i * d / m);
        points_.push_back({(a * startPoint_.x + b * endPoint_.x) / sinAngularDistance_,
                           (a * startPoint_.y + b * endPoint_.y) / sinAngularDistance_,
                           (a * startPoint_.z + b * endPoint_.z) / sinAngularDistance_});
    }
}

}  // namespace engine
