#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/geodata/drawing/GeoPolylineDrawer.hpp"
#include "engine/geodata/objects/GeoObject.hpp"
#include "platform/ui/Geometry.hpp"

namespace engine {

class KZJAreaObject;
class GeoDrawingContext;
class GeoObjectInfoCell;

/// The base of the area drawers: polygons drawn in the mode their style answers, hit tests
/// inside polygons (also those whose longitudes run past 180 degrees), the visible-area
/// filter, the callout rectangle for a tapped point and the order of callout cells.
///
/// For subclasses: override `drawInContext`; for each object of `geoObjectsInMapView`
/// (areas whose label point or bounding box is near the visible map), skip it when
/// `areaObject(area, mapView, mapView)` says it is invisible, let the style set the context
/// (`style()->applyStyleForObject` answers the mode, -1 = not drawn) and call
/// `drawPolygonWithArray(context, area.areaPoints(), mode, mapView, drawerView)`. The hit
/// test (`objectsInRect`) needs nothing more: it tests the objects' `areaPoints`, gives each
/// hit cell the style's `colorForObject` as background and sorts warnings last.
class GeoAreasDrawer : public GeoPolylineDrawer {
public:
    using CellList = std::vector<std::shared_ptr<GeoObjectInfoCell>>;

    using GeoPolylineDrawer::GeoPolylineDrawer;

    /// Fills and/or strokes the polygon by `mode`, each part (between separators, and each
    /// side of the date-line split) as its own path.
    void drawPolygonWithArray(GeoDrawingContext& context, const PointList& points, int mode,
                              const platform::map::MapView& mapView, const platform::ui::View& drawerView) const;
    /// Whether `point` (map-view coordinates) lies in the polygon under the non-zero rule. A
    /// step between consecutive points from beyond -E to beyond +E (E =
    /// `mapEdgeLongitudeValue`) shifts the points after it by a turn until the step back; when
    /// the point is not inside, the whole polygon is tried once more shifted the other way.
    bool doesPolygonWithArray(const PointList& points, const platform::map::MapView& mapView,
                              platform::ui::Point point) const;

    /// Whether the map may be centred on this latitude / longitude at a zoom level, so that
    /// the centre stays out of the area where the world repeats.
    static bool canMoveMapToLatitude(double latitude, unsigned zoomLevel);
    static bool canMoveMapToLongitude(double longitude, unsigned zoomLevel);
    /// The zoom level of the map (its `mapZoomLevel` when it is an engine map).
    static unsigned zoomLevelOfMap(const platform::map::MapView& mapView);

    /// Centres the map on the tapped place as far as the limits allow and answers where a
    /// callout of `size` goes: centred, shifted by what the map could not move, at least 30
    /// points from the left, 10 from the other edges. `needsTimeout` is NO only when neither
    /// coordinate could be moved to.
    static platform::ui::Rect rectForTappedPoint(platform::ui::Point tappedPoint, platform::map::MapView& mapView,
                                                 platform::ui::Size size, bool& needsTimeout);

    /// Whether the object's bounding box lies wholly outside the view's neighbourhood (the
    /// view's frame grown by half its size on every side).
    static bool areaObject(const KZJAreaObject& object, const platform::map::MapView& mapView,
                           const platform::ui::View& view);
    /// The callout cells of the areas containing the tap's centre or whose label point lies
    /// in `rect`; none without a hit.
    std::optional<CellList> objectsInRect(const platform::ui::Rect& rect,
                                          const platform::map::MapView& mapView) override;
    /// Weather-warning cells after the others, sorted by their type tag, when there are at
    /// least two of them; otherwise the cells as given.
    static CellList sortCalloutViewsBySeverity(const CellList& cells);
    /// The areas whose label point or bounding box meets the map's bounds grown by a fifth.
    std::optional<GeoObjectList> geoObjectsInMapView(const platform::map::MapView& mapView) const override;

    /// The bounding box of an area in map-view coordinates.
    static platform::ui::Rect boundingBoxOnMap(const KZJAreaObject& object, const platform::map::MapView& mapView);

private:
    bool drawnPiecesContain(const PointList& points, const platform::map::MapView& mapView,
                            platform::ui::Point point) const;
};

}  // namespace engine
