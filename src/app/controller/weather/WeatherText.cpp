/*
 * Words weather records for the views and sizes their labels. The functions keep no state, and
 * dayText formats the moment dayMiddle works out.
 */
#include "app/controller/weather/WeatherText.hpp"

#include "platform/foundation/Bundle.hpp"
#include "platform/foundation/Text.hpp"
#include "platform/foundation/TimeLocale.hpp"
#include "platform/ui/Label.hpp"

namespace app::weather {

std::string describe(const WeatherReading& reading) {
    return reading.value_or("(null)");
}

std::string firstCharacters(std::string_view value, std::size_t count) {
    std::size_t end = 0;
    for (std::size_t characters = 0; end < value.size(); ++end) {
        // UTF-8 bytes of the form 10xxxxxx continue a character. With count 3 and four two-byte
        // characters, the loop breaks at byte 6, where the fourth character starts.
        const bool continuation = (static_cast<unsigned char>(value[end]) & 0xC0) == 0x80;
        if (!continuation && characters++ == count) break;
    }
    return std::string(value.substr(0, end));
}

std::string localizedText(const std::string& key) {
    auto localizedValue = platform::localized(key);
    return localizedValue == key ? std::string() : localizedValue;
}

std::string lowerCaseMeridiem(std::string value) {
    // Each occurrence is replaced, even one inside a longer word.
    platform::replaceAll(value, "PM", "pm");
    platform::replaceAll(value, "AM", "am");
    return value;
}

void fitToText(platform::ui::Label& label) {
    const auto origin = label.frame().origin;
    const auto size = label.sizeThatFits({0, 0});
    label.setFrame({origin, size});
}

std::optional<platform::Date> dayMiddle(const WeatherDay& day) {
    if (!day.dayStart) return std::nullopt;
    const auto start = *day.dayStart;
    // An end that is missing or not after the start gives no middle, so twelve hours are added: a
    // start at 05:00 gives 17:00.
    if (!day.dayEnd || *day.dayEnd <= start) return start + std::chrono::hours(12);
    return start + (*day.dayEnd - start) / 2;
}

std::string dayText(const WeatherDay& day, const char* pattern) {
    const auto middle = dayMiddle(day);
    if (!middle) return {};
    const platform::DateFormatter formatter(pattern, platform::timeLocale(), platform::TimeZone::utc());
    return formatter.format(*middle);
}

}  // namespace app::weather
