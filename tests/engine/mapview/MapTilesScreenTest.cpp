// A map view over the demo tile service: base-map tiles under composite radar tiles from
// the tile cache, moved and zoomed by gestures.
#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "TileTestSupport.hpp"
#include "cli/demo/DemoService.hpp"
#include "cli/demo/DemoTileService.hpp"
#include "engine/connectivity/KZJCache.hpp"
#include "engine/mapview/KZJMapArea.hpp"
#include "engine/mapview/KZJTilesDataSource.hpp"
#include "platform/map/MapView.hpp"
#include "platform/map/OverlayView.hpp"
#include "platform/net/HttpClient.hpp"
#include "platform/ui/Color.hpp"
#include "platform/ui/Screen.hpp"
#include "platform/ui/Window.hpp"
#include "support/MainLoopTest.hpp"

using namespace platform::map;
using engine::KZJMapArea;
using engine::KZJTilePosition;

namespace {

// Spans the whole world, so every tile the map shows meets this overlay and its view is asked
// about each of them.
class WorldOverlay : public Overlay {
public:
    LocationCoordinate2D coordinate() const override { return {}; }
    MapRect boundingMapRect() const override { return kMapRectWorld; }
};

// The smallest drawer of a tiles data source: draws a tile when all its sublayer tiles are
// cached, asks for them otherwise, and redisplays a tile when its download reports.
class TileRecordingOverlayView : public OverlayView, public engine::KZJTilesLoadingProtocol {
public:
    TileRecordingOverlayView(std::shared_ptr<Overlay> overlay, std::shared_ptr<engine::KZJTilesDataSource> source)
        : OverlayView(std::move(overlay)), source_(std::move(source)) {}
    // Answers false while an image is missing and orders the tiles as a side effect. Once they are
    // cached, loadingDidSucceed marks the area for display, and the next call for it can answer
    // true.
    bool canDrawMapRect(const MapRect& mapRect, ZoomScale zoomScale) override {
        KZJMapArea area{mapRect, static_cast<float>(zoomScale)};
        const KZJTilePosition position = newest(area.positionInTheWorld());
        if (source_->isAllImagesForTileWithPosition(position)) return true;
        // Asked on a drawing thread; requests are made on the main thread.
        platform::dispatchMain([source = source_, request = engine::TileRequest::forMapArea(area, position)] {
            source->loadImagesForTileWithPosition(request);
        });
        return false;
    }
    void drawMapRect(const MapRect& mapRect, ZoomScale zoomScale, cairo_t* cr) override {
        const KZJTilePosition position =
            newest(KZJMapArea{mapRect, static_cast<float>(zoomScale)}.positionInTheWorld());
        const auto rect = rectForMapRect(mapRect);
        const auto& layers = source_->currentLayer()->layers();
        // Runs from the last layer to the first, so the first one in the list ends up on top:
        // radar over temperature. A layer without an image is passed over.
        for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
            if (auto image = source_->imageForLayer(**it, position)) {
                // Transparency is a percentage: 30 gives an opacity of 0.7.
                image->drawInRect(cr, rect, 1 - (*it)->transparency() / 100.0);
            }
        }
    }
    void loadingDidSucceed(const engine::TileRequest& request) override {
        // A request that was not made for a map area has no rectangle to redraw.
        if (request.mapArea) setNeedsDisplayInMapRect(request.mapArea->mapRect, request.mapArea->zoomScale);
    }

private:
    // The newest frame, where every sublayer has a version.
    KZJTilePosition newest(KZJTilePosition position) const {
        // The last loop index: two loops give 1. With none yet, the maximum makes it 1 - 1 = 0
        // instead of letting the unsigned subtraction wrap round.
        position.loopIndex = static_cast<std::uint32_t>(std::max<std::size_t>(source_->loopsCount(), 1) - 1);
        return position;
    }
    std::shared_ptr<engine::KZJTilesDataSource> source_;
};

// Ties both ends together: the view draws from the source, and the source reports finished
// downloads to the view. The source must be set before an overlay is added.
class Delegate : public MapViewDelegate {
public:
    std::shared_ptr<engine::KZJTilesDataSource> source;
    std::shared_ptr<TileRecordingOverlayView> view;
    std::shared_ptr<OverlayView> viewForOverlay(MapView&, const std::shared_ptr<Overlay>& overlay) override {
        view = std::make_shared<TileRecordingOverlayView>(overlay, source);
        source->setDrawerDelegate(view);
        return view;
    }
};

class MapTilesScreenTest : public testing_support::MainLoopTest {
protected:
    void SetUp() override {
        MainLoopTest::SetUp();
        demo::DemoTileService::install(service_);
        ASSERT_TRUE(service_.start());
        cache_ = std::make_unique<engine::KZJCache>(tempDir_ / "tiles", tempDir_ / "data");
        auto provider = std::make_shared<tile_test::TableProvider>();
        provider->base = demo::DemoTileService::domain(service_);
        provider->run = "0";
        // The two layers share only the later version, which is why the overlay view asks for the
        // last frame.
        provider->versions = {{"radar", {"20261212110000", "20261212120000"}}, {"temperature", {"20261212120000"}}};
        provider->maxZoom = {{"radar", 10}, {"temperature", 10}};
        engine::KZJTilesDataSource::Environment env;
        // A bare pointer, so the cache has to outlive the source's requests; TearDown waits for
        // them.
        env.cache = cache_.get();
        env.providerForType = [provider](int) { return provider; };
        env.download = engine::KZJLoadTileOperation::Environment::forParts(
            *cache_, platform::net::HttpClient::shared(), std::make_shared<tile_test::TryHooks>(1, *cache_));
        // Radar comes first and is therefore drawn on top.
        delegate_->source = engine::KZJTilesDataSource::create(
            tile_test::multiLayer({tile_test::sublayer("radar"), tile_test::sublayer("temperature", 30)}), env);
    }
    // The map goes first so that it asks for no more tiles; then the running requests end, and the
    // cache's sweeps come last. The check for null covers a test that stopped before making its
    // map.
    void TearDown() override {
        if (map_) runUntil([&] { return !map_->isLoadingTiles(); });
        map_.reset();
        window_.reset();
        delegate_->source->waitUntilRequestsFinished();
        loop().reset();
        cache_->waitUntilSweepsFinished();
        MainLoopTest::TearDown();
    }
    // The overlay must be drawn on as many tiles as the base map, so one tile still waiting for
    // its images keeps this false. The check for more than zero keeps a map without tiles from
    // passing as 0 == 0.
    bool filled() {
        return runUntil(
            [&] {
                map_->layoutIfNeeded();
                return map_->isVisibleAreaComplete() && map_->drawnTileCount() > 0 &&
                       map_->drawnTileCount(overlay_) == map_->drawnTileCount();
            },
            180);
    }

    demo::DemoService service_{testing_support::sourcePath("demo")};
    std::unique_ptr<engine::KZJCache> cache_;
    std::shared_ptr<Delegate> delegate_ = std::make_shared<Delegate>();
    std::shared_ptr<platform::ui::Window> window_;
    std::shared_ptr<MapView> map_;
    std::shared_ptr<WorldOverlay> overlay_ = std::make_shared<WorldOverlay>();
};

TEST_F(MapTilesScreenTest, FillsTheWindowAndFollowsPanAndPinch) {
    window_ = std::make_shared<platform::ui::Window>(platform::ui::Rect{0, 0, 375, 667});
    map_ = std::make_shared<MapView>(window_->bounds());
    map_->setDelegate(delegate_);
    window_->addSubview(map_);
    window_->makeKeyAndVisible();
    map_->setRegion({{39.8, -89.6}, {6, 6}});
    // Adding the overlay asks the delegate for its view, so the delegate has to be set before.
    map_->addOverlay(overlay_);
    ASSERT_TRUE(filled());
    const int zoom = map_->tileZoomLevel();
    EXPECT_EQ(zoom, 7);  // zoom 6 in points on a screen of scale 2

    auto shot = window_->renderImage();
    ASSERT_TRUE(shot);
    // Radar over temperature covers the whole map: no sample keeps the bare land colour.
    const platform::ui::Color land = BaseMap::shared()->tileImage(16, 24, 6, 16, 1, MapType::Standard)->pixel(8, 8);
    int covered = 0, samples = 0;
    for (int y = 5; y < shot->pixelHeight(); y += 41) {
        for (int x = 5; x < shot->pixelWidth(); x += 41, ++samples) {
            const auto c = shot->pixel(x, y);
            // A sample counts once as soon as one colour channel differs by more than 0.1.
            covered += std::max({std::abs(c.r - land.r), std::abs(c.g - land.g), std::abs(c.b - land.b)}) > 0.1;
        }
    }
    // With 750 by 1334 pixels there are 19 * 33 = 627 samples, and more than 564 of them must be
    // covered.
    EXPECT_GT(covered, samples * 9 / 10);

    const auto before = map_->centerCoordinate();
    window_->swipe({300, 330}, {100, 330});
    // Dragging 200 of 375 points to the left moves about 3.2 of the 6 degrees eastwards, well over
    // the 1 asked for.
    EXPECT_GT(map_->centerCoordinate().longitude, before.longitude + 1);
    ASSERT_TRUE(filled());

    window_->pinch({187.5, 333.5}, 80, 330, 0.3, 8);
    // The fingers go from 80 to 330 apart, a factor of about 4.1, which is just over two doublings
    // and so two zoom levels.
    EXPECT_GE(map_->tileZoomLevel(), zoom + 2);
    ASSERT_TRUE(filled());
    // Past the radar's deepest zoom the tiles are cut from their parents.
    window_->pinch({187.5, 333.5}, 60, 300, 0.3, 8);
    window_->pinch({187.5, 333.5}, 60, 300, 0.3, 8);
    // Each of the two pinches enlarges by 300 / 60 = 5, so together they add over four levels to
    // at least 9, past the providers' maximum of 10.
    EXPECT_GT(map_->tileZoomLevel(), 10);
    ASSERT_TRUE(filled());
}

}  // namespace
