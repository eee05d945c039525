/*
 * Converts between degrees, metres and a flat square world in the spherical Mercator projection,
 * and does the rectangle arithmetic on that square. Map points grow eastwards in x and southwards
 * in y, so a rectangle's origin is its north-west corner. The null rectangle is known by its
 * infinite origin and is sorted out before any arithmetic that would spread the infinity.
 */
#include "platform/map/MapGeometry.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace platform::map {

const MapRect kMapRectNull{{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()}, {0, 0}};

namespace {
constexpr double kEarthRadius = 6378137.0;  // metres, the projection's sphere
constexpr double kPi = std::numbers::pi;
}  // namespace

// At a pole the logarithm would be infinite, hence the clamp. Longitude is not clamped, so 190
// degrees lands beyond the world's side. Coordinate (0, 0) gives the middle of the square.
MapPoint mapPointForCoordinate(LocationCoordinate2D coordinate) {
    const double latitude = std::clamp(coordinate.latitude, -kMaxMercatorLatitude, kMaxMercatorLatitude);
    const double s = std::sin(latitude * kPi / 180);
    const double x = (coordinate.longitude + 180) / 360 * kMapSizeWorldSide;
    const double y = (0.5 - std::log((1 + s) / (1 - s)) / (4 * kPi)) * kMapSizeWorldSide;
    return {x, y};
}

LocationCoordinate2D coordinateForMapPoint(MapPoint point) {
    const double longitude = point.x / kMapSizeWorldSide * 360 - 180;
    const double n = kPi * (1 - 2 * point.y / kMapSizeWorldSide);
    const double latitude = std::atan(std::sinh(n)) * 180 / kPi;
    return {latitude, longitude};
}

// Corners beyond the latitude limit are pulled back to it. Taking the minimum and the absolute
// difference keeps the size from going negative even for a negative span.
MapRect mapRectForCoordinateRegion(const CoordinateRegion& region) {
    const auto& c = region.center;
    const auto& s = region.span;
    MapPoint a = mapPointForCoordinate({c.latitude + s.latitudeDelta / 2, c.longitude - s.longitudeDelta / 2});
    MapPoint b = mapPointForCoordinate({c.latitude - s.latitudeDelta / 2, c.longitude + s.longitudeDelta / 2});
    return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::fabs(b.x - a.x), std::fabs(b.y - a.y)}};
}

// The centre is the middle in map points, not the mean of the two latitudes, because the
// projection stretches towards the poles.
CoordinateRegion coordinateRegionForMapRect(const MapRect& rect) {
    LocationCoordinate2D northWest = coordinateForMapPoint(rect.origin);
    LocationCoordinate2D southEast = coordinateForMapPoint({rect.maxX(), rect.maxY()});
    LocationCoordinate2D center = coordinateForMapPoint({rect.midX(), rect.midY()});
    return {center, {northWest.latitude - southEast.latitude, southEast.longitude - northWest.longitude}};
}

CoordinateRegion coordinateRegionMakeWithDistance(LocationCoordinate2D center, double latitudinalMeters,
                                                  double longitudinalMeters) {
    const double metresPerDegreeLatitude = kEarthRadius * kPi / 180;
    // The floor keeps the division finite at the poles. At 60 degrees the cosine is 0.5, so the
    // same metres span twice the degrees of longitude.
    const double cosine = std::max(std::cos(center.latitude * kPi / 180), 1e-9);
    return {center,
            {latitudinalMeters / metresPerDegreeLatitude, longitudinalMeters / (metresPerDegreeLatitude * cosine)}};
}

double mapPointsPerMeterAtLatitude(double latitude) {
    const double circumference = 2 * kPi * kEarthRadius;
    const double cosine =
        std::max(std::cos(std::clamp(latitude, -kMaxMercatorLatitude, kMaxMercatorLatitude) * kPi / 180), 1e-9);
    return kMapSizeWorldSide / (circumference * cosine);
}

double metersPerMapPointAtLatitude(double latitude) {
    return 1 / mapPointsPerMeterAtLatitude(latitude);
}

bool mapRectIsNull(const MapRect& rect) {
    return std::isinf(rect.origin.x) || std::isinf(rect.origin.y);
}

bool mapRectIsEmpty(const MapRect& rect) {
    return mapRectIsNull(rect) || rect.size.width <= 0 || rect.size.height <= 0;
}

// Strict comparisons: 0 to 10 and 10 to 20 only touch and do not intersect.
bool mapRectIntersectsRect(const MapRect& a, const MapRect& b) {
    if (mapRectIsNull(a) || mapRectIsNull(b)) return false;
    return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
}

MapRect mapRectIntersection(const MapRect& a, const MapRect& b) {
    if (!mapRectIntersectsRect(a, b)) return kMapRectNull;
    const double x = std::max(a.minX(), b.minX());
    const double y = std::max(a.minY(), b.minY());
    return {{x, y}, {std::min(a.maxX(), b.maxX()) - x, std::min(a.maxY(), b.maxY()) - y}};
}

// Null is the neutral element, so a union over many rectangles can start from it.
MapRect mapRectUnion(const MapRect& a, const MapRect& b) {
    if (mapRectIsNull(a)) return b;
    if (mapRectIsNull(b)) return a;
    const double x = std::min(a.minX(), b.minX());
    const double y = std::min(a.minY(), b.minY());
    return {{x, y}, {std::max(a.maxX(), b.maxX()) - x, std::max(a.maxY(), b.maxY()) - y}};
}

// The far edges are excluded, so a point on the border of two adjoining tiles belongs to one of
// them.
bool mapRectContainsPoint(const MapRect& rect, MapPoint point) {
    return !mapRectIsNull(rect) && point.x >= rect.minX() && point.x < rect.maxX() && point.y >= rect.minY() &&
           point.y < rect.maxY();
}

bool mapRectContainsRect(const MapRect& outer, const MapRect& inner) {
    return !mapRectIsNull(outer) && !mapRectIsNull(inner) && inner.minX() >= outer.minX() &&
           inner.maxX() <= outer.maxX() && inner.minY() >= outer.minY() && inner.maxY() <= outer.maxY();
}

// The negated tests also catch NaN. Zoom scale 0.25 on a screen of scale 2 gives 20 + log2(0.5) =
// 19.
int tileZoomLevelForZoomScale(ZoomScale zoomScale, double screenScale) {
    if (!(zoomScale > 0) || !(screenScale > 0)) return 0;
    const double level = 20 + std::log2(zoomScale * screenScale);
    return static_cast<int>(std::clamp(std::lround(level), 0L, 30L));
}

// Level z has 2^z tiles per side: at level 2, tile (3, 1) starts at three quarters of the world's
// width and one quarter of its height.
MapRect mapRectForTile(int x, int y, int z) {
    const double side = kMapSizeWorldSide / std::ldexp(1.0, z);
    return {{x * side, y * side}, {side, side}};
}

}  // namespace platform::map
