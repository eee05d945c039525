/*
 * Hands hand-built JSON to the weather reply functions and compares what they return with tables
 * of expected values. The table-driven tests put a single value into fields of a conditions
 * object, so a failing row names the JSON that caused it. The last test passes whole replies,
 * where a wrong top level is an error but a wrong inner part merely comes out empty. Nothing is
 * fetched and the tests share no state, so they run in any order.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/rest/WeatherReply.hpp"
#include "platform/foundation/Date.hpp"

namespace {

using app::WeatherReading;
namespace weather_reply = app::weather_reply;

// A reading is what the screens print after "Wind: " and the like: texts as they came,
// numbers in their shortest form (never "14.000000"), booleans as the platform prints them.
TEST(WeatherReplyTest, ReadingsKeepWhatTheServiceWrote) {
    struct Case {
        nlohmann::json value;
        // Holds no reading for JSON null, which is the same outcome as the absent field checked
        // after the loop.
        WeatherReading reading;
    } cases[] = {
        {"14", "14"}, {14, "14"},  {14.5, "14.5"},          {0.1, "0.1"},
        {-3, "-3"},   {true, "1"}, {nullptr, std::nullopt}, {nlohmann::json::array({1}), "[1]"},
        {"", ""},
    };
    for (const auto& c : cases) {
        const auto conditions = weather_reply::conditions({{"wind_speed", c.value}});
        ASSERT_TRUE(conditions);
        EXPECT_EQ(conditions->windSpeed, c.reading) << c.value.dump();
    }
    EXPECT_EQ(weather_reply::conditions(nlohmann::json::object())->windSpeed, std::nullopt) << "absent";
}

TEST(WeatherReplyTest, TextsDatesAndAmountsReadFromEveryFormTheyCome) {
    struct Case {
        nlohmann::json value;
        std::string text;
        // Kept apart from inches because the two can disagree for one value: 1e300 is a usable
        // amount but gives no date, and "Cloudy" gives no date yet counts as 0 inches.
        std::optional<double> seconds;
        std::optional<double> inches;
    } cases[] = {
        {"Cloudy", "Cloudy", std::nullopt, 0.0},
        {"1772568600", "1772568600", 1772568600, 1772568600},
        {1772568600, "1772568600", 1772568600, 1772568600},
        {0.5, "0.5", 0.5, 0.5},
        {"", "", std::nullopt, std::nullopt},
        {true, "", std::nullopt, std::nullopt},
        {nullptr, "", std::nullopt, std::nullopt},
        {nlohmann::json::object(), "", std::nullopt, std::nullopt},
        {1e300, "1e+300", std::nullopt, 1e300},
    };
    for (const auto& c : cases) {
        // The same value goes into a text, a date and an amount field, so one row pins all three
        // conversions.
        const nlohmann::json object = {
            {"sky_conditions", c.value}, {"observed_time", c.value}, {"precip_today", c.value}};
        const auto conditions = weather_reply::conditions(object);
        ASSERT_TRUE(conditions);
        EXPECT_EQ(conditions->skyConditions, c.text) << c.value.dump();
        const auto expected =
            c.seconds ? std::optional<platform::Date>(platform::dateFromSecondsSince1970(*c.seconds)) : std::nullopt;
        EXPECT_EQ(conditions->observedTime, expected) << c.value.dump();
        EXPECT_EQ(conditions->precipToday, c.inches) << c.value.dump();
    }
}

TEST(WeatherReplyTest, AReplyOfTheWrongShapeGivesAnErrorOrEmptyParts) {
    for (const auto& reply :
         {nlohmann::json(12), nlohmann::json::array(), nlohmann::json("weather"), nlohmann::json()}) {
        // The last argument caps the hours; here it is never reached, since a reply that is no
        // object fails as a whole.
        const auto read = weather_reply::read(reply, 15, 360);
        ASSERT_FALSE(read) << reply.dump();
        EXPECT_EQ(read.error().domain, app::kWeatherReplyErrorDomain);
    }
    const nlohmann::json reply = {{"current_conditions", "sunny"},
                                  {"forecast", {{"day_name", "Tuesday"}}},
                                  {"hourly_forecast", {1, "x", nullptr, {{"temp", 40}}}}};
    const auto read = weather_reply::read(reply, 15, 2);
    ASSERT_TRUE(read);
    EXPECT_FALSE(read->conditions) << "conditions that are no object are none";
    EXPECT_TRUE(read->days.empty()) << "a forecast that is an object, not a list, holds no day";
    // Entries that are no object still use up places: with a cap of 2 the list is full before the
    // real hour, the one with temp 40, is reached.
    ASSERT_EQ(read->hours.size(), 2u) << "the list is cut at its cap";
    EXPECT_EQ(read->hours[0], app::WeatherHour{}) << "an hour that is no object shows nothing";

    EXPECT_FALSE(weather_reply::days(nlohmann::json(), 15)) << "no cached list is no list";
    // An empty list is still a list, so it must not be mistaken for the null above.
    ASSERT_TRUE(weather_reply::days(nlohmann::json::array(), 15));
}

}  // namespace
