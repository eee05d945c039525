/*
 * Turns the raw texts of buoy and tide readings into the strings that callout cells show. Small
 * helpers parse a text to a float, convert it from the feed's unit to the user's and print it with
 * a unit sign. formatResult puts a title in front and filters out missing readings, so the
 * formatters given to it see only reported values. buoyRows ties these together into the rows of a
 * buoy's callout. Nothing is kept between calls; the unit codes come in as arguments.
 */
#include "engine/geodata/families/GeoCalloutFormat.hpp"

#include <cmath>
#include <cstdio>
#include <functional>

#include "engine/foundation/localization/KZJLocalization.hpp"
#include "engine/foundation/util/KZJUnitsConvertor.hpp"
#include "engine/geodata/families/GeoBuoyObject.hpp"
#include "engine/geodata/gml/GmlElement.hpp"
#include "platform/foundation/Date.hpp"

namespace engine {

namespace GeoCalloutFormat {

namespace {

// The format must hold exactly one floating-point conversion, since a single double is passed. It
// may carry more text, as tideHeight's "%0.1f ft" does. Results over 63 characters are cut by
// snprintf, not overrun.
std::string printf1(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

float number(const std::string& text) {
    return GmlElement::leadingFloat(text);
}

// A reading the document left out shows like one the station did not report.
bool missing(const std::string& value) {
    return value.empty() || value == GeoBuoyObject::kMissing;
}

std::string temperature(const std::string& value, const GeoCalloutUnits& units) {
    const float v = number(value);
    // Readings arrive in Fahrenheit, so code 0 prints them as they are and every other code
    // converts: "50" gives "50.0°F" or "10.0°C".
    if (units.temperature == 0) return printf1("%.1f", v) + "°F";
    return printf1("%.1f", KZJUnitsConvertor::celsiusFromFarenheit(v)) + "°C";
}

std::string visibility(const std::string& value, const GeoCalloutUnits& units) {
    // The reading is in metres. "16093" becomes 16.093 km, which prints as "16.1km" or, in miles,
    // "10.0mi".
    const float km = number(value) / 1000;
    switch (units.distanceMKm) {
        case 0:
            return printf1("%0.1f", KZJUnitsConvertor::milesFromKilometers(km)) + "mi";
        case 1:
            return printf1("%0.1f", km) + "km";
        case 2:
            // Nautical miles are reached by way of statute miles, so the kilometres are converted
            // twice.
            return printf1("%0.1f",
                           KZJUnitsConvertor::nauticalMilesFromMi(KZJUnitsConvertor::milesFromKilometers(km))) +
                   "nmi";
        default:
            // An unknown distance code yields an empty text, which leaves just the title and a
            // blank in the callout row.
            return {};
    }
}

}  // namespace

std::string formatMapCoordinates(float value, const std::string& positiveDir, const std::string& negativeDir) {
    if (value > 0) return printf1("%.2f", value) + positiveDir;
    // The letter follows the sign before rounding: -0.001 prints "0.00" with the negative letter,
    // while exact zero falls through and gets none.
    if (value < 0) return printf1("%.2f", std::fabs(value)) + negativeDir;
    return printf1("%.2f", value);
}

std::optional<std::string> convertMPSSpeed(const std::string& metersPerSecond, int windUnit) {
    // Only an empty text is caught here. The "*" of an unreported reading would go on to be parsed
    // as a number, so callers test for it with missing() first.
    if (metersPerSecond.empty()) return std::nullopt;
    const float v = number(metersPerSecond);
    float speed = 0;
    const char* sign = nullptr;
    switch (windUnit) {
        case 0:
            speed = KZJUnitsConvertor::mphFromMetersPerSecond(v), sign = "mph_sign";
            break;
        case 1:
            speed = KZJUnitsConvertor::kmhFromMetersPerSecond(v), sign = "kph_sign";
            break;
        case 2:
            speed = KZJUnitsConvertor::knotsFromMetersPerSecond(v), sign = "knots_sign";
            break;
        default:
            return std::nullopt;
    }
    // Every case that reaches this line has set sign, because the default case has already
    // returned; a new unit must set both speed and sign. The value is rounded to a whole number.
    return printf1("%.0f", speed) + KZJLocalization::localizedString(sign);
}

std::string formatResult(const std::string& value, const std::string& title,
                         const std::function<std::string(const std::string&)>& format) {
    return title + " " + (missing(value) ? std::string("N/A") : format(value));
}

std::string buoyObservationTime(const std::string& date, const std::string& time) {
    const platform::DateFormatter reader("MMM dd, yyyy HH:mm:ss zzz", "en_US_POSIX");
    const std::string text = date + " " + time;
    auto parsed = reader.parse(text);
    // The fallback keeps what the station sent, so an unexpected date layout still shows
    // something. A parsed time loses its year and seconds and changes to a 12-hour clock.
    if (!parsed) return text;
    const platform::DateFormatter writer("MMM dd hh:mma zzz", "en_US_POSIX");
    return writer.format(*parsed);
}

BuoyRows buoyRows(const GeoBuoyObject& buoy, const GeoCalloutUnits& units) {
    auto temp = [&](const std::string& v) { return temperature(v, units); };
    // An unknown wind unit becomes an empty text here, unlike a missing reading, which shows as
    // "N/A".
    auto speed = [&](const std::string& v) { return convertMPSSpeed(v, units.wind).value_or(""); };
    // Joins two readings under one title, so it can't go through formatResult and tests each for
    // itself. A station that reports a direction but no speed still shows the direction, followed
    // by "N/A".
    auto wind = [&] {
        const std::string direction =
            missing(buoy.windDir()) ? "N/A" : KZJUnitsConvertor::strDirectionFromAzimuth(number(buoy.windDir()));
        const std::string force = missing(buoy.windSpeed()) ? "N/A" : speed(buoy.windSpeed());
        return "Wind: " + direction + " " + force;
    };
    auto position = [&] {
        // geoY is the latitude and takes the north and south letters; geoX is the longitude and
        // takes east and west.
        return "Lat/Long: " +
               formatMapCoordinates(buoy.geoY(), KZJLocalization::localizedString("wind_direction_n"),
                                    KZJLocalization::localizedString("wind_direction_s")) +
               " " +
               formatMapCoordinates(buoy.geoX(), KZJLocalization::localizedString("wind_direction_e"),
                                    KZJLocalization::localizedString("wind_direction_w"));
    };
    auto waveHeight = [&](const std::string& v) {
        const float metres = number(v);
        // Wave heights come in metres, the reverse of tideHeight, whose input is in feet. Any code
        // but 1 gives feet: "2" shows as "6.6ft".
        if (units.distanceFM == 1) return printf1("%.1f", metres) + "m";
        return printf1("%.1f", KZJUnitsConvertor::feetFromMeters(metres)) + "ft";
    };
    auto pressure = [&](const std::string& v) {
        if (units.pressure != 0) return KZJUnitsConvertor::stringMillibars(number(v));
        return KZJUnitsConvertor::stringInches(KZJUnitsConvertor::millibarsToInches(number(v)));
    };
    BuoyRows out;
    out.name = "Name: " + buoy.name();
    out.time = "Time: " + buoyObservationTime(buoy.date(), buoy.time());
    // The order of this list is the order on screen, left text then right. The wind and position
    // entries bring their own titles.
    out.rows = {
        {formatResult(buoy.tempF(), "Air Temp:", temp), wind()},
        {formatResult(buoy.feelsLikeTempF(), "Feels Like:", temp),
         formatResult(buoy.gustSpeed(), "Wind Gusts:", speed)},
        {formatResult(buoy.dewPointTempF(), "Dew Point:", temp),
         formatResult(buoy.waveHeight(), "Wave Height:", waveHeight)},
        {formatResult(buoy.humidity(),
                      "Humidity:", [](const std::string& v) { return printf1("%.0f", number(v)) + "%"; }),
         formatResult(buoy.waveSpeed(),
                      "Dom Wave Period:", [](const std::string& v) { return printf1("%.0f", number(v)) + "s"; })},
        {formatResult(buoy.waterTempF(), "Water Temp:", temp), formatResult(buoy.pressure(), "Pressure:", pressure)},
        {formatResult(buoy.visibility(), "Visibility:", [&](const std::string& v) { return visibility(v, units); }),
         position()},
    };
    return out;
}

std::string reformatTideDate(const std::string& text) {
    const platform::DateFormatter reader("MMM dd, yyyy HH:mm zzz", "en_US_POSIX");
    auto parsed = reader.parse(text);
    if (!parsed) return text;
    // The pattern is localized but the locale stays fixed, so month names and day-period marks
    // don't follow the device's language.
    const platform::DateFormatter writer(KZJLocalization::localizedString("geo_callout_time_pattern"), "en_US_POSIX");
    return writer.format(*parsed);
}

std::string tideHeight(const std::string& feet, int distanceFMUnit) {
    const float v = number(feet);
    // Converts only for code 1: "10" feet gives "3.0 m" there and "10.0 ft" for code 0.
    if (distanceFMUnit == 1) return printf1("%0.1f m", KZJUnitsConvertor::metersFromFeet(v));
    if (distanceFMUnit == 0) return printf1("%0.1f ft", v);
    return {};
}

}  // namespace GeoCalloutFormat

}  // namespace engine
