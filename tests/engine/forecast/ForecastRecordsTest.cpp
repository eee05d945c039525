/*
 * Fills forecast, buoy and alert records by hand and checks the text and codes they derive from
 * their fields. Records hold raw values, often both imperial and metric, and the formatting
 * methods choose or convert according to the settings passed in at the call. Most tests are tables
 * of input and expected output, with the failing row named through a trace or message. Dates are
 * judged against a clock that the expected results place at 9:30 AM on March 1, 2023.
 */
#include <string>

#include <gtest/gtest.h>

#include "ForecastFixture.hpp"
#include "engine/forecast/KZJAlertForecast.hpp"
#include "engine/forecast/KZJBuoyForecast.hpp"
#include "engine/forecast/KZJDailyForecast.hpp"
#include "engine/forecast/KZJHourlyForecast.hpp"

namespace {

using engine::KZJAlertForecast;
using engine::KZJBaseForecast;
using engine::KZJBuoyForecast;
using engine::KZJDailyForecast;
using engine::KZJHourlyForecast;
using forecast_test::ForecastTest;

using ForecastRecordsTest = ForecastTest;

// Gives heat index, wind chill and dew point fixed values that differ from each other and from the
// table's temperatures, so the "feels like" result reveals which field was picked.
KZJDailyForecast observation(std::optional<int> tempF, std::optional<int> tempC) {
    KZJDailyForecast record;
    record.tempF = tempF;
    record.tempC = tempC;
    record.heatIndexF = 80;
    record.wndChillF = 30;
    record.heatIndexC = 27;
    record.wndChillC = -1;
    record.dewPntF = 50;
    record.dewPntC = 10;
    return record;
}

TEST_F(ForecastRecordsTest, TemperaturesInEachUnitSystem) {
    struct Case {
        int unit;  // 0 imperial, 1 metric
        std::optional<int> tempF, tempC;
        const char* temperature;
        const char* feelsLike;
        const char* dewPoint;
        int value;
    };
    // In the row with no Fahrenheit value, 4 °C falls in the wind chill range, so the Celsius
    // chill of -1 is shown with the F letter, while the dew point still comes from its own
    // Fahrenheit field.
    const Case cases[] = {
        {0, 71, 22, "71°F", "80°F", "50°F", 71},  // heat index from 71 °F
        {0, 39, 4, "39°F", "30°F", "50°F", 39},   // wind chill up to 39 °F
        {0, 55, 13, "55°F", "55°F", "50°F", 55},
        {1, 71, 22, "22°C", "27°C", "10°C", 22},  // heat index from 22 °C
        {1, 39, 4, "4°C", "-1°C", "10°C", 4},
        {1, 55, 13, "13°C", "13°C", "10°C", 13},
        {0, std::nullopt, 4, "--°F", "-1°F", "50°F", 0},  // °F unknown: the Celsius rule, the F letter
        {1, 50, std::nullopt, "--°C", "-°C", "10°C", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.temperature);
        setUnits(c.unit, c.unit, c.unit, c.unit);
        const auto record = observation(c.tempF, c.tempC);
        EXPECT_EQ(record.formattedTemperatureWithSymbol(true, settings_), c.temperature);
        EXPECT_EQ(record.formattedFeelsLikeWithSymbol(true, settings_), c.feelsLike);
        EXPECT_EQ(record.formattedDewPointWithSymbol(true, settings_), c.dewPoint);
        // The numeric form has no way to say "unknown", so a missing temperature comes back as 0.
        EXPECT_EQ(record.formatedTemperature(settings_), c.value);
    }
    // Passing false drops the unit letter but keeps the degree sign. The settings are still metric
    // here, left over from the last row.
    EXPECT_EQ(observation(std::nullopt, std::nullopt).formattedTemperatureWithSymbol(false, settings_), "--°");
}

TEST_F(ForecastRecordsTest, WindAndSnowInEachUnitSystem) {
    // The buoy has speeds in km/h only, so the other units are conversions: 28 / 1.609 is 17.4,
    // shown as 17 mph, and 28 / 1.852 is 15.1, shown as 15 kts. The direction of 225 degrees
    // becomes SW.
    KZJBuoyForecast buoy;
    buoy.windDir = "225";
    buoy.windSpdKPH = "28";
    buoy.windGustKPH = "37";
    KZJDailyForecast day;
    // Snow has a separate field per unit and isn't converted: the inch field reads as a trace
    // while the centimetre field of 6.6 rounds to 7.
    day.snowAmtIn = "0.4";
    day.snowAmtCm = "6.6";
    struct Case {
        int wind, distance;
        const char* wind_;
        const char* gust;
        const char* snow;
    };
    const Case cases[] = {
        {0, 0, "SW 17 mph", "23 mph", "Trace"},
        {1, 1, "SW 28 km/h", "37 km/h", "7 cm"},
        {2, 0, "SW 15 kts", "20 kts", "Trace"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wind_);
        // Only the second and fourth arguments, wind and distance, vary here; the first and third
        // stay imperial.
        setUnits(0, c.wind, 0, c.distance);
        EXPECT_EQ(buoy.formatedWind(settings_), c.wind_);
        EXPECT_EQ(buoy.formatedWindGust(settings_), c.gust);
        EXPECT_EQ(day.formatedSnowAmt(settings_), c.snow);
    }
    // Unit codes 0 to 2 are the known ones; another code gives no value instead of a default unit.
    EXPECT_EQ(KZJBuoyForecast::convertMsSpeedToUnits("28", 3), std::nullopt);
    EXPECT_EQ(KZJBuoyForecast{}.formatedWind(settings_), std::nullopt);
}

TEST_F(ForecastRecordsTest, SnowAmountsAroundTheTraceBand) {
    // Between the values tested here, 0.2 and 0.4 count as a trace, while 0.1 is below the band
    // and rounds to 0. Above it amounts round to whole inches with halves going up, so 2.5 gives
    // 3, and a number too large for an int stops at the largest int.
    const std::pair<const char*, const char*> cases[] = {
        {"0.4", "Trace"}, {"0.6", "1 in"}, {"0.2", "Trace"},
        {"0.1", "0 in"},  {"2.5", "3 in"}, {"1e60", "2147483647 in"},
    };
    for (const auto& [amount, text] : cases) {
        KZJDailyForecast day;
        day.snowAmtIn = amount;
        EXPECT_EQ(day.formatedSnowAmt(settings_), text) << amount;
    }
}

TEST_F(ForecastRecordsTest, WeekdaysComeFromTheCalendar) {
    // Dates that don't exist, such as February 30 or month 13, give an empty name instead of
    // rolling over into the next month or year.
    const std::pair<const char*, const char*> cases[] = {
        {"01/1/2000 7:00:00 AM", "Sat"}, {"03/1/2023 7:00:00 AM", "Wed"}, {"02/29/2024 1:00:00 PM", "Thu"},
        {"07/4/1999 1:00:00 PM", "Sun"},  // outside 2000-2099 too
        {"02/30/2023 1:00:00 PM", ""},   {"13/1/2023 1:00:00 PM", ""},    {"garbage", ""},
    };
    for (const auto& [date, weekday] : cases) {
        KZJBaseForecast record;
        record.date = date;
        EXPECT_EQ(record.dayOfWeek(false), weekday) << date;
    }
    KZJBaseForecast record;
    record.date = "03/1/2023 7:00:00 AM";
    // The flag selects the full weekday name; false gives the short form used in the table.
    EXPECT_EQ(record.dayOfWeek(true), "Wednesday");
}

TEST_F(ForecastRecordsTest, DaysUntilTheDateNeverWrapForPastDates) {
    // A part of a day counts as a whole one: 10:30 on the same day is one hour ahead and gives 1,
    // and 11:30 two days later is 50 hours ahead and gives 3. The result is unsigned, so past
    // dates have to be cut off at 0.
    const std::pair<const char*, unsigned> cases[] = {
        {"03/1/2023 10:30:00 AM", 1u},  // later today: one started day
        {"03/3/2023 9:30:00 AM", 2u},   // exactly two days
        {"03/3/2023 11:30:00 AM", 3u},
        {"02/27/2023 9:30:00 AM", 0u},  // the past counts as no days, not four billion
        {"nonsense", 0u},
    };
    for (const auto& [date, days] : cases) {
        KZJBaseForecast record;
        record.date = date;
        EXPECT_EQ(record.daysSinceNow(), days) << date;
    }
}

TEST_F(ForecastRecordsTest, DatesAndTimesInTheDeviceLocale) {
    KZJHourlyForecast hour;
    hour.date = "03/1/2023 3:00:00 PM";
    EXPECT_EQ(hour.formatedHour(), "3 PM");
    EXPECT_TRUE(hour.isToday());
    EXPECT_EQ(hour.formatedDate(), "Today, Wed, Mar 1");
    hour.date = "03/1/2021 3:00:00 PM";
    EXPECT_TRUE(hour.isToday()) << "only the day of the year is compared";
    hour.date = "03/2/2023 3:00:00 AM";
    EXPECT_FALSE(hour.isToday());
    EXPECT_EQ(hour.formatedDate(), "Tomorrow, Thu, Mar 2");
    // Without a time of day the text isn't accepted as a date, so it isn't today even though its
    // day matches.
    hour.date = "03/1/2023";
    EXPECT_FALSE(hour.isToday());

    KZJDailyForecast day;
    day.date = "03/1/2023 7:00:00 AM";
    day.sunRise = "06:25:00 AM";
    day.moonSet = "not a time";
    EXPECT_EQ(day.formatedDate(), "Mar 1");
    EXPECT_EQ(day.formatedDateWithMonth(), "Wednesday, March 1");
    // The offset is in seconds: 86400 is one day, which moves March 1 to March 2.
    EXPECT_EQ(day.stringFromDateWithFormatTimeOffset("MMMd", 86400), "Mar 2");
    // Sunrise is a bare time without a date, and text that isn't a time gives an empty string in
    // the next check.
    EXPECT_EQ(day.formatedSunrise(), "6:25 AM");
    EXPECT_EQ(day.formatedMoonset(), "");

    KZJAlertForecast alert;
    // The fields run year, month, day, hour, minute, second with a two-digit year. Hour 14 is
    // shown as 9:00 AM, five hours earlier.
    alert.alertStartTime = "23:03:01:14:00:00";
    // This value has month 13 and no time, so it formats as empty text.
    alert.alertEndTime = "23:13:01";
    EXPECT_EQ(alert.formatedStartTime(), "Mar 1, 9:00 AM");
    EXPECT_EQ(alert.formatedEndTime(), "");

    KZJBuoyForecast buoy;
    // The digits are month, day and hour: 02, 28 and 14. The hour is shown five hours earlier, as
    // 9AM EST.
    buoy.reportTime = "022814";
    EXPECT_EQ(buoy.formatedDate(), "Feb 28 9AM EST");
}

TEST_F(ForecastRecordsTest, NamesTypesAndCodes) {
    KZJBaseForecast record;
    record.iconID = 97;  // a
    record.isNight = true;
    // With neither sky nor weather text set, the generic banner is used even though an icon and
    // the night flag are present.
    EXPECT_EQ(record.weatherBannerName(), "banner.png");
    record.sky = "Clear";
    EXPECT_EQ(record.weatherBannerName(), "banner_clear_night.png");
    record.iconID = 1000;
    // The night flag is still set, yet this icon code gives the day banner, so the night variant
    // depends on the icon as well.
    EXPECT_EQ(record.weatherBannerName(), "banner_clear.png");
    record.iconID = 'R';
    // The sky is still "Clear" from above, but the weather text takes precedence over it.
    record.weather = "Dust";
    EXPECT_EQ(record.weatherBannerName(), "banner_sand.png");
    record.weather = "Rain";
    EXPECT_EQ(record.weatherBannerName(), "banner_rain.png");
    EXPECT_EQ(record.partnerIconID(), 40);
    record.iconID = '`';
    EXPECT_EQ(record.partnerIconID(), 37);
    record.iconID = 1000;
    // A code far outside the character range still gets a partner icon instead of failing.
    EXPECT_EQ(record.partnerIconID(), 44);
    EXPECT_EQ(KZJBaseForecast::getWeatherTypeById('N'), 1);
    EXPECT_EQ(KZJBaseForecast::getWeatherTypeById('g'), 11);
    EXPECT_EQ(KZJBaseForecast::getWeatherTypeById(-5), 0);

    // A warning outranks a watch when the text has both words. A type that matches nothing gets 1,
    // the same as an advisory, and so does a missing type further down.
    const std::pair<const char*, int> alerts[] = {
        {"Flood Watch", 2},   {"Winter Storm Warning", 3},      {"Special Weather Statement", 0},
        {"Wind Advisory", 1}, {"Tornado Warning and Watch", 3}, {"Something else", 1}};
    for (const auto& [type, expected] : alerts) {
        KZJAlertForecast alert;
        alert.alertType = type;
        EXPECT_EQ(alert.messageType(), expected) << type;
    }
    EXPECT_EQ(KZJAlertForecast{}.messageType(), 1);

    KZJBuoyForecast buoy;
    buoy.buoyId = "44013";
    buoy.latitude = "-12.5";
    buoy.longitude = "45.1";
    // An all-digit identifier is called a buoy; one with letters, as below, is called a station.
    EXPECT_EQ(buoy.formatedName(), "Buoy 44013");
    // A southern latitude loses its minus sign and is written with two decimals, while the
    // positive values keep their original digits and only gain a letter. Zero gets no letter.
    EXPECT_EQ(buoy.formatedLatitude(), "12.50S");
    EXPECT_EQ(buoy.formatedLongitude(), "45.1E");
    buoy.buoyId = "BZBM3";
    buoy.latitude = "12.5";
    buoy.longitude = "0";
    EXPECT_EQ(buoy.formatedName(), "Station BZBM3");
    EXPECT_EQ(buoy.formatedLatitude(), "12.5N");
    EXPECT_EQ(buoy.formatedLongitude(), "0");

    KZJDailyForecast day;
    EXPECT_EQ(day.englishMoonPhrase(), "Unknown");
    day.moonPhaseType = 4;
    EXPECT_EQ(day.englishMoonPhrase(), "Full");
}

}  // namespace
