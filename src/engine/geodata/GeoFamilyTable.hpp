#pragma once

#include <cstdint>
#include <memory>
#include <span>

namespace engine {

class KZJGeoObjectManager;
class KZJOverlay;

/// One feature family: the overlay data type that selects it and the manager that loads it.
/// Adding a family is one row of `kGeoFamilies` (GeoFamilyTable.cpp).
struct GeoFamily {
    std::int32_t dataType;
    const char* managerClass;
    std::shared_ptr<KZJGeoObjectManager> (*create)(std::shared_ptr<KZJOverlay> overlay);
};

/// The data type of the wind animation, which the overlay controller switches without a
/// manager.
inline constexpr std::int32_t kWindAnimationDataType = 25;
/// The data type of the radar sites.
inline constexpr std::int32_t kRadarSitesDataType = 26;

std::span<const GeoFamily> geoFamilies();
/// The family of a data type; null when it has none.
const GeoFamily* geoFamilyForDataType(std::int32_t dataType);

}  // namespace engine
