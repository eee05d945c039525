/*
 * Holds one coordinate and builds the subtitle and description from it on each call, so a change
 * through setCoordinate shows the next time they are read.
 */
#pragma once

#include <string>

#include "platform/location/Coordinate.hpp"

namespace app {

/// A plain map pin at a coordinate.
class KZJPinAnnotation {
public:
    KZJPinAnnotation() = default;
    explicit KZJPinAnnotation(platform::location::Coordinate coordinate) : coordinate_(coordinate) {}

    const platform::location::Coordinate& coordinate() const { return coordinate_; }
    void setCoordinate(platform::location::Coordinate coordinate) { coordinate_ = coordinate; }

    // The same for every pin; only the coordinate texts tell two pins apart.
    std::string title() const { return "KZJPinAnnotation"; }
    /// "lat=%.4f, lon=%.4f"
    std::string subtitle() const;
    std::string description() const { return "KZJPinAnnotation " + subtitle(); }

private:
    platform::location::Coordinate coordinate_;
};

}  // namespace app
