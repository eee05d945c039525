#pragma once

#include "engine/geodata/GeoAreasDrawer.hpp"

namespace engine {

/// The drawers of the aviation areas styled by a document: each visible area that lies near
/// the map is drawn in the mode its style answers (not at all for -1). Taps are the areas
/// base's.
class GeoStyledAreasDrawer : public GeoAreasDrawer {
public:
    using GeoAreasDrawer::GeoAreasDrawer;
    void drawInContext(GeoDrawingContext& context, const platform::map::MapView& mapView,
                       const platform::ui::View& drawerView) override;
};

/// AIRMETs (overlay 13).
class AirmetsDrawer : public GeoStyledAreasDrawer {
public:
    AirmetsDrawer();
};

/// Government SIGMETs (overlay 15).
class CorvaneSIGMETDrawer : public GeoStyledAreasDrawer {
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
