/*
 * Checks the static conversion and text functions of KZJUnitsConvertor with tables of inputs and
 * expected results. The tables cover unit conversions, speed, distance and pressure texts, compass
 * points, storm severity codes and time zone abbreviations. A loop walks each table and adds the
 * row's name or input to a failure, so a broken row can be found. Only the time zone test needs
 * the main loop fixture, for its fixed date.
 */
#include <cmath>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/foundation/util/KZJUnitsConvertor.hpp"
#include "platform/foundation/Log.hpp"
#include "support/MainLoopTest.hpp"

using engine::KZJUnitsConvertor;

namespace {

// One row of the conversion table; std::function lets the static functions be stored and called
// alike.
struct Conversion {
    const char* name;
    std::function<float(float)> convert;
    float input;
    float expected;
};

TEST(UnitsConvertorTest, ConvertsBetweenUnitSystems) {
    const Conversion cases[] = {
        {"kilometersFromMiles", KZJUnitsConvertor::kilometersFromMiles, 10, 16.09344f},
        {"kilometersFromNauticalMiles", KZJUnitsConvertor::kilometersFromNauticalMiles, 10, 18.52f},
        {"milesFromKilometers", KZJUnitsConvertor::milesFromKilometers, 16.09344f, 10},
        {"kmhFromKnots", KZJUnitsConvertor::kmhFromKnots, 10, 18.52f},
        {"kmhFromMetersPerSecond", KZJUnitsConvertor::kmhFromMetersPerSecond, 10, 36},
        {"mphFromKnots", KZJUnitsConvertor::mphFromKnots, 10, 11.507794f},
        {"mphFromMetersPerSecond", KZJUnitsConvertor::mphFromMetersPerSecond, 10, 22.369363f},
        {"mphFromKmh", KZJUnitsConvertor::mphFromKmh, 16.09344f, 10},
        {"knotsFromMph", KZJUnitsConvertor::knotsFromMph, 11.507794f, 10},
        {"knotsFromKmh", KZJUnitsConvertor::knotsFromKmh, 18.52f, 10},
        {"knotsFromMetersPerSecond", KZJUnitsConvertor::knotsFromMetersPerSecond, 10, 19.438445f},
        {"feetFromKilometers", KZJUnitsConvertor::feetFromKilometers, 1, 3280.84f},
        {"feetFromMeters", KZJUnitsConvertor::feetFromMeters, 0.3048f, 1},
        {"metersFromFeet", KZJUnitsConvertor::metersFromFeet, 100, 30.48f},
        {"nauticalMilesFromMi", KZJUnitsConvertor::nauticalMilesFromMi, 10, 8.689849f},
        {"celsiusFromFarenheit", KZJUnitsConvertor::celsiusFromFarenheit, 212, 100},
        {"celsiusFromFarenheit", KZJUnitsConvertor::celsiusFromFarenheit, 32, 0},
        {"farenheitFromCelsius", KZJUnitsConvertor::farenheitFromCelsius, -40, -40},
        {"inchesToMillibars", KZJUnitsConvertor::inchesToMillibars, 29.92f, 1013.2035f},
        {"millibarsToInches", KZJUnitsConvertor::millibarsToInches, 1013.25f, 29.921374f},
        {"millimetersToInches", KZJUnitsConvertor::millimetersToInches, 25.4f, 1},
    };
    for (const auto& c : cases) {
        // The tolerance grows with the expected value and has a fixed part: about 0.033 for
        // 3280.84, and 0.00001 for an expected 0, where a purely relative tolerance would demand
        // an exact match.
        EXPECT_NEAR(c.convert(c.input), c.expected, std::fabs(c.expected) * 1e-5f + 1e-5f) << c.name;
    }
}

TEST(UnitsConvertorTest, WritesUnitTextsOfAllThreeSystems) {
    struct Text {
        std::function<std::string(float)> write;
        float value;
        const char* expected;
    };
    // Zero is treated differently by each text: miles, mi and nmi give an empty string, while
    // inches, km/h, km and knots write the zero out. Halves go to the even neighbour, so 20.5
    // becomes "20" but 7.5 becomes "8".
    const Text cases[] = {
        // imperial
        {KZJUnitsConvertor::stringMiles, 12.6f, "13 mph"},
        {KZJUnitsConvertor::stringMiles, 0, ""},
        {KZJUnitsConvertor::stringMI, 4.4f, "4mi"},
        {KZJUnitsConvertor::stringMI, 0, ""},
        {KZJUnitsConvertor::stringInches, 29.921f, "29.92\""},
        {KZJUnitsConvertor::stringInches, 0, "0.00\""},
        // metric
        {KZJUnitsConvertor::stringKilometers, 0, "0 km/h"},
        {KZJUnitsConvertor::stringKilometers, 20.5f, "20 km/h"},
        {KZJUnitsConvertor::stringKM, 0, "0km"},
        {KZJUnitsConvertor::stringKM, 99.7f, "100km"},
        {KZJUnitsConvertor::stringMillibars, 1013.2f, "1013mb"},
        // nautical
        {KZJUnitsConvertor::stringKnots, 0, "0 kts"},
        {KZJUnitsConvertor::stringKnots, 7.5f, "8 kts"},
        {KZJUnitsConvertor::stringNMI, 3.2f, "3nmi"},
        {KZJUnitsConvertor::stringNMI, 0, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(c.write(c.value), c.expected) << c.value;
}

TEST(UnitsConvertorTest, NamesTheCompassPointOfAnAzimuth) {
    // Sixteen points share the circle, 22.5 degrees each and centred on their direction. North
    // therefore ends at 11.25, between 11.2 (N) and 11.3 (NNE), and begins again at 348.75. Whole
    // turns are taken off, so 720 is north as well.
    const std::pair<float, const char*> cases[] = {
        {0, "N"},        {11.2f, "N"}, {11.3f, "NNE"},  {45, "NE"},    {90, "E"},  {112.5f, "ESE"}, {180, "S"},
        {202.5f, "SSW"}, {270, "W"},   {337.5f, "NNW"}, {348.8f, "N"}, {349, "N"}, {360, "N"},      {720, "N"},
    };
    for (const auto& [azimuth, expected] : cases)
        EXPECT_EQ(KZJUnitsConvertor::strDirectionFromAzimuth(azimuth), expected) << azimuth;
    // NaN falls in no sector and gives an empty text.
    EXPECT_EQ(KZJUnitsConvertor::strDirectionFromAzimuth(std::nanf("")), "");
}

TEST(UnitsConvertorTest, NamesTheGravestThreatOfASeverityCode) {
    // The gravest part of a code decides: 8 or more is a tornado, otherwise 4 or more is wind, and
    // 3 alone is hail. So 7 = 4 + 3 names the winds, and 12 = 8 + 4 names the tornado.
    const std::pair<int, const char*> cases[] = {
        {0, "Strong Cell"},       {3, "Hail"},
        {4, "Damaging Winds"},    {7, "Damaging Winds"},
        {8, "Possible Tornado"},  {11, "Possible Tornado"},
        {12, "Possible Tornado"}, {15, "Possible Tornado"},
    };
    // A refused code turns into an empty string here, which matches no row and so fails the check.
    for (const auto& [code, expected] : cases)
        EXPECT_EQ(KZJUnitsConvertor::strSeverityFromCode(code).valueOr(""), expected) << code;

    // Valid codes have their two lowest bits both clear or both set; 1, 2, 5, 6, 9, 10, 13 and 14
    // have just one of them set. 16 and -1 lie outside the range 0 to 15.
    for (int code : {1, 2, 5, 6, 9, 10, 13, 14, 16, -1}) {
        const auto threat = KZJUnitsConvertor::strSeverityFromCode(code);
        ASSERT_FALSE(threat) << code;
        EXPECT_EQ(threat.error().description, "Impossible severity = " + std::to_string(code) + ".") << code;
    }
}

class ZoneAbbreviationTest : public testing_support::MainLoopTest {};

TEST_F(ZoneAbbreviationTest, PrefersTheTableAbbreviationOverLongNames) {
    // The virtual clock stands on 1 January 2026, in winter.
    const std::pair<const char*, const char*> cases[] = {
        {"America/New_York", "EST"},
        {"America/Los_Angeles", "PST"},
        {"Asia/Calcutta", "IST"},        // ICU says "GMT+5:30"; the table knows the zone
        {"Asia/Kathmandu", "GMT+5:45"},  // in no table: ICU's own text stays
    };
    for (const auto& [id, expected] : cases) {
        auto zone = platform::TimeZone::named(id);
        // An unknown identifier yields no zone, so this check must come before the dereference
        // below.
        ASSERT_TRUE(zone) << id;
        EXPECT_EQ(KZJUnitsConvertor::abbreviationForTimeZone(*zone), expected) << id;
    }
}

}  // namespace
