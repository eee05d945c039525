#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <string>

#include "StationPaths.hpp"
#include "app/AppTest.hpp"
#include "app/controller/weather/ConditionView.hpp"
#include "app/rest/WeatherReply.hpp"
#include "app/store/WeatherCache.hpp"
#include "cli/demo/DemoService.hpp"
#include "cli/demo/DemoWeatherReplyService.hpp"
#include "platform/foundation/Clock.hpp"
#include "support/LoopbackServer.hpp"
#include "support/TimeZoneScope.hpp"

namespace {

using app_test::AppTest;

// The demo station's town keeps Chicago's clock, whose days are 23 and 25 hours long on the
// nights New York's clocks change too.
constexpr const char* kTownZone = "America/Chicago";

/// The hour of the day as the panel writes it: "12 am", "1 pm".
std::string twelveHour(int hour) {
    return std::to_string(hour % 12 == 0 ? 12 : hour % 12) + (hour < 12 ? " am" : " pm");
}

/// The town's hour `hour` hours after `dayStart`, as the panel writes it: a day whose clocks
/// change reads "3 am" or "5 am" four hours after its midnight.
std::string townHourText(platform::Date dayStart, int hour) {
    const platform::Calendar town(*platform::TimeZone::named(kTownZone));
    return twelveHour(town.components(dayStart + std::chrono::hours(hour)).hour);
}

/// The demo station's weather at the clock's time, shown on a conditions panel alone, in the
/// device zone the test is given and at an hour of the test's choosing.
class ForecastHoursTest : public AppTest, public testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        AppTest::SetUp();
        demo::DemoWeatherReplyService::install(demo_);
        ASSERT_TRUE(demo_.start());
    }
    void TearDown() override {
        panel_.reset();
        AppTest::TearDown();
        demo_.stop();
    }

    /// Stands the device's clock at `instant`, stores the demo's reply for that moment as the
    /// app stores a reply, and shows it on a new panel.
    void showWeatherAt(platform::Date instant) {
        panel_.reset();
        loop().reset();
        clock_ = std::make_shared<platform::VirtualClock>(instant);
        loop().setClock(clock_);
        demo_.setClock(clock_);
        auto client = testing_support::loopbackClient(demo_.port());
        const auto reply = client.Get("/ws/v2/weather/all/coordinates/39.799000/-89.643997");
        ASSERT_TRUE(reply && reply->status == 200);
        auto weather = app::weather_reply::read(nlohmann::json::parse(reply->body), 15, 360);
        ASSERT_TRUE(weather);
        store().weather().setWeatherForecast(std::move(weather->days));
        store().weather().setWeatherHourlyForecast(std::move(weather->hours));
        store().weather().setWeatherCondition(std::move(weather->conditions));
        panel_ = app::ConditionView::create({0, 0, 304, 420}, context());
    }

    void press(app::TemperatureView& tile) {
        tile.sendActionsForControlEvents(platform::ui::ControlEventTouchUpInside);
        for (int i = 0; i < 10; ++i) advance(0.1);
    }

    demo::DemoService demo_{STATION_DEMO_DIR};
    std::shared_ptr<app::ConditionView> panel_;
};

// Around midnight, in the morning hours and at noon, in the town's zone and in zones west,
// east and far east of it, on ordinary days and on the nights the clocks change: the strip
// offers hours for exactly the days the reply holds hours for (the town's today and
// tomorrow, as the demo moves its reply), and under a day's name only that day's hours,
// read on the town's clock as the strip's names are, also after the town's clocks change
// with the device in another zone.
TEST_P(ForecastHoursTest, TheStripOffersTheHoursOfTheDaysTheReplyHolds) {
    const char* const zone = GetParam();
    const struct {
        int month, day;
        const char* why;
    } dates[] = {{12, 17, "an ordinary day"},
                 {3, 8, "New York's clocks go forward"},
                 {11, 1, "New York's clocks go back"},
                 {4, 5, "Auckland's clocks go back"},
                 {9, 27, "Auckland's clocks go forward"}};
    const struct {
        int hour, minute;
    } times[] = {{0, 0}, {0, 1}, {0, 30}, {4, 30}, {4, 59}, {5, 0}, {9, 40}, {12, 0}, {23, 59}};

    testing_support::TimeZoneScope device(zone);
    const platform::Calendar calendar(*platform::TimeZone::named(zone));
    for (const auto& date : dates) {
        for (const auto& time : times) {
            const auto instant = *calendar.date({2026, date.month, date.day, time.hour, time.minute, 0, 0});
            SCOPED_TRACE(testing::Message() << zone << ", " << date.why << ", 2026-" << date.month << "-" << date.day
                                            << " " << time.hour << ":" << time.minute << " local");
            showWeatherAt(instant);
            ASSERT_FALSE(HasFatalFailure());
            const auto& tiles = panel_->forecastViews();
            ASSERT_GE(tiles.size(), 3u);
            const auto& today = tiles[0]->weatherInfo();
            ASSERT_TRUE(today.dayStart && *today.dayStart <= instant && instant <= *today.dayEnd)
                << "the demo's first day is the town's today";
            const int townHour =
                static_cast<int>(std::chrono::floor<std::chrono::hours>(instant - *today.dayStart).count());

            // The present: the track shows the town's today, the marker at its hour.
            EXPECT_EQ(panel_->timeLabel()->text().rfind(today.dayName + " ", 0), 0u) << panel_->timeLabel()->text();
            EXPECT_EQ(panel_->hourView()->barView()->frame().x(), (townHour + 2) * 10);
            EXPECT_EQ(panel_->hourView()->timeLabels()[1]->text(), townHourText(*today.dayStart, 4));

            for (std::size_t t = 0; t < tiles.size(); ++t) {
                SCOPED_TRACE(testing::Message() << "the tile of " << tiles[t]->weatherInfo().dayName);
                press(*tiles[t]);
                const bool offered = t < 2;
                ASSERT_EQ(panel_->hourView()->isHidden(), !offered);
                EXPECT_EQ(panel_->hourStatusLabel()->isHidden(), offered);
                if (!offered) continue;
                const auto& day = tiles[t]->weatherInfo();
                const auto hours = std::chrono::round<std::chrono::hours>(*day.dayEnd - *day.dayStart).count();
                for (int hour = t == 0 ? townHour + 1 : 0; hour < hours; ++hour) {
                    panel_->hourView()->chooseHour(hour);
                    ASSERT_EQ(panel_->timeLabel()->text(), day.dayName + " " + townHourText(*day.dayStart, hour));
                    EXPECT_FALSE(tiles[t]->backgroundView()->isHidden()) << "its own tile stays marked";
                }
            }
        }
    }
}

std::string zoneName(const testing::TestParamInfo<const char*>& info) {
    static const char* const kNames[] = {"Town", "NewYork", "UTC", "Kolkata", "Auckland"};
    return kNames[info.index];
}

INSTANTIATE_TEST_SUITE_P(Zones, ForecastHoursTest,
                         testing::Values(kTownZone, "America/New_York", "UTC", "Asia/Kolkata", "Pacific/Auckland"),
                         zoneName);

}  // namespace
