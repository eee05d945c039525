#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "app/model/WeatherRecords.hpp"
#include "platform/foundation/Date.hpp"

/// How the weather views word the weather records' values.
namespace platform::ui {
class Label;
}

namespace app::weather {

/// A reading as the platform's "%@" formats it: "(null)" for one the service did not send.
std::string describe(const WeatherReading& reading);
/// The first `count` characters of a UTF-8 text (the whole text when it is shorter); a
/// character's bytes are never split.
std::string firstCharacters(std::string_view text, std::size_t count);
/// A localized text of the app's table; a key the table lacks shows nothing.
std::string localizedText(const std::string& key);
/// "am"/"pm" in place of "AM"/"PM".
std::string lowerCaseMeridiem(std::string text);
/// Sizes a one-line label to its whole text (the toolkit's `sizeToFit` keeps the label's
/// width as the limit, which would cut a longer text).
void fitToText(platform::ui::Label& label);
/// A forecast day's noon (the middle of its start and end), whose date in UTC is the day's
/// date in the place's own zone, wherever that zone lies: the reply gives the zone no other
/// way. Nothing without a start.
std::optional<platform::Date> dayMiddle(const WeatherDay& day);
/// A forecast day's date in the place's zone, formatted with an ICU `pattern` in English.
std::string dayText(const WeatherDay& day, const char* pattern);

}  // namespace app::weather
