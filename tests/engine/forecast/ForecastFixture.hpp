/*
 * Provides a test base that pins time zone, locale, clock and units, so formatted forecasts come
 * out the same on any machine. The zone is set when the fixture is constructed, the rest in SetUp
 * after the main loop's own setup, and TearDown restores the locale because ICU's default is
 * shared by the whole process.
 */
#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <unicode/uloc.h>

#include "engine/foundation/settings/KZJSettings.hpp"
#include "platform/foundation/Clock.hpp"
#include "support/MainLoopTest.hpp"
#include "support/TimeZoneScope.hpp"

namespace forecast_test {

/// A main-loop test in New York, formatting in "en_US", at 1 March 2023 09:30 local time,
/// with engine settings of its own whose units it chooses.
class ForecastTest : public testing_support::MainLoopTest {
protected:
    void SetUp() override {
        MainLoopTest::SetUp();
        // Copied into a string before the default changes, so TearDown has the old name.
        previousLocale_ = uloc_getDefault();
        UErrorCode status = U_ZERO_ERROR;
        uloc_setDefault("en_US", &status);
        // 2023-03-01 14:30 UTC.
        clock_ = std::make_shared<platform::VirtualClock>(
            std::chrono::system_clock::time_point(std::chrono::seconds(1'677'681'000)));
        loop().setClock(clock_);
        // Sets all four preferences explicitly instead of relying on their defaults.
        setUnits(0, 0, 0, 0);
    }
    void TearDown() override {
        UErrorCode status = U_ZERO_ERROR;
        uloc_setDefault(previousLocale_.c_str(), &status);
        MainLoopTest::TearDown();
    }
    void setUnits(int temperature, int wind, int pressure, int distance) {
        setUnits(settings_, temperature, wind, pressure, distance);
    }
    static void setUnits(engine::KZJSettings& settings, int temperature, int wind, int pressure, int distance) {
        settings.preferences().temperatureUnit = temperature;
        settings.preferences().windUnit = wind;
        settings.preferences().pressureUnit = pressure;
        settings.preferences().distanceMKmUnit = distance;
    }

    // Being a member, it takes effect before SetUp and ends after TearDown.
    testing_support::TimeZoneScope zone_{"America/New_York"};
    engine::KZJSettings settings_;
    std::string previousLocale_;
};

}  // namespace forecast_test
