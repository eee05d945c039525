/*
 * Renders a segmented control over a black backdrop and reads single pixels to see which segments
 * were filled with the tint.
 */
#include <gtest/gtest.h>

#include "platform/ui/Color.hpp"
#include "platform/ui/Geometry.hpp"
#include "platform/ui/Render.hpp"
#include "platform/ui/SegmentedControl.hpp"
#include "platform/ui/View.hpp"

namespace {

using platform::ui::Color;
using platform::ui::Rect;

// Only the selected segment takes the tint; the others show what lies under the control, and
// the selected title stays readable on a light tint.
TEST(SegmentedControlDrawingTest, OnlyTheSelectedSegmentIsFilled) {
    platform::ui::View backdrop(Rect{0, 0, 300, 40});
    backdrop.setBackgroundColor(Color::black());
    // Three segments share 300 points, so they start at x 0, 100 and 200; the control covers y 5
    // to 35.
    auto control = std::make_shared<platform::ui::SegmentedControl>(std::vector<std::string>{"One", "Two", "Three"},
                                                                    Rect{0, 5, 300, 30});
    control->setTintColor(Color::white());
    control->setSelectedSegmentIndex(0);
    backdrop.addSubview(control);
    // At scale 1 a pixel has the same coordinates as a point in the view.
    auto image = platform::ui::renderViewToImage(backdrop, 1);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixel(10, 20), Color::white()) << "the selected segment";
    EXPECT_EQ(image->pixel(110, 10), Color::black()) << "an unselected segment";
    EXPECT_EQ(image->pixel(290, 10), Color::black()) << "an unselected segment";
    // Where the strokes fall depends on the font, so one dark pixel around the middle of the first
    // segment is enough.
    bool darkTitle = false;
    for (int x = 30; x < 70; ++x)
        for (int y = 12; y < 28; ++y)
            if (image->pixel(x, y).r < 0.5) darkTitle = true;
    EXPECT_TRUE(darkTitle) << "the selected title is drawn dark on the white tint";
}

}  // namespace
