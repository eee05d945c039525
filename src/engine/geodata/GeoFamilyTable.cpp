/*
 * Connects an overlay's data type number with the function that builds the manager for it.
 * geoFamilyForDataType finds one row, geoFamilies hands out the whole table, and the caller then
 * calls the row's create function with its overlay.
 */
#include "engine/geodata/GeoFamilyTable.hpp"

#include "engine/geodata/GeoAviationManagers.hpp"
#include "engine/geodata/GeoFamilyManagers.hpp"
#include "engine/geodata/GeoMarineManagers.hpp"
#include "engine/geodata/GeoTrafficIncidentsObjectManager.hpp"
#include "engine/geodata/GeoWeatherFamilyManagers.hpp"

namespace engine {

namespace {

// Gives every manager class a plain function of the same signature, so that its address fits the
// table's create column.
template <typename Manager>
std::shared_ptr<KZJGeoObjectManager> make(std::shared_ptr<KZJOverlay> overlay) {
    return KZJGeoObjectManager::create<Manager>(std::move(overlay));
}

// The numbers must stay unique, because the lookup stops at the first match. Rows need not be in
// numeric order, though geoFamilies() exposes the order they have. Type 19 uses the manager's own
// factory instead of make.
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

// The span refers to a constant static array, so callers may keep it.
std::span<const GeoFamily> geoFamilies() {
    return kGeoFamilies;
}

// Type 14 yields the METARs row, while 25, which has no row, yields null. The result points into
// the static table and must not be deleted.
const GeoFamily* geoFamilyForDataType(std::int32_t dataType) {
    for (const auto& family : kGeoFamilies)
        if (family.dataType == dataType) return &family;
    return nullptr;
}

}  // namespace engine
