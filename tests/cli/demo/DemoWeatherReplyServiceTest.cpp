#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <chrono>

#include "StationPaths.hpp"
#include "cli/demo/DemoService.hpp"
#include "cli/demo/DemoWeatherReplyService.hpp"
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
