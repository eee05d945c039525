#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "app/model/WeatherRecords.hpp"
#include "platform/foundation/Error.hpp"
#include "platform/foundation/Result.hpp"
#include "platform/location/Coordinate.hpp"

namespace platform {
class UserDefaults;
}

namespace app {

/// The weather of this run and where it is for: the forecast, the current condition and the
/// hourly forecast the weather request wrote for the weather screens, and the weather
/// location (its coordinate and its "City, State" text), the location also kept in user
/// defaults for the next run. Main thread only.
class WeatherCache {
public:
    explicit WeatherCache(platform::UserDefaults& defaults) : defaults_(defaults) {}

    /// The place's "City, State", none when the position is near no known place, or the
    /// geocoder's error.
    using LocationHandler = std::function<void(platform::Result<std::optional<std::string>>)>;

    /// Each is nothing before the first download (or cached copy) holds one.
    const WeatherDays& weatherForecast() const { return weatherForecast_; }
    void setWeatherForecast(WeatherDays v) { weatherForecast_ = std::move(v); }
    const std::optional<WeatherConditions>& weatherCondition() const { return weatherCondition_; }
    void setWeatherCondition(std::optional<WeatherConditions> v) { weatherCondition_ = std::move(v); }
    const WeatherHours& weatherHourlyForecast() const { return weatherHourlyForecast_; }
    void setWeatherHourlyForecast(WeatherHours v) { weatherHourlyForecast_ = std::move(v); }

    /// The held coordinate, else the stored one (0, 0 when none is stored).
    platform::location::Coordinate currentCoordinate() const;
    void setCurrentCoordinate(std::optional<platform::location::Coordinate> coordinate);
    std::optional<std::string> currentLocation() const;
    void setCurrentLocation(std::optional<std::string> location);
    /// Reverse-geocodes into "City, State". The handler runs on the main thread with the
    /// text, with the geocoder's error, or with no text when no place was found.
    static void getLocationfromLat(float latitude, float longitude, LocationHandler handler);

private:
    platform::UserDefaults& defaults_;
    WeatherDays weatherForecast_;
    std::optional<WeatherConditions> weatherCondition_;
    WeatherHours weatherHourlyForecast_;
    std::optional<platform::location::Coordinate> currentCoordinate_;
    std::optional<std::string> currentLocation_;
};

}  // namespace app
