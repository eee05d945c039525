/*
 * Checks a strip of three tabs placed in a window: the frames it takes from its Layout, the tag
 * and title of each tab, the index a tap reports, and its colours. The layout supplies the tab
 * frames through a function of the index, and taps come back through the callback given to the
 * constructor. Colours change when applyTheme is called with a mode.
 */
#include "app/controller/base/ScreenTabStrip.hpp"

#include <gtest/gtest.h>

#include "platform/ui/Label.hpp"
#include "platform/ui/Window.hpp"
#include "support/MainLoopTest.hpp"

namespace {

using app::ScreenTabStrip;
using platform::ui::Rect;

class ScreenTabStripTest : public testing_support::MainLoopTest {};

// Relies on the title being the tab's first subview. A missing subview or one of another type
// throws, so the test fails instead of reading a wrong object.
const platform::ui::Label& titleOf(const platform::ui::View& tab) {
    return dynamic_cast<const platform::ui::Label&>(*tab.subviews().at(0));
}

TEST_F(ScreenTabStripTest, TabsCarryTheirTitlesAndIndexesAndFollowTheTheme) {
    auto window = std::make_shared<platform::ui::Window>(Rect(0, 0, 320, 568));
    window->makeKeyAndVisible();
    std::vector<int> tapped;
    // Tab 2 starts at 2 * 107 = 214. The active bar starts at 107, under the middle tab.
    ScreenTabStrip::Layout layout{Rect(0, 64, 320, 60), 107, 60, Rect(107, 56, 107, 4),
                                  [](int tab) { return Rect(tab * 107.0, 0, 107, 60); }};
    ScreenTabStrip strip(*window, layout, {"One", "Two", "Three"}, *app::UIMode::regularMode(),
                         [&](int tab) { tapped.push_back(tab); });

    ASSERT_TRUE(strip.row()->isDescendantOf(window.get()));
    EXPECT_EQ(strip.row()->frame(), Rect(0, 64, 320, 60));
    EXPECT_EQ(strip.activeBar()->frame(), Rect(107, 56, 107, 4));
    ASSERT_EQ(strip.tabs().size(), 3u);
    for (int tab = 0; tab < 3; ++tab) {
        const auto& view = *strip.tabs()[static_cast<std::size_t>(tab)];
        EXPECT_EQ(view.tag(), tab);
        EXPECT_EQ(view.frame(), Rect(tab * 107.0, 0, 107, 60));
        EXPECT_EQ(titleOf(view).frame(), Rect(0, 2, 107, 60));
    }
    EXPECT_EQ(titleOf(*strip.tabs()[2]).text(), "Three");
    ASSERT_TRUE(window->tapView(strip.tabs()[2].get()));
    ASSERT_TRUE(window->tapView(strip.tabs()[0].get()));
    EXPECT_EQ(tapped, (std::vector<int>{2, 0}));

    // Ends on the mode the strip was made with, so switching back is checked too.
    for (const auto& mode : {app::UIMode::nightMode(), app::UIMode::regularMode()}) {
        strip.applyTheme(*mode);
        EXPECT_EQ(strip.row()->backgroundColor(), mode->trafficWeatherTabBgColor());
        EXPECT_EQ(strip.activeBar()->backgroundColor(), mode->trafficWeatherTabActiveBarColor());
        EXPECT_EQ(strip.row()->subviews().at(0)->backgroundColor(), mode->trafficWeatherTabBarTopRuleColor());
        for (const auto& tab : strip.tabs()) EXPECT_EQ(titleOf(*tab).textColor(), mode->trafficWeatherTabLabelColor());
    }
}

}  // namespace
