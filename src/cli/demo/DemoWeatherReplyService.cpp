#include "cli/demo/DemoWeatherReplyService.hpp"

#include <chrono>
#include <cmath>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "cli/demo/DemoService.hpp"
#include "platform/foundation/Json.hpp"
#include "platform/foundation/Text.hpp"
#include "platform/net/HttpClient.hpp"

namespace demo {

namespace {

constexpr const char* kPatternFile = "ws/v2/weather/all/coordinates/39.799000/-89.643997.json";
constexpr double kPatternLatitude = 39.799;
constexpr std::int64_t kSecondsPerDay = 86400;

void shiftTime(nlohmann::json& object, const char* key, std::int64_t seconds) {
    if (auto value = platform::json::integer(platform::json::at(object, key))) object[key] = *value + seconds;
}

void shiftTemperature(nlohmann::json& object, const char* key, int degrees) {
    if (auto value = platform::json::integer(platform::json::at(object, key))) {
        const auto shifted = *value + degrees;
        if (object[key].is_string())
            object[key] = std::to_string(shifted);
        else
            object[key] = shifted;
    }
}

std::optional<double> coordinate(const std::string& text) {
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (end == text.c_str() || *end != '\0' || !std::isfinite(value)) return std::nullopt;
    return value;
}

/// Whether `time` falls between sunset and sunrise at `longitude`, taken as 18:00 to 06:00
/// of the place's sun time: close enough for a demo's pictures.
bool isNight(std::int64_t time, double longitude) {
    const double hour = std::fmod(static_cast<double>(time) / 3600 + longitude / 15, 24);
    const double local = hour < 0 ? hour + 24 : hour;
    return local < 6 || local >= 18;
}

/// The night's picture of a clear or partly cloudy sky in place of the day's.
void showNight(nlohmann::json& object, double longitude, const char* timeKey) {
    const auto time = platform::json::integer(platform::json::at(object, timeKey));
    if (!time || !isNight(*time, longitude) || !object["icon_url"].is_string()) return;
    auto url = object["icon_url"].get<std::string>();
    for (const auto& [day, night] : {std::pair<std::string_view, std::string>{"/sunny.png", "/clear_night.png"},
                                     {"/partly_cloudy.png", "/partly_cloudy_night.png"}}) {
        if (url.ends_with(day)) {
            url.replace(url.size() - day.size(), day.size(), night);
            object["icon_url"] = url;
            return;
        }
    }
}

/// The English name of a forecast day's weekday. "day_start" is the place's midnight, which
/// in UTC falls on the day before for a place east of Greenwich; the day's middle lies on the
/// place's date in UTC wherever the place is (and whatever the zone of the machine).
std::optional<std::string> weekdayName(const nlohmann::json& day) {
    static constexpr const char* kNames[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                             "Thursday", "Friday", "Saturday"};
    const auto start = platform::json::integer(platform::json::at(day, "day_start"));
    if (!start) return std::nullopt;
    const auto end = platform::json::integer(platform::json::at(day, "day_end")).value_or(*start);
    const auto middle = end > *start ? *start + (end - *start) / 2 : *start + kSecondsPerDay / 2;
    const std::chrono::sys_days date =
        std::chrono::floor<std::chrono::days>(std::chrono::sys_seconds(std::chrono::seconds(middle)));
    return kNames[std::chrono::weekday(date).c_encoding()];
}

/// The pattern moved to today and to the asked place.
nlohmann::json replyFor(const nlohmann::json& pattern, double latitude, double longitude,
                        std::chrono::system_clock::time_point clock) {
    nlohmann::json reply = pattern;
    const auto now = std::chrono::duration_cast<std::chrono::seconds>(clock.time_since_epoch()).count();
    const auto firstDay = platform::json::integerOr(
        platform::json::at(pattern, "forecast").is_array() && !pattern["forecast"].empty() ? pattern["forecast"][0]
                                                                                           : nlohmann::json::object(),
        "day_start", now);
    std::int64_t days = (now - firstDay) / kSecondsPerDay;
    if (now < firstDay) days -= 1;
    const std::int64_t shift = days * kSecondsPerDay;
    const int degrees = static_cast<int>(std::lround(kPatternLatitude - latitude));

    auto& conditions = reply["current_conditions"];
    if (conditions.is_object()) {
        conditions["observed_time"] = now - now % 60;
        conditions["latitude"] = latitude;
        conditions["longitude"] = longitude;
        for (const char* key : {"temperature", "feels_like"}) shiftTemperature(conditions, key, degrees);
        showNight(conditions, longitude, "observed_time");
    }
    for (auto& day : reply["forecast"]) {
        for (const char* key : {"day_start", "day_end"}) shiftTime(day, key, shift);
        // The recorded names belong to the recorded dates: a moved day is named by its date.
        if (auto name = weekdayName(day)) day["day_name"] = *name;
        for (const char* key : {"min_temp", "max_temp", "max_feels_like"}) shiftTemperature(day, key, degrees);
    }
    for (auto& hour : reply["hourly_forecast"]) {
        shiftTime(hour, "time", shift);
        for (const char* key : {"temp", "feels_like"}) shiftTemperature(hour, key, degrees);
        showNight(hour, longitude, "time");
    }
    return reply;
}

}  // namespace

void DemoWeatherReplyService::install(DemoService& service) {
    std::ifstream in(service.root() / kPatternFile);
    std::stringstream text;
    text << in.rdbuf();
    auto parsed = platform::json::parse(text.str());
    auto pattern = std::make_shared<const nlohmann::json>(parsed ? std::move(*parsed) : nlohmann::json());
    service.server().Get(R"(/ws/v2/weather/all/coordinates/([^/]+)/([^/]+))",
                         [pattern, &service](const httplib::Request& request, httplib::Response& response) {
                             const auto latitude = coordinate(request.matches[1]);
                             const auto longitude = coordinate(request.matches[2]);
                             if (!pattern->is_object() || !latitude || !longitude || std::fabs(*latitude) > 90 ||
                                 std::fabs(*longitude) > 180) {
                                 response.status = 404;
                                 response.set_content("no weather here", "text/plain");
                                 return;
                             }
                             std::string body = replyFor(*pattern, *latitude, *longitude, service.now()).dump();
                             platform::replaceAll(body, kBaseUrlToken, service.baseUrl());
                             response.set_content(body, "application/json");
                         });
}

}  // namespace demo
