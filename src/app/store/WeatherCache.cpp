/*
 * Keeps the weather location in memory and in user defaults together, and turns a position into a
 * place text through the shared geocoder. The getters prefer the held value and read defaults only
 * when nothing is held, which is how a location set in an earlier run comes back. The setters
 * write and synchronize defaults first, then replace the held copy.
 */
#include "app/store/WeatherCache.hpp"

#include "app/util/SettingsKeys.hpp"
#include "platform/foundation/Json.hpp"
#include "platform/foundation/UserDefaults.hpp"
#include "platform/location/Geocoder.hpp"

namespace app {

platform::location::Coordinate WeatherCache::currentCoordinate() const {
    if (currentCoordinate_) return *currentCoordinate_;
    return {defaults_.doubleForKey(keys::kCurrentCoordinateLatitude),
            defaults_.doubleForKey(keys::kCurrentCoordinateLongitude)};
}

void WeatherCache::setCurrentCoordinate(std::optional<platform::location::Coordinate> coordinate) {
    // An empty argument overwrites the stored pair with a default Coordinate instead of removing
    // the keys, so the getter, with nothing held, cannot fall back to the previous position.
    auto value = coordinate.value_or(platform::location::Coordinate{});
    defaults_.setDouble(keys::kCurrentCoordinateLatitude, value.latitude);
    defaults_.setDouble(keys::kCurrentCoordinateLongitude, value.longitude);
    defaults_.synchronize();
    currentCoordinate_ = coordinate;
}

std::optional<std::string> WeatherCache::currentLocation() const {
    if (currentLocation_) return currentLocation_;
    return defaults_.stringForKey(keys::kCurrentLocation);
}

void WeatherCache::setCurrentLocation(std::optional<std::string> location) {
    if (location)
        defaults_.setString(keys::kCurrentLocation, *location);
    else
        defaults_.removeObjectForKey(keys::kCurrentLocation);
    defaults_.synchronize();
    // Moved from only here, once the text has been written to defaults.
    currentLocation_ = std::move(location);
}

void WeatherCache::getLocationfromLat(float latitude, float longitude, LocationHandler handler) {
    platform::location::Geocoder::shared()->reverseGeocodeLocation(
        {latitude, longitude},
        [handler = std::move(handler)](platform::Result<std::vector<platform::location::Placemark>> places) {
            if (!handler) return;
            if (!places) return handler(places.error());
            if (places->empty()) return handler(std::optional<std::string>());
            auto address = places->front().addressDictionary();
            // A placemark that lacks a field still gives a text: the city "Austin" without a state
            // reads "Austin, (null)".
            auto field = [&](const char* key) { return platform::json::stringOr(address, key, "(null)"); };
            handler(std::optional<std::string>(field("City") + ", " + field("State")));
        });
}

}  // namespace app
