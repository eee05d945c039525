/*
 * Renders the forecast panel from fixture documents and compares the picture with stored golden
 * images, once in the default units and once in metric. A shared helper reads the daily and hourly
 * documents and hands their records to a new view, so both tests differ only in the settings they
 * pass in.
 */
#include <string>

#include <gtest/gtest.h>

#include "ForecastFixture.hpp"
#include "engine/forecast/KZJDailyDataSource.hpp"
#include "engine/forecast/KZJForecastPanel.hpp"
#include "engine/forecast/KZJHourlyDataSource.hpp"
#include "platform/ui/Geometry.hpp"
#include "platform/ui/Render.hpp"
#include "support/GoldenImage.hpp"

namespace {

using ForecastPanelTest = forecast_test::ForecastTest;

std::string panelFixture(const char* name) {
    return testing_support::readFile(testing_support::fixturePath(std::string("engine/forecast/") + name));
}

/// The panel read from the fixture documents in the settings' units.
std::shared_ptr<engine::KZJForecastPanel> panel(const engine::KZJSettings& settings) {
    engine::KZJDailyDataSource daily{settings};
    engine::KZJHourlyDataSource hourly;
    // The expectations are non-fatal because the fatal ASSERT macros can't be used in a function
    // that returns a value.
    EXPECT_TRUE(daily.parseData(panelFixture("daily.xml")));
    EXPECT_TRUE(hourly.parseData(panelFixture("hourly.xml")));
    auto view = std::make_shared<engine::KZJForecastPanel>(platform::ui::Rect{0, 0, 360, 420}, settings);
    view->setForecasts(daily.currentForecast(), daily.forecastsArray(), hourly.forecastsArray());
    // The view outlives both readers, which are destroyed when this function returns.
    return view;
}

TEST_F(ForecastPanelTest, ImperialPanelRendersAsTheGolden) {
    auto view = panel(settings_);
    EXPECT_EQ(view->hourlyGraph()->xAxisTitles().front(), "6 AM");
    EXPECT_EQ(view->hourlyGraph()->graphTitle(), "Today, Wed, Mar 1");
    auto image = platform::ui::renderViewToImage(*view, 2);
    ASSERT_TRUE(image);
    EXPECT_TRUE(testing_support::matchesGoldenFile(*image, "engine/forecast/panel_imperial.png"));
}

TEST_F(ForecastPanelTest, MetricPanelRendersAsTheGolden) {
    // The units must be set before the panel is built, since the daily reader turns them into text
    // while parsing.
    setUnits(1, 1, 1, 1);
    auto view = panel(settings_);
    auto image = platform::ui::renderViewToImage(*view, 2);
    ASSERT_TRUE(image);
    EXPECT_TRUE(testing_support::matchesGoldenFile(*image, "engine/forecast/panel_metric.png"));
}

}  // namespace
