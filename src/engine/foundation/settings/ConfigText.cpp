/*
 * Converts configuration text to numbers and flags without reporting errors.
 */
#include "engine/foundation/settings/ConfigText.hpp"

#include <climits>
#include <cstdlib>
#include <string>

namespace engine::config_text {

double doubleValue(std::string_view text) {
    // A string_view need not end in a null character, which strtod requires, hence the copy.
    const std::string copy(text);
    return std::strtod(copy.c_str(), nullptr);
}

float floatValue(std::string_view text) {
    return static_cast<float>(doubleValue(text));
}

int intValue(std::string_view text) {
    const std::string copy(text);
    const long value = std::strtol(copy.c_str(), nullptr, 10);
    // Keeps the narrowing cast in range: "3000000000" gives 2147483647.
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

bool isTruthValue(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r')) ++i;
    if (i == text.size()) return false;
    // Just this one character decides, so "10" is true while "0", "01" and "-1" are false.
    const char c = text[i];
    return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
}

}  // namespace engine::config_text
