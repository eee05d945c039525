// Legend layout and the on-map control layout, measured in points.
#include <gtest/gtest.h>

#include "engine/foundation/settings/BoxLegendItemConfig.hpp"
#include "engine/foundation/settings/MapLegendConfig.hpp"
#include "engine/mapview/CSVLineImageView.hpp"
#include "engine/mapview/ColorBoxLegendItem.hpp"
#include "engine/mapview/CustomLegend.hpp"
#include "engine/mapview/CustomLineLegendItem.hpp"
#include "engine/mapview/MapUIControls.hpp"
#include "engine/mapview/SubScaleItem.hpp"
#include "platform/ui/Geometry.hpp"
#include "platform/ui/Label.hpp"

using namespace engine;
using platform::ui::Rect;

namespace {

// Each box starts at the origin, so any other position a test sees comes from the layout.
std::shared_ptr<platform::ui::View> box(double width, double height = 15) {
    return std::make_shared<platform::ui::View>(Rect{0, 0, width, height});
}

TEST(LegendViews, HorizontalLegendSharesItsWidthEqually) {
    auto legend = CustomLegend::createLegend();
    legend->setMargins(3, 5, 5, 4);
    legend->setLegendItemsWithOrder({box(40), box(50), box(45), box(35)}, MapLegendConfig::kHorizontalOrder);
    // The boxes' own widths add up to 170. With three one-point gaps that leaves 35 of the 208
    // points, or 8.75 for each box, and each grows by 9 whatever its size: 40 becomes 49 and 50
    // becomes 59. Each x is the previous box's right edge plus the gap, as in 50 + 59 + 1 = 110.
    const double widths[] = {49, 59, 54, 44}, xs[] = {0, 50, 110, 165};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(legend->legendItems()[i]->frame().size.width, widths[i]) << i;
        EXPECT_EQ(legend->legendItems()[i]->frame().origin.x, xs[i]) << i;
    }
    // The first margin is the top one, which puts the placeholder at y 3. The last is the bottom
    // one, which counts only in the legend's height.
    EXPECT_EQ(legend->placeholderFrame(), (Rect{5, 3, 208, 15}));
    EXPECT_EQ(legend->frame().size.height, 15 + 3 + 4);
}

TEST(LegendViews, VerticalLegendRightAlignsItsStackedItems) {
    auto legend = CustomLegend::createLegend();
    legend->setMargins(0, 5, 5, 0);
    legend->setLegendItemsWithOrder({box(150, 20), box(120, 20)}, MapLegendConfig::kVerticalOrder);
    const auto& items = legend->legendItems();
    // The widest item grows by 58 to fill the 208 points, and the narrower one grows by the same
    // 58, from 120 to 178. It starts at 30 so that both end at 208.
    EXPECT_EQ(items[0]->frame(), (Rect{0, 0, 208, 20}));
    EXPECT_EQ(items[1]->frame(), (Rect{30, 21, 178, 20}));
    // Two rows of 21: each item's 20 points and one point of spacing, with no top or bottom
    // margin.
    EXPECT_EQ(legend->frame().size.height, 42);
}

TEST(LegendViews, EmptyConfigurationLeavesOnlyTheMargins) {
    MapLegendConfig config;
    config.setMarginTop(6);
    config.setMarginBottom(7);
    auto legend = CustomLegend::createLegendWithConfig(config, {}, {});
    EXPECT_EQ(legend->frame().size.height, 13);
    EXPECT_EQ(legend->placeholderFrame().size.height, 0);
}

TEST(LegendViews, SubScaleItemsStayInsideTheScale) {
    auto line = CustomLineLegendItem::createLegendItem();
    std::vector<std::shared_ptr<SubScaleItem>> items;
    // The positions are out of order on purpose, with two labels meeting at the right end once 1.7
    // is clamped. The checks below index the items in this order, not from left to right.
    for (float position : {1.0f, 0.0f, 0.5f, 1.7f}) {
        auto item = SubScaleItem::createSubScaleItem();
        item->setFrame({0, 0, 30, 15});
        item->setItemPosition(position);
        items.push_back(item);
    }
    line->setSubScaleItems(items);
    // The expected origins rest on this width: a label 30 wide at the right end starts at 162 - 30
    // = 132.
    ASSERT_EQ(line->subScalePlaceholderFrame().size.width, 162);
    EXPECT_EQ(items[1]->frame().origin.x, 0);
    // Centred on 81, the middle label would run from 66 to 96, only two points short of the one at
    // 98. Keeping the gap of 4 moves it to 64.
    EXPECT_EQ(items[2]->frame().origin.x, 98 - 4 - 30) << "and the middle one makes room for them";
    EXPECT_EQ(items[3]->itemPosition(), 1.0f);  // clamped
    EXPECT_EQ(items[3]->frame().origin.x, 132);
    EXPECT_EQ(items[0]->frame().origin.x, 132 - 4 - 30) << "two labels at one end do not cover each other";
}

TEST(LegendViews, SubScaleLabelsKeepAGapWhereTheEndsPushThemTogether) {
    // The temperature scale: "75" at 0.7 and "120+" at the right end read "75120+" when
    // they touch.
    auto line = CustomLineLegendItem::createLegendItem();
    std::vector<std::shared_ptr<SubScaleItem>> items;
    // On a scale 162 wide the last label starts at 112, while the one at 0.7, centred on 113.4,
    // would reach past 125. It has to end by 108, which in turn pushes the label at 0.49 to the
    // left.
    const std::pair<float, double> marks[] = {{0.0f, 16}, {0.28f, 16}, {0.49f, 16}, {0.7f, 24}, {1.0f, 50}};
    for (const auto& [position, width] : marks) {
        auto item = SubScaleItem::createSubScaleItem();
        item->setFrame({0, 0, width, 15});
        item->setItemPosition(position);
        items.push_back(item);
    }
    line->setSubScaleItems(items);
    const double scale = line->subScalePlaceholderFrame().size.width;
    // The marks are listed by rising position, so the item before in the list is also the
    // neighbour on the left.
    for (std::size_t i = 1; i < items.size(); ++i) {
        EXPECT_GE(items[i]->frame().x(), items[i - 1]->frame().maxX() + CustomLineLegendItem::kSubScaleGap) << i;
    }
    EXPECT_GE(items.front()->frame().x(), 0);
    EXPECT_LE(items.back()->frame().maxX(), scale);
    EXPECT_EQ(items.back()->frame().maxX(), scale) << "the end label stays at the end";
}

TEST(LegendViews, BoxFitsItsTextPlusMargins) {
    BoxLegendItemConfig config;
    config.setMarginX(2);
    config.setMarginY(1);
    config.setTitleText("Heavy");
    auto item = ColorBoxLegendItem::createLegendItemWithConfig(config);
    // The expected size is measured on a label from the same helper, so the test does not depend
    // on the font's metrics. Each margin counts on both sides: 2 gives 4 across and 1 gives 2
    // down.
    auto label = makeLegendLabel({});
    label->setText("Heavy");
    const auto text = legendTextSize(*label);
    EXPECT_EQ(item->frame().size.width, text.width + 4);
    EXPECT_EQ(item->frame().size.height, text.height + 2);
    EXPECT_EQ(item->title(), "Heavy");
}

TEST(MapControls, AlignmentBitsPinTheControl) {
    auto base = std::make_shared<platform::ui::View>(Rect{0, 0, 320, 480});
    MapUIControls controls(base);
    auto corner = std::make_shared<MapControl>(box(44, 44), MapControl::kRight | MapControl::kBottom, 10, 10);
    auto bar = std::make_shared<MapControl>(box(100, 30), MapControl::kFullWidth | MapControl::kHorizontalCentre, 4, 0);
    controls.addElementAtKey("corner", corner);
    controls.addElementAtKey("bar", bar);
    controls.refresh();
    // Right and bottom offsets are measured inwards from the base view's far edges: 320 - 44 - 10
    // = 266 and 480 - 44 - 10 = 426.
    EXPECT_EQ(corner->viewObj()->frame().origin, (platform::ui::Point{266, 426}));
    // The bar is widened to the base's 320, but its x comes from its original width of 100: (320 -
    // 100) / 2 + 4 = 114.
    EXPECT_EQ(bar->viewObj()->frame(), (Rect{114, 0, 320, 30}));
    EXPECT_EQ(corner->viewObj()->gestureRecognizers().size(), 3u);
    controls.hideElementAtKey("corner");
    EXPECT_EQ(corner->viewObj()->superview(), nullptr);
    controls.showElementAtKey("corner");
    EXPECT_EQ(corner->viewObj()->superview(), base.get());
    EXPECT_EQ(controls.elementByKey("none"), nullptr);
    // Hiding keeps the control stored; a control added again under its key replaces it.
    auto other = std::make_shared<MapControl>(box(10, 10), MapControl::kLeft, 0, 0);
    controls.addElementAtKey("bar", other);
    const auto& stored = controls.mapUIControlsDictionary();
    // Three additions under two keys leave two entries.
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored.at("corner"), corner);
    EXPECT_EQ(stored.at("bar"), other);
}

TEST(LegendViews, ColourScaleReadsOnlyWholeFourNumberEntries) {
    // Whitespace separates the entries, and commas at an entry's edges are ignored, so the first
    // one is plain red. Entries with three numbers, five numbers, a letter or nothing but commas
    // are dropped whole. The last one counts although its alpha is 0.
    const auto colors =
        CSVLineImageView::colorsFromCSV(",255,0,0,255,\n0,0,255,127 1,2,3 x,1,2,3 1,2,3,4,5 ,,, 0,255,0,0");
    ASSERT_EQ(colors.size(), 3u);
    EXPECT_DOUBLE_EQ(colors[0].r, 1);
    EXPECT_DOUBLE_EQ(colors[1].b, 1);
    EXPECT_NEAR(colors[1].a, 127 / 255.0, 1e-9);
    EXPECT_DOUBLE_EQ(colors[2].g, 1);
    CSVLineImageView view(Rect{0, 0, 20, 10});
    view.drawImageFromCSVFile("no_such_scale.csv");  // logged, nothing drawn
    EXPECT_TRUE(view.colors().empty());
}

}  // namespace
