#include "engine/geodata/managers/GeoFamilyTable.hpp"

#include <string>

#include "engine/geodata/managers/GeoAviationManagers.hpp"
#include "engine/geodata/managers/GeoFamilyManagers.hpp"
#include "engine/geodata/managers/GeoMarineManagers.hpp"
#include "engine/geodata/managers/GeoTrafficIncidentsObjectManager.hpp"
#include "engine/geodata/managers/GeoWeatherFamilyManagers.hpp"
#include "engine/services/KZJOverlay.hpp"
#include "platform/foundation/Log.hpp"

namespace engine {

namespace {

template <typename Manager>
std::shared_ptr<KZJGeoObjectManager> make(std::shared_ptr<KZJOverlay> overlay) {
    return KZJGeoObjectManager::create<Manager>(std::move(overlay));
}

constexpr GeoFamily kGeoFamilies[] = {
    {1, "GeoLightningObjectManager", &make<GeoLightningObjectManager>},
    {2, "GeoStormCellObjectManager", &make<GeoStormCellObjectManager>},
    {3, "GeoWatchBoxObjectManager", &make<GeoWatchBoxObjectManager>},
    {4, "GeoEarthquakeObjectManager", &make<GeoEarthquakeObjectManager>},
    {7, "GeoHurricaneObjectManager", &make<GeoHurricaneObjectManager>},
    {10, "GeoWatchesAndWarningsObjectManager", &make<GeoWatchesAndWarningsObjectManager>},
    {27, "GeoVRDNObjectManager", &make<GeoVRDNObjectManager>},
    {8, "GeoFlightRoutePositionObjectManager", &make<GeoFlightRoutePositionObjectManager>},
    {11, "GeoSIGMETsObjectManager", &make<GeoSIGMETsObjectManager>},
    {12, "GeoEnrouteHazardObjectManager", &make<GeoEnrouteHazardObjectManager>},
    {13, "GeoAirmetObjectManager", &make<GeoAirmetObjectManager>},
    {14, "GeoMETARsObjectManager", &make<GeoMETARsObjectManager>},
    {15, "GeoCorvaneSIGMETObjectManager", &make<GeoCorvaneSIGMETObjectManager>},
    {16, "GeoTFRsObjectManager", &make<GeoTFRsObjectManager>},
    {21, "GeoTAPSObjectManager", &make<GeoTAPSObjectManager>},
    {22, "GeoTAPSAreasObjectManager", &make<GeoTAPSAreasObjectManager>},
    {23, "GeoLightningStrikeObjectManager", &make<GeoLightningStrikeObjectManager>},
    {24, "GeoOceanTrackObjectManager", &make<GeoOceanTrackObjectManager>},
    {18, "GeoBuoyObjectManager", &make<GeoBuoyObjectManager>},
    {19, "GeoMarineForecastObjectManager", &GeoMarineForecastObjectManager::createForOverlay},
    {20, "GeoTideObjectManager", &make<GeoTideObjectManager>},
    {26, "GeoRadarsObjectManager", &make<GeoRadarsObjectManager>},
    {17, "GeoTrafficIncidentsObjectManager", &make<GeoTrafficIncidentsObjectManager>},
    {28, "GeoTropicalModelManager", &make<GeoTropicalModelManager>},
};

}  // namespace

std::span<const GeoFamily> geoFamilies() {
    return kGeoFamilies;
}

const GeoFamily* geoFamilyForDataType(std::int32_t dataType) {
    for (const auto& family : kGeoFamilies)
        if (family.dataType == dataType) return &family;
    return nullptr;
}

std::shared_ptr<KZJGeoObjectManager> createGeoObjectManager(const std::shared_ptr<KZJOverlay>& overlay) {
    const GeoFamily* family = overlay ? geoFamilyForDataType(overlay->getDataType()) : nullptr;
    return family ? createGeoObjectManager(*family, overlay) : nullptr;
}

std::shared_ptr<KZJGeoObjectManager> createGeoObjectManager(const GeoFamily& family,
                                                            const std::shared_ptr<KZJOverlay>& overlay) {
    auto manager = family.create(overlay);
    if (!manager) return nullptr;
    // A configuration error stops nothing: the overlay stays without a manager, as an
    // unknown data type does, and the next request for its manager tries again.
    if (auto error = manager->configurationError()) {
        platform::log(std::string(family.managerClass) + ": " + *error);
        return nullptr;
    }
    return manager;
}

}  // namespace engine
