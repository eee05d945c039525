#pragma once

#include <vector>

#include "engine/geodata/drawing/GeoPolylineDrawer.hpp"
#include "engine/geodata/objects/GeoObject.hpp"
#include "platform/ui/Color.hpp"
#include "platform/ui/Geometry.hpp"

namespace engine {

/// A flight route (overlay 8): its positions joined in order, broken at the 180th meridian,
/// with a blue dot on every way point (great-circle arc points are joined but not marked).
class FlightRouteDrawer : public GeoPolylineDrawer {
public:
    FlightRouteDrawer();
    void drawInContext(GeoDrawingContext& context, const platform::map::MapView& mapView,
                       const platform::ui::View& drawerView) override;
    /// Builds the route of `positions` into `path` (every leg its own subpath) and answers
    /// the way points to mark.
    static std::vector<platform::ui::Point> routePath(const GeoObjectList& positions,
                                                      const platform::map::MapView& mapView,
                                                      const platform::ui::View& drawerView, platform::ui::Path& path);
};

/// Oceanic tracks (overlay 24): each track's line in its style's colour and its title at the
/// middle of the line; a tap within 20 points of a line gives the track's callout cell, grey
/// for eastbound tracks and pale red for westbound ones.
class OceanTrackDrawer : public GeoPolylineDrawer {
public:
    /// Half the width of the band around a line that a tap hits.
    static constexpr double kHitBandWidth = 40;

    OceanTrackDrawer();
    void drawInContext(GeoDrawingContext& context, const platform::map::MapView& mapView,
                       const platform::ui::View& drawerView) override;
    std::optional<std::vector<std::shared_ptr<GeoObjectInfoCell>>> objectsInRect(
        const platform::ui::Rect& rect, const platform::map::MapView& mapView) override;
    /// Whether `point` (map-view coordinates) lies on the 40-point-wide stroke of the line.
    static bool isNearLine(const PointList& points, const platform::map::MapView& mapView, platform::ui::Point point);

    const platform::ui::Color& colorEast() const { return colorEast_; }
    const platform::ui::Color& colorWest() const { return colorWest_; }

private:
    platform::ui::Color colorEast_;
    platform::ui::Color colorWest_;
};

}  // namespace engine
