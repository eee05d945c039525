#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "platform/foundation/Date.hpp"

/// How the weather views read the weather reply's dictionaries and word their lines.
namespace platform::ui {
class Label;
}

namespace app::weather {

/// A value as the platform's "%@" formats it: a text as it is, a number in its shortest
/// decimal form, a boolean as 1 or 0, and "(null)" for an absent or null value.
std::string describe(const nlohmann::json& object, std::string_view key);
/// A value used as text: a text, or a number in its shortest decimal form; empty otherwise.
std::string text(const nlohmann::json& object, std::string_view key);
/// Seconds since 1970 from a number or numeric text, read as a 64-bit integer or a double
/// (never narrower); nothing when absent, unreadable or beyond what a date holds.
std::optional<platform::Date> date(const nlohmann::json& object, std::string_view key);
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
/// The device zone's offset from GMT at `date`, in seconds.
int zoneOffset(platform::Date date);
/// A forecast day's noon (the middle of "day_start" to "day_end"), whose date in UTC is the
/// day's date in the place's own zone, wherever that zone lies: the reply gives the zone no
/// other way. Nothing without a readable "day_start".
std::optional<platform::Date> dayMiddle(const nlohmann::json& day);
/// A forecast day's date in the place's zone, formatted with an ICU `pattern` in English.
std::string dayText(const nlohmann::json& day, const char* pattern);

}  // namespace app::weather
