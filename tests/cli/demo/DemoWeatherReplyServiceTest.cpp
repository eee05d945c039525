#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <chrono>

#include "StationPaths.hpp"
#include "cli/demo/DemoService.hpp"
#include "cli/demo/DemoWeatherReplyService.hpp"

namespace {

TEST(DemoWeatherReplyServiceTest, AnyCoordinateGetsTodaysWeather) {
    demo::DemoService service(STATION_DEMO_DIR);
    demo::DemoWeatherReplyService::install(service);
    ASSERT_TRUE(service.start());
    httplib::Client client("127.0.0.1", service.port());

    auto reply = client.Get("/ws/v2/weather/all/coordinates/41.878101/-87.629799");
    ASSERT_TRUE(reply);
    ASSERT_EQ(reply->status, 200);
    const auto weather = nlohmann::json::parse(reply->body);
    const auto now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    const auto& today = weather["forecast"][0];
    EXPECT_LE(today["day_start"].get<long long>(), now);
    EXPECT_GT(today["day_end"].get<long long>() + 86400, now);
    EXPECT_NEAR(weather["current_conditions"]["latitude"].get<double>(), 41.878101, 1e-6);
    EXPECT_EQ(reply->body.find("{{DEMO_BASE_URL}}"), std::string::npos);

    for (const char* path : {"/ws/v2/weather/all/coordinates/91/0", "/ws/v2/weather/all/coordinates/x/1"}) {
        auto refused = client.Get(path);
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->status, 404) << path;
    }
}

}  // namespace
