#include <gtest/gtest.h>

#include "app/AppTest.hpp"
#include "app/controller/base/BaseNavigationController.hpp"
#include "app/controller/menu/SideMenuViewController.hpp"
#include "app/controller/traffic/TrafficViewController.hpp"
#include "app/store/WeatherCache.hpp"
#include "app/util/AppNotifications.hpp"
#include "engine/context/KZJEngineContext.hpp"
#include "engine/foundation/layers/KZJOverlay.hpp"
#include "engine/geodata/drawing/GeoObjectsDrawer.hpp"
#include "engine/geodata/overlay/KZJGeoOverlayView.hpp"
#include "engine/mapview/KZJMapView.hpp"
#include "engine/mapview/KZJSDKMapView.hpp"
#include "engine/sdk/KZJLayerAdapter.hpp"
#include "engine/sdk/KZJOverlayAdapter.hpp"
#include "platform/foundation/Bundle.hpp"
#include "platform/foundation/Device.hpp"
#include "platform/map/MapView.hpp"
#include "platform/net/Reachability.hpp"
#include "platform/ui/Control.hpp"
#include "platform/ui/Font.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/PickerView.hpp"
#include "platform/ui/Render.hpp"
#include "platform/ui/Screen.hpp"
#include "platform/ui/Window.hpp"
#include "support/Golden.hpp"

namespace {

using app::TrafficViewController;

void changeValue(platform::ui::Control& control) {
    control.sendActionsForControlEvents(platform::ui::ControlEventValueChanged);
}

/// The traffic screen in a window on a 320 × 568 phone, over the demo's engine services.
class TrafficScreenTest : public app_test::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        platform::Device::current().setInternetStatusOverride(platform::net::ReachableViaWiFi);
        platform::ui::Screen::main().setBounds({0, 0, 320, 568});
        store().weather().setCurrentCoordinate(platform::location::Coordinate{39.80, -89.64});
    }
    void TearDown() override {
        window_.reset();
        screen_.reset();
        AppTest::TearDown();
    }

    /// Shows the screen in its navigation stack, before the engine has answered its lists.
    void present() {
        screen_ = app::BaseViewController::baseViewController<TrafficViewController>(context());
        auto stack = std::make_shared<app::BaseNavigationController>(screen_);
        window_ = std::make_shared<platform::ui::Window>(platform::ui::Screen::main().bounds());
        window_->setRootViewController(stack);
        window_->makeKeyAndVisible();
    }
    /// Shows the screen and waits for the engine's lists.
    std::shared_ptr<TrafficViewController> show() {
        present();
        EXPECT_TRUE(runUntil([&] { return screen_->trafficLayer() && screen_->trafficIncidentsOverlay(); }));
        return screen_;
    }
    void appearAgain() {
        screen_->beginAppearanceTransition(false, false);
        screen_->endAppearanceTransition();
        screen_->beginAppearanceTransition(true, false);
        screen_->endAppearanceTransition();
    }

    std::shared_ptr<platform::ui::Window> window_;
    std::shared_ptr<TrafficViewController> screen_;
};

TEST_F(TrafficScreenTest, TheSideMenuKeepsTheTrafficScreenForMenuTypeTwo) {
    auto menu = std::make_shared<app::SideMenuViewController>(context());
    EXPECT_TRUE(std::dynamic_pointer_cast<TrafficViewController>(menu->screen(app::MenuType::Traffic)));
}

TEST_F(TrafficScreenTest, TabsSelectTheirLayers) {
    show();
    ASSERT_TRUE(screen_->trafficRadarLayer() && screen_->trafficWeatherLayer());
    EXPECT_EQ(screen_->activeLayerType(), 0);
    EXPECT_EQ(screen_->activeLayer(), screen_->trafficLayer());
    EXPECT_TRUE(screen_->trafficLayer()->isActive());
    struct Row {
        int tab;
        double barX;
        std::shared_ptr<engine::KZJLayerAdapter> layer;
    };
    const double w = screen_->tabWidth();
    EXPECT_EQ(w, 107);
    for (const Row& row : {Row{1, w, screen_->trafficRadarLayer()}, Row{2, 2 * w, screen_->trafficWeatherLayer()},
                           Row{0, 0, screen_->trafficLayer()}, Row{7, 0, screen_->trafficLayer()}}) {
        if (row.tab < 3)
            ASSERT_TRUE(window_->tapView(screen_->tabs()[static_cast<std::size_t>(row.tab)].get()));
        else
            screen_->setActiveTab(row.tab);
        EXPECT_EQ(screen_->activeLayerType(), row.tab);
        EXPECT_EQ(screen_->activeTabBar()->frame().x(), row.barX) << row.tab;
        EXPECT_EQ(screen_->activeLayer(), row.layer) << row.tab;
        EXPECT_TRUE(row.layer->isActive()) << row.tab;
    }
    EXPECT_EQ(screen_->tabs()[1]->frame().x(), 160 - w / 2);

    // Leaving selects no layer: the weather screen's radar page shares the engine's choice.
    screen_->beginAppearanceTransition(false, false);
    screen_->endAppearanceTransition();
    EXPECT_FALSE(screen_->trafficLayer()->isActive());
}

TEST_F(TrafficScreenTest, ComingBackShowsTheChosenTabsLayerAgain) {
    // Leaving clears the engine's active layer for the weather screen; the screen shown
    // again must take its tab's layer back, or the map shows no flow under "Traffic Flow".
    show();
    for (int tab : {0, 2}) {
        ASSERT_TRUE(window_->tapView(screen_->tabs()[static_cast<std::size_t>(tab)].get()));
        const auto layer = screen_->activeLayer();
        ASSERT_TRUE(layer) << tab;
        appearAgain();
        EXPECT_EQ(screen_->activeLayerType(), tab);
        EXPECT_EQ(screen_->activeLayer(), layer) << tab;
        EXPECT_TRUE(layer->isActive()) << tab;
        EXPECT_EQ(screen_->activeTabBar()->frame().x(), tab * screen_->tabWidth()) << tab;
    }
}

TEST_F(TrafficScreenTest, TheSliderIsAnOpacityControl) {
    show();
    const auto& slider = *screen_->transparencySlider();
    const auto layer = screen_->activeLayer();
    ASSERT_TRUE(layer);
    EXPECT_EQ(slider.value(), 1.0) << "the flow layer is opaque";
    struct Row {
        double value;
        std::uint32_t transparency;
    };
    for (const Row& row : {Row{0.333, 66}, Row{0, 100}, Row{1, 0}, Row{0.5, 50}}) {
        screen_->transparencySlider()->setValue(row.value);
        changeValue(*screen_->transparencySlider());
        EXPECT_EQ(screen_->transparencyFromSlider(), row.transparency) << row.value;
        EXPECT_EQ(layer->getTransparency(), row.transparency) << row.value;
    }
    // A tab's layer brings its own transparency, and the slider follows it.
    ASSERT_TRUE(window_->tapView(screen_->tabs()[1].get()));
    EXPECT_EQ(screen_->transparencyFromSlider(), screen_->activeLayer()->getTransparency());
}

TEST_F(TrafficScreenTest, TheIncidentsSwitchTogglesTheOverlayAndFollowsTheScreen) {
    show();
    const auto overlay = screen_->trafficIncidentsOverlay();
    ASSERT_TRUE(overlay);
    EXPECT_EQ(overlay->overlay()->parameters().at("radius"), "50.000000");
    EXPECT_FALSE(overlay->isActive());
    screen_->accidentsSwitch()->setOn(true);
    changeValue(*screen_->accidentsSwitch());
    EXPECT_TRUE(screen_->accidentsSwitchOn());
    EXPECT_TRUE(overlay->isActive());

    screen_->beginAppearanceTransition(false, false);
    screen_->endAppearanceTransition();
    EXPECT_FALSE(overlay->isActive()) << "switched off while the screen is away";
    screen_->beginAppearanceTransition(true, false);
    screen_->endAppearanceTransition();
    EXPECT_TRUE(overlay->isActive()) << "the switch's state comes back with the screen";

    // The centre moves in steps of more than 100 m only; the first one always.
    screen_->setTrafficIncidentsLocation(39.80, -89.64);
    EXPECT_EQ(screen_->lastTrafficIncidentsLocation(), std::make_pair(39.80, -89.64));
    screen_->setTrafficIncidentsLocation(39.8005, -89.64);
    EXPECT_EQ(screen_->lastTrafficIncidentsLocation(), std::make_pair(39.80, -89.64));
    screen_->setTrafficIncidentsLocation(39.81, -89.64);
    EXPECT_EQ(screen_->lastTrafficIncidentsLocation(), std::make_pair(39.81, -89.64));
    EXPECT_EQ(overlay->overlay()->parameters().at("latitude"), "39.810000");
}

// On a loaded machine a user can open the panel and turn the incidents on before the engine
// has listed its overlays: the switch read "on" and no incidents were ever asked for.
TEST_F(TrafficScreenTest, IncidentsTurnedOnBeforeTheEnginesListsComeOnWithThem) {
    present();
    ASSERT_FALSE(screen_->trafficIncidentsOverlay()) << "the lists must come after the switch";
    screen_->accidentsSwitch()->setOn(true);
    changeValue(*screen_->accidentsSwitch());
    ASSERT_TRUE(runUntil([&] { return screen_->trafficIncidentsOverlay() != nullptr; }));
    EXPECT_TRUE(screen_->trafficIncidentsOverlay()->isActive());
}

TEST_F(TrafficScreenTest, TheMapTypeControlSetsTheMapAndThePanelSlides) {
    engine::installKZJSDKMapView(*context()->engine());
    show();
    auto map = std::dynamic_pointer_cast<platform::map::MapView>(screen_->kzjSDK()->mapSDKView());
    ASSERT_TRUE(map);
    EXPECT_TRUE(map->isDescendantOf(screen_->mapContainerView().get()));
    EXPECT_EQ(map->mapType(), platform::map::MapType::Standard);
    struct Row {
        int segment;
        std::uint32_t mapType;
    };
    for (const Row& row : {Row{1, 2}, Row{2, 1}, Row{0, 0}}) {
        screen_->mapTypeControl()->setSelectedSegmentIndex(row.segment);
        changeValue(*screen_->mapTypeControl());
        EXPECT_EQ(screen_->mapType(), row.mapType);
        EXPECT_EQ(static_cast<std::uint32_t>(map->mapType()), row.mapType);
    }
    // The map shows zoom level 14 across the container after it appeared.
    EXPECT_NEAR(screen_->zoomSpan(), 320 * 360.0 / 4194304, 1e-9);

    const auto& panel = *screen_->mapSettings();
    EXPECT_LT(panel.frame().y(), 0);
    EXPECT_EQ(panel.frame().height(), 234);
    screen_->closeMapSettings();
    EXPECT_LT(panel.frame().y(), 0) << "closing a closed panel does nothing";
    screen_->openMapSettings();
    EXPECT_EQ(panel.frame().y(), screen_->tabsView()->frame().y());
    screen_->openMapSettings();
    EXPECT_EQ(panel.frame().y(), -234) << "the cog closes an open panel";
    screen_->openMapSettings();
    screen_->closeMapSettings();
    EXPECT_EQ(panel.frame().y(), -234);
}

// A layout may give the screen a map-type picker: the screen answers it with the three map
// types as white rows 140 wide and 26 high, and a row chosen sets its map type.
TEST_F(TrafficScreenTest, AMapTypePickerGivenTheScreenChoosesTheMapType) {
    engine::installKZJSDKMapView(*context()->engine());
    show();
    auto map = std::dynamic_pointer_cast<platform::map::MapView>(screen_->kzjSDK()->mapSDKView());
    ASSERT_TRUE(map);
    auto picker = std::make_shared<platform::ui::PickerView>(platform::ui::Rect{0, 300, 320, 130});
    picker->setDataSource(screen_);
    picker->setDelegate(screen_);
    screen_->view()->addSubview(picker);
    window_->layoutIfNeeded();
    ASSERT_EQ(picker->numberOfComponents(), 1);
    ASSERT_EQ(picker->numberOfRowsInComponent(0), 3);
    for (int row = 0; row < 3; ++row) {
        auto label = std::dynamic_pointer_cast<platform::ui::Label>(picker->viewForRowForComponent(row, 0));
        ASSERT_TRUE(label) << row;
        EXPECT_EQ(label->text(), platform::localized("label_traffic_map_type_" + std::to_string(row)));
        EXPECT_EQ(label->font(), platform::ui::Font("OpenSans", 18));
        EXPECT_EQ(label->textColor(), platform::ui::Color::white());
        EXPECT_EQ(label->textAlignment(), platform::ui::TextAlignment::Center);
        EXPECT_EQ(label->frame().x(), 90) << "one 140-point component in the middle of the picker";
        EXPECT_EQ(label->frame().size, (platform::ui::Size{140, 26}));
    }
    // Each drag of one row (26 points) up chooses the next row: hybrid, then satellite.
    for (std::uint32_t expected : {2u, 1u}) {
        window_->swipe({160, 400}, {160, 374}, 0.3, 6);
        EXPECT_EQ(screen_->mapType(), expected);
        EXPECT_EQ(static_cast<std::uint32_t>(map->mapType()), expected);
    }
}

TEST_F(TrafficScreenTest, TheFirstUserLocationMovesTheMapOnce) {
    show();
    EXPECT_EQ(screen_->mapMode(), TrafficViewController::kMapModeFollowOnce);
    app::notifications::postDidUpdateUserLocation(nullptr, {39.78, -89.65});
    EXPECT_FALSE(screen_->mapContainerView()->isHidden());
    EXPECT_EQ(screen_->mapMode(), TrafficViewController::kMapModeNone);
    EXPECT_EQ(screen_->lastTrafficIncidentsLocation(), std::make_pair(39.78, -89.65));
    app::notifications::postDidUpdateUserLocation(nullptr, {40.5, -89.0});
    EXPECT_EQ(screen_->lastTrafficIncidentsLocation(), std::make_pair(39.78, -89.65)) << "only the first fix";
}

TEST_F(TrafficScreenTest, WithoutAFixTheIncidentsAroundTheShownPlaceComeOntoTheMap) {
    // No device position: the map stays on the stored place (Springfield, where the demo
    // service has its incidents), and the incidents switch brings that place's incidents.
    engine::installKZJSDKMapView(*context()->engine());
    show();
    auto map = std::dynamic_pointer_cast<engine::KZJMapView>(screen_->kzjSDK()->mapSDKView());
    ASSERT_TRUE(map);
    auto geoView = std::dynamic_pointer_cast<engine::KZJGeoOverlayView>(map->geoView());
    ASSERT_TRUE(geoView);
    EXPECT_EQ(screen_->lastTrafficIncidentsLocation(), std::make_pair(39.80, -89.64));
    const auto overlay = screen_->trafficIncidentsOverlay()->overlay();
    EXPECT_EQ(overlay->parameters().at("latitude"), "39.800000");
    EXPECT_EQ(overlay->parameters().at("longitude"), "-89.640000");

    screen_->accidentsSwitch()->setOn(true);
    changeValue(*screen_->accidentsSwitch());
    const auto drawer = geoView->getGeoDrawerForKey("GeoTrafficIncidentsObject");
    ASSERT_TRUE(drawer);
    ASSERT_TRUE(runUntil([&] { return !drawer->geoObjects().empty(); }, 60)) << "the incidents reach the geo view";
    const auto shown = drawer->geoObjectsInMapView(*map);
    EXPECT_TRUE(shown && !shown->empty()) << "some lie on the part of the map on screen";
    // Their icons over the map; without the flow layer, whose congestion follows the clock.
    // The base map's tiles are drawn on workers, which a busy machine may not have run yet
    // when the virtual clock has moved on: the shot waits until every visible tile is in.
    screen_->kzjSDK()->selectActiveLayer(nullptr);
    for (int i = 0; i < 10; ++i) advance(0.1);
    ASSERT_TRUE(runUntil(
        [&] {
            map->layoutIfNeeded();
            return map->isVisibleAreaComplete() && !map->isLoadingTiles();
        },
        60));
    auto shot = platform::ui::renderViewToImage(*window_, 1);
    ASSERT_TRUE(shot);
    EXPECT_TRUE(testing_support::matchesGolden(*shot, "app/traffic_incidents", 16, 0.01));

    // Switched off, the icons leave the map.
    screen_->accidentsSwitch()->setOn(false);
    changeValue(*screen_->accidentsSwitch());
    EXPECT_TRUE(runUntil([&] { return drawer->geoObjects().empty(); }, 60));
}

TEST_F(TrafficScreenTest, GoldenTrafficScreenWithItsSettingsPanel) {
    show();
    screen_->openMapSettings();
    for (int i = 0; i < 10; ++i) advance(0.1);
    // Open, the panel covers the tab row: nothing of the tabs may show through it.
    const auto panel = screen_->mapSettings()->frame();
    EXPECT_LE(panel.y(), screen_->tabsView()->frame().y());
    EXPECT_GE(panel.maxY(), screen_->tabsView()->frame().maxY());
    EXPECT_EQ(screen_->mapSettings()->backgroundColor().a, 1);
    auto shot = platform::ui::renderViewToImage(*window_, 1);
    ASSERT_TRUE(shot);
    EXPECT_TRUE(testing_support::matchesGolden(*shot, "app/traffic_settings", 16, 0.01));
}

}  // namespace
