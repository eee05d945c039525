#pragma once

#include <string_view>

// How configuration documents spell numbers and flags.
namespace engine::config_text {

/// Leading decimal number of the text (after white space); 0 when there is none.
double doubleValue(std::string_view text);
float floatValue(std::string_view text);
/// Leading integer of the text (after white space); 0 when there is none.
int intValue(std::string_view text);
/// A TRUE flag: true only for the text "TRUE".
inline bool isTrueFlag(std::string_view text) {
    return text == "TRUE";
}
/// A truth value: after leading white space, starts with Y, y, T, t or a digit 1 to 9.
bool isTruthValue(std::string_view text);
/// A schema boolean: "TRUE", "true", "YES" or "yes".
inline bool isTrueSchemaBoolean(std::string_view text) {
    return text == "TRUE" || text == "true" || text == "YES" || text == "yes";
}

}  // namespace engine::config_text
