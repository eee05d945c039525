/*
 * Strokes the track line of each hurricane track object held by the drawer, letting the style set
 * up the context before the inherited polyline code draws the points. Objects of other kinds are
 * skipped.
 */
#include "engine/geodata/drawing/HurricaneTracksDrawer.hpp"

#include "engine/foundation/util/KZJConstants.hpp"
#include "engine/geodata/callouts/GeoDrawingContext.hpp"
#include "engine/geodata/drawing/GeoDrawingStyle.hpp"
#include "engine/geodata/families/GeoHurricaneObject.hpp"
#include "platform/map/MapView.hpp"
#include "platform/ui/View.hpp"

namespace engine {

HurricaneTracksDrawer::HurricaneTracksDrawer() : GeoPolylineDrawer(std::make_shared<HurricaneTracksDrawingStyle>()) {}

void HurricaneTracksDrawer::drawInContext(GeoDrawingContext& context, const platform::map::MapView& mapView,
                                          const platform::ui::View& drawerView) {
    for (const auto& object : geoObjects()) {
        const auto* track = dynamic_cast<const GeoHurricaneTrackObject*>(object.get());
        if (!track) continue;
        // Saved before the style is applied, so one track's colour and width do not carry over to
        // the next.
        context.saveGState();
        // A style that answers "not set" leaves this track undrawn; the state is still restored.
        if (style()->applyStyleForObject(object.get(), context) != gGeoDrawerStyleIsNotSet)
            drawPolylineWithArray(context, track->trackArray(), mapView, drawerView);
        context.restoreGState();
    }
}

}  // namespace engine
