#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "app/model/WeatherRecords.hpp"
#include "platform/foundation/Result.hpp"

namespace app {

/// Error domain of a weather reply that carries no weather (code 1: not a JSON object).
inline constexpr const char* kWeatherReplyErrorDomain = "WeatherReply";

/// A weather reply read into records: the conditions (nothing when the reply held no
/// conditions object) and the first days and hours of its lists (a list the reply lacks
/// reads as empty: the reply says there is nothing to show).
struct WeatherReport {
    std::optional<WeatherConditions> conditions;
    std::vector<WeatherDay> days;
    std::vector<WeatherHour> hours;
};

/// Reads the weather service's replies, and the same documents kept in user defaults, into
/// the records the weather screens show. Any value of the wrong kind reads as absent.
namespace weather_reply {

/// The whole reply, at most `maxDays` days and `maxHours` hours; an error when the reply is
/// not an object.
platform::Result<WeatherReport> read(const nlohmann::json& reply, std::size_t maxDays, std::size_t maxHours);
/// A "current_conditions" object; nothing for anything else.
std::optional<WeatherConditions> conditions(const nlohmann::json& object);
/// A "forecast" list, its first `limit` days; nothing when it is no list.
WeatherDays days(const nlohmann::json& list, std::size_t limit);
/// An "hourly_forecast" list, its first `limit` hours; nothing when it is no list.
WeatherHours hours(const nlohmann::json& list, std::size_t limit);

}  // namespace weather_reply
}  // namespace app
