#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/map/MapGeometry.hpp"

namespace engine {

/// A point on the unit sphere.
class CartesianPoint {
public:
    CartesianPoint() = default;
    CartesianPoint(double x, double y, double z) : x(x), y(y), z(z) {}
    /// The point of a place given in degrees.
    static CartesianPoint fromLatitudeLongitude(double latitude, double longitude);

    /// The place in degrees (latitude from asin(z), longitude from atan2(y, x)).
    platform::map::LocationCoordinate2D toPoint() const;
    /// "(LAT: %.4f, LON: %.4f)".
    std::string description() const;

    double x = 0;
    double y = 0;
    double z = 0;
};

/// The points along the great circle between two places, by spherical linear interpolation
/// of their unit vectors; only the interior points are kept, the ends being the caller's.
class GreatCircleArc {
public:
    /// An arc of `numberOfSteps` points, both ends included; none for fewer than 2.
    static std::optional<GreatCircleArc> withNumberOfSteps(const CartesianPoint& start, const CartesianPoint& end,
                                                           int numberOfSteps);
    /// An arc whose points lie about `angularStepDegrees` apart (at least its two ends).
    static GreatCircleArc withAngularStep(const CartesianPoint& start, const CartesianPoint& end,
                                          double angularStepDegrees);

    const CartesianPoint& startPoint() const { return startPoint_; }
    const CartesianPoint& endPoint() const { return endPoint_; }
    /// The angle between the ends in radians.
    double angularDistance() const { return angularDistance_; }
    double sin_angular_distance() const { return sinAngularDistance_; }
    /// The points of the arc with both ends.
    int numberOfPoints() const { return numberOfPoints_; }
    /// The interior points, evenly spaced in angle from start to end. Ends that coincide or
    /// lie opposite each other fix no single great circle, so such an arc has none.
    const std::vector<CartesianPoint>& points() const { return points_; }

private:
    GreatCircleArc(const CartesianPoint& start, const CartesianPoint& end);
    void fillPoints();

    CartesianPoint startPoint_;
    CartesianPoint endPoint_;
    double angularDistance_ = 0;
    double sinAngularDistance_ = 0;
    int numberOfPoints_ = 2;
    std::vector<CartesianPoint> points_;
};

}  // namespace engine
