/*
 * Supplies what the hurricane and warning area drawers need: styles that set colours or choose a
 * style key, and factories that join each drawer to its style. The cone and wind factories also
 * pass a function that finds an object's outline, so one template serves both kinds.
 */
#include "engine/geodata/drawing/GeoWeatherDrawingStyles.hpp"

#include "engine/geodata/callouts/GeoDrawingContext.hpp"
#include "engine/geodata/drawing/GeoAreaFamilyDrawers.hpp"
#include "engine/geodata/drawing/GeoObjectsDrawer.hpp"
#include "engine/geodata/drawing/GeoPolylineDrawer.hpp"
#include "engine/geodata/families/GeoHurricaneObject.hpp"
#include "engine/geodata/families/GeoWatchesAndWarningsObject.hpp"
#include "engine/geodata/objects/GeoObject.hpp"

namespace engine {

int HurricaneConesDrawingStyle::applyStyleForObject(const GeoObject* object, GeoDrawingContext& context) {
    // An object of another kind, or a cone without a colour, leaves the context's current fill
    // colour in place; the answer is still fill.
    if (const auto* cone = dynamic_cast<const GeoHurricaneConeObject*>(object))
        if (auto color = cone->color()) context.setFillColor(*color);
    return kPathFill;
}

std::optional<std::string> WnWDrawingStyle::styleKeyForObject(const GeoObject& object) const {
    if (const auto* warning = dynamic_cast<const GeoWatchesAndWarningsObject*>(&object)) return warning->styleKey();
    return std::nullopt;
}

namespace {

// Answers the address of the array that trackArray() refers to, not a copy, and null when the
// object is not a Track.
template <typename Track>
const GeoPolylineDrawer::PointList* trackOutline(const GeoObject& object) {
    const auto* track = dynamic_cast<const Track*>(&object);
    return track ? &track->trackArray() : nullptr;
}

}  // namespace

std::shared_ptr<GeoObjectsDrawer> makeHurricaneConesDrawer() {
    return std::make_shared<HurricaneConesDrawer>(std::make_shared<HurricaneConesDrawingStyle>(),
                                                  &trackOutline<GeoHurricaneConeObject>);
}

std::shared_ptr<GeoObjectsDrawer> makeHurricaneWindsDrawer() {
    return std::make_shared<HurricaneWindsDrawer>(std::make_shared<HurricaneWindsDrawingStyle>(),
                                                  &trackOutline<GeoHurricaneWindObject>);
}

std::shared_ptr<GeoObjectsDrawer> makeWnWObjectsDrawer() {
    return std::make_shared<WnWObjectsDrawer>(std::make_shared<WnWDrawingStyle>());
}

}  // namespace engine
