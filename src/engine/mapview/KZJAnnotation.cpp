/*
 * Supplies the callout texts from the map settings' selected location, looked up again on each
 * call, whereas the description uses the annotation's own coordinate.
 */
#include "engine/mapview/KZJAnnotation.hpp"

#include <cstdio>
#include <cstdlib>

#include "engine/foundation/locations/KZJLocationsStorage.hpp"
#include "engine/foundation/settings/KZJSettings.hpp"
#include "engine/mapview/KZJMapView.hpp"

namespace engine {

namespace {

std::optional<KZJLocationsStorage::Info> selectedLocation(const std::shared_ptr<KZJMapView>& map) {
    // A map that has gone away and settings without a location storage both count as no selection.
    if (!map || !map->settings().locationStorage()) return std::nullopt;
    return map->settings().locationStorage()->getSelectedLocationInfo();
}

std::string format(const char* pattern, double a, double b) {
    char buffer[96];
    // The pattern must consume exactly two doubles; snprintf cuts longer text to 95 characters.
    std::snprintf(buffer, sizeof buffer, pattern, a, b);
    return buffer;
}

}  // namespace

std::optional<std::string> KZJAnnotation::title() const {
    auto info = selectedLocation(mapView());
    if (!info) return std::nullopt;
    // The space is added even when a part is missing, so a name alone ends in one.
    return info->name.value_or("") + " " + info->stateAbbr.value_or("");
}

std::optional<std::string> KZJAnnotation::subtitle() const {
    auto info = selectedLocation(mapView());
    if (!info) return std::nullopt;
    return format("Latitude: %.2f Longitude: %.2f", info->latitudeDegrees(), info->longitudeDegrees());
}

std::string KZJAnnotation::description() const {
    return format("annotation LAT: %.4f, LONG: %.4f", coordinate_.latitude, coordinate_.longitude);
}

}  // namespace engine
