/*
 * Two drawing styles that take their look from the object drawn: a cone supplies its fill colour,
 * a warning its style key.
 */
#include "engine/geodata/GeoWeatherDrawingStyles.hpp"

#include "engine/geodata/GeoDrawingContext.hpp"
#include "engine/geodata/GeoHurricaneObject.hpp"
#include "engine/geodata/GeoWatchesAndWarningsObject.hpp"

namespace engine {

int HurricaneConesDrawingStyle::applyStyleForObject(const GeoObject* object, GeoDrawingContext& context) {
    // A null object, another class or a cone without a colour leaves the context's fill colour
    // unchanged.
    if (const auto* cone = dynamic_cast<const GeoHurricaneConeObject*>(object))
        if (auto color = cone->color()) context.setFillColor(*color);
    return kPathFill;
}

std::optional<std::string> WnWDrawingStyle::styleKeyForObject(const GeoObject& object) const {
    if (const auto* warning = dynamic_cast<const GeoWatchesAndWarningsObject*>(&object)) return warning->styleKey();
    return std::nullopt;
}

}  // namespace engine
