#pragma once

#include <cstdint>
#include <memory>
#include <span>

namespace engine {

class KZJGeoObjectManager;
class KZJOverlay;

/// One feature family: the overlay data type that selects it and the manager that loads it.
/// Adding a family is one row of `kGeoFamilies` (GeoFamilyTable.cpp); the manager answers
/// the rest of the family's row (`currentGeoType`, `createParserObject` and so the object
/// class, its element and the lock's name, `geoObjectDateFormat`), and a family that needs
/// configuration of its own (the "dataType" parameter of warnings and marine zones) says
/// what is missing through `configurationError`.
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

/// The manager of the overlay's family; null when its data type has none, or when the
/// overlay's configuration does not say what the family needs (that is logged, the
/// overlay then simply has no objects).
std::shared_ptr<KZJGeoObjectManager> createGeoObjectManager(const std::shared_ptr<KZJOverlay>& overlay);
std::shared_ptr<KZJGeoObjectManager> createGeoObjectManager(const GeoFamily& family,
                                                            const std::shared_ptr<KZJOverlay>& overlay);

}  // namespace engine
