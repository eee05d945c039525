// The engine's map: the raster layer over the base map, the layer switch, the radar loop on
// the virtual clock and the gesture notifications.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <regex>

#include "../EngineServicesFixture.hpp"
#include "TileTestSupport.hpp"
#include "engine/connectivity/KZJCache.hpp"
#include "engine/connectivity/KZJConnectionManager.hpp"
#include "engine/context/KZJEngineContext.hpp"
#include "engine/foundation/settings/KZJLayersSettings.hpp"
#include "engine/foundation/settings/KZJSettings.hpp"
#include "engine/foundation/util/KZJConstants.hpp"
#include "engine/foundation/util/KZJUtil.hpp"
#include "engine/mapview/KZJLoadTileOperation.hpp"
#include "engine/mapview/KZJLoopingController.hpp"
#include "engine/mapview/KZJMapView.hpp"
#include "engine/mapview/KZJTileView.hpp"
#include "engine/mapview/KZJTilesOverlay.hpp"
#include "engine/mapview/KZJTilesOverlayView.hpp"
#include "engine/mapview/MapViewController.hpp"
#include "engine/mapview/TapGestureDelegate.hpp"
#include "platform/foundation/Log.hpp"
#include "platform/foundation/MainThread.hpp"
#include "platform/foundation/NotificationCenter.hpp"
#include "platform/net/HttpClient.hpp"
#include "platform/ui/Screen.hpp"
#include "platform/ui/Window.hpp"
#include "support/MainLoopTest.hpp"

using engine::KZJMapView;

namespace {

const std::vector<std::string> kFrames = {"20261212100000", "20261212101000", "20261212102000", "20261212103000",
                                          "20261212104000"};

// Sublayer "top" is solid red, "bottom" solid blue. While held, tiles are answered only once
// released; with a refusal set, every tile is answered with that status.
struct ColourTileServer {
    testing_support::LoopbackServer server;
    std::string red = tile_test::solidPng(1, 0, 0);
    std::string blue = tile_test::solidPng(0, 0, 1);
    std::mutex mutex;
    std::condition_variable released;
    bool held = false;
    std::atomic<int> refusal{0};
    std::atomic<int> requests{0};
    ColourTileServer() {
        server.server.Get(R"(/tile/(\w+)/.*)", [this](const httplib::Request& request, httplib::Response& response) {
            ++requests;
            {
                std::unique_lock lock(mutex);
                released.wait(lock, [&] { return !held; });
            }
            if (const int status = refusal) {
                response.status = status;
                return;
            }
            response.set_content(request.matches[1] == "top" ? red : blue, "image/png");
        });
        server.start();
    }
    ~ColourTileServer() { release(); }
    void hold() {
        std::lock_guard lock(mutex);
        held = true;
    }
    void release() {
        {
            std::lock_guard lock(mutex);
            held = false;
        }
        released.notify_all();
    }
};

// The lines logged on the main thread, where the drawers log: the tile workers log beside
// them, and only the main thread reads these.
struct MainThreadLog {
    std::vector<std::string> lines;
    platform::LogSink previous = platform::setLogSink([this](std::string_view line) {
        if (platform::isMainThread()) lines.emplace_back(line);
    });
    ~MainThreadLog() { platform::setLogSink(std::move(previous)); }
    bool told(std::string_view start, std::string_view end) const {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& line) { return line.starts_with(start) && line.ends_with(end); });
    }
};

class MapViewTest : public engine_test::EngineServicesTest {
protected:
    void SetUp() override {
        EngineServicesTest::SetUp();
        context_ = makeEngineContext();
        ASSERT_TRUE(pointAtServices(settings()));
        auto provider = std::make_shared<tile_test::TableProvider>();
        provider->base = server_.server.baseUrl();
        provider->versions = {{"top", kFrames}, {"bottom", kFrames}};
        engine::KZJTilesDataSource::Environment env;
        env.cache = &cache();
        env.providerForType = [provider](int) { return provider; };
        env.download = engine::KZJLoadTileOperation::Environment::forParts(
            cache(), platform::net::HttpClient::shared(), std::make_shared<tile_test::TryHooks>(1, cache()));
        env.settings = &settings();
        auto layers = std::dynamic_pointer_cast<engine::KZJLayersSettings>(
            settings().createSubSettingsObjectForClassName("KZJLayersSettings"));
        auto radar = tile_test::multiLayer({tile_test::sublayer("top", 50), tile_test::sublayer("bottom")});
        radar->setDefinitionID("radar");
        layers->layersArray().push_back(radar);
        settings().setActiveLayer(0);

        window_ = std::make_shared<platform::ui::Window>(platform::ui::Rect{0, 0, 320, 480});
        map_ = KZJMapView::create(window_->bounds(), context_, env);
        // The engine refreshes its map after region changes only once the network is set up
        // (the facade does this), here against the demo services.
        context_->connectionManager().enable();
        controller_ = engine::MapViewController::create(window_->bounds(), context_, map_);
        gestures_ = engine::TapGestureDelegate::install(map_);
        window_->addSubview(map_);
        window_->makeKeyAndVisible();
        map_->setRegion({{39.8, -89.6}, {6, 6}});
    }
    void TearDown() override {
        server_.release();
        if (map_) runUntil([&] { return !map_->isLoadingTiles(); });
        keepSource();
        controller_.reset();
        map_.reset();
        window_.reset();
        for (auto& source : sources_) source->waitUntilRequestsFinished();
        loop().reset();
        cache().waitUntilSweepsFinished();
        EngineServicesTest::TearDown();
    }
    // Replaced overlays' downloads still write to the cache: it waits for them before it goes.
    void keepSource() {
        if (map_ && map_->tilesOverlayView()) sources_.push_back(map_->tilesOverlayView()->dataSource());
    }
    void selectLayer() {
        keepSource();
        platform::postNotification(platform::NotificationCenter::defaultCenter(), engine::gTileWasChanged, &settings(),
                                   false);
        loop().drain();
    }
    // Switches the radar loop on, as the facade does: the loop's controller.
    std::shared_ptr<engine::KZJLoopingController> playLoop() {
        settings().runtimeState().isLoopingPlay = true;
        platform::postNotification(platform::NotificationCenter::defaultCenter(), engine::gSwitchLoopNotificationName,
                                   &settings(), true);
        return map_->tilesOverlayView()->loopingController();
    }
    bool filled() {
        return runUntil([&] {
            map_->layoutIfNeeded();
            return map_->isVisibleAreaComplete() && map_->drawnTileCount(map_->tileOverlay()) > 0 &&
                   map_->drawnTileCount(map_->tileOverlay()) == map_->drawnTileCount();
        });
    }

    ColourTileServer server_;
    engine::KZJSettings& settings() const { return context_->settings(); }
    engine::KZJCache& cache() const { return context_->cache(); }

    std::shared_ptr<engine::KZJEngineContext> context_;
    std::shared_ptr<platform::ui::Window> window_;
    std::shared_ptr<KZJMapView> map_;
    std::shared_ptr<engine::MapViewController> controller_;
    std::shared_ptr<engine::TapGestureDelegate> gestures_;
    std::vector<std::shared_ptr<engine::KZJTilesDataSource>> sources_;
};

TEST_F(MapViewTest, DrawsTheBlendOfTwoSublayersAndReplacesTheOverlayOnEverySelection) {
    selectLayer();
    auto first = map_->tileOverlay();
    ASSERT_TRUE(first);
    ASSERT_TRUE(map_->tilesOverlayView());
    EXPECT_EQ(map_->tilesOverlayView()->currentLoopIndex(), 4);  // past frames: the newest
    ASSERT_TRUE(filled());
    auto shot = window_->renderImage();
    ASSERT_TRUE(shot);
    // Red at opacity 0.5 over opaque blue.
    const auto c = shot->pixel(shot->pixelWidth() / 2, shot->pixelHeight() / 2);
    EXPECT_NEAR(c.r, 0.5, 0.05);
    EXPECT_NEAR(c.g, 0.0, 0.05);
    EXPECT_NEAR(c.b, 0.5, 0.05);

    // The same layer again: a new overlay in place of the old one, and the loop stops.
    settings().runtimeState().isLoopingPlay = true;
    platform::postNotification(platform::NotificationCenter::defaultCenter(), engine::gSwitchLoopNotificationName,
                               &settings(), true);
    ASSERT_TRUE(map_->tilesOverlayView()->isLoopingMode());
    selectLayer();
    EXPECT_NE(map_->tileOverlay(), first);
    EXPECT_EQ(map_->overlays().size(), 1u);
    EXPECT_FALSE(settings().runtimeState().isLoopingPlay);
    EXPECT_FALSE(map_->tilesOverlayView()->isLoopingMode());

    // A layer without a provided sublayer gets no overlay.
    EXPECT_FALSE(engine::KZJTilesOverlay::create(tile_test::multiLayer({std::make_shared<engine::KZJLayer>()})));
}

// The map makes an overlay's view when the overlay is added: the view draws the layer the
// overlay has then and keeps it; an overlay left without a layer gets no view.
TEST_F(MapViewTest, AnOverlaysViewDrawsTheLayerTheOverlayHasWhenTheViewIsMade) {
    const auto radar = settings().mapLayerAtIndex(0);
    auto other = tile_test::multiLayer({tile_test::sublayer("top")});
    auto bare = engine::KZJTilesOverlay::create(radar);
    ASSERT_TRUE(bare);
    bare->setMultiLayer(nullptr);
    map_->addOverlay(bare);
    EXPECT_FALSE(map_->tilesOverlayView());

    auto overlay = engine::KZJTilesOverlay::create(radar);
    ASSERT_TRUE(overlay);
    overlay->setMultiLayer(other);
    EXPECT_EQ(overlay->multiLayer(), other);
    map_->addOverlay(overlay);
    ASSERT_TRUE(map_->tilesOverlayView());
    EXPECT_EQ(map_->tilesOverlayView()->currentLayer(), other);
    overlay->setMultiLayer(radar);
    EXPECT_EQ(map_->tilesOverlayView()->currentLayer(), other);
}

// The share of a shot's pixels that show the layer: red at opacity 0.5 over opaque blue.
double layerShare(const platform::ui::Image& shot) {
    int count = 0;
    for (int y = 0; y < shot.pixelHeight(); ++y) {
        for (int x = 0; x < shot.pixelWidth(); ++x) {
            const auto c = shot.pixel(x, y);
            if (std::fabs(c.r - 0.5) < 0.06 && c.g < 0.06 && std::fabs(c.b - 0.5) < 0.06) ++count;
        }
    }
    return static_cast<double>(count) / (shot.pixelWidth() * shot.pixelHeight());
}

// A frame is drawn from tiles of its own zoom or not at all: just after a zoom in, until the
// tiles of the new zoom are drawn, the map shows no layer rather than the coarser tiles
// stretched over it (the traffic screen's first frame was blurred, its roads several times too
// thick and broken at the tiles' edges).
TEST_F(MapViewTest, AFirstFrameIsDrawnFromTilesOfItsOwnZoomOrNotAtAll) {
    selectLayer();
    ASSERT_TRUE(filled());
    auto shot = window_->renderImage();
    ASSERT_TRUE(shot);
    EXPECT_GT(layerShare(*shot), 0.9);

    server_.hold();
    map_->setRegion({{39.8, -89.6}, {0.4, 0.4}});
    for (int i = 0; i < 10; ++i) advance(0.05);
    shot = window_->renderImage();
    ASSERT_TRUE(shot);
    EXPECT_LT(layerShare(*shot), 0.01) << "tiles of another zoom stand in for the new ones";

    server_.release();
    ASSERT_TRUE(filled());
    shot = window_->renderImage();
    ASSERT_TRUE(shot);
    EXPECT_GT(layerShare(*shot), 0.9);
}

// The loop shows a frame on every visible tile or on none: a pan that brings in a column whose
// tiles are not cached yet hides the frame until they are in, instead of showing it without
// that column (the radar page's first frame lacked its right column).
TEST_F(MapViewTest, TheLoopShowsEveryVisibleTileOfItsFrameOrNone) {
    selectLayer();
    ASSERT_TRUE(filled());
    settings().runtimeState().isLoopingPlay = true;
    platform::postNotification(platform::NotificationCenter::defaultCenter(), engine::gSwitchLoopNotificationName,
                               &settings(), true);
    auto looping = map_->tilesOverlayView()->loopingController();
    ASSERT_TRUE(looping);
    const auto drawn = [&] {
        const auto& views = looping->tileViews();
        return std::count_if(views.begin(), views.end(), [](const auto& view) { return view->image() != nullptr; });
    };
    const auto whole = [&] { return drawn() == static_cast<long>(looping->tileViews().size()); };
    ASSERT_TRUE(runUntil([&] { return looping->notLoadedTilesCount() == 0 && whole(); }));

    server_.hold();
    map_->setRegion({{39.8, -85.6}, {6, 6}});  // two thirds of the view east
    advance(0.05);
    ASSERT_GT(looping->notLoadedTilesCount(), 0) << "the pan brings in tiles that are not cached";
    for (int i = 0; i < 20; ++i) {
        advance(0.05);
        const auto shown = drawn();
        EXPECT_TRUE(shown == 0 || whole()) << shown << " of " << looping->tileViews().size() << " tiles show a frame";
    }
    EXPECT_EQ(drawn(), 0) << "the new column's tiles are not in yet";

    server_.release();
    for (int i = 0; i < 400 && !(looping->notLoadedTilesCount() == 0 && whole()); ++i) {
        advance(0.05);
        ASSERT_TRUE(runUntil([&] { return looping->notLoadedTilesCount() == 0; }, 60));
    }
    ASSERT_TRUE(whole());
    const auto frame = looping->tileViews().front()->position().loopIndex;
    for (const auto& view : looping->tileViews()) EXPECT_EQ(view->position().loopIndex, frame);
}

TEST_F(MapViewTest, LoopShowsEveryFrameAtItsIntervalOnlyWhenItsTilesAreThere) {
    selectLayer();
    ASSERT_TRUE(filled());
    struct Shown {
        double at;
        std::uint32_t frame;
        std::string time;
    };
    std::vector<Shown> shown;
    auto token = platform::observeNotification(
        platform::NotificationCenter::defaultCenter(), engine::gUpdateTimesOnUI, nullptr,
        [&](const engine::KZJLoopTimes& times) {
            EXPECT_EQ(times.startTime, "10:00");
            EXPECT_EQ(times.stopTime, "10:40");
            shown.push_back({std::chrono::duration<double>(clock_->now()).count(), times.loopIndex, times.currentTime});
        });
    settings().runtimeState().isLoopingPlay = true;
    platform::postNotification(platform::NotificationCenter::defaultCenter(), engine::gSwitchLoopNotificationName,
                               &settings(), true);
    auto controller = map_->tilesOverlayView()->loopingController();
    ASSERT_TRUE(controller);
    ASSERT_GT(controller->tileViewCount(), 0u);

    // The first pass waits for each frame's tiles to download.
    auto settle = [&] { return runUntil([&] { return controller->notLoadedTilesCount() == 0; }); };
    for (int i = 0; i < 400 && !(shown.size() >= 6 && shown.back().frame == 4); ++i) {
        advance(0.05);
        ASSERT_TRUE(settle());
    }
    ASSERT_EQ(shown.back().frame, 4u);
    shown.clear();
    const double interval = engine::KZJUtil::isRetinaDisplay() ? 0.3 : 0.2;
    for (int i = 0; i < 160; ++i) advance(0.05);  // everything cached: plays from the cache

    ASSERT_GE(shown.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(shown[i].frame, i % 5) << i;
        EXPECT_EQ(shown[i].time, "10:" + std::to_string(i % 5) + "0") << i;
    }
    for (std::size_t i = 1; i < 5; ++i) EXPECT_NEAR(shown[i].at - shown[i - 1].at, interval, 1e-6) << i;
    EXPECT_NEAR(shown[5].at - shown[4].at, engine::gLoopingDelayTime, 1e-6);
    EXPECT_EQ(controller->state(), engine::KZJLoopingController::kPlaying);
    for (const auto& view : controller->tileViews()) EXPECT_TRUE(view->image()) << view->description();

    // Without its holder the loop takes no further step.
    EXPECT_EQ(controller->holder(), map_->tilesOverlayView());
    controller->setHolder(nullptr);
    const auto held = shown.size();
    const auto frame = controller->currentLoopIndex();
    for (int i = 0; i < 60; ++i) advance(0.05);
    EXPECT_EQ(shown.size(), held);
    EXPECT_EQ(controller->currentLoopIndex(), frame);
    controller->setHolder(map_->tilesOverlayView());

    // Stopping removes the tile views, lets the loop go and draws tiles through the map again.
    settings().runtimeState().isLoopingPlay = false;
    platform::postNotification(platform::NotificationCenter::defaultCenter(), engine::gSwitchLoopNotificationName,
                               &settings(), false);
    EXPECT_FALSE(map_->tilesOverlayView()->loopingController());
    EXPECT_FALSE(controller->holder());
    EXPECT_EQ(std::count_if(map_->subviews().begin(), map_->subviews().end(),
                            [](const auto& v) { return std::dynamic_pointer_cast<engine::KZJTileView>(v) != nullptr; }),
              0);
}

TEST_F(MapViewTest, AMapInNoWindowLoopsOnlyWhileShown) {
    selectLayer();
    auto overlay = map_->tilesOverlayView();
    ASSERT_TRUE(overlay);
    map_->removeFromSuperview();
    settings().runtimeState().isLoopingPlay = true;
    platform::postNotification(platform::NotificationCenter::defaultCenter(), engine::gSwitchLoopNotificationName,
                               &settings(), true);
    EXPECT_FALSE(overlay->isLoopingMode()) << "no frames are fetched for a map nobody sees";

    window_->addSubview(map_);
    EXPECT_TRUE(overlay->isLoopingMode());
    ASSERT_TRUE(overlay->loopingController());
    EXPECT_GT(overlay->loopingController()->tileViewCount(), 0u);

    // The frame the loop starts on, the newest, is fetched and shown before the loop moves on.
    auto looping = overlay->loopingController();
    auto whole = [&] {
        const auto& views = looping->tileViews();
        return std::all_of(views.begin(), views.end(), [](const auto& view) { return view->image() != nullptr; });
    };
    ASSERT_TRUE(runUntil([&] { return looping->notLoadedTilesCount() == 0 && whole(); }));
    EXPECT_EQ(looping->currentLoopIndex(), 4u);

    // Taken off the screen the loop pauses, and plays again when the map comes back,
    // showing the frame it is on at once from the cache.
    map_->removeFromSuperview();
    EXPECT_FALSE(overlay->isLoopingMode());
    EXPECT_TRUE(settings().runtimeState().isLoopingPlay);
    window_->addSubview(map_);
    EXPECT_TRUE(overlay->isLoopingMode());
    ASSERT_TRUE(overlay->loopingController());
    for (const auto& view : overlay->loopingController()->tileViews())
        EXPECT_TRUE(view->image()) << view->description();
}

TEST_F(MapViewTest, ShowLoopStepsToAFrameAndScreenshotModeLaysTheCachedFrame) {
    selectLayer();
    ASSERT_TRUE(filled());
    auto view = map_->tilesOverlayView();
    // A still screenshot of the frame shown: whole composite tiles over the map, no download.
    map_->enableScreenshotMode();
    ASSERT_GT(view->screenshotTileCount(), 0u);
    EXPECT_TRUE(view->isLoopingMode());
    std::vector<std::shared_ptr<engine::KZJTileView>> tiles;
    for (const auto& sub : map_->subviews())
        if (auto tile = std::dynamic_pointer_cast<engine::KZJTileView>(sub)) tiles.push_back(tile);
    ASSERT_EQ(tiles.size(), view->screenshotTileCount());
    EXPECT_TRUE(std::any_of(tiles.begin(), tiles.end(), [](const auto& tile) { return tile->image() != nullptr; }));
    map_->disableScreenshotMode();
    EXPECT_EQ(view->screenshotTileCount(), 0u);
    EXPECT_FALSE(view->isLoopingMode());
    for (const auto& tile : tiles) EXPECT_EQ(tile->superview(), nullptr);

    // A host stepping through the frames: frame 2 and its times.
    std::vector<engine::KZJLoopTimes> posted;
    auto token =
        platform::observeNotification(platform::NotificationCenter::defaultCenter(), engine::gUpdateTimesOnUI, nullptr,
                                      [&](const engine::KZJLoopTimes& times) { posted.push_back(times); });
    platform::postNotification(platform::NotificationCenter::defaultCenter(), engine::gViewShowLoop, &settings(), 2);
    loop().drain();
    EXPECT_EQ(view->currentLoopIndex(), 2);
    ASSERT_FALSE(posted.empty());
    EXPECT_EQ(posted.back().loopIndex, 2u);
    EXPECT_EQ(posted.back().currentTime, "10:20");
}

TEST_F(MapViewTest, LoopPassesOverAFrameWhoseTilesFail) {
    selectLayer();
    ASSERT_TRUE(filled());
    server_.server.stop();  // nothing more downloads
    std::vector<std::uint32_t> frames;
    auto token =
        platform::observeNotification(platform::NotificationCenter::defaultCenter(), engine::gUpdateTimesOnUI, nullptr,
                                      [&](const engine::KZJLoopTimes& times) { frames.push_back(times.loopIndex); });
    settings().runtimeState().isLoopingPlay = true;
    platform::postNotification(platform::NotificationCenter::defaultCenter(), engine::gSwitchLoopNotificationName,
                               &settings(), true);
    auto controller = map_->tilesOverlayView()->loopingController();
    for (int i = 0; i < 200; ++i) {
        advance(0.05);
        ASSERT_TRUE(runUntil([&] { return controller->notLoadedTilesCount() == 0; }));
    }
    // Only the newest frame (drawn before the service went away) is ever shown.
    ASSERT_FALSE(frames.empty());
    for (auto frame : frames) EXPECT_EQ(frame, 4u);
}

// A tile service that fails every tile: the loop asks for the frame it starts on, then holds
// its steps' asks, and once a hold ends asks for a single tile, the holds growing for failures
// in a row (2, 4, 8, 16 s ...), instead of asking for every frame's tiles at every turn of the
// loop. A pan asks for the tiles it shows at once, and the first tile that arrives ends the
// hold: the loop then fetches every frame.
TEST_F(MapViewTest, TheLoopHoldsItsAsksOfAFailingServiceButNotAPan) {
    server_.refusal = 500;
    selectLayer();
    auto controller = playLoop();
    ASSERT_TRUE(controller);
    const int views = static_cast<int>(controller->tileViewCount());
    ASSERT_GT(views, 0);
    const int perTile = 2;  // one download for each sublayer
    auto play = [&](double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / 0.05); ++i) {
            advance(0.05);
            ASSERT_TRUE(runUntil([&] { return controller->notLoadedTilesCount() == 0; }));
        }
    };
    ASSERT_TRUE(
        runUntil([&] { return server_.requests >= views * perTile && controller->notLoadedTilesCount() == 0; }));
    const int first = server_.requests;
    EXPECT_EQ(first, views * perTile) << "the frame the loop starts on";
    play(40);
    // One tile when each hold ends, 2, 6, 14 and 30 s in.
    EXPECT_EQ(server_.requests - first, 4 * perTile);
    EXPECT_EQ(controller->serviceHold().failuresInARow(), 5);

    const int beforePan = server_.requests;
    map_->setRegion({{39.8, -85.6}, {6, 6}});  // two thirds of the view east
    advance(0.05);
    ASSERT_TRUE(runUntil([&] { return controller->notLoadedTilesCount() == 0; }));
    EXPECT_EQ(server_.requests - beforePan, static_cast<int>(controller->tileViewCount()) * perTile)
        << "the frame shown after the pan is asked for at once";

    // The service is back: the next single ask ends the hold, and every frame is fetched.
    server_.refusal = 0;
    const auto source = map_->tilesOverlayView()->dataSource();
    auto everyFrameCached = [&] {
        for (const auto& view : controller->tileViews()) {
            for (std::uint32_t frame = 0; frame < kFrames.size(); ++frame) {
                auto position = view->position();
                position.loopIndex = frame;
                if (!source->isImageForTileWithPosition(position)) return false;
            }
        }
        return true;
    };
    for (int i = 0; i < 1600 && !everyFrameCached(); ++i) play(0.05);
    EXPECT_TRUE(everyFrameCached());
    EXPECT_EQ(controller->serviceHold().failuresInARow(), 0);
}

// A kept tile that cannot be read (damaged, cut short, empty) counts as missing: the loop fetches
// it again and shows its frame whole, where it showed the frame blank for as long as the frame
// was in the loop.
TEST_F(MapViewTest, TheLoopFetchesAgainAKeptTileThatCannotBeRead) {
    selectLayer();
    ASSERT_TRUE(filled());
    auto controller = playLoop();
    ASSERT_TRUE(controller);
    const auto source = map_->tilesOverlayView()->dataSource();
    auto frameCached = [&](std::uint32_t frame) {
        const auto& views = controller->tileViews();
        return std::all_of(views.begin(), views.end(), [&](const auto& view) {
            auto position = view->position();
            position.loopIndex = frame;
            return source->isImageForTileWithPosition(position);
        });
    };
    for (int i = 0; i < 1600 && !(frameCached(2) && frameCached(3)); ++i) {
        advance(0.05);
        ASSERT_TRUE(runUntil([&] { return controller->notLoadedTilesCount() == 0; }));
    }
    ASSERT_TRUE(frameCached(2));

    // Every kept file of frame 2, the sublayers' tiles and the composites, made unreadable.
    int damaged = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(cache().cachePath())) {
        if (!entry.is_regular_file() || entry.path().filename().string().find("-V" + kFrames[2]) == std::string::npos)
            continue;
        const auto size = std::filesystem::file_size(entry.path());
        if (damaged % 3 == 0) std::filesystem::resize_file(entry.path(), size / 2);
        if (damaged % 3 == 1) std::filesystem::resize_file(entry.path(), 0);
        if (damaged % 3 == 2) std::ofstream(entry.path(), std::ios::binary) << "random bytes, no picture";
        ++damaged;
    }
    ASSERT_GT(damaged, 0);
    const int before = server_.requests;
    int shownWhole = 0;
    for (int i = 0; i < 200; ++i) {
        advance(0.05);
        ASSERT_TRUE(runUntil([&] { return controller->notLoadedTilesCount() == 0; }));
        if (controller->currentLoopIndex() != 2) continue;
        for (const auto& view : controller->tileViews()) ASSERT_TRUE(view->image()) << view->description();
        ++shownWhole;
    }
    EXPECT_GT(shownWhole, 0);
    EXPECT_GT(server_.requests, before) << "the unreadable tiles are fetched again";
    EXPECT_TRUE(frameCached(2));
}

// The drawers say why a tile stays blank: the map's tile and the frame the loop passes over,
// each with the reason its load failed.
TEST_F(MapViewTest, TheTileDrawersLogWhyATileDidNotCome) {
    MainThreadLog log;
    const std::string refused = ": The tile service answered with status 503.";
    server_.refusal = 503;
    selectLayer();
    map_->layoutIfNeeded();
    EXPECT_TRUE(runUntil([&] { return log.told("TILES: map tile not drawn, Tile position = (", refused); }));

    settings().runtimeState().isLoopingPlay = true;
    platform::postNotification(platform::NotificationCenter::defaultCenter(), engine::gSwitchLoopNotificationName,
                               &settings(), true);
    auto controller = map_->tilesOverlayView()->loopingController();
    ASSERT_TRUE(controller);
    for (int i = 0; i < 100 && !log.told("LOOPING: frame ", " passed over" + refused); ++i) {
        advance(0.05);
        ASSERT_TRUE(runUntil([&] { return controller->notLoadedTilesCount() == 0; }));
    }
    EXPECT_TRUE(log.told("LOOPING: frame ", " passed over" + refused));
}

TEST_F(MapViewTest, AScreenshotQueryIsAnsweredByALoopStepThatWaitsForTiles) {
    selectLayer();
    ASSERT_TRUE(filled());
    server_.server.stop();  // the older frames never arrive
    int answers = 0, shown = 0, shownBeforeAnswer = -1;
    auto token = platform::observeNotification(platform::NotificationCenter::defaultCenter(), engine::gDidUpdateTiles,
                                               nullptr, [&] {
                                                   if (answers++ == 0) shownBeforeAnswer = shown;
                                               });
    auto frames = platform::observeNotification(platform::NotificationCenter::defaultCenter(), engine::gUpdateTimesOnUI,
                                                nullptr, [&](const engine::KZJLoopTimes&) { ++shown; });
    settings().runtimeState().isLoopingPlay = true;
    platform::postNotification(platform::NotificationCenter::defaultCenter(), engine::gSwitchLoopNotificationName,
                               &settings(), true);
    auto controller = map_->tilesOverlayView()->loopingController();
    ASSERT_TRUE(controller);
    map_->setIsScreenshotQueried(true);
    shown = 0;
    for (int i = 0; i < 100 && answers == 0; ++i) {
        advance(0.05);
        ASSERT_TRUE(runUntil([&] { return controller->notLoadedTilesCount() == 0; }));
    }
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(shownBeforeAnswer, 0) << "the first step after the question answers it, although its frame waits";
    EXPECT_FALSE(map_->isScreenshotQueried());
}

TEST_F(MapViewTest, TapAndPinchPostTheirNotificationsFromTheMapsEngineWithTheTouchPoints) {
    std::vector<std::pair<std::string, engine::KZJGestureTouches>> posted;
    std::vector<platform::ObserverToken> tokens;
    for (const auto& kind : {engine::gOneFingerTapEndedNotification, engine::gPinchBeganNotification,
                             engine::gPinchChangedNotification, engine::gPinchEndedNotification}) {
        tokens.push_back(platform::observeNotification(
            platform::NotificationCenter::defaultCenter(), kind, &settings(),
            [&, name = kind.name](const engine::KZJGestureTouches& touches) { posted.emplace_back(name, touches); }));
    }
    window_->tapAt({100, 200});
    advance(1);
    ASSERT_FALSE(posted.empty());
    EXPECT_EQ(posted[0].first, engine::gOneFingerTapEndedNotification.name);
    const auto& points = posted[0].second.points;
    ASSERT_EQ(points.size(), 1u);
    EXPECT_NEAR(points[0].x, 100, 0.5);
    EXPECT_NEAR(points[0].y, 200, 0.5);

    // Two fingers 60 points either side of the centre, spreading apart.
    posted.clear();
    window_->pinch({160, 240}, 60, 200);
    advance(1);
    ASSERT_GE(posted.size(), 3u);
    EXPECT_EQ(posted.front().first, engine::gPinchBeganNotification.name);
    EXPECT_EQ(posted[1].first, engine::gPinchChangedNotification.name);
    EXPECT_EQ(posted.back().first, engine::gPinchEndedNotification.name);
    const auto& fingers = posted.front().second.points;
    ASSERT_EQ(fingers.size(), 2u);
    EXPECT_NEAR((fingers[0].x + fingers[1].x) / 2, 160, 1);
    EXPECT_NEAR((fingers[0].y + fingers[1].y) / 2, 240, 1);
}

TEST_F(MapViewTest, WorldSizeAndZoomFollowTheVisibleRect) {
    map_->setVisibleMapRect({{platform::map::kMapSizeWorldSide / 4, platform::map::kMapSizeWorldSide / 4},
                             {platform::map::kMapSizeWorldSide / 4, platform::map::kMapSizeWorldSide * 1.5 / 4}});
    EXPECT_NEAR(map_->mapSize(), 1280, 0.5);
    EXPECT_EQ(map_->currentZoom(), 2);
    EXPECT_EQ(map_->mapZoomLevel(), 2);
    EXPECT_NEAR(cache().mapSize(), 1280, 0.5);
    EXPECT_EQ(cache().mapView()->mapViewRegion(), map_->region());  // published by the region change
    EXPECT_EQ(KZJMapView::zoomLevel(256), 0);
}

TEST(MapViewNames, UnitFilenames) {
    EXPECT_EQ(KZJMapView::unitFilename("legend_kts.png", 2, 0), "legend_MPH.png");
    EXPECT_EQ(KZJMapView::unitFilename("legend_kmh.png", 1, 0), "legend_KMH.png");
    EXPECT_EQ(KZJMapView::unitFilename("legend_c.png", 1, 0), "legend_F.png");
    EXPECT_EQ(KZJMapView::unitFilename("legend_F.png", 0, 1), "legend_C.png");
    EXPECT_EQ(KZJMapView::unitFilename("legend.png", 0, 0), "legend.png");
}

}  // namespace
