/*
 * Converts measurements between unit systems and turns values, azimuths, severity codes and time
 * zones into short texts. The conversions are stateless one-line formulas: those built on the
 * shared constants stay in float, while those with literal factors compute in double and narrow at
 * the end. Most unit texts go through one rounding helper, and signs that vary by language come
 * from the localization tables. The number texts do not convert, so a caller converts first and
 * formats second.
 */
#include "engine/foundation/util/KZJUnitsConvertor.hpp"

#include <cmath>
#include <cstdio>

#include "engine/foundation/localization/KZJLocalization.hpp"
#include "engine/foundation/util/KZJConstants.hpp"
#include "platform/foundation/TimeZoneAbbreviations.hpp"

namespace engine {
namespace {

// Rounding is left to printf: with the usual rounding mode a half goes to the even neighbour, so
// 2.5 gives "2" and 3.5 gives "4". The longest float has 39 digits before the point, so 64 bytes
// suffice.
std::string wholeUnits(float x, const std::string& sign) {
    char number[64];
    std::snprintf(number, sizeof number, "%.0f", static_cast<double>(x));
    return number + sign;
}

}  // namespace

float KZJUnitsConvertor::kilometersFromMiles(float x) {
    return x * gKilometersInMile;
}
float KZJUnitsConvertor::kilometersFromNauticalMiles(float x) {
    return x * gKilometersInNauticalMile;
}
float KZJUnitsConvertor::milesFromKilometers(float x) {
    return x / gKilometersInMile;
}
float KZJUnitsConvertor::kmhFromKnots(float x) {
    // A knot is one nautical mile per hour, so the length factor serves for speed as well.
    return x * gKilometersInNauticalMile;
}
float KZJUnitsConvertor::kmhFromMetersPerSecond(float x) {
    return x * gMsInKmh;
}
float KZJUnitsConvertor::mphFromKnots(float x) {
    // Goes through km/h: the product is the speed in km/h, and the division turns it into miles
    // per hour.
    return x * gKilometersInNauticalMile / gKilometersInMile;
}
float KZJUnitsConvertor::mphFromMetersPerSecond(float x) {
    return x * gMsInKmh / gKilometersInMile;
}
float KZJUnitsConvertor::mphFromKmh(float x) {
    return x / gKilometersInMile;
}
float KZJUnitsConvertor::knotsFromMph(float x) {
    return x * gKilometersInMile / gKilometersInNauticalMile;
}
float KZJUnitsConvertor::knotsFromKmh(float x) {
    return x / gKilometersInNauticalMile;
}
float KZJUnitsConvertor::knotsFromMetersPerSecond(float x) {
    return x * gMsInKmh / gKilometersInNauticalMile;
}
float KZJUnitsConvertor::feetFromKilometers(float x) {
    return static_cast<float>(static_cast<double>(x) * 3280.84);
}
float KZJUnitsConvertor::feetFromMeters(float x) {
    return x / gMetersInFoot;
}
float KZJUnitsConvertor::metersFromFeet(float x) {
    return x * gMetersInFoot;
}
float KZJUnitsConvertor::nauticalMilesFromMi(float x) {
    return x * gKilometersInMile / gKilometersInNauticalMile;
}
float KZJUnitsConvertor::celsiusFromFarenheit(float x) {
    // The long factor is 5/9; 212 gives (212 - 32) * 5/9 = 100.
    return static_cast<float>((static_cast<double>(x) - 32.0) * 0.5555555555555556);
}
float KZJUnitsConvertor::farenheitFromCelsius(float x) {
    return static_cast<float>(static_cast<double>(x) * 1.8 + 32.0);
}
float KZJUnitsConvertor::inchesToMillibars(float x) {
    return static_cast<float>(static_cast<double>(x) * 33.8637526);
}
float KZJUnitsConvertor::millibarsToInches(float x) {
    // For example, 1013.25 mb gives about 29.92 inches.
    return static_cast<float>(static_cast<double>(x) * 0.0295301);
}
float KZJUnitsConvertor::millimetersToInches(float x) {
    return static_cast<float>(static_cast<double>(x) * 0.0393700787);
}

std::string KZJUnitsConvertor::stringMiles(float x) {
    // Zero is tested before rounding, so 0 gives the empty text but 0.3 still gives "0" with the
    // sign.
    return x == 0 ? std::string() : wholeUnits(x, KZJLocalization::localizedString("mph_sign"));
}
std::string KZJUnitsConvertor::stringKilometers(float x) {
    return wholeUnits(x, KZJLocalization::localizedString("kph_sign"));
}
std::string KZJUnitsConvertor::stringKnots(float x) {
    return wholeUnits(x, KZJLocalization::localizedString("knots_sign"));
}
std::string KZJUnitsConvertor::stringMI(float x) {
    return x == 0 ? std::string() : wholeUnits(x, "mi");
}
std::string KZJUnitsConvertor::stringNMI(float x) {
    return x == 0 ? std::string() : wholeUnits(x, "nmi");
}
std::string KZJUnitsConvertor::stringKM(float x) {
    return wholeUnits(x, "km");
}
std::string KZJUnitsConvertor::stringInches(float x) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f\"", static_cast<double>(x));
    return text;
}
std::string KZJUnitsConvertor::stringMillibars(float x) {
    return wholeUnits(x, "mb");
}

std::string KZJUnitsConvertor::strDirectionFromAzimuth(float azimuth) {
    // A reading that is no number names no direction.
    if (!std::isfinite(azimuth)) return {};
    const auto& keys = KZJLocalization::compassPointKeys();
    // Sixteen sectors of 22.5 degrees are centred on their compass points, hence the added half.
    // 100 gives floor(4.94) = 4, and 350 gives floor(16.06) = 16, which wraps to 0.
    auto sector = std::fmod(std::floor(azimuth / 22.5f + 0.5f), 16.0f);
    // fmod keeps the sign of its input, so a negative sector is lifted by 16: -30 degrees gives -1
    // and then index 15.
    auto index = static_cast<std::size_t>(sector < 0 ? sector + 16 : sector) % 16;
    return KZJLocalization::localizedString(keys[index]);
}

platform::Result<std::string> KZJUnitsConvertor::strSeverityFromCode(int code) {
    switch (code) {
        case 0:
            return std::string("Strong Cell");
        case 3:
            return std::string("Hail");
        case 4:
        case 7:
            return std::string("Damaging Winds");
        case 8:
        case 11:
        case 12:
        case 15:
            return std::string("Possible Tornado");
        // Codes between the listed ones, such as 1 or 5, end here too, and the error text carries
        // the number.
        default:
            return platform::Error{kUnitsErrorDomain, kUnitsErrorUnknownCode,
                                   "Impossible severity = " + std::to_string(code) + "."};
    }
}

std::string KZJUnitsConvertor::abbreviationForTimeZone(const platform::TimeZone& zone) {
    // Asked for the present moment, as a zone's abbreviation can change with daylight saving time.
    auto abbreviation = zone.abbreviation(platform::now());
    if (abbreviation.size() > 3) {
        // The first entry for the zone wins; with no entry the long abbreviation stays.
        for (const auto& [candidate, zoneName] : platform::timeZoneAbbreviationDictionary()) {
            if (zoneName == zone.id()) {
                abbreviation = candidate;
                break;
            }
        }
    }
    // Without a blank, find returns npos and substr keeps the whole text.
    return abbreviation.substr(0, abbreviation.find(' '));
}

}  // namespace engine
