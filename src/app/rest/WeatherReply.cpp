/*
 * Turns a weather reply into typed records, one JSON object at a time. The public functions check
 * the outer shape, object or list, and hand each object to a reader that picks its values by key
 * through a few small converters. Those converters differ in how they report a missing value: some
 * give nothing, while text gives an empty string. Swapping one for another therefore changes what
 * callers can tell apart.
 */
#include "app/rest/WeatherReply.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/foundation/Date.hpp"
#include "platform/foundation/Error.hpp"
#include "platform/foundation/Json.hpp"

namespace app::weather_reply {

namespace {

// Tries growing precision until the text parses back to the same double. For 21.5, one and two
// digits read back as 20 and 22, and three give "21.5", which stops the loop. Seventeen
// significant digits are enough for any finite double, and such a text fits the buffer easily.
std::string shortest(double value) {
    char buffer[64];
    for (int precision = 1; precision <= 17; ++precision) {
        std::snprintf(buffer, sizeof buffer, "%.*g", precision, value);
        if (std::strtod(buffer, nullptr) == value) break;
    }
    return buffer;
}

std::string numberText(const nlohmann::json& value) {
    // Holds for signed and unsigned integers alike. Writing them directly avoids a double, which
    // would lose digits above 2^53.
    if (value.is_number_integer()) return value.dump();
    return shortest(value.get<double>());
}

// Keeps absence apart from an empty text: null gives nothing, "" stays a present value. Booleans
// become "1" or "0", and a list or object falls through to its JSON text.
WeatherReading reading(const nlohmann::json& object, std::string_view key) {
    const auto& value = platform::json::at(object, key);
    if (value.is_string()) return value.get<std::string>();
    if (value.is_number()) return numberText(value);
    if (value.is_boolean()) return value.get<bool>() ? "1" : "0";
    if (value.is_null()) return std::nullopt;
    return value.dump();
}

// Unlike reading, it cannot report absence: null, booleans, lists and objects all give an empty
// string.
std::string text(const nlohmann::json& object, std::string_view key) {
    const auto& value = platform::json::at(object, key);
    if (value.is_string()) return value.get<std::string>();
    if (value.is_number()) return numberText(value);
    return {};
}

/// Seconds since 1970 from a number or numeric text, read as a 64-bit integer or a double
/// (never narrower); nothing when absent, unreadable or beyond what a date holds.
std::optional<platform::Date> date(const nlohmann::json& object, std::string_view key) {
    const auto& value = platform::json::at(object, key);
    // Integers are handled first and leave here, so one that integer cannot read gives no date
    // instead of falling through to the double path.
    if (value.is_number_integer()) {
        const auto seconds = platform::json::integer(value);
        return seconds ? platform::representableDate(static_cast<double>(*seconds)) : std::nullopt;
    }
    const auto seconds = platform::json::number(value);
    if (!seconds && value.is_string()) {
        char* end = nullptr;
        const auto& textValue = value.get_ref<const std::string&>();
        const double parsed = std::strtod(textValue.c_str(), &end);
        // An end pointer still at the start means no number was found, which would otherwise pass
        // as 0, the date 1970-01-01. Characters after a leading number are ignored.
        if (end == textValue.c_str()) return std::nullopt;
        return platform::representableDate(parsed);
    }
    return seconds ? platform::representableDate(*seconds) : std::nullopt;
}

/// A number, or the number a non-empty text starts with (0 when it starts with none).
std::optional<double> amount(const nlohmann::json& object, std::string_view key) {
    const auto& value = platform::json::at(object, key);
    if (value.is_number()) return value.get<double>();
    if (!value.is_string()) return std::nullopt;
    const auto& textValue = value.get_ref<const std::string&>();
    if (textValue.empty()) return std::nullopt;
    // With no end check, "0.25 in" gives 0.25 and "trace" gives 0; only an empty text counts as
    // absent.
    return std::strtod(textValue.c_str(), nullptr);
}

// Values are passed by position, so their order must follow WeatherDay's. Neighbours of the same
// type could be swapped without the compiler noticing.
WeatherDay day(const nlohmann::json& object) {
    return WeatherDay{date(object, "day_start"),
                      date(object, "day_end"),
                      text(object, "day_name"),
                      text(object, "icon_url"),
                      text(object, "icon_description"),
                      reading(object, "min_temp"),
                      reading(object, "max_temp"),
                      reading(object, "precip_chance"),
                      reading(object, "max_wind_speed"),
                      reading(object, "max_feels_like"),
                      reading(object, "max_relative_humidity")};
}

// Positional like day. The temperature goes through text, so a missing one is an empty string,
// whereas a missing wind speed is nothing.
WeatherHour hour(const nlohmann::json& object) {
    return WeatherHour{date(object, "time"),
                       text(object, "icon_url"),
                       text(object, "temp"),
                       reading(object, "precip_chance"),
                       reading(object, "wind_speed"),
                       reading(object, "feels_like"),
                       reading(object, "relative_humidity")};
}

// Reads entries in their order and stops at the limit: five entries with a limit of 2 give the
// first two. An empty list or a limit of 0 gives an empty vector, which stays distinct from the
// nothing returned for a value that is no list.
template <typename Record>
std::optional<std::vector<Record>> list(const nlohmann::json& values, std::size_t limit,
                                        Record (*read)(const nlohmann::json&)) {
    if (!values.is_array()) return std::nullopt;
    std::vector<Record> records;
    for (std::size_t i = 0; i < values.size() && i < limit; ++i) records.push_back(read(values[i]));
    return records;
}

}  // namespace

platform::Result<WeatherReport> read(const nlohmann::json& reply, std::size_t maxDays, std::size_t maxHours) {
    if (!reply.is_object())
        return platform::Error{kWeatherReplyErrorDomain, 1, "The weather reply is not a JSON object"};
    // A missing list and an empty one become the same here, while missing conditions stay
    // recognisable as nothing. Callers who need the difference for lists must use days or hours
    // directly.
    return WeatherReport{
        conditions(platform::json::at(reply, "current_conditions")),
        days(platform::json::at(reply, "forecast"), maxDays).value_or(std::vector<WeatherDay>{}),
        hours(platform::json::at(reply, "hourly_forecast"), maxHours).value_or(std::vector<WeatherHour>{})};
}

std::optional<WeatherConditions> conditions(const nlohmann::json& object) {
    if (!object.is_object()) return std::nullopt;
    return WeatherConditions{text(object, "icon_url"),
                             date(object, "observed_time"),
                             text(object, "sky_conditions"),
                             text(object, "temperature"),
                             amount(object, "precip_today"),
                             reading(object, "wind_speed"),
                             reading(object, "relative_humidity"),
                             reading(object, "feels_like"),
                             platform::json::number(platform::json::at(object, "latitude")),
                             platform::json::number(platform::json::at(object, "longitude"))};
}

WeatherDays days(const nlohmann::json& values, std::size_t limit) {
    return list<WeatherDay>(values, limit, day);
}

WeatherHours hours(const nlohmann::json& values, std::size_t limit) {
    return list<WeatherHour>(values, limit, hour);
}

}  // namespace app::weather_reply
