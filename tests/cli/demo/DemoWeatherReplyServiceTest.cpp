#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <memory>

#include "StationPaths.hpp"
#include "cli/demo/DemoService.hpp"
#include "cli/demo/DemoWeatherReplyService.hpp"
#include "platform/foundation/Clock.hpp"
#include "support/LoopbackServer.hpp"

namespace {

TEST(DemoWeatherReplyServiceTest, AnyCoordinateGetsTodaysWeather) {
    demo::DemoService service(STATION_DEMO_DIR);
    demo::DemoWeatherReplyService::install(service);
    ASSERT_TRUE(service.start());
    auto client = testing_support::loopbackClient(service.port());

    auto reply = client.Get("/ws/v2/weather/all/coordinates/41.878101/-87.629799");
    ASSERT_TRUE(reply);
    ASSERT_EQ(reply->status, 200);
    const auto weather = nlohmann::json::parse(reply->body);
    const auto now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    const auto& today = weather["forecast"][0];
    EXPECT_LE(today["day_start"].get<long long>(), now);
    EXPECT_GT(today["day_end"].get<long long>() + 86400, now);
    // Moved by a whole number of days, each day keeps the name of its own date: the middle of
    // the place's day, whose date in UTC is the place's (1 January 1970 was a Thursday).
    const char* names[] = {"Thursday", "Friday", "Saturday", "Sunday", "Monday", "Tuesday", "Wednesday"};
    ASSERT_GE(weather["forecast"].size(), 7u);
    for (const auto& day : weather["forecast"]) {
        const auto middle = (day["day_start"].get<long long>() + day["day_end"].get<long long>()) / 2;
        EXPECT_EQ(day["day_name"], names[(middle / 86400) % 7]) << day.dump();
    }
    EXPECT_NEAR(weather["current_conditions"]["latitude"].get<double>(), 41.878101, 1e-6);
    EXPECT_EQ(reply->body.find("{{DEMO_BASE_URL}}"), std::string::npos);

    for (const char* path : {"/ws/v2/weather/all/coordinates/91/0", "/ws/v2/weather/all/coordinates/x/1"}) {
        auto refused = client.Get(path);
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->status, 404) << path;
    }
}

// Each place's days run from its own midnight to the next, in its zone with its clock changes
// (the town's is America/Chicago), and its hours are the local hours of its first two days: a
// real service's days begin at the place's midnight, and the app reads the place's clock from
// them. They all began at 05:00 UTC, so the town's winter read an hour off and every other
// place read the town's offset. Expected instants are written out (UTC seconds).
TEST(DemoWeatherReplyServiceTest, EachPlacesDaysBeginAtItsOwnMidnights) {
    const auto clock = std::make_shared<platform::VirtualClock>(std::chrono::system_clock::time_point{});
    demo::DemoService service(STATION_DEMO_DIR);
    service.setClock(clock);
    demo::DemoWeatherReplyService::install(service);
    ASSERT_TRUE(service.start());
    auto client = testing_support::loopbackClient(service.port());

    const struct {
        const char* why;
        const char* coordinate;
        std::int64_t now;
        std::int64_t starts[3];  // the first three days' starts
        const char* firstName;
    } cases[] = {
        {"the town at noon in winter (06:00 UTC)",
         "39.799000/-89.643997",
         1797530400,
         {1797487200, 1797573600, 1797660000},
         "Thursday"},
        {"the town after its clocks went forward: a day of 23 hours",
         "39.799000/-89.643997",
         1772958600,
         {1772949600, 1773032400, 1773118800},
         "Sunday"},
        {"the town the day before its clocks go back: then a day of 25 hours",
         "39.799000/-89.643997",
         1793448000,
         {1793422800, 1793509200, 1793599200},
         "Saturday"},
        {"near the town, off the gazetteer's places",
         "40.000000/-89.000000",
         1797530400,
         {1797487200, 1797573600, 1797660000},
         "Thursday"},
        {"Honolulu", "21.306900/-157.858300", 1797530400, {1797501600, 1797588000, 1797674400}, "Thursday"},
        {"the Pacific, far from every place: eight hours behind",
         "-20/-120",
         1797530400,
         {1797494400, 1797580800, 1797667200},
         "Thursday"},
        {"near the date line: twelve hours ahead, already Friday",
         "-36.85/174.76",
         1797530400,
         {1797508800, 1797595200, 1797681600},
         "Friday"},
        {"off Africa at 0, 0: GMT", "0/0", 1797530400, {1797465600, 1797552000, 1797638400}, "Thursday"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        clock->setNow(std::chrono::seconds(c.now));
        auto reply = client.Get(std::string("/ws/v2/weather/all/coordinates/") + c.coordinate);
        ASSERT_TRUE(reply);
        ASSERT_EQ(reply->status, 200);
        const auto weather = nlohmann::json::parse(reply->body);
        const auto& days = weather["forecast"];
        ASSERT_GE(days.size(), 3u);
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(days[i]["day_start"].get<std::int64_t>(), c.starts[i]) << i;
            EXPECT_EQ(days[i]["day_end"].get<std::int64_t>(), c.starts[i + 1] - 1) << i;
        }
        EXPECT_EQ(days[2]["day_start"].get<std::int64_t>(), c.starts[2]);
        EXPECT_EQ(days[0]["day_name"], c.firstName);
        for (std::size_t i = 1; i < days.size(); ++i)
            EXPECT_EQ(days[i]["day_start"].get<std::int64_t>(), days[i - 1]["day_end"].get<std::int64_t>() + 1);
        EXPECT_EQ(weather["current_conditions"]["observed_time"].get<std::int64_t>(), c.now - c.now % 60);

        // One entry for every hour of the first two days, each on the hour of the place's clock.
        const auto& hours = weather["hourly_forecast"];
        ASSERT_EQ(static_cast<std::int64_t>(hours.size()), (c.starts[2] - c.starts[0]) / 3600);
        for (std::size_t i = 0; i < hours.size(); ++i)
            EXPECT_EQ(hours[i]["time"].get<std::int64_t>(), c.starts[0] + static_cast<std::int64_t>(i) * 3600) << i;
    }
    service.stop();
}

TEST(DemoWeatherReplyServiceTest, SkiesArePicturedByDayOrNightWithTransparency) {
    demo::DemoService service(STATION_DEMO_DIR);
    demo::DemoWeatherReplyService::install(service);
    ASSERT_TRUE(service.start());
    auto client = testing_support::loopbackClient(service.port());
    auto reply = client.Get("/ws/v2/weather/all/coordinates/39.799000/-89.643997");
    ASSERT_TRUE(reply);
    const auto json = nlohmann::json::parse(reply->body);
    int nights = 0, days = 0;
    for (const auto& hour : json["hourly_forecast"]) {
        const auto url = hour["icon_url"].get<std::string>();
        // Springfield's sun time is about six hours behind UTC.
        const long long local = ((hour["time"].get<long long>() / 3600 - 6) % 24 + 24) % 24;
        const bool night = local < 6 || local >= 18;
        if (url.ends_with("/sunny.png") || url.ends_with("/partly_cloudy.png")) {
            EXPECT_FALSE(night) << url << " at " << local << " h";
            ++days;
        }
        if (url.ends_with("_night.png")) {
            EXPECT_TRUE(night) << url << " at " << local << " h";
            ++nights;
        }
    }
    EXPECT_GT(nights, 0);
    EXPECT_GT(days, 0);

    // Every picture the replies name is there, with an alpha channel (PNG colour type 6), so
    // it sits on either theme's background without a white square.
    for (const char* name : {"sunny", "clear_night", "partly_cloudy", "partly_cloudy_night", "cloudy", "rain", "snow",
                             "heavy_snow", "thunderstorm", "fog", "wind"}) {
        const auto png = client.Get(std::string("/images/weather/") + name + ".png");
        ASSERT_TRUE(png) << name;
        ASSERT_EQ(png->status, 200) << name;
        ASSERT_GT(png->body.size(), 26u) << name;
        EXPECT_EQ(png->body.substr(1, 3), "PNG") << name;
        EXPECT_EQ(static_cast<int>(png->body[25]), 6) << name << " has no alpha channel";
    }
    service.stop();
}

}  // namespace
