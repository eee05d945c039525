#pragma once

namespace platform::location {

/// A place on the earth in degrees (WGS 84).
struct Coordinate {
    double latitude = 0;
    double longitude = 0;

    bool operator==(const Coordinate&) const = default;
};

/// Whether the coordinate lies within the valid latitude and longitude ranges.
bool isValid(const Coordinate& coordinate);

/// Great-circle distance in metres between two coordinates (mean earth radius).
double distanceBetween(const Coordinate& a, const Coordinate& b);

}  // namespace platform::location
