#include "engine/geodata/GeoFamilyTable.hpp"

#include "engine/geodata/GeoFamilyManagers.hpp"
#include "engine/geodata/GeoTrafficIncidentsObjectManager.hpp"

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
    {17, "GeoTrafficIncidentsObjectManager", &make<GeoTrafficIncidentsObjectManager>},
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

}  // namespace engine
