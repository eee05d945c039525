#include "engine/mapview/KZJAnnotation.hpp"

#include <cstdio>
#include <cstdlib>

#include "engine/mapview/KZJMapView.hpp"
#include "engine/services/KZJLocationsStorage.hpp"
#include "engine/services/settings/KZJSettings.hpp"

namespace engine {

namespace {

std::optional<KZJLocationsStorage::Info> selectedLocation(const std::shared_ptr<KZJMapView>& map) {
    if (!map || !map->settings().locationStorage()) return std::nullopt;
    return map->settings().locationStorage()->getSelectedLocationInfo();
}

std::string text(const KZJLocationsStorage::Info& info, const char* key) {
    const auto it = info.find(key);
    if (it == info.end()) return {};
    if (it->is_string()) return it->get<std::string>();
    return it->is_null() ? std::string() : it->dump();
}

float number(const KZJLocationsStorage::Info& info, const char* key) {
    const auto it = info.find(key);
    if (it == info.end()) return 0;
    if (it->is_number()) return it->get<float>();
    if (!it->is_string()) return 0;
    // A stored text that is no number reads as 0, as a float value of a text does.
    return std::strtof(it->get<std::string>().c_str(), nullptr);
}

std::string format(const char* pattern, double a, double b) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, pattern, a, b);
    return buffer;
}

}  // namespace

std::optional<std::string> KZJAnnotation::title() const {
    auto info = selectedLocation(mapView());
    if (!info || !info->is_object()) return std::nullopt;
    return text(*info, "Name") + " " + text(*info, "StateAbbr");
}

std::optional<std::string> KZJAnnotation::subtitle() const {
    auto info = selectedLocation(mapView());
    if (!info || !info->is_object()) return std::nullopt;
    return format("Latitude: %.2f Longitude: %.2f", number(*info, "Latitude"), number(*info, "Longitude"));
}

std::string KZJAnnotation::description() const {
    return format("annotation LAT: %.4f, LONG: %.4f", coordinate_.latitude, coordinate_.longitude);
}

}  // namespace engine
