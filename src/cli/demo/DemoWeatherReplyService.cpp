#include "cli/demo/DemoWeatherReplyService.hpp"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "cli/demo/DemoService.hpp"
#include "platform/foundation/Date.hpp"
#include "platform/foundation/Json.hpp"
#include "platform/foundation/Text.hpp"
#include "platform/location/GazetteerGeocoder.hpp"
#include "platform/net/HttpClient.hpp"

namespace demo {

namespace {

constexpr const char* kPatternFile = "ws/v2/weather/all/coordinates/39.799000/-89.643997.json";
constexpr double kPatternLatitude = 39.799;
constexpr std::int64_t kSecondsPerDay = 86400;
constexpr std::int64_t kSecondsPerHour = 3600;
/// A coordinate takes the zone of the nearest known place this close: a zone spans some
/// fifteen degrees of longitude, and the gazetteer's places lie a few hundred kilometres apart.
constexpr double kZoneReachMetres = 500000;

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

std::int64_t seconds(platform::Date date) {
    return std::chrono::duration_cast<std::chrono::seconds>(date.time_since_epoch()).count();
}

platform::Date date(std::int64_t seconds) {
    return platform::Date(std::chrono::seconds(seconds));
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

/// The English name of a weekday as the calendar numbers it (1 Sunday ... 7 Saturday).
std::string weekdayName(int weekday) {
    static constexpr const char* kNames[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                             "Thursday", "Friday", "Saturday"};
    return kNames[(weekday + 6) % 7];
}

/// The midnights that begin the place's days, from the one that begins today: each the next
/// after the last, a day of 23 or 25 hours where the place's clocks change.
std::vector<std::int64_t> dayStarts(const platform::Calendar& calendar, platform::Date now, std::size_t count) {
    std::vector<std::int64_t> starts{seconds(calendar.startOfDay(now))};
    // A day and a half on lies inside the next day, however long the day is.
    while (starts.size() < count)
        starts.push_back(seconds(calendar.startOfDay(date(starts.back() + kSecondsPerDay * 3 / 2))));
    return starts;
}

/// Hours by their day (0 the first) and their hour of that day.
using HoursByDay = std::map<std::pair<std::int64_t, int>, nlohmann::json>;

/// The pattern's hours, its day 0 starting at `patternStart`.
HoursByDay hoursByDay(const nlohmann::json& pattern, std::int64_t patternStart) {
    HoursByDay hours;
    const auto& list = platform::json::at(pattern, "hourly_forecast");
    if (!list.is_array()) return hours;
    for (const auto& hour : list) {
        const auto time = platform::json::integer(platform::json::at(hour, "time"));
        if (!time || *time < patternStart) continue;
        const auto since = *time - patternStart;
        hours.emplace(std::pair{since / kSecondsPerDay, static_cast<int>(since % kSecondsPerDay / kSecondsPerHour)},
                      hour);
    }
    return hours;
}

/// The pattern moved to today and to the asked place, whose clock `zone` keeps: its days run
/// from one of the place's midnights to the next, as a real service's do, and each hour of
/// them is the pattern's hour of the same time of day.
nlohmann::json replyFor(const nlohmann::json& pattern, double latitude, double longitude,
                        std::chrono::system_clock::time_point clock, const platform::TimeZone& zone) {
    nlohmann::json reply = pattern;
    const platform::Calendar calendar(zone);
    const auto now = seconds(clock);
    const auto& patternDays = platform::json::at(pattern, "forecast");
    const std::size_t dayCount = patternDays.is_array() ? patternDays.size() : 0;
    const auto patternStart =
        dayCount > 0 ? platform::json::integer(platform::json::at(patternDays[0], "day_start")) : std::nullopt;
    const auto hours = patternStart ? hoursByDay(pattern, *patternStart) : HoursByDay{};
    const std::size_t hourDays = hours.empty() ? 0 : static_cast<std::size_t>(hours.rbegin()->first.first) + 1;
    const auto starts = dayStarts(calendar, clock, std::max(dayCount, hourDays) + 1);
    const int degrees = static_cast<int>(std::lround(kPatternLatitude - latitude));

    auto& conditions = reply["current_conditions"];
    if (conditions.is_object()) {
        conditions["observed_time"] = now - now % 60;
        conditions["latitude"] = latitude;
        conditions["longitude"] = longitude;
        for (const char* key : {"temperature", "feels_like"}) shiftTemperature(conditions, key, degrees);
        showNight(conditions, longitude, "observed_time");
    }
    for (std::size_t i = 0; i < dayCount; ++i) {
        auto& day = reply["forecast"][i];
        if (!day.is_object()) continue;
        day["day_start"] = starts[i];
        day["day_end"] = starts[i + 1] - 1;
        // The recorded names belong to the recorded dates: a moved day is named by its date.
        day["day_name"] = weekdayName(calendar.components(date(starts[i])).weekday);
        for (const char* key : {"min_temp", "max_temp", "max_feels_like"}) shiftTemperature(day, key, degrees);
    }
    if (patternStart) {
        // Every hour of the place's days, also the hour a clock change repeats; the hour it
        // skips has none.
        auto& list = reply["hourly_forecast"] = nlohmann::json::array();
        for (std::size_t d = 0; d < hourDays; ++d) {
            for (auto time = starts[d]; time < starts[d + 1]; time += kSecondsPerHour) {
                const auto found = hours.find({static_cast<std::int64_t>(d), calendar.components(date(time)).hour});
                if (found == hours.end()) continue;
                auto hour = found->second;
                hour["time"] = time;
                for (const char* key : {"temp", "feels_like"}) shiftTemperature(hour, key, degrees);
                showNight(hour, longitude, "time");
                list.push_back(std::move(hour));
            }
        }
    }
    return reply;
}

/// The zone of the place at a coordinate: the nearest known place's, else (at sea, or far from
/// every known place) the nautical zone of the longitude, an hour for each 15 degrees.
platform::TimeZone zoneAt(const platform::location::GazetteerGeocoder& gazetteer, double latitude, double longitude) {
    if (const auto place = gazetteer.nearest({latitude, longitude}); place && !place->timeZone.empty())
        if (auto zone = platform::TimeZone::named(place->timeZone)) return *zone;
    const auto hours = std::lround(longitude / 15);
    // The Etc zones count the other way round: Etc/GMT+5 is five hours behind GMT.
    const std::string id =
        hours == 0 ? "Etc/GMT" : "Etc/GMT" + std::string(hours < 0 ? "+" : "-") + std::to_string(std::labs(hours));
    return platform::TimeZone::named(id).value_or(platform::TimeZone::utc());
}

}  // namespace

void DemoWeatherReplyService::install(DemoService& service) {
    std::ifstream in(service.root() / kPatternFile);
    std::stringstream text;
    text << in.rdbuf();
    auto parsed = platform::json::parse(text.str());
    auto pattern = std::make_shared<const nlohmann::json>(parsed ? std::move(*parsed) : nlohmann::json());
    auto gazetteer = std::make_shared<const platform::location::GazetteerGeocoder>(
        platform::location::GazetteerGeocoder::bundledTable().value_or(""), kZoneReachMetres);
    service.server().Get(R"(/ws/v2/weather/all/coordinates/([^/]+)/([^/]+))",
                         [pattern, gazetteer, &service](const httplib::Request& request, httplib::Response& response) {
                             const auto latitude = coordinate(request.matches[1]);
                             const auto longitude = coordinate(request.matches[2]);
                             if (!pattern->is_object() || !latitude || !longitude || std::fabs(*latitude) > 90 ||
                                 std::fabs(*longitude) > 180) {
                                 response.status = 404;
                                 response.set_content("no weather here", "text/plain");
                                 return;
                             }
                             const auto zone = zoneAt(*gazetteer, *latitude, *longitude);
                             std::string body = replyFor(*pattern, *latitude, *longitude, service.now(), zone).dump();
                             platform::replaceAll(body, kBaseUrlToken, service.baseUrl());
                             response.set_content(body, "application/json");
                         });
}

}  // namespace demo
