#include "app/controller/weather/WeatherText.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "platform/foundation/Bundle.hpp"
#include "platform/foundation/Json.hpp"
#include "platform/foundation/TimeLocale.hpp"
#include "platform/ui/Label.hpp"

namespace app::weather {

namespace {

std::string shortest(double value) {
    char buffer[64];
    for (int precision = 1; precision <= 17; ++precision) {
        std::snprintf(buffer, sizeof buffer, "%.*g", precision, value);
        if (std::strtod(buffer, nullptr) == value) break;
    }
    return buffer;
}

std::string numberText(const nlohmann::json& value) {
    if (value.is_number_integer()) return value.dump();
    return shortest(value.get<double>());
}

void replaceAll(std::string& text, std::string_view from, std::string_view to) {
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

}  // namespace

std::string describe(const nlohmann::json& object, std::string_view key) {
    const auto& value = platform::json::at(object, key);
    if (value.is_string()) return value.get<std::string>();
    if (value.is_number()) return numberText(value);
    if (value.is_boolean()) return value.get<bool>() ? "1" : "0";
    if (value.is_null()) return "(null)";
    return value.dump();
}

std::string text(const nlohmann::json& object, std::string_view key) {
    const auto& value = platform::json::at(object, key);
    if (value.is_string()) return value.get<std::string>();
    if (value.is_number()) return numberText(value);
    return {};
}

std::optional<platform::Date> date(const nlohmann::json& object, std::string_view key) {
    const auto& value = platform::json::at(object, key);
    if (value.is_number_integer()) {
        const auto seconds = platform::json::integer(value);
        return seconds ? platform::representableDate(static_cast<double>(*seconds)) : std::nullopt;
    }
    const auto seconds = platform::json::number(value);
    if (!seconds && value.is_string()) {
        char* end = nullptr;
        const auto& textValue = value.get_ref<const std::string&>();
        const double parsed = std::strtod(textValue.c_str(), &end);
        if (end == textValue.c_str()) return std::nullopt;
        return platform::representableDate(parsed);
    }
    return seconds ? platform::representableDate(*seconds) : std::nullopt;
}

std::string firstCharacters(std::string_view value, std::size_t count) {
    std::size_t end = 0;
    for (std::size_t characters = 0; end < value.size(); ++end) {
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
    replaceAll(value, "PM", "pm");
    replaceAll(value, "AM", "am");
    return value;
}

void fitToText(platform::ui::Label& label) {
    const auto origin = label.frame().origin;
    const auto size = label.sizeThatFits({0, 0});
    label.setFrame({origin, size});
}

int zoneOffset(platform::Date date) {
    return platform::TimeZone::local().secondsFromGMT(date);
}

std::optional<platform::Date> dayMiddle(const nlohmann::json& day) {
    const auto start = date(day, "day_start");
    if (!start) return std::nullopt;
    const auto end = date(day, "day_end");
    if (!end || *end <= *start) return *start + std::chrono::hours(12);
    return *start + (*end - *start) / 2;
}

std::string dayText(const nlohmann::json& day, const char* pattern) {
    const auto middle = dayMiddle(day);
    if (!middle) return {};
    const platform::DateFormatter formatter(pattern, platform::timeLocale(), platform::TimeZone::utc());
    return formatter.format(*middle);
}

}  // namespace app::weather
