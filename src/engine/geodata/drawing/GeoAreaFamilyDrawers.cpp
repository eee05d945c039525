/*
 * Draws the polygons of the area families, and the extra line lists some of them carry. Apart from
 * the track drawer, which walks its whole object list, the drawers go through one shared loop that
 * picks the areas near the map, applies the style and passes on the drawing mode. The polygon and
 * polyline calls come from the areas base. Each object's style is set between a save and a restore
 * of the graphics state, so it does not leak into the next object.
 */
#include "engine/geodata/drawing/GeoAreaFamilyDrawers.hpp"

#include "engine/geodata/callouts/GeoDrawingContext.hpp"
#include "engine/geodata/drawing/GeoDrawingStyle.hpp"
#include "engine/geodata/objects/GeoObject.hpp"
#include "engine/geodata/objects/KZJAreaObject.hpp"
#include "platform/map/MapView.hpp"

namespace engine {

namespace {

// The visible areas that lie near the map, with their style applied; `draw` gets each one
// with the mode the style answered (never -1), inside its own graphics state.
template <typename Draw>
void forEachVisibleArea(const GeoAreasDrawer& drawer, GeoDrawingContext& context, const platform::map::MapView& mapView,
                        Draw&& draw) {
    // A nullopt answer becomes an empty list, so the loop simply does nothing when no object is
    // near.
    for (const auto& object : drawer.geoObjectsInMapView(mapView).value_or(GeoObjectList{})) {
        const auto* area = dynamic_cast<const KZJAreaObject*>(object.get());
        // areaObject answers true for an area that lies far off, hence the skip. The list already
        // holds areas whose box or label is near the map, so this can drop one taken for its label
        // alone.
        if (!area || GeoAreasDrawer::areaObject(*area, mapView, mapView)) continue;
        context.saveGState();
        // The style writes to the context, so the state is saved first and restored even when the
        // answer is -1.
        const int mode = drawer.style() ? drawer.style()->applyStyleForObject(object.get(), context) : -1;
        if (mode >= 0) draw(*area, mode);
        context.restoreGState();
    }
}

}  // namespace

void GeoTrackAreasDrawer::drawInContext(GeoDrawingContext& context, const platform::map::MapView& mapView,
                                        const platform::ui::View& drawerView) {
    for (const auto& object : geoObjects()) {
        const PointList* outline = outline_ ? outline_(*object) : nullptr;
        // Leaves before the state is saved, which keeps saves and restores paired.
        if (!outline) continue;
        context.saveGState();
        const int mode = style() ? style()->applyStyleForObject(object.get(), context) : -1;
        if (mode >= 0) drawPolygonWithArray(context, *outline, mode, mapView, drawerView);
        context.restoreGState();
    }
}

void WnWObjectsDrawer::drawInContext(GeoDrawingContext& context, const platform::map::MapView& mapView,
                                     const platform::ui::View& drawerView) {
    forEachVisibleArea(*this, context, mapView, [&](const KZJAreaObject& area, int mode) {
        const bool outlined = !area.linePoints().empty();
        // With an outline list the polygon is reduced to a fill: kPathFillStroke fills here and
        // strokes the list below, while kPathFill strokes nothing. Without a list the style's mode
        // is used unchanged.
        drawPolygonWithArray(context, area.areaPoints(), outlined ? kPathFill : mode, mapView, drawerView);
        if (outlined && (mode == kPathStroke || mode == kPathFillStroke))
            drawPolylineWithArray(context, area.linePoints(), mapView, drawerView);
    });
}

void GeoPlainAreasDrawer::drawInContext(GeoDrawingContext& context, const platform::map::MapView& mapView,
                                        const platform::ui::View& drawerView) {
    forEachVisibleArea(*this, context, mapView, [&](const KZJAreaObject& area, int mode) {
        drawPolygonWithArray(context, area.areaPoints(), mode, mapView, drawerView);
    });
}

MarineForecastDrawer::MarineForecastDrawer() : GeoAreasDrawer(std::make_shared<MarineForecastDrawingStyle>()) {}

void MarineForecastDrawer::drawInContext(GeoDrawingContext& context, const platform::map::MapView& mapView,
                                         const platform::ui::View& drawerView) {
    forEachVisibleArea(*this, context, mapView, [&](const KZJAreaObject& area, int mode) {
        drawPolygonWithArray(context, area.areaPoints(), mode, mapView, drawerView);
        // Drawn after the polygon so the line lies on top of the fill; unlike the warnings, it
        // does not depend on the mode.
        if (!area.linePoints().empty()) drawPolylineWithArray(context, area.linePoints(), mapView, drawerView);
    });
}

}  // namespace engine
