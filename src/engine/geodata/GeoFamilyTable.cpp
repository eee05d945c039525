#include "engine/geodata/GeoFamilyTable.hpp"

#include <string>

#include "engine/geodata/GeoFamilyManagers.hpp"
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
