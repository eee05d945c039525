/*
 * Screens storm cells against exclude options taken from the settings, and hands earthquakes'
 * valid-date updates to their own class along with this manager's date formatter.
 */
#include "engine/geodata/managers/GeoFamilyManagers.hpp"

#include "engine/foundation/layers/KZJOverlay.hpp"
#include "engine/foundation/layers/KZJOverlayExcludeOptions.hpp"
#include "engine/foundation/settings/KZJSettingsSnapshot.hpp"
#include "engine/geodata/families/GeoEarthquakeObject.hpp"
#include "engine/geodata/families/GeoStormCellObject.hpp"
#include "platform/foundation/Date.hpp"

namespace engine {

std::shared_ptr<const KZJOverlayExcludeOptions> GeoStormCellObjectManager::excludeOptions() const {
    auto settings = settingsSnapshot();
    // Options on the current type's overlay replace the global ones outright, with no merging; the
    // global ones serve when the overlay is absent or carries none.
    if (auto configured = settings->overlayAtType(currentGeoType()); configured && configured->excludeOptions())
        return configured->excludeOptions();
    return settings->globalStormCellOptions;
}

bool GeoStormCellObjectManager::filterOutParsedObject(const GeoObject& object) {
    const auto* cell = dynamic_cast<const GeoStormCellObject*>(&object);
    auto options = excludeOptions();
    // An object of another class (the cast gives null) or a lack of options means nothing is
    // filtered out.
    if (!cell || !options) return false;
    return options->excludesCell(cell->severity(), cell->height(), platform::now());
}

void GeoEarthquakeObjectManager::updateValidDateInObject(GeoEarthquakeObject& object) const {
    GeoEarthquakeObject::updateValidDateInObject(object, dateFormatter());
}

}  // namespace engine
