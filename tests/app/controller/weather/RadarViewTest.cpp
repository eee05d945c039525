#include <gtest/gtest.h>

#include "app/controller/weather/RadarView.hpp"
#include "app/controller/weather/WeatherScreenTest.hpp"
#include "engine/sdk/KZJLayerAdapter.hpp"
#include "platform/ui/Render.hpp"
#include "support/Golden.hpp"

namespace {

using app_test::WeatherScreenTest;

void press(platform::ui::Control& control) {
    control.sendActionsForControlEvents(platform::ui::ControlEventTouchUpInside);
}

class RadarPageTest : public WeatherScreenTest {
protected:
    /// The radar page, once the engine's layer list has arrived.
    std::shared_ptr<app::RadarView> openRadar() {
        EXPECT_TRUE(window_->tapView(screen_->tabs()[1].get()));
        auto page = screen_->radarView();
        EXPECT_TRUE(page);
        if (!page) return nullptr;
        EXPECT_TRUE(runUntil([&] { return !store().layersArray().empty(); }));
        return page;
    }
};

TEST_F(RadarPageTest, TheFirstButtonSelectsTheRadarLayer) {
    show();
    auto page = openRadar();
    ASSERT_TRUE(page);
    EXPECT_EQ(screen_->selectedMenu(), 1);
    EXPECT_TRUE(page->isDescendantOf(screen_->contentView().get()));
    // The menu was rebuilt from the list that arrived, its positions found by layer id.
    ASSERT_FALSE(page->menuViews().empty());
    const auto& first = *page->menuViews().front();
    EXPECT_EQ(first.titleLabel()->text(), "Precipitation");
    ASSERT_TRUE(first.geoObject());
    EXPECT_EQ(first.geoObject()->getID(), "kzjsdk_LayerRadarConus");
    EXPECT_FALSE(first.backView()->isHidden());
    ASSERT_TRUE(page->activeLayer());
    EXPECT_TRUE(page->activeLayer()->isActive());
    for (const auto& button : page->menuViews()) EXPECT_TRUE(button->geoObject()) << button->titleLabel()->text();

    // Another button chooses its own layer; the radar layer is no longer the active one.
    ASSERT_GE(page->menuViews().size(), 2u);
    press(*page->menuViews()[1]);
    EXPECT_EQ(page->activeLayer(), page->menuViews()[1]->geoObject());
    EXPECT_TRUE(page->menuViews()[1]->geoObject()->isActive());
    EXPECT_FALSE(first.geoObject()->isActive());
    EXPECT_TRUE(first.backView()->isHidden());
}

TEST_F(RadarPageTest, LeavingClearsTheLayerAndComingBackRestoresIt) {
    show();
    auto page = openRadar();
    ASSERT_TRUE(page && page->activeLayer());
    const auto layer = page->activeLayer();
    screen_->beginAppearanceTransition(false, false);
    screen_->endAppearanceTransition();
    EXPECT_FALSE(layer->isActive()) << "the traffic screen starts without a layer";

    screen_->beginAppearanceTransition(true, false);
    screen_->endAppearanceTransition();
    EXPECT_TRUE(layer->isActive());

    // The conditions tab and back keeps the chosen layer.
    ASSERT_TRUE(window_->tapView(screen_->tabs()[0].get()));
    ASSERT_TRUE(window_->tapView(screen_->tabs()[1].get()));
    EXPECT_EQ(screen_->radarView(), page) << "the page is made once";
    EXPECT_TRUE(layer->isActive());
}

TEST_F(RadarPageTest, TheArrowsPageThroughTheMenu) {
    show();
    auto page = openRadar();
    ASSERT_TRUE(page);
    auto& menu = *page->menuScrollView();
    ASSERT_GT(menu.contentSize().width, menu.frame().width());
    EXPECT_FALSE(page->previousButton()->isEnabled());
    EXPECT_TRUE(page->nextButton()->isEnabled());
    press(*page->nextButton());
    settle();
    EXPECT_GT(menu.contentOffset().x, 0);
    EXPECT_TRUE(page->previousButton()->isEnabled());
    press(*page->previousButton());
    settle();
    EXPECT_EQ(menu.contentOffset().x, 0);
    EXPECT_FALSE(page->previousButton()->isEnabled());
}

TEST_F(RadarPageTest, GoldenRadarTab) {
    show();
    auto page = openRadar();
    ASSERT_TRUE(page);
    settle();
    auto shot = platform::ui::renderViewToImage(*window_, 1);
    ASSERT_TRUE(shot);
    EXPECT_TRUE(testing_support::matchesGolden(*shot, "app/weather_radar", 16, 0.01));
}

}  // namespace
