#pragma once

#include <memory>

#include "engine/geodata/drawing/GeoAreasDrawer.hpp"

namespace engine {

class GeoDrawingStyle;
class GeoObject;
class GeoObjectsDrawer;

/// The drawers of the area families: each draws its objects' polygons in the path drawing
/// mode its style answers (an object the style answers -1 for is not drawn), some add a
/// second, stroked line list, and all but the hurricane drawers answer taps through the areas
/// base. A family hands its style to the constructor; its drawer-table row reads, for
/// example, `[] { return std::shared_ptr<GeoObjectsDrawer>(std::make_shared<WnWObjectsDrawer>(
/// std::make_shared<WnWDrawingStyle>())); }`.
///
/// Line lists (`linePoints`) are stroked as polylines, part by part: their parts are open
/// stretches of an outline, and closing them would draw the very joins they leave out.

/// Hurricane forecast cones and wind bands (overlay 7): every object (not only the visible
/// ones) is drawn as the polygon of its track points; taps give no callout.
class GeoTrackAreasDrawer : public GeoAreasDrawer {
public:
    /// The outline of an object of the family (its track points); null for an object of
    /// another class.
    using Outline = const PointList* (*)(const GeoObject& object);

    GeoTrackAreasDrawer(std::shared_ptr<GeoDrawingStyle> style, Outline outline)
        : GeoAreasDrawer(std::move(style)), outline_(outline) {}
    void drawInContext(GeoDrawingContext& context, const platform::map::MapView& mapView,
                       const platform::ui::View& drawerView) override;
    std::optional<CellList> objectsInRect(const platform::ui::Rect&, const platform::map::MapView&) override {
        return std::nullopt;
    }

private:
    Outline outline_;
};

class HurricaneConesDrawer : public GeoTrackAreasDrawer {
public:
    using GeoTrackAreasDrawer::GeoTrackAreasDrawer;
};

class HurricaneWindsDrawer : public GeoTrackAreasDrawer {
public:
    using GeoTrackAreasDrawer::GeoTrackAreasDrawer;
};

/// Weather watches and warnings (overlay 10). A warning with an outline list is filled
/// without its own outline, and the outline list is stroked when the style strokes.
class WnWObjectsDrawer : public GeoAreasDrawer {
public:
    using GeoAreasDrawer::GeoAreasDrawer;
    void drawInContext(GeoDrawingContext& context, const platform::map::MapView& mapView,
                       const platform::ui::View& drawerView) override;
};

/// The plain area families: each visible area drawn in its style's mode.
class GeoPlainAreasDrawer : public GeoAreasDrawer {
public:
    using GeoAreasDrawer::GeoAreasDrawer;
    void drawInContext(GeoDrawingContext& context, const platform::map::MapView& mapView,
                       const platform::ui::View& drawerView) override;
};

/// En-route aviation hazards (overlay 12).
class EnrouteHazardDrawer : public GeoPlainAreasDrawer {
public:
    using GeoPlainAreasDrawer::GeoPlainAreasDrawer;
};

/// SIGMETs (overlay 11).
class SIGMETsDrawer : public GeoPlainAreasDrawer {
public:
    using GeoPlainAreasDrawer::GeoPlainAreasDrawer;
};

/// Turbulence advisory areas (overlay 22).
class TAPSAreasDrawer : public GeoPlainAreasDrawer {
public:
    using GeoPlainAreasDrawer::GeoPlainAreasDrawer;
};

/// Marine forecast zones (overlay 19), coastal and offshore: each zone filled in its style,
/// and its outline list, when it has one, stroked.
class MarineForecastDrawer : public GeoAreasDrawer {
public:
    /// With the marine zones' own style.
    MarineForecastDrawer();
    explicit MarineForecastDrawer(std::shared_ptr<GeoDrawingStyle> style) : GeoAreasDrawer(std::move(style)) {}
    static std::shared_ptr<GeoObjectsDrawer> create() { return std::make_shared<MarineForecastDrawer>(); }
    void drawInContext(GeoDrawingContext& context, const platform::map::MapView& mapView,
                       const platform::ui::View& drawerView) override;
};

}  // namespace engine
