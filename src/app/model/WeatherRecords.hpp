#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Date.hpp"

namespace app {

/// A value the weather service sends in any form, as the platform's "%@" writes it: a text
/// as it came, a number in its shortest decimal form, a boolean as 1 or 0; nothing when the
/// value is absent or null (the screens show that as the platform shows a null object).
using WeatherReading = std::optional<std::string>;

/// The weather reply's "current_conditions". Texts are empty when the service sent none.
struct WeatherConditions {
    std::string iconURL;
    std::optional<platform::Date> observedTime;
    std::string skyConditions;
    std::string temperature;
    /// Inches; nothing when absent or an empty text.
    std::optional<double> precipToday;
    WeatherReading windSpeed;
    WeatherReading relativeHumidity;
    WeatherReading feelsLike;
    std::optional<double> latitude;
    std::optional<double> longitude;

    bool operator==(const WeatherConditions&) const = default;
};

/// One day of the reply's "forecast".
struct WeatherDay {
    std::optional<platform::Date> dayStart;
    std::optional<platform::Date> dayEnd;
    std::string dayName;
    std::string iconURL;
    std::string iconDescription;
    WeatherReading minTemp;
    WeatherReading maxTemp;
    WeatherReading precipChance;
    WeatherReading maxWindSpeed;
    WeatherReading maxFeelsLike;
    WeatherReading maxRelativeHumidity;

    bool operator==(const WeatherDay&) const = default;
};

/// One hour of the reply's "hourly_forecast".
struct WeatherHour {
    std::optional<platform::Date> time;
    std::string iconURL;
    std::string temp;
    WeatherReading precipChance;
    WeatherReading windSpeed;
    WeatherReading feelsLike;
    WeatherReading relativeHumidity;

    bool operator==(const WeatherHour&) const = default;
};

/// A list the reply held; nothing when it held no list.
using WeatherDays = std::optional<std::vector<WeatherDay>>;
using WeatherHours = std::optional<std::vector<WeatherHour>>;

}  // namespace app
