/*
 * Reads numbers out of service text without ever failing, and turns date texts into dates and
 * back. Both number readers skip white space, take the numeric start of the text and ignore the
 * rest, so text without a number gives 0 and an oversized number gives the nearest limit. Dates
 * are read with one fixed locale but written with the device's. No state is kept between calls:
 * locale and time zone are fetched each time.
 */
#include "engine/forecast/ForecastText.hpp"

#include <cfloat>
#include <charconv>
#include <climits>
#include <cstdio>
#include <memory>

#include <unicode/dtptngen.h>
#include <unicode/locid.h>

#include "engine/foundation/util/KZJConstants.hpp"
#include "platform/foundation/Device.hpp"

namespace engine::forecast_text {

namespace {

std::size_t skipSpace(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r')) ++i;
    return i;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

int intValue(std::string_view text) {
    std::size_t i = skipSpace(text);
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && isDigit(text[i]); ++i) {
        value = value * 10 + (text[i] - '0');
        // Stopping just past INT_MAX + 1 keeps the long long from overflowing on a long run of
        // digits, while "-2147483648" still gets through whole before its sign is applied.
        if (value > static_cast<long long>(INT_MAX) + 1) break;
    }
    if (negative) value = -value;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

float floatValue(std::string_view text) {
    std::size_t start = skipSpace(text);
    std::size_t i = start;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    const std::size_t digitsStart = i;
    while (i < text.size() && isDigit(text[i])) ++i;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && isDigit(text[i])) ++i;
    }
    // A lone sign or a lone "." holds no digit and gives 0, while ".5" and "5." go on.
    if (i == digitsStart || (i == digitsStart + 1 && text[digitsStart] == '.')) return 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t e = i + 1;
        if (e < text.size() && (text[e] == '+' || text[e] == '-')) ++e;
        // An exponent counts only when a digit follows it, so "12em" reads as 12.
        if (e < text.size() && isDigit(text[e])) {
            while (e < text.size() && isDigit(text[e])) ++e;
            i = e;
        }
    }
    // std::from_chars accepts a leading minus but refuses a plus.
    if (text[start] == '+') ++start;
    double value = 0;
    const auto result = std::from_chars(text.data() + start, text.data() + i, value);
    if (result.ec == std::errc::result_out_of_range) {
        // Too large or too small for a double: the exponent's sign tells which.
        const auto exponent = text.substr(start, i - start).find_first_of("eE");
        // "1e-400" becomes 0, while "1e400" becomes DBL_MAX here and FLT_MAX below. The bound
        // keeps a '-' after the number from counting as the exponent's sign.
        const bool tiny = exponent != std::string_view::npos && text.substr(start).find('-', exponent) < i - start;
        if (tiny) return 0;
        value = text[start] == '-' ? -DBL_MAX : DBL_MAX;
    } else if (result.ec != std::errc()) {
        return 0;
    }
    if (value > FLT_MAX) return FLT_MAX;
    if (value < -FLT_MAX) return -FLT_MAX;
    return static_cast<float>(value);
}

std::string fixed(double value, int decimals) {
    char buffer[64];
    const int n = std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    if (n < 0) return {};
    if (static_cast<std::size_t>(n) < sizeof buffer) return std::string(buffer, static_cast<std::size_t>(n));
    // snprintf returned the full length without the terminator, so the second buffer needs one
    // char more, which the resize drops again.
    std::string big(static_cast<std::size_t>(n) + 1, '\0');
    std::snprintf(big.data(), big.size(), "%.*f", decimals, value);
    big.resize(static_cast<std::size_t>(n));
    return big;
}

// The fixed locale keeps names such as AM and PM readable whatever the device's language.
std::optional<platform::Date> parsePosix(const std::string& text, const std::string& pattern) {
    return platform::DateFormatter(pattern, gDefaulfLocaleIdentifer, platform::TimeZone::local()).parse(text);
}

std::string formatLocal(platform::Date date, const std::string& pattern) {
    return platform::DateFormatter(pattern, platform::Device::current().localeIdentifier(), platform::TimeZone::local())
        .format(date);
}

std::string bestPattern(const std::string& skeleton) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale(platform::Device::current().localeIdentifier().c_str());
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(locale, status));
    if (U_FAILURE(status) || !generator) return skeleton;
    const icu::UnicodeString best = generator->getBestPattern(icu::UnicodeString::fromUTF8(skeleton), status);
    if (U_FAILURE(status)) return skeleton;
    std::string out;
    best.toUTF8String(out);
    return out;
}

}  // namespace engine::forecast_text
