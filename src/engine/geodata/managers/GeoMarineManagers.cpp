/*
 * Picks the object class that marine zones and radar sites are parsed into, and adds outlines to
 * finished zones. The zone kind read from the overlay's configuration drives both the
 * configuration check and the choice of class while parsing. Finishing a zone then derives its
 * line points from its area points.
 */
#include "engine/geodata/managers/GeoMarineManagers.hpp"

#include "engine/foundation/layers/KZJOverlay.hpp"
#include "engine/geodata/families/GeoMarineForecastObject.hpp"
#include "engine/geodata/families/GeoRadarObject.hpp"
#include "engine/geodata/managers/GeoOutlines.hpp"

namespace engine {

// The match is exact and case-sensitive: "coastal", a missing parameter and a null configuration
// all give an empty string.
std::string GeoMarineForecastObjectManager::zoneKind(const KZJOverlay& overlay) {
    auto config = overlay.dataProviderConfig();
    const std::string kind = config ? config->parameter("dataType").value_or("") : "";
    return kind == "Coastal" || kind == "Offshore" ? kind : "";
}

platform::Result<void> GeoMarineForecastObjectManager::checkConfiguration() const {
    // A configuration fault, not a programming error: the overlay stays empty and the
    // engine goes on.
    if (overlay() && !zoneKind(*overlay()).empty()) return {};
    return platform::Error{kGeoFamilyErrorDomain, kGeoFamilyMisconfigured,
                           "DataProvider config for MarineForecast overlay should have defined dataType param."};
}

std::shared_ptr<GeoObject> GeoMarineForecastObjectManager::createParserObject() {
    // Anything but "Offshore" becomes a coastal zone, so an unknown kind has to be refused
    // earlier, by `checkConfiguration`.
    if (zoneKind(loadOverlay()) == "Offshore") return std::make_shared<GeoMarineForecastOffshoreObject>();
    return std::make_shared<GeoMarineForecastCoastalObject>();
}

void GeoMarineForecastObjectManager::finalizeAreaObject(GeoObject& object, std::size_t index) {
    // The base step runs first, so the outline is built from the area points as it leaves them.
    KZJAreaObjectManager::finalizeAreaObject(object, index);
    auto* zone = dynamic_cast<GeoMarineForecastBaseObject*>(&object);
    if (!zone) return;
    zone->linePoints() = GeoOutlines::marineForecast(zone->areaPoints());
}

std::shared_ptr<GeoObject> GeoRadarsObjectManager::createParserObject() {
    return std::make_shared<GeoRadarObject>(overlay());
}

}  // namespace engine
