/*
 * Checks the app's drawing, styling, alert and layout helpers, and the keyed helpers of a map
 * table, by calling each one directly and reading back what it built. The tests share no state:
 * each makes its own image, cell, alert, layout or table. The fixture adds nothing to the
 * main-loop test base.
 */
#include <cairo.h>
#include <gtest/gtest.h>
#include <cstddef>
#include <memory>
#include <string>

#include "app/util/MapTable.hpp"
#include "app/util/UIUtil.hpp"
#include "app/util/Util.hpp"
#include "platform/ui/Label.hpp"
#include "support/MainLoopTest.hpp"

using namespace app;
using platform::ui::Color;

class UIUtilTest : public testing_support::MainLoopTest {};

TEST_F(UIUtilTest, WithColorRecoloursVisiblePixelsAndKeepsTheirOpacity) {
    // Left half opaque red, right half transparent.
    auto source = platform::ui::Image::draw({4, 2}, 1, [](cairo_t* cr) {
        cairo_set_source_rgba(cr, 1, 0, 0, 1);
        // The fill covers columns 0 and 1 of the 4 wide picture, so pixel (0, 0) is opaque red and
        // pixel (3, 1) is never drawn. Recolouring must turn the first blue and leave the second
        // at alpha 0, or transparent surroundings would become a solid block.
        cairo_rectangle(cr, 0, 0, 2, 2);
        cairo_fill(cr);
    });
    auto blue = image::withColor(*source, Color::rgba(0, 0, 1, 1));
    ASSERT_TRUE(blue);
    EXPECT_EQ(blue->size().width, 4);
    EXPECT_NEAR(blue->pixel(0, 0).b, 1.0, 0.01);
    EXPECT_NEAR(blue->pixel(0, 0).r, 0.0, 0.01);
    EXPECT_NEAR(blue->pixel(3, 1).a, 0.0, 0.01);
}

TEST_F(UIUtilTest, TextRowAttributesAndErrorAlert) {
    auto cell = UIUtil::textTableCell();
    EXPECT_EQ(cell->reuseIdentifier(), "textCellID");
    EXPECT_EQ(cell->textLabel()->textAlignment(), platform::ui::TextAlignment::Center);
    EXPECT_NEAR(cell->textLabel()->textColor().r, 155.0 / 255.0, 1e-9);
    EXPECT_EQ(UIUtil::attributesForCaptionText().paragraphStyle->lineSpacing, 4);
    EXPECT_EQ(UIUtil::attributesForHeadlineText().paragraphStyle->lineSpacing, 2);
    EXPECT_EQ(UIUtil::colorForSponsoredContent().hexString(), "93004f");

    platform::Error error{"com.morlun.morlunnews", 40001, "500", {}};
    auto alert = Util::showAlertBoxForError(error, {});
    EXPECT_EQ(alert->title(), "Error");
    // The message is the error's text, 500, and neither its code 40001 nor its domain.
    EXPECT_EQ(alert->message(), "500");
    ASSERT_EQ(alert->numberOfButtons(), 1);
    EXPECT_EQ(alert->buttonTitleAtIndex(0), "OK");
    alert->dismissWithClickedButtonIndex(0, false);

    // The result is in metres. About 2.08 degrees of latitude (231 km) and 2.01 of longitude (169
    // km this far north) combine to some 287 km, inside the 5 km tolerance.
    EXPECT_NEAR(Util::getDistanceBetweenLocation1({39.7990, -89.6440}, {41.8781, -87.6298}), 285'000, 5'000);
    EXPECT_TRUE(Util::isIPhone());
}

// Pages side by side: a page as large as the collection view sits right after the one before.
TEST_F(UIUtilTest, TheDefaultCollectionLayoutPlacesPagesSideBySide) {
    auto layout = UIUtil::defaultCollectionViewLayout();
    EXPECT_EQ(layout.scrollDirection(), platform::ui::CollectionViewScrollDirection::Horizontal);
    EXPECT_EQ(layout.sectionInset(), platform::ui::EdgeInsets{});
    EXPECT_EQ(layout.minimumInteritemSpacing(), 0);
    EXPECT_EQ(layout.minimumLineSpacing(), 0);
    layout.setItemSize({320, 200});
    // With no insets and no spacing, item 2 starts at 2 * 320 = 640, and three items are 3 * 320 =
    // 960 wide. Any gap would add up from page to page.
    EXPECT_EQ(layout.frameForItem(2, {320, 200}), (platform::ui::Rect{640, 0, 320, 200}));
    EXPECT_EQ(layout.contentSize(3, {320, 200}), (platform::ui::Size{960, 200}));
}

TEST_F(UIUtilTest, AMapTableWritesReadsAndRemovesByKey) {
    maptable::MapTable<std::size_t, std::string> table;
    EXPECT_EQ(maptable::objectForKeyedSubscript(table, std::size_t{3}), nullptr);
    maptable::setObjectForKeyedSubscript(table, std::make_shared<std::string>("ad"), std::size_t{3});
    auto held = maptable::objectForKeyedSubscript(table, std::size_t{3});
    ASSERT_TRUE(held);
    EXPECT_EQ(*held, "ad");
    maptable::setObjectForKeyedSubscript(table, std::make_shared<std::string>("next"), std::size_t{3});
    EXPECT_EQ(*maptable::objectForKeyedSubscript(table, std::size_t{3}), "next") << "a write replaces";
    // A null pointer is the way to remove an entry, so the table cannot hold null as a value, and
    // a null answer from a read means that the key is absent.
    maptable::setObjectForKeyedSubscript(table, std::shared_ptr<std::string>(), std::size_t{3});
    EXPECT_TRUE(table.empty()) << "writing nothing removes the key";
}
