#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

/// The white space of the "C" locale: blank, tab, line feed, vertical tab, form feed and
/// carriage return.
inline constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";
/// Blank and tab: the space around a header's or a property's value within its line.
inline constexpr std::string_view kBlanks = " \t";

/// `text` without the characters of `characters` at either end.
std::string_view trimmed(std::string_view text, std::string_view characters = kWhiteSpace);

/// Replaces every `from` in `text` by `to`, left to right. What a replacement wrote is not
/// searched again, so `to` may contain `from`; an empty `from` changes nothing.
void replaceAll(std::string& text, std::string_view from, std::string_view to);

/// The value of a hexadecimal digit of either case; -1 for any other character.
int hexValue(char c);

/// `text` with every "%XX" (two hexadecimal digits) as the byte it stands for. A '%' without
/// two digits after it stays as it is, and a '+' stays a '+' (it means a space only in form
/// bodies, which decode it themselves).
std::string percentDecoded(std::string_view text);
/// As `percentDecoded`, but nothing when a '%' is not followed by two hexadecimal digits.
std::optional<std::string> strictlyPercentDecoded(std::string_view text);

}  // namespace platform
