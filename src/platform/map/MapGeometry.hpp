#pragma once

#include <cstdint>

namespace platform::map {

/// A place on the earth in degrees (WGS 84).
struct LocationCoordinate2D {
    double latitude = 0;
    double longitude = 0;
    bool operator==(const LocationCoordinate2D&) const = default;
};

struct CoordinateSpan {
    double latitudeDelta = 0;
    double longitudeDelta = 0;
    bool operator==(const CoordinateSpan&) const = default;
};

/// A centre and the spans around it, in degrees.
struct CoordinateRegion {
    LocationCoordinate2D center;
    CoordinateSpan span;
    bool operator==(const CoordinateRegion&) const = default;
};

/// A point of the flat Web-Mercator world: x grows eastwards from longitude -180, y grows
/// southwards from the northern edge (latitude about 85.05), both from 0 to `kMapSizeWorld`.
struct MapPoint {
    double x = 0;
    double y = 0;
    bool operator==(const MapPoint&) const = default;
};

struct MapSize {
    double width = 0;
    double height = 0;
    bool operator==(const MapSize&) const = default;
};

struct MapRect {
    MapPoint origin;
    MapSize size;

    double minX() const { return origin.x; }
    double minY() const { return origin.y; }
    double maxX() const { return origin.x + size.width; }
    double maxY() const { return origin.y + size.height; }
    double midX() const { return origin.x + size.width / 2; }
    double midY() const { return origin.y + size.height / 2; }
    double width() const { return size.width; }
    double height() const { return size.height; }
    bool operator==(const MapRect&) const = default;
};

/// 2^28 map points a side: 256 points per tile at zoom level 20.
inline constexpr double kMapSizeWorldSide = 268435456.0;
inline constexpr MapSize kMapSizeWorld{kMapSizeWorldSide, kMapSizeWorldSide};
inline constexpr MapRect kMapRectWorld{{0, 0}, kMapSizeWorld};
/// The rect of nothing: an infinite origin, as the platform's null rect.
extern const MapRect kMapRectNull;
/// The latitude of the world's northern (and, negated, southern) edge.
inline constexpr double kMaxMercatorLatitude = 85.05112877980659;
/// Pixels of one tile side; at zoom level z the world is 2^z tiles wide.
inline constexpr int kTileSize = 256;

using ZoomScale = double;  ///< screen points per map point

MapPoint mapPointForCoordinate(LocationCoordinate2D coordinate);
LocationCoordinate2D coordinateForMapPoint(MapPoint point);
MapRect mapRectForCoordinateRegion(const CoordinateRegion& region);
CoordinateRegion coordinateRegionForMapRect(const MapRect& rect);
/// A region of `latitudinalMeters` north-south and `longitudinalMeters` east-west.
CoordinateRegion coordinateRegionMakeWithDistance(LocationCoordinate2D center, double latitudinalMeters,
                                                  double longitudinalMeters);
double mapPointsPerMeterAtLatitude(double latitude);
double metersPerMapPointAtLatitude(double latitude);

bool mapRectIsNull(const MapRect& rect);
bool mapRectIsEmpty(const MapRect& rect);
bool mapRectIntersectsRect(const MapRect& a, const MapRect& b);
MapRect mapRectIntersection(const MapRect& a, const MapRect& b);
MapRect mapRectUnion(const MapRect& a, const MapRect& b);
bool mapRectContainsPoint(const MapRect& rect, MapPoint point);
bool mapRectContainsRect(const MapRect& outer, const MapRect& inner);

/// The whole zoom level whose 256-pixel tiles show a map at `zoomScale` points per map point
/// on a screen of `screenScale` pixels per point: 20 + log2(zoomScale x screenScale), rounded.
int tileZoomLevelForZoomScale(ZoomScale zoomScale, double screenScale = 1);
/// The map rect of tile (x, y) of zoom level z; rows count from the north.
MapRect mapRectForTile(int x, int y, int z);

}  // namespace platform::map
