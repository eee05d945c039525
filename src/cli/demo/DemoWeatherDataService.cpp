/*
 * Answers weather requests with XML built from a JSON list of places and a few formulas, so the
 * replies are the same for the same place and clock. A request handler reloads the list, picks a
 * place with findCity and joins the elements as strings, with attribute escaping the values. The
 * handlers share the DemoService, which gives them the demo folder and the current time. A place
 * query with no match gets an empty list, while a report for an unknown place gets a 404.
 */
#include "cli/demo/DemoWeatherDataService.hpp"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <vector>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "cli/demo/DemoMarineForecastService.hpp"
#include "cli/demo/DemoService.hpp"
#include "cli/demo/DemoStormCellDetails.hpp"
#include "platform/foundation/Date.hpp"
#include "platform/net/HttpClient.hpp"
#include "platform/xml/XmlEscaping.hpp"

namespace demo {

namespace {

using nlohmann::json;

// Parsing runs with exceptions off: a missing or malformed file yields a discarded value, which is
// not an object, so the caller gets an empty array and finds no place. The file is read on each
// call, so an edit shows in the next reply.
json loadCities(const DemoService& service) {
    std::ifstream in(service.root() / "wxsvc" / "locations.json");
    json document = json::parse(in, nullptr, false);
    if (!document.is_object() || !document.contains("cities") || !document["cities"].is_array()) return json::array();
    return document["cities"];
}

std::string text(const json& city, const char* key) {
    auto it = city.find(key);
    return it != city.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Only a JSON integer counts: a baseTempF of "50" in quotes, or of 50.5, gives the fallback.
int integer(const json& city, const char* key, int fallback) {
    auto it = city.find(key);
    return it != city.end() && it->is_number_integer() ? it->get<int>() : fallback;
}

// The leading space lets calls be chained straight after a tag name or another attribute.
std::string attribute(const std::string& name, const std::string& value) {
    return " " + name + "=\"" + platform::xml::escaped(value) + "\"";
}

std::string cityElement(const json& city) {
    std::string out = "<City";
    // A key the place lacks is still written, with an empty value.
    for (const char* key : {"Id", "Name", "StateAbbr", "CountryName", "Latitude", "Longitude", "TimeZone"})
        out += attribute(key, text(city, key));
    return out + attribute("IsDaylightSavings", "false") + "/>";
}

// The whole text must be one finite number: "39.8" passes, while "39.8N", "" and "inf" give none.
std::optional<double> weatherNumber(const std::string& value) {
    char* end = nullptr;
    const double parsed = std::strtod(value.c_str(), &end);
    if (end == value.c_str() || *end != '\0' || !std::isfinite(parsed)) return std::nullopt;
    return parsed;
}

bool equalsIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    // The casts matter: std::tolower is undefined for a negative char, which a non-ASCII byte can
    // be.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The place a location query names, if the demo knows it.
std::optional<json> findCity(const json& cities, const std::vector<std::string>& parts) {
    // A missing zip or Id reads as an empty string, which cannot match here because both callers
    // pass only non-empty parts.
    if (parts.size() == 1) {
        for (const auto& city : cities)
            if (text(city, "zip") == parts[0] || text(city, "Id") == parts[0]) return city;
        return std::nullopt;
    }
    if (parts.size() == 2) {
        auto latitude = weatherNumber(parts[0]);
        auto longitude = weatherNumber(parts[1]);
        if (!latitude || !longitude) return std::nullopt;
        std::optional<json> nearest;
        // Both the reach and the running minimum. For the query 40.0/-89.0, a place at 39.8/-89.6
        // is hypot(0.2, 0.6), about 0.63 degrees away, and is taken. The comparison is strict, so
        // a place exactly 1.0 away is refused and the first of two equally near places wins.
        double best = 1.0;  // degrees: anything farther is not a demo place
        for (const auto& city : cities) {
            auto lat = weatherNumber(text(city, "Latitude"));
            auto lon = weatherNumber(text(city, "Longitude"));
            if (!lat || !lon) continue;
            const double distance = std::hypot(*lat - *latitude, *lon - *longitude);
            if (distance < best) {
                best = distance;
                // Copies the place, as the result must outlive the list, a temporary in the
                // handlers.
                nearest = city;
            }
        }
        return nearest;
    }
    // "US" must match exactly, while state and place name ignore case.
    if (parts.size() == 3 && parts[0] == "US") {
        for (const auto& city : cities)
            if (equalsIgnoringCase(text(city, "StateAbbr"), parts[1]) &&
                equalsIgnoringCase(text(city, "Name"), parts[2]))
                return city;
    }
    return std::nullopt;
}

// Empty parts are dropped, so doubled or trailing slashes do not change the count of parts by
// which findCity chooses its kind of look-up.
std::vector<std::string> split(const std::string& path) {
    std::vector<std::string> parts;
    std::stringstream stream(path);
    std::string part;
    while (std::getline(stream, part, '/'))
        if (!part.empty()) parts.push_back(part);
    return parts;
}

// Shifts the instant by the offset and formats it as UTC, which prints the place's wall clock:
// 18:05 UTC with offset -6 reads 12:05 PM. Formatting in a local zone would apply a second shift.
std::string localStamp(platform::Date date, int offsetHours) {
    static const platform::DateFormatter formatter("MM/dd/yyyy h:mm a", "en_US_POSIX", platform::TimeZone::utc());
    return formatter.format(date + std::chrono::hours(offsetHours));
}

int celsius(int fahrenheit) {
    // The 5.0 keeps the division in floating point, so the result is rounded and not cut off: 46 F
    // is 7.78 and gives 8.
    return static_cast<int>(std::lround((fahrenheit - 32) * 5.0 / 9.0));
}

// Writes one reading in both units: "Temp" and 50 give TempF="50" and TempC="10".
std::string temperatures(const char* prefix, int fahrenheit) {
    return attribute(std::string(prefix) + "F", std::to_string(fahrenheit)) +
           attribute(std::string(prefix) + "C", std::to_string(celsius(fahrenheit)));
}

// The readings hang on the place's base temperature: with 50, the dew point is 41 and the wind
// chill 46. Wind, humidity and pressure are the same for every place.
std::string currentObservation(const json& city, platform::Date now) {
    const int temp = integer(city, "baseTempF", 50);
    return "<CurrentObservation" + attribute("IconCode", std::to_string(integer(city, "icon", 1))) +
           temperatures("Temp", temp) + temperatures("DewPt", temp - 9) + temperatures("FeelsLike", temp - 4) +
           temperatures("HeatIdx", temp) + temperatures("WndChill", temp - 4) + attribute("RelHumidity", "68") +
           attribute("WndDirCardinal", "NW") + attribute("WndDirDegr", "315") + attribute("WndSpdMph", "12") +
           attribute("Visibility", "10.0") + attribute("Pressure", "30.02") + attribute("Sky", text(city, "sky")) +
           attribute("Weather", text(city, "sky")) + attribute("DayNight", "D") + attribute("TempTrend", "STEADY") +
           attribute("ValidDateLocal", localStamp(now, integer(city, "TimeZone", 0))) + "/>";
}

std::string dailyForecast(const json& city, platform::Date now, int days) {
    const int base = integer(city, "baseTempF", 50);
    static const char* const phrases[] = {"Partly cloudy", "Mostly sunny", "Showers likely", "Cloudy", "Sunny"};
    std::string out = "<DailyForecast>";
    for (int day = 0; day < days; ++day) {
        // A wave over the days, from -6 to 6, that moves high and low together, so they stay 15
        // degrees apart. With base 50, day 1 has 6 * sin(0.9) = 4.7, rounded to 5: high 64, low
        // 49.
        const int swing = static_cast<int>(std::lround(6 * std::sin(day * 0.9)));
        const std::string phrase = phrases[day % 5];
        // The remainders vary the days without randomness and bound the values: icon codes stay
        // within 1 to 32, and day 5 has a rain chance of 85 % 80 = 5.
        out +=
            "<Day" + attribute("IconCode", std::to_string(1 + (day * 5) % 32)) +
            temperatures("HiTemp", base + 9 + swing) + temperatures("LoTemp", base - 6 + swing) +
            attribute("ValidDateLocal", localStamp(now + std::chrono::hours(24 * day), integer(city, "TimeZone", 0))) +
            attribute("PrecipChance", std::to_string((day * 17) % 80)) + attribute("RelHumidity", "60") +
            attribute("PhraseDay", phrase) + attribute("PhraseNight", phrase) + attribute("PhraseDayC", phrase) +
            attribute("PhraseNightC", phrase) + attribute("ShortPhrase", phrase) + attribute("WndDirCardinal", "W") +
            attribute("WndDirDegr", "270") + attribute("WndSpdMph", "10") + attribute("WndSpdKm", "16") +
            attribute("Sunrise", "6:58 AM") + attribute("Sunset", "4:31 PM") + attribute("UvIdx", "2") +
            attribute("UvDescr", "Low") + "/>";
    }
    return out + "</DailyForecast>";
}

std::string hourlyForecast(const json& city, platform::Date now, int hours) {
    const int base = integer(city, "baseTempF", 50);
    std::string out = "<HourlyForecast>";
    for (int hour = 0; hour < hours; ++hour) {
        // Here hour counts from now, not from midnight. The wave has a 24-hour period: 7 degrees
        // below base at hour 3, at base at hour 9 and 7 above at hour 15.
        const int temp = base + static_cast<int>(std::lround(7 * std::sin((hour - 9) * M_PI / 12)));
        out += "<Hour" + attribute("IconCode", std::to_string(1 + (hour * 3) % 32)) + temperatures("Temp", temp) +
               temperatures("DewPt", temp - 9) +
               attribute("ValidDateLocal", localStamp(now + std::chrono::hours(hour), integer(city, "TimeZone", 0))) +
               attribute("PrecipChance", std::to_string((hour * 7) % 60)) + attribute("RelHumidity", "64") +
               attribute("WndDirCardinal", "NW") + attribute("WndSpdMph", "9") + attribute("WndSpdKm", "14") +
               attribute("SkyShort", hour % 6 == 0 ? "Rain/Snow" : "Cloudy") + "/>";
    }
    return out + "</HourlyForecast>";
}

// One place carries a fixed advisory; the others get an empty Alerts element, so a client can meet
// both cases.
std::string alerts(const json& city) {
    if (text(city, "zip") != "62701") return "<Alerts/>";
    return "<Alerts><Alert" + attribute("Type", "WIN") + attribute("Headline", "Winter Weather Advisory") +
           attribute("StartTime", "6:00 PM") + attribute("EndTime", "9:00 AM") +
           attribute("Bulletin", "Snow and sleet are expected overnight.") + "/></Alerts>";
}

int countParameter(const httplib::Request& request, const char* name, int fallback, int limit) {
    if (!request.has_param(name)) return fallback;
    // Text after the first space is cut, since weatherNumber refuses trailing characters: "10 x"
    // counts as 10. Without a space, find returns npos and the whole value stays.
    auto value = weatherNumber(request.get_param_value(name).substr(0, request.get_param_value(name).find(' ')));
    if (!value) return fallback;
    // Fractions are dropped before the limits apply: with a limit of 15, "7.9" gives 7, "40" gives
    // 15 and "-3" gives 0, which makes an empty forecast.
    return std::clamp(static_cast<int>(*value), 0, limit);
}

}  // namespace

// The path must stay the prefix of the routes registered in install, since clients append the rest
// to it.
std::string DemoWeatherDataService::servicesURL(const DemoService& service) {
    return service.baseUrl() + "/wxsvc";
}

void DemoWeatherDataService::install(DemoService& service) {
    auto& server = service.server();
    // The handlers keep this pointer and use it on later requests, so the service must outlive its
    // server's handling of them.
    const DemoService* owner = &service;
    DemoMarineForecastService::install(service);
    server.Get("/wxsvc",
               [](const httplib::Request&, httplib::Response& response) { response.set_content("ok", "text/plain"); });
    DemoStormCellDetails::install(service);
    // The service segment may be empty and the slashes after it repeated. The last group takes
    // slashes too, so split receives the whole query, such as US/IL/Springfield.
    server.Get(R"(/wxsvc/200904-01/[^/]*/+Locations/Cities/(.*))",
               [owner](const httplib::Request& request, httplib::Response& response) {
                   const auto city = findCity(loadCities(*owner), split(request.matches[1]));
                   response.set_content("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Cities>" +
                                            (city ? cityElement(*city) : "") + "</Cities>",
                                        "text/xml");
               });
    server.Get(R"(/wxsvc/200904-01/[^/]*/+Weather/Report/([^/]+))",
               [owner](const httplib::Request& request, httplib::Response& response) {
                   // The braces make a list of one part, so only findCity's zip or Id look-up can
                   // apply here.
                   const auto city = findCity(loadCities(*owner), {request.matches[1]});
                   if (!city) {
                       response.status = 404;
                       return;
                   }
                   // Read once, so the conditions and the forecast in one reply start from the
                   // same instant.
                   const platform::Date now = owner->now();
                   const std::string filter = request.has_param("filter") ? request.get_param_value("filter") : "";
                   std::string body = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
                   // Alerts are a document of their own, without the WeatherReport wrapper or the
                   // City element.
                   if (filter == "9") {
                       body += alerts(*city);
                   } else {
                       body += "<WeatherReport>" + cityElement(*city);
                       if (filter.empty() || filter == "1" || filter == "2") body += currentObservation(*city, now);
                       if (filter.empty() || filter == "4")
                           body += dailyForecast(*city, now, countParameter(request, "days", 7, 15));
                       // Hours come only on request, never in the unfiltered report. An unknown
                       // filter value leaves a report with just the City element.
                       if (filter == "3") body += hourlyForecast(*city, now, countParameter(request, "hours", 24, 48));
                       body += "</WeatherReport>";
                   }
                   response.set_content(body, "text/xml");
               });
}

}  // namespace demo
