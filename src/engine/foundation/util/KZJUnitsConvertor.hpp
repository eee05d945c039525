#pragma once

#include <string>

#include "platform/foundation/Date.hpp"
#include "platform/foundation/Result.hpp"

namespace engine {

/// Error domain of a unit conversion of a code outside its table.
inline constexpr const char* kUnitsErrorDomain = "engine.units";
inline constexpr long kUnitsErrorUnknownCode = 1;

/// Conversions between imperial, metric and nautical units, short unit texts, the compass
/// point of an azimuth, storm-cell severity texts and short zone abbreviations. Products
/// and quotients with the engine's unit constants are computed in single precision.
class KZJUnitsConvertor {
public:
    static float kilometersFromMiles(float x);
    static float kilometersFromNauticalMiles(float x);
    static float milesFromKilometers(float x);
    static float kmhFromKnots(float x);
    static float kmhFromMetersPerSecond(float x);
    static float mphFromKnots(float x);
    static float mphFromMetersPerSecond(float x);
    static float mphFromKmh(float x);
    static float knotsFromMph(float x);
    static float knotsFromKmh(float x);
    static float knotsFromMetersPerSecond(float x);
    static float feetFromKilometers(float x);
    static float feetFromMeters(float x);
    static float metersFromFeet(float x);
    static float nauticalMilesFromMi(float x);
    static float celsiusFromFarenheit(float x);
    static float farenheitFromCelsius(float x);
    static float inchesToMillibars(float x);
    static float millibarsToInches(float x);
    static float millimetersToInches(float x);

    /// Rounded whole units with the localized sign; miles, "mi" and "nmi" give the empty
    /// text for zero.
    static std::string stringMiles(float x);
    static std::string stringKilometers(float x);
    static std::string stringKnots(float x);
    static std::string stringMI(float x);
    static std::string stringNMI(float x);
    static std::string stringKM(float x);
    static std::string stringInches(float x);
    static std::string stringMillibars(float x);

    /// The localized compass point of an azimuth in degrees (from 0 upward).
    static std::string strDirectionFromAzimuth(float azimuth);
    /// The gravest threat a storm-cell severity code names; an error for a code that names
    /// none.
    static platform::Result<std::string> strSeverityFromCode(int code);
    /// The zone's abbreviation, at most three letters where the platform's abbreviation
    /// table knows a shorter one, cut at the first blank.
    static std::string abbreviationForTimeZone(const platform::TimeZone& zone);
};

}  // namespace engine
