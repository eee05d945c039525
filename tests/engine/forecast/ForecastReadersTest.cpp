/*
 * Feeds XML fixtures and inline snippets to the daily, hourly, buoy and alert readers and checks
 * the records that come out. A reader collects records as it parses, so a document that fails
 * halfway still leaves the records finished before the error, and the tests check the parse result
 * and the count separately. Records are fetched by index, and the count is asserted first so that
 * the dereferences that follow have a record to point at.
 */
#include <string>

#include <gtest/gtest.h>

#include "ForecastFixture.hpp"
#include "engine/forecast/KZJAlertDataSource.hpp"
#include "engine/forecast/KZJBuoyDataSource.hpp"
#include "engine/forecast/KZJDailyDataSource.hpp"
#include "engine/forecast/KZJHourlyDataSource.hpp"
#include "support/MainLoopTest.hpp"

namespace {

using forecast_test::ForecastTest;
using testing_support::fixturePath;
using testing_support::readFile;

using ForecastReadersTest = ForecastTest;

std::string forecastFixture(const char* name) {
    return readFile(fixturePath(std::string("engine/forecast/") + name));
}

TEST_F(ForecastReadersTest, DailyDaysOnlyInsideTheForecastAndTheCurrentObservation) {
    engine::KZJDailyDataSource reader{settings_};
    ASSERT_TRUE(reader.parseData(forecastFixture("daily.xml")));
    ASSERT_EQ(reader.count(), 5u) << "the Day elements outside DailyForecast are ignored";
    const auto& first = *reader.objectAtIndex(0);
    EXPECT_EQ(first.iconID, 66);
    EXPECT_EQ(first.maxF, 54);
    EXPECT_EQ(first.minC, 3);
    EXPECT_EQ(first.tempF, 46);
    EXPECT_EQ(first.dayDesc, "Partly cloudy, high 54F");
    EXPECT_EQ(first.moonPhaseType, 3);
    // The gust is kept as unrounded text, unlike the whole-number temperatures above.
    EXPECT_EQ(first.windGustKM, "32.186882");
    EXPECT_EQ(first.date, "03/1/2023 7:00:00 AM");
    EXPECT_EQ(reader.objectAtIndex(1)->tempF, 0) << "a missing temperature is the number 0";
    // With five records the last valid index is 4; an index past the end gives a null pointer.
    EXPECT_EQ(reader.objectAtIndex(5), nullptr);

    const auto& current = *reader.currentForecast();
    EXPECT_FLOAT_EQ(current.timeZone, -6.0f);
    EXPECT_TRUE(current.isDaylightSavings);
    EXPECT_EQ(current.currentCondition.at("Temp"), "74°F");
    EXPECT_EQ(current.currentCondition.at("Humidity"), "45%");
    EXPECT_EQ(current.currentCondition.at("Wind Dir"), "NW");
    EXPECT_EQ(current.currentCondition.at("Wind Speed"), "10 mph");
    EXPECT_EQ(current.visibilityMI, "10mi");
    EXPECT_EQ(current.pressure, "30.12\"");
    EXPECT_TRUE(current.isNight);
    EXPECT_EQ(current.tempTrend, 1);
    EXPECT_EQ(current.heatIndexF, 77);

    // One line a day, then the current observation.
    const std::string description = reader.description();
    // Searching backwards from position 0 can only match at the very start, so this checks that
    // the description begins with the first record's line.
    EXPECT_EQ(description.rfind("\n[0] = <KZJDailyForecast: ", 0), 0u) << description;
    EXPECT_NE(description.find("\n[4] = <KZJDailyForecast: "), std::string::npos);
    EXPECT_EQ(description.find("\n[5] = "), std::string::npos);
    EXPECT_NE(description.find("\ncurrentCondition = <KZJDailyForecast: "), std::string::npos);
    EXPECT_GT(description.find("currentCondition"), description.find("[4]"));

    // Metric units read the Celsius phrases and write metric texts; each reader follows its
    // own engine's settings.
    engine::KZJSettings metricSettings;
    // This overload changes the separate settings object and leaves the fixture's own settings_
    // imperial for the reader created below.
    setUnits(metricSettings, 1, 1, 1, 1);
    engine::KZJDailyDataSource metric{metricSettings};
    ASSERT_TRUE(metric.parseData(forecastFixture("daily.xml")));
    // Created and parsed after the metric reader, so units kept in shared state would show up here
    // as Celsius text.
    engine::KZJDailyDataSource imperial{settings_};
    ASSERT_TRUE(imperial.parseData(forecastFixture("daily.xml")));
    EXPECT_EQ(imperial.currentForecast()->currentCondition.at("Temp"), "74°F");
    EXPECT_EQ(metric.objectAtIndex(0)->dayDesc, "Partly cloudy, high 12C");
    EXPECT_EQ(metric.currentForecast()->currentCondition.at("Temp"), "23°C");
    // The same observation reads "10 mph" in imperial units; 10 miles are about 16.1 km, hence 16.
    EXPECT_EQ(metric.currentForecast()->currentCondition.at("Wind Speed"), "16 km/h");
    EXPECT_EQ(metric.currentForecast()->visibilityKM, "16km");
    EXPECT_EQ(metric.currentForecast()->pressure, "1020mb");
}

TEST_F(ForecastReadersTest, CalmWindAndMissingValues) {
    engine::KZJDailyDataSource reader{settings_};
    ASSERT_TRUE(reader.parseData(R"(<W><CurrentObservation WndSpdMph="0" WndDirCardinal="NW" RelHumidity=""
        TempTrend="RISING"/></W>)"));
    const auto& current = *reader.currentForecast();
    // A speed of 0 becomes the word "Calm", and the direction is blanked although the document
    // says NW.
    EXPECT_EQ(current.currentCondition.at("Wind Speed"), "Calm");
    EXPECT_EQ(current.currentCondition.at("Wind Dir"), "");
    // An empty humidity attribute still gets its percent sign after the dash, while the absent
    // temperature below is a bare dash without a unit.
    EXPECT_EQ(current.currentCondition.at("Humidity"), "-%");
    EXPECT_EQ(current.currentCondition.at("Temp"), "-");
    EXPECT_EQ(current.tempTrend, 3);
}

TEST_F(ForecastReadersTest, HourlyRecordsAppendAcrossDocuments) {
    engine::KZJHourlyDataSource reader;
    const auto document = forecastFixture("hourly.xml");
    ASSERT_TRUE(reader.parseData(document));
    ASSERT_EQ(reader.count(), 24u);
    const auto& fourth = *reader.objectAtIndex(3);
    EXPECT_EQ(fourth.conditionDesc, "Rain / Snow");
    EXPECT_EQ(fourth.windDirection, "SSW");
    EXPECT_EQ(fourth.relHumidity, "53");
    EXPECT_EQ(fourth.humidity, "53");
    EXPECT_EQ(fourth.precipChance, 21);
    // Parsing doesn't clear earlier records: the second pass adds 24 more to the first 24, so the
    // last index becomes 47. A caller that wants only fresh data needs a new reader.
    ASSERT_TRUE(reader.parseData(document));
    EXPECT_EQ(reader.count(), 48u);
    EXPECT_FALSE(reader.isModified());
    EXPECT_NE(reader.description().find("\n[47] = <KZJHourlyForecast: "), std::string::npos);
    EXPECT_EQ(engine::KZJHourlyDataSource().description(), "") << "no records, no lines";
}

TEST_F(ForecastReadersTest, TruncatedAndHostileDocumentsKeepWhatWasRead) {
    engine::KZJHourlyDataSource truncated;
    const auto result = truncated.parseData(forecastFixture("hourly_truncated.xml"));
    // This must be fatal, because error() below is read only when the parse has failed.
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().domain, "platform.xml");
    // Both bounds matter: some hours came before the cut and were kept, but not the full 24 of the
    // complete document.
    EXPECT_GT(truncated.count(), 0u);
    EXPECT_LT(truncated.count(), 24u);

    engine::KZJHourlyDataSource hostile;
    EXPECT_FALSE(hostile.parseData(forecastFixture("hostile.xml"))) << "entity amplification is refused";
    // The one record read before the refusal stays available, and the checks below show that its
    // extreme values can still be formatted.
    ASSERT_EQ(hostile.count(), 1u);
    const auto& hour = *hostile.objectAtIndex(0);
    EXPECT_EQ(hour.iconID, 2147483647);
    // The smallest int is written as a subtraction because 2147483648 doesn't fit in an int as a
    // literal.
    EXPECT_EQ(hour.tempF, -2147483647 - 1);
    EXPECT_EQ(hour.conditionDesc, " /  /  /  /  / ");
    // The date helpers fall back to empty text and zero days.
    EXPECT_EQ(hour.dayOfWeek(false), "");
    EXPECT_EQ(hour.daysSinceNow(), 0u);
    EXPECT_EQ(hour.formatedHour(), "");

    // None of these is a well-formed document. The last one holds a complete Hour but closes the
    // root with the wrong tag, which still has to fail the parse.
    for (const char* bytes : {"", "<", "<Hour", "\xff\xfe<\0x", "<a><Hour IconCode='1'/></b>"}) {
        // A fresh reader for each input keeps one document's state from affecting the next.
        engine::KZJHourlyDataSource reader;
        EXPECT_FALSE(reader.parseData(bytes)) << bytes;
    }
}

TEST_F(ForecastReadersTest, BuoysNeedTheirOwnElement) {
    engine::KZJBuoyDataSource reader;
    EXPECT_FALSE(reader.parseData(forecastFixture("buoys.xml"))) << "the unclosed Buoy makes the document malformed";
    ASSERT_EQ(reader.count(), 2u) << "a Buoy left open loses its record to the next one";
    const auto& boston = *reader.objectAtIndex(0);
    EXPECT_EQ(boston.buoyId, "44013");
    EXPECT_EQ(boston.airTempC, std::nullopt) << "\"*\" marks a missing value";
    // Buoy measurements stay as text, so "18.5" keeps the form it had when read, and a missing one
    // is an empty optional rather than 0.
    EXPECT_EQ(boston.waterTempC, "18.5");
    EXPECT_EQ(boston.windGustKPH, "37");
    EXPECT_EQ(reader.objectAtIndex(1)->buoyId, "IOSN3");
    EXPECT_EQ(reader.objectAtIndex(1)->airTempC, "21");
}

TEST_F(ForecastReadersTest, Alerts) {
    engine::KZJAlertDataSource reader;
    ASSERT_TRUE(reader.parseData(forecastFixture("alerts.xml")));
    ASSERT_EQ(reader.count(), 3u);
    // The ampersand is a plain character in the record; in well-formed XML text it has to be
    // escaped.
    EXPECT_EQ(reader.objectAtIndex(0)->alertMessage, "Heavy rain may cause flooding & rapid rises.");
    EXPECT_EQ(reader.objectAtIndex(0)->messageType(), 2);
    // An end time that can't be shown gives empty text instead of an error.
    EXPECT_EQ(reader.objectAtIndex(1)->formatedEndTime(), "");
    EXPECT_EQ(reader.objectAtIndex(2)->alertStartTime, std::nullopt);
}

}  // namespace
