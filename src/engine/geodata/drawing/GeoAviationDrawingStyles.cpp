/*
 * Finds the style document entry for an aviation object and colours ocean tracks in code. A key
 * lookup casts the object to its own family and asks it for the key; an object of another family
 * has no key, and `AreaDrawingStyle` then uses its defaults. The keys answered here must equal
 * those passed to `addStyleName` before a reload, since a reload keeps no other entries.
 */
#include "engine/geodata/drawing/GeoAviationDrawingStyles.hpp"

#include "engine/geodata/callouts/GeoDrawingContext.hpp"
#include "engine/geodata/families/GeoAirmetObject.hpp"
#include "engine/geodata/families/GeoCorvaneSIGMETObject.hpp"
#include "engine/geodata/families/GeoEnrouteHazardObject.hpp"
#include "engine/geodata/families/GeoOceanTrackObject.hpp"
#include "engine/geodata/families/GeoTAPSAreasObject.hpp"
#include "engine/geodata/objects/GeoObject.hpp"

namespace engine {

std::optional<std::string> EnrouteHazardDrawingStyle::styleKeyForObject(const GeoObject& object) const {
    if (const auto* hazard = dynamic_cast<const GeoEnrouteHazardObject*>(&object)) return hazard->hazardType();
    return std::nullopt;
}

std::optional<std::string> AirmetsDrawingStyle::styleKeyForObject(const GeoObject& object) const {
    if (const auto* airmet = dynamic_cast<const GeoAirmetObject*>(&object)) return airmet->styleKey();
    return std::nullopt;
}

std::optional<std::string> CorvaneSIGMETsDrawingStyle::styleKeyForObject(const GeoObject& object) const {
    if (const auto* sigmet = dynamic_cast<const GeoCorvaneSIGMETObject*>(&object)) return sigmet->styleKey();
    return std::nullopt;
}

std::optional<std::string> TAPSAreasDrawingStyle::styleKeyForObject(const GeoObject& object) const {
    if (const auto* area = dynamic_cast<const GeoTAPSAreasObject*>(&object)) return area->styleKey();
    return std::nullopt;
}

int OceanTrackDrawingStyle::applyStyleForObject(const GeoObject* object, GeoDrawingContext& context) {
    // The mode answered is stroke alone, so no fill colour is set.
    context.setStrokeColor(colorForObject(object));
    context.setLineWidth(outlineThickness);
    return kPathStroke;
}

platform::ui::Color OceanTrackDrawingStyle::colorForObject(const GeoObject* object) {
    // The cast gives null for a null object as well as for another family, and both then go
    // through the switch as `kUnknownType`.
    const auto* track = dynamic_cast<const GeoOceanTrackObject*>(object);
    switch (track ? track->objectType() : GeoOceanTrackObject::kUnknownType) {
        case 0:
        case 2:
            return platform::ui::Color::white();
        case 1:
        case 3:
            return platform::ui::Color::rgb255(217, 170, 170);
        default:
            return platform::ui::Color::red();
    }
}

}  // namespace engine
