#pragma once

#include "engine/geodata/drawing/GeoAreaFamilyDrawers.hpp"
#include "platform/ui/Geometry.hpp"

namespace platform::map {
class MapView;
}

namespace engine {

class GeoDrawingContext;

/// AIRMETs (overlay 13): each visible airmet in the mode its document style answers.
class AirmetsDrawer : public GeoPlainAreasDrawer {
public:
    AirmetsDrawer();
};

/// Government SIGMETs (overlay 15), drawn as the airmets are.
class CorvaneSIGMETDrawer : public GeoPlainAreasDrawer {
public:
    CorvaneSIGMETDrawer();
};

/// Flight restrictions (overlay 16): polygons, or circles of their radius around their point,
/// in the fixed restriction colours; a tap hits a circle within its radius and a polygon
/// inside its outline.
class TFRsDrawer : public GeoAreasDrawer {
public:
    /// A circle never draws larger than this (a restriction at a pole has an endless one).
    static constexpr double kMaxCircleRadius = 100000;
    static constexpr double kEarthEquatorialRadiusKm = 6378.137;

    TFRsDrawer();
    /// The point `radiusKm` kilometres due east.
    static Coordinate shiftedCoordinateFromCoordinate(const Coordinate& coordinate, double radiusKm);
    /// The circle's radius in map-view points, truncated to a whole number.
    static double getRadiusForObject(const GeoObject& object, const platform::map::MapView& mapView);
    /// Fills, then strokes the circle in the context's current colours.
    static void drawCircleInContext(GeoDrawingContext& context, double radius, platform::ui::Point center);

    void drawInContext(GeoDrawingContext& context, const platform::map::MapView& mapView,
                       const platform::ui::View& drawerView) override;
    std::optional<CellList> objectsInRect(const platform::ui::Rect& rect,
                                          const platform::map::MapView& mapView) override;
};

}  // namespace engine
