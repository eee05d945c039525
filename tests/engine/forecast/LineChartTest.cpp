/*
 * Checks the line chart from its arithmetic up to its finished picture: value range and axis
 * labels, the order of series, the mapping of values to points, and paging between charts. Points
 * go in under a series key, and the range is then computed from them by an explicit refresh, which
 * has to follow the last change of points. The expected numbers in the first tests are worked out
 * by hand, and the last test compares a whole chart with a golden image.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ForecastFixture.hpp"
#include "engine/forecast/charts/GraphContainer.hpp"
#include "engine/forecast/charts/GraphView.hpp"
#include "platform/ui/Color.hpp"
#include "platform/ui/Geometry.hpp"
#include "platform/ui/Render.hpp"
#include "support/GoldenImage.hpp"

namespace {

using engine::GraphContainer;
using engine::GraphView;
using platform::ui::Color;
using platform::ui::Rect;

using LineChartTest = forecast_test::ForecastTest;

TEST_F(LineChartTest, RangeWidensToTheNextFiveAndLabelsFollowIt) {
    struct Case {
        std::vector<float> values;
        float yMin, yMax;
        std::vector<std::string> labels;
    };
    // Each end moves outwards by 5 minus the remainder of its whole part divided by 5. For 3.2
    // that is 5 - 3 = 2, giving 1.2; for 12.3 it is 5 - 2 = 3, giving 15.3. A whole part that is
    // already a multiple of five moves a full 5, as 10 does to 15.
    const Case cases[] = {
        {{3.2f, 12.3f, 7}, 1.2f, 15.3f, {"1", "4", "7", "10", "12", "15"}},
        {{0.1f, 0.3f}, -4.9f, 5.3f, {"-5", "-3", "-1", "1", "3", "5"}},
        {{10, 0}, -5, 15, {"-5", "-1", "3", "7", "11", "15"}},
        {{-7.2f}, -10.2f, -4.2f, {"-10", "-9", "-8", "-7", "-5", "-4"}},
    };
    for (const auto& c : cases) {
        GraphView chart(Rect{0, 0, 320, 200});
        chart.setPoints(c.values, "a");
        chart.refreshMinMaxValues();
        EXPECT_NEAR(chart.minY(), c.yMin, 1e-4);
        EXPECT_NEAR(chart.maxY(), c.yMax, 1e-4);
        // The bound is inclusive because there is one more label than there are steps. From 1.2 to
        // 15.3 a step is 2.82, so the second label is 4.02, shown as "4".
        for (int i = 0; i <= chart.yCount(); ++i) EXPECT_EQ(chart.yLabelText(i), c.labels[static_cast<size_t>(i)]) << i;
    }
    GraphView narrow(Rect{0, 0, 320, 200});
    // Setting the limits directly skips the widening. The five steps are then 0.08 and later 0.4
    // wide, and the labels gain the decimals needed to tell them apart.
    narrow.setMinY(1.0f);
    narrow.setMaxY(1.4f);
    EXPECT_EQ(narrow.yLabelText(1), "1.08");
    narrow.setMaxY(3.0f);
    EXPECT_EQ(narrow.yLabelText(1), "1.4");
}

TEST_F(LineChartTest, SeriesOrderPointsAndPlotArea) {
    GraphView chart(Rect{0, 0, 320, 200});
    EXPECT_EQ(chart.contentView()->frame(), Rect(35.5, 22.5, 275, 128));
    chart.setPoints({1, 2}, "a");
    chart.setPoints({3}, "a");
    // Setting a colour for an unknown key creates an empty series and makes it the active one.
    chart.setColor(Color::red(), "b");
    EXPECT_EQ(chart.contentView()->graphs().size(), 2u);
    EXPECT_EQ(chart.contentView()->graphs().at("a")->count(), 3u) << "points are appended to the key's series";
    EXPECT_EQ(chart.contentView()->activeGraph()->color(), Color::red());
    chart.sendToBack("b");
    // The array runs from back to front, so the series sent to the back comes first.
    EXPECT_EQ(chart.contentView()->orderArray(), (std::vector<std::string>{"b", "a"}));
    // An unknown key leaves the order as it was.
    chart.bringToFront("missing");
    chart.bringToFront("b");
    EXPECT_EQ(chart.contentView()->orderArray(), (std::vector<std::string>{"a", "b"}));
    chart.removeGraphAtKey("b");
    // Removing the active series leaves none active instead of choosing another, and the order
    // array still has both entries.
    EXPECT_EQ(chart.contentView()->activeGraph(), nullptr);
    EXPECT_EQ(chart.contentView()->orderArray().size(), 2u);

    // One x position puts every point at the margin.
    auto& content = *chart.contentView();
    content.setXMax(1);
    content.setXMargin(7);
    content.setYMin(0);
    content.setYMax(10);
    EXPECT_EQ(content.pointFor(3, 5, 275, 100).x, 7);
    EXPECT_EQ(content.pointFor(3, 5, 275, 100).y, 50);
    content.setXMax(3);
    // With three positions the last one lies one margin inside the right edge: 275 - 7 = 268.
    EXPECT_EQ(content.pointFor(2, 5, 275, 100).x, 268);
    content.setYMin(-10);
    // The range of 20 over a height of 100 gives 5 per unit, and -4 is 6 units above -10, so the
    // result is 30.
    EXPECT_EQ(content.pointFor(0, -4, 275, 100).y, 30) << "negatives measure from the lower edge by magnitude";
}

TEST_F(LineChartTest, ContainerPagesThroughCharts) {
    GraphContainer container(Rect{0, 0, 320, 200});
    // A container without charts answers -1 instead of an index.
    EXPECT_EQ(container.graphIndexUnderPoint({100, 0}), -1);
    for (int i = 0; i < 3; ++i) container.addGraphView(GraphView::create({0, 0, 320, 200}));
    EXPECT_EQ(container.contentSize().width, 960);
    EXPECT_EQ(container.graphs()[2]->frame().x(), 640);
    // Pages are 320 wide, so x = 700 falls in the third one, which starts at 640.
    EXPECT_EQ(container.graphIndexUnderPoint({700, 10}), 2);
    container.selectGraphAtIndex(1);
    EXPECT_EQ(container.contentOffset().x, 320);
    EXPECT_EQ(container.selectedGraph(), 1);
    container.resizeContentWithRect({0, 0, 300, 150});
    // Resizing lays the pages out again: three of 300 make 900, and the second now starts at 300.
    EXPECT_EQ(container.contentSize(), (platform::ui::Size{900, 150}));
    EXPECT_EQ(container.graphs()[1]->frame(), Rect(300, 0, 300, 150));
}

TEST_F(LineChartTest, ChartRendersAsTheGolden) {
    auto chart = GraphView::create({0, 0, 320, 220});
    chart->setBackgroundColor(Color::rgb255(16, 42, 84));
    chart->setPoints({38, 41, 45, 49, 52, 54, 53, 50, 46, 43}, "temp");
    chart->setColor(Color::rgb255(255, 170, 60), "temp");
    chart->setTitle("Temp", "temp");
    chart->setPoints({30, 31, 33, 34, 36, 37, 37, 35, 34, 33}, "dew");
    chart->setColor(Color::rgb255(120, 200, 255), "dew");
    chart->setTitle("Dew", "dew");
    chart->setGraphXMargin(6);
    // Refreshed only after both series are in, so that the range can cover the low of 30 from one
    // and the high of 54 from the other.
    chart->refreshMinMaxValues();
    // There is one title for each of the ten points; the empty ones keep their position without
    // showing text.
    chart->setXAxisTitles({"9 AM", "", "", "12 PM", "", "", "3 PM", "", "", "6 PM"});
    chart->setGraphTitle("Wed, Mar 1", true);
    auto image = platform::ui::renderViewToImage(*chart, 2);
    ASSERT_TRUE(image);
    EXPECT_TRUE(testing_support::matchesGoldenFile(*image, "engine/forecast/chart.png"));
}

}  // namespace
