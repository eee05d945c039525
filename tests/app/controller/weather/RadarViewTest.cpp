#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "app/controller/weather/RadarView.hpp"
#include "app/controller/weather/WeatherScreenTest.hpp"
#include "app/enginehost/EngineHost.hpp"
#include "app/store/WeatherCache.hpp"
#include "app/util/AppNotifications.hpp"
#include "engine/connectivity/KZJConnectionManager.hpp"
#include "engine/context/KZJEngineContext.hpp"
#include "engine/datasources/KZJDataProvider.hpp"
#include "engine/datasources/KZJTilvex30DataProvider.hpp"
#include "engine/foundation/settings/KZJSettings.hpp"
#include "engine/foundation/util/KZJConstants.hpp"
#include "engine/geodata/overlay/KZJGeoOverlayView.hpp"
#include "engine/geodata/overlay/KZJGeoOverlayViewController.hpp"
#include "engine/mapview/KZJLoopingController.hpp"
#include "engine/mapview/KZJMapView.hpp"
#include "engine/mapview/KZJSDKMapView.hpp"
#include "engine/mapview/KZJTileView.hpp"
#include "engine/mapview/KZJTilesOverlayView.hpp"
#include "engine/mapview/MapViewController.hpp"
#include "engine/sdk/KZJLayerAdapter.hpp"
#include "engine/sdk/KZJSDK.hpp"
#include "platform/ads/BannerView.hpp"
#include "platform/foundation/Bundle.hpp"
#include "platform/ui/Control.hpp"
#include "platform/ui/Render.hpp"
#include "platform/ui/Screen.hpp"
#include "support/Golden.hpp"

namespace {

using app_test::WeatherScreenTest;

void pressControl(platform::ui::Control& control) {
    control.sendActionsForControlEvents(platform::ui::ControlEventTouchUpInside);
}

/// How much a view draws over its background: its pixels' distance from its corner pixel.
double ink(platform::ui::View& view) {
    auto image = platform::ui::renderViewToImage(view, 2);
    if (!image) return 0;
    cairo_surface_flush(image->surface());
    const unsigned char* data = cairo_image_surface_get_data(image->surface());
    const int stride = cairo_image_surface_get_stride(image->surface());
    double sum = 0;
    for (int y = 0; y < image->pixelHeight(); ++y)
        for (int x = 0; x < image->pixelWidth(); ++x)
            for (int channel = 0; channel < 4; ++channel)
                sum += std::abs(data[y * stride + 4 * x + channel] - data[channel]) / 255.0;
    return sum;
}

class RadarPageTest : public WeatherScreenTest {
protected:
    void SetUp() override {
        WeatherScreenTest::SetUp();
        // The engines the page makes carry the engine's own map, as in the app.
        engine::installKZJSDKMapView(*context()->engine());
    }
    void TearDown() override {
        // Downloads of the maps' tiles still write to the cache: wait for them first.
        std::vector<std::shared_ptr<engine::KZJTilesDataSource>> sources;
        for (const auto& sdk : {store().engines().kzjSDKweather(), store().engines().kzjSDKtraffic()}) {
            if (auto map = sdk ? std::dynamic_pointer_cast<engine::KZJMapView>(sdk->mapSDKView()) : nullptr) {
                if (map->tilesOverlayView()) sources.push_back(map->tilesOverlayView()->dataSource());
            }
        }
        if (auto sdk = store().engines().kzjSDKweather()) sdk->selectActiveLayer(nullptr);
        loop().drain();
        for (const auto& source : sources) source->waitUntilRequestsFinished();
        context()->engine()->dataProvider().tilvex30DataProvider()->waitUntilUpdatesFinished();
        WeatherScreenTest::TearDown();
    }

    std::shared_ptr<engine::KZJMapView> weatherMap() {
        auto sdk = store().engines().kzjSDKweather();
        return sdk ? std::dynamic_pointer_cast<engine::KZJMapView>(sdk->mapSDKView()) : nullptr;
    }

    /// Runs the weather map's radar loop until it shows its newest frame whole over a drawn
    /// base map (the frame it pauses on), and answers its looping controller. The map's tiles
    /// are drawn and downloaded on other threads: each step of the virtual clock waits for
    /// them, so the clock never runs ahead of a slow machine's drawing. The loop is read anew
    /// at every step, since a layer chosen again starts a new one.
    std::shared_ptr<engine::KZJLoopingController> newestFrameShown() {
        auto map = weatherMap();
        auto looping = [&]() -> std::shared_ptr<engine::KZJLoopingController> {
            const auto& overlay = map->tilesOverlayView();
            return overlay ? overlay->loopingController() : nullptr;
        };
        if (!map || !runUntil([&] { return looping() && map->tilesOverlayView()->dataSource()->loopsCount() > 1; }))
            return nullptr;
        for (int i = 0; i < 4000; ++i) {
            advance(0.05);
            if (!runUntil([&] { return looping() && looping()->notLoadedTilesCount() == 0 && !map->isLoadingTiles(); }))
                return nullptr;
            map->layoutIfNeeded();
            const auto shown = looping();
            const auto newest = map->tilesOverlayView()->dataSource()->loopsCount() - 1;
            const auto& views = shown->tileViews();
            const bool whole = !views.empty() && std::all_of(views.begin(), views.end(),
                                                             [](const auto& view) { return view->image() != nullptr; });
            if (whole && shown->state() == engine::KZJLoopingController::kPlaying &&
                shown->currentLoopIndex() == newest && map->isVisibleAreaComplete())
                return shown;
        }
        return nullptr;
    }

    /// The radar page, once both facades have answered their layer lists: the first answer
    /// chooses the page's layer and starts its loop, the second finds it on the map.
    std::shared_ptr<app::RadarView> openRadar() {
        EXPECT_TRUE(window_->tapView(screen_->tabs()[1].get()));
        auto page = screen_->radarView();
        EXPECT_TRUE(page);
        if (!page) return nullptr;
        EXPECT_TRUE(runUntil([&] {
            const auto weather = store().engines().kzjSDKweather();
            const auto traffic = store().engines().kzjSDKtraffic();
            return weather && weather->layersList() && traffic && traffic->layersList();
        }));
        EXPECT_FALSE(store().engines().layersArray().empty());
        return page;
    }
};

TEST_F(RadarPageTest, TheFirstButtonSelectsTheRadarLayer) {
    show();
    EXPECT_FALSE(store().engines().kzjSDKweather() || store().engines().kzjSDKtraffic())
        << "the conditions page makes no engine";
    EXPECT_FALSE(context()->engine()->connectionManager().isEnabled()) << "nor probes the weather services";
    auto page = openRadar();
    ASSERT_TRUE(page);
    EXPECT_TRUE(store().engines().kzjSDKweather() && store().engines().kzjSDKtraffic()) << "the radar page makes both";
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
    // The radar's past frames loop on the weather map, under the legend.
    auto map = weatherMap();
    ASSERT_TRUE(map);
    EXPECT_TRUE(map->isDescendantOf(page->mapView().get()));
    EXPECT_TRUE(map->settings().runtimeState().isLoopingPlay);
    ASSERT_TRUE(map->tilesOverlayView());
    EXPECT_TRUE(map->tilesOverlayView()->loopingController());
    EXPECT_FALSE(page->legendView()->subviews().empty());
    for (const auto& button : page->menuViews()) EXPECT_TRUE(button->geoObject()) << button->titleLabel()->text();

    // Another button chooses its own layer; the radar layer is no longer the active one.
    ASSERT_GE(page->menuViews().size(), 2u);
    pressControl(*page->menuViews()[1]);
    EXPECT_EQ(page->activeLayer(), page->menuViews()[1]->geoObject());
    EXPECT_TRUE(page->menuViews()[1]->geoObject()->isActive());
    EXPECT_FALSE(first.geoObject()->isActive());
    EXPECT_TRUE(first.backView()->isHidden());
}

TEST_F(RadarPageTest, ATileServiceThatAnswersNothingUsableLeavesAMessageNotAnEmptyMap) {
    testing_support::LoopbackServer tiles;
    tiles.server.Get(".*", [](const httplib::Request&, httplib::Response& response) {
        response.set_header("Connection", "close");
        response.set_content("<html>Service temporarily unavailable</html>", "application/json");
    });
    tiles.start();
    platform::Bundle::main().setInfoOverride("EngineTileServiceDomain", tiles.baseUrl() + "/tilesvc");
    show();
    ASSERT_TRUE(window_->tapView(screen_->tabs()[1].get()));
    auto page = screen_->radarView();
    ASSERT_TRUE(page);
    // What the page had heard when it still showed no message says where the news was lost.
    ASSERT_TRUE(runUntil([&] { return !page->unavailableLabel()->isHidden(); }))
        << "error heard: " << store().engines().weatherMapError().has_value()
        << ", layers: " << store().engines().layersArray().size()
        << ", connection manager on: " << context()->engine()->connectionManager().isEnabled();
    EXPECT_TRUE(page->isWeatherMapUnavailable());
    EXPECT_EQ(page->unavailableLabel()->text(), "The weather map is unavailable right now. Please try again later.");
    EXPECT_TRUE(page->unavailableLabel()->isDescendantOf(page.get()));
    for (const auto& button : page->menuViews()) {
        if (button->geoObject()) {
            EXPECT_EQ(button->geoObject()->getID(), engine::gKZJSDK_LayerTrafficFlow);
        }
    }
    tiles.stop();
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
    EXPECT_LT(layer->getTransparency(), 100u) << "shown again, the layer keeps its own transparency";
}

TEST_F(RadarPageTest, TheLoopButtonPausesTheLoopAndShowsTheMapFeatures) {
    show();
    auto page = openRadar();
    ASSERT_TRUE(page);
    settle();
    auto map = weatherMap();
    auto controller =
        std::dynamic_pointer_cast<engine::MapViewController>(store().engines().kzjSDKweather()->mapView());
    ASSERT_TRUE(map && controller && controller->geoOverlayViewController());
    auto geoView = controller->geoOverlayViewController()->geoOverlayView();
    auto& button = *page->loopButton();
    // The radar plays: the features are hidden and the button offers the pause.
    EXPECT_TRUE(page->isLooping());
    EXPECT_FALSE(button.isHidden());
    EXPECT_TRUE(button.isDescendantOf(page->mapView().get()));
    EXPECT_EQ(button.titleLabel().text(), "Pause");
    EXPECT_TRUE(geoView->isHidden());

    ASSERT_TRUE(window_->tapView(&button));
    settle();
    EXPECT_FALSE(page->isLooping());
    EXPECT_FALSE(map->settings().runtimeState().isLoopingPlay);
    EXPECT_FALSE(geoView->isHidden()) << "a paused map shows its features";
    EXPECT_EQ(button.titleLabel().text(), "Play");

    ASSERT_TRUE(window_->tapView(&button));
    settle();
    EXPECT_TRUE(page->isLooping());
    EXPECT_TRUE(map->settings().runtimeState().isLoopingPlay);
    EXPECT_TRUE(geoView->isHidden());
    EXPECT_EQ(button.titleLabel().text(), "Pause");

    // A layer without past frames has nothing to loop: no button.
    for (const auto& item : page->menuViews()) {
        if (item->geoObject() && !item->geoObject()->hasPast()) {
            pressControl(*item);
            settle();
            EXPECT_TRUE(button.isHidden()) << item->titleLabel()->text();
            EXPECT_FALSE(page->isLooping());
            EXPECT_FALSE(geoView->isHidden());
        }
    }
}

TEST_F(RadarPageTest, TheLoopButtonFollowsTheMapsLoopWhoeverSwitchesIt) {
    show();
    auto page = openRadar();
    ASSERT_TRUE(page && page->activeLayer());
    settle();
    auto weather = store().engines().kzjSDKweather();
    auto traffic = store().engines().kzjSDKtraffic();
    ASSERT_TRUE(weather && traffic);
    auto& button = *page->loopButton();
    ASSERT_EQ(button.titleLabel().text(), "Pause");
    const auto layer = page->activeLayer();
    struct Case {
        const char* what;
        std::function<void()> act;
        bool looping;
    };
    const Case cases[] = {
        {"the weather facade stops it", [&] { weather->stopLoopingForActiveLayer(); }, false},
        {"the weather facade starts it", [&] { weather->startLoopingForActiveLayer(); }, true},
        // Every map hears the loop switch, also the other facade's.
        {"the traffic facade stops every loop", [&] { traffic->stopLoopingForActiveLayer(); }, false},
        {"the traffic facade starts every loop", [&] { traffic->startLoopingForActiveLayer(); }, true},
        // The map stops its loop on every layer change, also one the page did not make.
        {"the layer chosen again from outside the page", [&] { weather->selectActiveLayer(layer); }, false},
    };
    for (const auto& c : cases) {
        c.act();
        settle();
        EXPECT_EQ(page->isLooping(), c.looping) << c.what;
        EXPECT_EQ(button.titleLabel().text(), c.looping ? "Pause" : "Play") << c.what;
        EXPECT_FALSE(button.isHidden()) << c.what;
    }
    // The button then starts what is really stopped.
    ASSERT_TRUE(window_->tapView(&button));
    settle();
    EXPECT_TRUE(page->isLooping());
    EXPECT_EQ(button.titleLabel().text(), "Pause");
}

TEST_F(RadarPageTest, AnotherAnswerNamingTheLayerOnTheMapLeavesTheMapAsItIs) {
    show();
    auto page = openRadar();
    ASSERT_TRUE(page && page->activeLayer());
    settle();
    auto map = weatherMap();
    ASSERT_TRUE(map && map->tilesOverlayView());
    ASSERT_TRUE(window_->tapView(page->loopButton().get()));
    settle();
    ASSERT_FALSE(page->isLooping());
    const auto overlay = map->tilesOverlayView();
    const auto chosen = page->activeLayer()->getID();

    // The traffic engine's list comes (again) with the same layers: the map keeps its
    // overlay, with the frames it fetched, and the loop its user's pause.
    auto traffic = store().engines().kzjSDKtraffic();
    store().engines().mapSDKLayersList(*traffic, traffic->layersList());
    settle();
    EXPECT_EQ(map->tilesOverlayView(), overlay);
    EXPECT_FALSE(page->isLooping());
    EXPECT_EQ(page->loopButton()->titleLabel().text(), "Play");
    ASSERT_TRUE(page->activeLayer());
    EXPECT_EQ(page->activeLayer()->getID(), chosen);
    EXPECT_TRUE(page->activeLayer()->isActive());
}

TEST_F(RadarPageTest, TheLoopButtonSitsInTheBandTheMapsCalloutsKeepClearOf) {
    show();
    auto page = openRadar();
    ASSERT_TRUE(page);
    settle();
    auto controller =
        std::dynamic_pointer_cast<engine::MapViewController>(store().engines().kzjSDKweather()->mapView());
    ASSERT_TRUE(controller && controller->geoOverlayViewController());
    const double band = controller->geoOverlayViewController()->geoOverlayView()->reservedTopInset();
    const auto button = page->loopButton()->frame();
    const auto legend = page->legendView()->frame();
    EXPECT_FALSE(page->loopButton()->isHidden());
    EXPECT_GE(band, button.maxY());
    EXPECT_GE(band, legend.maxY());
    ASSERT_FALSE(page->legendView()->subviews().empty());
    for (const auto& drawn : page->legendView()->subviews()) {
        const auto shown = drawn->convertRectTo(drawn->bounds(), page->mapView().get());
        EXPECT_FALSE(button.intersects(shown)) << "beside the legend, not over it";
    }
    // Laid out again (a theme change), it stays there.
    page->updateView();
    EXPECT_EQ(page->loopButton()->frame(), button);
}

// The radar page fits the content area on every screen, with a banner or without, and a drag
// on its map moves the map alone: the page stays put, its Pause button and legend under the
// tabs, the content not scrolled (no band opening above the banner).
TEST_F(RadarPageTest, ADragOnTheMapMovesTheMapAloneAndThePageFitsEveryScreen) {
    using platform::ui::Rect;
    const Rect screens[] = {{0, 0, 320, 480}, {0, 0, 320, 568},  {0, 0, 375, 667},  {0, 0, 375, 812},
                            {0, 0, 414, 736}, {0, 0, 768, 1024}, {0, 0, 1024, 1366}};
    auto inWindow = [](const platform::ui::View& view) { return view.convertRectTo(view.bounds(), nullptr); };
    for (const auto& bounds : screens) {
        SCOPED_TRACE(std::to_string(bounds.width()) + " x " + std::to_string(bounds.height()));
        platform::ui::Screen::main().setBounds(bounds);
        show();
        auto page = openRadar();
        ASSERT_TRUE(page);
        settle();
        auto banner = std::make_shared<platform::ads::BannerView>(Rect{0, bounds.height() - 50, bounds.width(), 50});
        screen_->setBannerAdView(banner);
        screen_->view()->addSubview(banner);
        for (const bool bannerShown : {false, true}) {
            screen_->showBannerAd(bannerShown);
            window_->layoutIfNeeded();
            auto& content = *screen_->contentView();
            const Rect area = inWindow(content);
            EXPECT_LE(content.contentSize().height, content.bounds().height()) << "banner " << bannerShown;
            EXPECT_GE(inWindow(*page).minY(), area.minY());
            EXPECT_LE(inWindow(*page).maxY(), area.maxY()) << "banner " << bannerShown;
            // Its parts inside it: the layer menu and its arrows along the bottom, the legend at the top.
            for (const platform::ui::View* part :
                 {static_cast<platform::ui::View*>(page->menuScrollView().get()),
                  static_cast<platform::ui::View*>(page->nextButton().get()), page->legendView().get()})
                EXPECT_TRUE(inWindow(*page).contains(inWindow(*part))) << "banner " << bannerShown;
        }
        auto map = weatherMap();
        ASSERT_TRUE(map);
        EXPECT_FALSE(page->loopButton()->isHidden());
        const Rect button = inWindow(*page->loopButton());
        const Rect legend = inWindow(*page->legendView());
        EXPECT_GE(button.minY(), inWindow(*screen_->contentView()).minY()) << "Pause shows under the tabs";
        const auto before = map->centerCoordinate();
        const Rect shown = inWindow(*map);
        const platform::ui::Point from{shown.midX(), shown.midY() + 60};
        window_->swipe(from, {from.x, from.y - 120}, 0.3, 10);
        settle();
        EXPECT_NE(map->centerCoordinate().latitude, before.latitude) << "the map moves under the finger";
        EXPECT_EQ(screen_->contentView()->contentOffset(), (platform::ui::Point{0, 0}));
        EXPECT_EQ(inWindow(*page->loopButton()), button);
        EXPECT_EQ(inWindow(*page->legendView()), legend);
    }
}

TEST_F(RadarPageTest, TheArrowsPageThroughTheMenu) {
    show();
    auto page = openRadar();
    ASSERT_TRUE(page);
    auto& menu = *page->menuScrollView();
    ASSERT_GT(menu.contentSize().width, menu.frame().width());
    EXPECT_FALSE(page->previousButton()->isEnabled());
    EXPECT_TRUE(page->nextButton()->isEnabled());
    pressControl(*page->nextButton());
    settle();
    EXPECT_GT(menu.contentOffset().x, 0);
    EXPECT_TRUE(page->previousButton()->isEnabled());
    // The other facade answers the same list again: the strip stays where it was paged to.
    const auto paged = menu.contentOffset();
    platform::NotificationCenter::defaultCenter().post(app::notifications::kLayersListUpdated);
    settle();
    EXPECT_EQ(menu.contentOffset().x, paged.x);
    pressControl(*page->previousButton());
    settle();
    EXPECT_EQ(menu.contentOffset().x, 0);
    EXPECT_FALSE(page->previousButton()->isEnabled());
}

TEST_F(RadarPageTest, TheMenuShowsItsTitlesWholeAndFillsAWideStrip) {
    show();
    auto page = openRadar();
    ASSERT_TRUE(page);
    auto& menu = *page->menuScrollView();
    // Paging lands on a button's edge, so no title is cut at the left ("ipitation").
    auto onAnEdge = [&] {
        const double left = menu.contentOffset().x;
        for (const auto& button : page->menuViews())
            if (std::fabs(button->frame().x() - left) < 0.5) return testing::AssertionSuccess();
        return testing::AssertionFailure() << "the strip starts inside a button, at " << left;
    };
    pressControl(*page->nextButton());
    settle();
    EXPECT_GT(menu.contentOffset().x, 0);
    for (int pages = 0; pages < 10 && page->nextButton()->isEnabled(); ++pages) {
        EXPECT_TRUE(onAnEdge());
        pressControl(*page->nextButton());
        settle();
    }
    // Paged to its end the strip ends with its last button, not in empty strip, and its next
    // arrow is off and looks it.
    EXPECT_FALSE(page->nextButton()->isEnabled());
    const double end = page->menuViews().back()->frame().maxX();
    EXPECT_NEAR(menu.contentSize().width, end, 0.5);
    EXPECT_NEAR(menu.contentOffset().x + menu.frame().width(), end, 0.5);
    EXPECT_LT(ink(*page->nextButton()), 0.5 * ink(*page->previousButton()));
    pressControl(*page->previousButton());
    settle();
    EXPECT_TRUE(onAnEdge());
    // A chosen button out of view is brought wholly into it.
    const auto& last = page->menuViews().back();
    pressControl(*last);
    settle();
    EXPECT_GE(last->frame().x(), menu.contentOffset().x - 0.5);
    EXPECT_LE(last->frame().maxX(), menu.contentOffset().x + menu.frame().width() + 0.5);

    // On a tablet's width the buttons share the whole strip.
    window_.reset();
    screen_.reset();
    platform::ui::Screen::main().setBounds({0, 0, 768, 1024});
    show();
    page = openRadar();
    ASSERT_TRUE(page);
    const auto& wide = *page->menuScrollView();
    ASSERT_FALSE(page->menuViews().empty());
    EXPECT_NEAR(page->menuViews().back()->frame().maxX(), wide.frame().width(), page->menuViews().size());
    EXPECT_EQ(page->menuViews().front()->frame().x(), 0);
}

TEST_F(RadarPageTest, ALocationSearchMovesTheMap) {
    show();
    auto page = openRadar();
    ASSERT_TRUE(page);
    settle();
    auto map = weatherMap();
    ASSERT_TRUE(map);
    EXPECT_NEAR(map->centerCoordinate().latitude, 39.799, 0.05);
    EXPECT_NEAR(map->centerCoordinate().longitude, -89.644, 0.05);

    // The weather of another place arrives (a search on the conditions tab): the radar is
    // centred there when its tab is shown again, and its loop covers the new area.
    ASSERT_TRUE(window_->tapView(screen_->tabs()[0].get()));
    auto peoria = store().weather().weatherCondition().value();
    peoria.latitude = 40.694;
    peoria.longitude = -89.589;
    store().weather().setWeatherCondition(peoria);
    ASSERT_TRUE(window_->tapView(screen_->tabs()[1].get()));
    settle();
    EXPECT_NEAR(map->centerCoordinate().latitude, 40.694, 0.05);
    EXPECT_NEAR(map->centerCoordinate().longitude, -89.589, 0.05);
    auto looping = newestFrameShown();
    ASSERT_TRUE(looping);
    const auto peoriaPoint = map->convertCoordinateToPoint({40.694, -89.589}, map.get());
    EXPECT_TRUE(std::any_of(looping->tileViews().begin(), looping->tileViews().end(),
                            [&](const auto& view) { return view->frame().contains(peoriaPoint); }));
}

TEST_F(RadarPageTest, GoldenRadarTab) {
    show();
    auto page = openRadar();
    ASSERT_TRUE(page);
    settle();
    // Deterministic: the frames are those of the test's day, shown once all their tiles are in.
    ASSERT_TRUE(newestFrameShown());
    auto shot = platform::ui::renderViewToImage(*window_, 1);
    ASSERT_TRUE(shot);
    EXPECT_TRUE(testing_support::matchesGolden(*shot, "app/weather_radar", 16, 0.01));
}

}  // namespace
