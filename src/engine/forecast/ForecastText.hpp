#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/foundation/Date.hpp"

// How the weather-data service spells numbers and dates, and the date texts the forecast
// records write.
namespace engine::forecast_text {

/// Leading decimal integer after white space, clamped to the int range; 0 when there is none.
int intValue(std::string_view text);
/// Leading decimal number after white space (no hex, infinity or NaN), always finite:
/// values beyond the float range are clamped to it; 0 when there is none.
float floatValue(std::string_view text);
/// "%.Nf" of a value.
std::string fixed(double value, int decimals);

/// The text read with `pattern` in "en_US_POSIX" and the local time zone.
std::optional<platform::Date> parsePosix(const std::string& text, const std::string& pattern);
/// The date written with `pattern` in the device's locale and the local time zone.
std::string formatLocal(platform::Date date, const std::string& pattern);
/// The device locale's best pattern for a skeleton ("MMMd" → "MMM d" in English); the
/// template itself when the locale has none.
std::string bestPattern(const std::string& skeleton);

}  // namespace engine::forecast_text
