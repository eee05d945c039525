/*
 * Looks up rows of the family catalog and turns an overlay into a configured geo object manager.
 * The look-ups walk `geoFamilies()` in catalog order and return the first match, so a later row
 * with the same key is never reached through them. Creation goes from the overlay's data type to
 * its row, then to the row's factory, then to `checkConfiguration`.
 */
#include "engine/geodata/managers/GeoFamilyTable.hpp"

#include <string>
#include <typeinfo>

#include "engine/foundation/layers/KZJOverlay.hpp"
#include "engine/geodata/managers/KZJGeoObjectManager.hpp"
#include "engine/geodata/objects/GeoObject.hpp"

namespace engine {

// The rows themselves (`geoFamilies`) are the catalog's (catalog/GeoFamilyCatalog.cpp).

std::string GeoFamily::element() const {
    auto object = newObject ? newObject() : nullptr;
    return object ? object->rootXMLTag() : std::string();
}

const GeoFamily* geoFamilyForDataType(std::int32_t dataType) {
    for (const auto& family : geoFamilies())
        if (family.dataType == dataType) return &family;
    return nullptr;
}

// Type equality is exact: an object of a derived class gets 0 unless a row names that class
// itself.
std::int32_t geoFamilyDataTypeOfClass(const std::type_info& objectClass) {
    for (const auto& family : geoFamilies()) {
        for (const auto& drawn : family.classes)
            if (*drawn.objectClass == objectClass) return family.dataType;
        // A family that draws nothing (watch boxes) still names the object its manager makes.
        if (family.newObject && family.classes.empty()) {
            const auto object = family.newObject();
            // `typeid` on a reference to a polymorphic class gives the dynamic type of the object
            // made, not `GeoObject`.
            const GeoObject& made = *object;
            if (typeid(made) == objectClass) return family.dataType;
        }
    }
    return 0;
}

const GeoFamily* geoFamilyForManager(const std::type_info& managerType) {
    for (const auto& family : geoFamilies())
        if (family.managerType && *family.managerType == managerType) return &family;
    return nullptr;
}

platform::Result<std::shared_ptr<KZJGeoObjectManager>> createGeoObjectManager(
    const std::shared_ptr<KZJOverlay>& overlay) {
    const GeoFamily* family = overlay ? geoFamilyForDataType(overlay->getDataType()) : nullptr;
    // A null overlay and an unknown data type both succeed with a null manager, so callers must
    // test the pointer as well as the result.
    if (!family) return std::shared_ptr<KZJGeoObjectManager>();
    return createGeoObjectManager(*family, overlay);
}

platform::Result<std::shared_ptr<KZJGeoObjectManager>> createGeoObjectManager(
    const GeoFamily& family, const std::shared_ptr<KZJOverlay>& overlay) {
    auto manager = family.create(overlay);
    if (!manager) return manager;
    // The check is a virtual call, so it needs the built manager; on failure only the error is
    // returned, prefixed with the row's manager class.
    if (auto checked = manager->checkConfiguration(); !checked) {
        platform::Error error = checked.error();
        error.description = std::string(family.managerClass) + ": " + error.description;
        return error;
    }
    return manager;
}

}  // namespace engine
