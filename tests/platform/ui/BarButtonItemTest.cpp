#include <gtest/gtest.h>

#include <memory>

#include "UiTest.hpp"
#include "platform/ui/BarButtonItem.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Geometry.hpp"
#include "platform/ui/NavigationBar.hpp"
#include "platform/ui/NavigationItem.hpp"
#include "platform/ui/Window.hpp"

using namespace platform::ui;

namespace {

// Bars make a button for each item once; what a screen changes on an item afterwards (enabled,
// title) must reach the button the user sees and taps.
class BarButtonItemTest : public ui_test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        window = std::make_shared<Window>(Rect{0, 0, 320, 480});
        window->makeKeyAndVisible();
    }

    static std::shared_ptr<Button> shownButton(View& bar) {
        for (const auto& sub : bar.subviews())
            if (auto button = std::dynamic_pointer_cast<Button>(sub)) return button;
        return nullptr;
    }

    std::shared_ptr<Window> window;
    int taps = 0;
};

TEST_F(BarButtonItemTest, AToolbarButtonFollowsItsItemsStateAndTitle) {
    auto toolbar = std::make_shared<Toolbar>(Rect{0, 436, 320, 44});
    window->addSubview(toolbar);
    auto item = BarButtonItem::withTitle("Select All", BarButtonItem::Style::Plain, [this](auto&) { ++taps; });
    item->setEnabled(false);
    toolbar->setItems({BarButtonItem::flexibleSpace(), item});
    window->layoutIfNeeded();
    auto button = shownButton(*toolbar);
    ASSERT_TRUE(button);
    const Point centre = toolbar->convertPointTo(button->frame().center(), window.get());
    window->tapAt(centre);
    EXPECT_EQ(taps, 0) << "a disabled item's button does not act";

    item->setEnabled(true);
    EXPECT_TRUE(button->isEnabled());
    window->tapAt(centre);
    EXPECT_EQ(taps, 1);

    item->setTitle("Deselect All");
    window->layoutIfNeeded();
    auto retitled = shownButton(*toolbar);
    ASSERT_TRUE(retitled);
    EXPECT_EQ(retitled->currentTitle(), "Deselect All");
    EXPECT_GT(retitled->frame().width(), button->frame().width()) << "the bar makes room for the longer title";
}

TEST_F(BarButtonItemTest, ANavigationBarButtonIsEnabledAgainInPlace) {
    auto bar = std::make_shared<NavigationBar>(Rect{0, 20, 320, 44});
    window->addSubview(bar);
    auto navigationItem = std::make_shared<NavigationItem>();
    auto edit = BarButtonItem::withTitle("Edit", BarButtonItem::Style::Plain, [this](auto&) { ++taps; });
    edit->setEnabled(false);
    navigationItem->setRightBarButtonItem(edit);
    bar->setItems({navigationItem});
    window->layoutIfNeeded();
    auto button = shownButton(*bar);
    ASSERT_TRUE(button);
    edit->setEnabled(true);
    window->layoutIfNeeded();
    EXPECT_EQ(shownButton(*bar), button) << "enabling keeps the button, so a touch in flight is not lost";
    window->tapAt(bar->convertPointTo(button->frame().center(), window.get()));
    EXPECT_EQ(taps, 1);
}

// A back button names the screen it goes back to when that name fits the third of the bar it
// may take, and says "Back" otherwise, as for a screen without a title: cut to fit, "My News
// Feed" showed "My N…" and no whole word.
TEST_F(BarButtonItemTest, ABackButtonSaysBackWhenTheTitleBehindItDoesNotFit) {
    auto bar = std::make_shared<NavigationBar>(Rect{0, 20, 375, 44});
    window->addSubview(bar);
    struct Case {
        std::string title;
        std::string shown;
    };
    for (const auto& c : {Case{"News", "\u2039 News"}, Case{"My News Feed", "\u2039 Back"}, Case{"", "\u2039 Back"}}) {
        auto behind = std::make_shared<NavigationItem>();
        behind->setTitle(c.title);
        bar->setItems({behind, std::make_shared<NavigationItem>()});
        window->layoutIfNeeded();
        auto button = shownButton(*bar);
        ASSERT_TRUE(button) << c.title;
        EXPECT_EQ(button->currentTitle(), c.shown) << c.title;
        EXPECT_LE(button->sizeThatFits({}).width, button->frame().width()) << c.title << ": the text is cut";
    }
}

}  // namespace
