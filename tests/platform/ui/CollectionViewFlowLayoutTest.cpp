/*
 * Checks line-filling arithmetic on one layout object whose settings carry over from block to
 * block: vertical scrolling first, then horizontal, then an item too tall for its line.
 */
#include "platform/ui/CollectionViewFlowLayout.hpp"

#include <gtest/gtest.h>

using namespace platform::ui;

namespace {

// Items fill a line across the scroll direction, then the next line follows along it.
TEST(CollectionViewFlowLayoutTest, ItemsFillLinesAcrossTheScrollDirection) {
    CollectionViewFlowLayout layout;
    layout.setItemSize({100, 40});
    layout.setSectionInset({5, 10, 5, 10});
    layout.setMinimumInteritemSpacing(4);
    layout.setMinimumLineSpacing(8);
    const Size bounds{320, 100};

    EXPECT_EQ(layout.itemsPerLine(bounds), 2) << "300 points hold two items 4 apart, not three";
    EXPECT_EQ(layout.frameForItem(1, bounds), (Rect{114, 5, 100, 40}));
    // Insets of 5 apply at top and bottom, 10 at left and right. Item 2 opens the second line, so
    // x returns to 10 and y = 5 + 40 + 8 = 53.
    EXPECT_EQ(layout.frameForItem(2, bounds), (Rect{10, 53, 100, 40}));
    EXPECT_EQ(layout.contentSize(3, bounds), (Size{320, 5 + 40 + 8 + 40 + 5}));

    layout.setScrollDirection(CollectionViewScrollDirection::Horizontal);
    EXPECT_EQ(layout.itemsPerLine(bounds), 2) << "90 points hold two columns' items 4 apart";
    EXPECT_EQ(layout.frameForItem(1, bounds), (Rect{10, 49, 100, 40}));
    EXPECT_EQ(layout.frameForItem(2, bounds), (Rect{118, 5, 100, 40}));
    EXPECT_EQ(layout.contentSize(3, bounds), (Size{10 + 100 + 8 + 100 + 10, 100}));
    // With no items the width is still the two side insets, 10 + 10.
    EXPECT_EQ(layout.contentSize(0, bounds), (Size{20, 100}));

    layout.setItemSize({100, 400});
    EXPECT_EQ(layout.itemsPerLine(bounds), 1) << "an item taller than the room still gets a line";
}

}  // namespace
