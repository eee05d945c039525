/*
 * Tests the map's geometry, the base map's data and tiles, and a live MapView in a window. In the
 * MapView tests layout is repeated while the main loop turns, and overlay tiles are drawn on
 * worker threads through SolidOverlayView, until the visible area is complete. Recorder is the
 * delegate: it makes the overlay views, keeps the latest for the test to steer, and counts
 * callbacks. DrawingGate is shared between the test and a drawing worker, and its mutex guards its
 * fields.
 */
#include <gtest/gtest.h>

#include <cairo.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/map/Annotation.hpp"
#include "platform/map/AnnotationView.hpp"
#include "platform/map/BaseMap.hpp"
#include "platform/map/MapView.hpp"
#include "platform/map/OverlayView.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Screen.hpp"
#include "platform/ui/Window.hpp"
#include "support/Golden.hpp"
#include "support/MainLoopTest.hpp"

using namespace platform::map;
using platform::ui::Color;
using platform::ui::Image;

namespace {

constexpr double kWorld = kMapSizeWorldSide;

TEST(MapGeometryTest, RegionsAndRectsBothWays) {
    const CoordinateRegion region{{39.8, -89.6}, {2, 3}};
    const MapRect rect = mapRectForCoordinateRegion(region);
    const CoordinateRegion back = coordinateRegionForMapRect(rect);
    // Longitude is linear in map points and returns almost exactly. Latitude is stretched by the
    // projection, hence the looser tolerances below.
    EXPECT_NEAR(back.span.longitudeDelta, 3, 1e-9);
    EXPECT_NEAR(back.span.latitudeDelta, 2, 1e-3);
    EXPECT_NEAR(back.center.longitude, -89.6, 1e-9);
    EXPECT_NEAR(back.center.latitude, 39.8, 0.01);  // the Mercator middle lies a bit north

    // At the equator one metre is the world's width over the earth's circumference.
    EXPECT_NEAR(mapPointsPerMeterAtLatitude(0) * 40075016.686, kWorld, 1);
    // Mercator stretches lengths by 1 / cos(latitude), and cos 60 is 0.5, so a metre there takes
    // twice the points.
    EXPECT_NEAR(mapPointsPerMeterAtLatitude(60), 2 * mapPointsPerMeterAtLatitude(0), 1e-9);
    // 111319.49 metres is 40075016.686 / 360, one degree along the equator.
    const auto r = coordinateRegionMakeWithDistance({0, 0}, 111319.49, 111319.49);
    EXPECT_NEAR(r.span.latitudeDelta, 1, 1e-6);

    // The null rect intersects nothing and is neutral in a union, so a union can start from it.
    // The overlap below runs from 5 to 10 on both axes, which gives size 5 by 5.
    EXPECT_TRUE(mapRectIsNull(kMapRectNull));
    EXPECT_FALSE(mapRectIntersectsRect(kMapRectNull, kMapRectWorld));
    EXPECT_EQ(mapRectIntersection({{0, 0}, {10, 10}}, {{5, 5}, {10, 10}}), (MapRect{{5, 5}, {5, 5}}));
    EXPECT_EQ(mapRectUnion(kMapRectNull, {{1, 1}, {1, 1}}), (MapRect{{1, 1}, {1, 1}}));

    // 256 points per tile: one pixel per map point is zoom 20, on a screen of scale 2 one level more.
    EXPECT_EQ(tileZoomLevelForZoomScale(1), 20);
    // Each halving of the scale is one level less: 20 - 14 = 6, and a screen of scale 2 adds one
    // for 7.
    EXPECT_EQ(tileZoomLevelForZoomScale(std::ldexp(1.0, -14)), 6);
    EXPECT_EQ(tileZoomLevelForZoomScale(std::ldexp(1.0, -14), 2), 7);
    // Zoom 2 cuts the world into 4 by 4 tiles of side kWorld / 4, so column 1 starts at kWorld / 4
    // and row 2 at kWorld / 2.
    EXPECT_EQ(mapRectForTile(1, 2, 2), (MapRect{{kWorld / 4, kWorld / 2}, {kWorld / 4, kWorld / 4}}));
}

TEST(BaseMapTest, DamagedResourcesGiveErrorsNotCrashes) {
    const auto bytes = testing_support::readFile(testing_support::sourcePath("resources/basemap/basemap.bin"));
    auto map = BaseMap::fromData(bytes);
    ASSERT_TRUE(map);
    EXPECT_GT(map.value()->featureCount(), 1000u);
    // The cuts leave nothing, 7 bytes, 13 bytes, a third, and all but the last byte. Even the last
    // must be an error and not a map with a little less in it.
    for (std::size_t cut : {std::size_t{0}, std::size_t{7}, std::size_t{13}, bytes.size() / 3, bytes.size() - 1}) {
        EXPECT_FALSE(BaseMap::fromData(std::string_view(bytes).substr(0, cut))) << cut;
    }
    std::string forged = bytes.substr(0, 12);
    // The length is given because the bytes begin with nulls, at which a plain C string would end.
    forged += std::string("\x00\x00\x00\x00\xff\xff\xff\x7f", 8);
    EXPECT_FALSE(BaseMap::fromData(forged));
}

TEST(BaseMapTest, TileOfAKnownPlaceMatchesItsGolden) {
    // Zoom 6, tile (16, 26): the Gulf coast of Mississippi, Alabama and Florida with its
    // state lines; zoom 7, tile (33, 48): Indiana's counties, as a hybrid map.
    auto map = BaseMap::shared();
    auto gulf = map->tileImage(16, 26, 6, 256, 1, MapType::Standard);
    EXPECT_TRUE(testing_support::matchesGolden(*gulf, "map/basemap_z6_16_26"));
    auto indiana = map->tileImage(33, 48, 7, 256, 1, MapType::Hybrid);
    EXPECT_TRUE(testing_support::matchesGolden(*indiana, "map/basemap_z7_33_48_hybrid"));
    // The Pacific between Hawaii and California is sea colour throughout.
    auto sea = map->tileImage(1, 6, 4, 64, 1, MapType::Standard);
    // Comparing two distant pixels with each other checks for an even colour without fixing which
    // colour it is.
    EXPECT_EQ(sea->pixel(32, 32), sea->pixel(5, 5));
}

// Paints each tile in one colour and can be told to refuse tiles until redisplayed.
class SolidOverlay : public Overlay {
public:
    LocationCoordinate2D coordinate() const override { return {}; }
    // Covering the world makes every visible tile an overlay tile too, so the tests can compare
    // the overlay's tile count with the base map's.
    MapRect boundingMapRect() const override { return kMapRectWorld; }
};

// Holds an overlay's tile drawing until released, and notes the thread its view went on.
struct DrawingGate {
    std::mutex mutex;
    std::condition_variable changed;
    bool drawing = false, released = false;
    std::optional<std::thread::id> destroyedOn;

    // Called by the drawing thread. The wait gives up the mutex, so isDrawing and release can get
    // in meanwhile. Since released is never set back, a release that comes first is not lost and
    // later tiles pass straight through. The 60 seconds keep a failed test from holding the worker
    // for good.
    void enter() {
        std::unique_lock lock(mutex);
        drawing = true;
        changed.notify_all();
        changed.wait_for(lock, std::chrono::seconds(60), [&] { return released; });
    }
    void release() {
        std::lock_guard lock(mutex);
        released = true;
        changed.notify_all();
    }
    bool isDrawing() {
        std::lock_guard lock(mutex);
        return drawing;
    }
    std::optional<std::thread::id> destroyedThread() {
        std::lock_guard lock(mutex);
        return destroyedOn;
    }
};

class SolidOverlayView : public OverlayView {
public:
    SolidOverlayView(std::shared_ptr<Overlay> overlay, std::shared_ptr<DrawingGate> gate)
        : OverlayView(std::move(overlay)), gate_(std::move(gate)) {}
    // Views made without a gate record nothing. The lock ends with this body, before the member
    // gate_ lets go of the gate, so the mutex is still there to be unlocked.
    ~SolidOverlayView() override {
        if (!gate_) return;
        std::lock_guard lock(gate_->mutex);
        gate_->destroyedOn = std::this_thread::get_id();
    }
    // Both are atomic so that a test can set and read them whichever thread asks canDrawMapRect.
    std::atomic<bool> ready{true};
    std::atomic<int> asked{0};
    bool canDrawMapRect(const MapRect&, ZoomScale) override {
        ++asked;
        return ready;
    }
    void drawMapRect(const MapRect& mapRect, ZoomScale zoomScale, cairo_t* cr) override {
        if (gate_) gate_->enter();
        // The rect comes in map points and is converted to the view's own coordinates, in which
        // the context draws.
        const auto rect = rectForMapRect(mapRect);
        EXPECT_NEAR(rect.width() * zoomScale, 256, 1e-6);  // the tile fills its pixels
        cairo_rectangle(cr, rect.x(), rect.y(), rect.width(), rect.height());
        cairo_set_source_rgba(cr, 1, 0, 0, 1);
        cairo_fill(cr);
    }

private:
    std::shared_ptr<DrawingGate> gate_;
};

class Recorder : public MapViewDelegate {
public:
    // Holds only the latest view made, and owns it: a test that waits for the view's destruction
    // must reset this first.
    std::shared_ptr<SolidOverlayView> overlayView;
    std::shared_ptr<DrawingGate> gate;  // handed to the overlay views made from now on
    int willChange = 0, didChange = 0, selected = 0, finished = 0;
    // Gathers the views over all calls and keeps them alive after the map has dropped them, so a
    // test can still look at a removed one.
    std::vector<std::shared_ptr<AnnotationView>> added;
    void regionWillChangeAnimated(MapView&, bool) override { ++willChange; }
    void regionDidChangeAnimated(MapView&, bool) override { ++didChange; }
    std::shared_ptr<OverlayView> viewForOverlay(MapView&, const std::shared_ptr<Overlay>& overlay) override {
        overlayView = std::make_shared<SolidOverlayView>(overlay, gate);
        return overlayView;
    }
    void didAddAnnotationViews(MapView&, const std::vector<std::shared_ptr<AnnotationView>>& views) override {
        added.insert(added.end(), views.begin(), views.end());
    }
    void didSelectAnnotationView(MapView&, AnnotationView&) override { ++selected; }
    void didFinishLoadingMap(MapView&) override { ++finished; }
};

class MapViewTest : public testing_support::MainLoopTest {
protected:
    void SetUp() override {
        MainLoopTest::SetUp();
        window_ = std::make_shared<platform::ui::Window>(platform::ui::Rect{0, 0, 375, 667});
        map_ = std::make_shared<MapView>(platform::ui::Rect{0, 0, 375, 667});
        map_->setDelegate(delegate_);
        window_->addSubview(map_);
        window_->makeKeyAndVisible();
        // The delegate is already set here, so tests that count region changes zero the counters
        // before they act.
        map_->setRegion({{40.0, -89.0}, {8, 8}});
        map_->layoutIfNeeded();
    }
    void TearDown() override {
        // The map and the window are let go before the loop is reset, and the base fixture's
        // teardown comes last.
        map_.reset();
        window_.reset();
        loop().reset();
        MainLoopTest::TearDown();
    }
    // Lays the map out before each look, and returns false if the area does not become complete in
    // time. Complete does not mean that all tiles were drawn: an overlay that refuses its tiles
    // still lets the map settle.
    bool settle() {
        return runUntil([&] {
            map_->layoutIfNeeded();
            return map_->isVisibleAreaComplete();
        });
    }

    std::shared_ptr<Recorder> delegate_ = std::make_shared<Recorder>();
    std::shared_ptr<platform::ui::Window> window_;
    std::shared_ptr<MapView> map_;
};

TEST_F(MapViewTest, RegionFitsTheViewAndConvertsBothWays) {
    const CoordinateRegion region = map_->region();
    EXPECT_NEAR(region.center.longitude, -89.0, 1e-6);
    // At latitude 40, 8 degrees of latitude are as tall as about 8 / cos 40 = 10.4 degrees of
    // longitude are wide, a ratio of 1.3. The view's is 667 / 375 = 1.78, so showing the whole
    // region keeps the width and adds height.
    EXPECT_GE(region.span.longitudeDelta, 8 - 1e-6);  // widened to the view's shape
    const auto point = map_->convertCoordinateToPoint({40.0, -89.0});
    EXPECT_NEAR(point.x, 187.5, 1e-6);
    const auto back = map_->convertPointToCoordinate({10, 20});
    const auto again = map_->convertCoordinateToPoint(back);
    EXPECT_NEAR(again.x, 10, 1e-6);
    EXPECT_NEAR(again.y, 20, 1e-6);
    // Never further out than the world's width, never past its edges.
    map_->setVisibleMapRect({{-kWorld, 0}, {kWorld * 4, kWorld * 4}});
    // The rect asked for is four worlds wide and starts one world to the left, so both its size
    // and its origin have to be clamped.
    EXPECT_NEAR(map_->visibleMapRect().width(), kWorld, 1);
    EXPECT_GE(map_->visibleMapRect().minX(), -1);
}

TEST_F(MapViewTest, ARegionWithOneSpanFitsThatSpan) {
    // A span of 0 puts no demand on its axis, so the 0.5 degrees of longitude alone set the scale,
    // and the centre is still honoured.
    map_->setRegion({{39.8, -89.64}, {0, 0.5}});
    EXPECT_NEAR(map_->region().span.longitudeDelta, 0.5, 1e-6);
    EXPECT_NEAR(map_->centerCoordinate().latitude, 39.8, 1e-6);
    const auto before = map_->visibleMapRect();
    map_->setRegion({{10, 10}, {0, 0}});
    // With both spans 0 the whole call is ignored, the new centre included.
    EXPECT_EQ(map_->visibleMapRect().origin.x, before.origin.x) << "no span, nothing to fit";
}

TEST_F(MapViewTest, AnAnimatedRegionChangeMovesOnTheRunLoopClock) {
    delegate_->willChange = delegate_->didChange = 0;
    const double from = map_->centerCoordinate().longitude;
    map_->setCenterCoordinate({40.0, -80.0}, true);
    // The start is announced within the call, but the centre stays put until the clock moves, and
    // the end is announced only on arrival.
    EXPECT_EQ(delegate_->willChange, 1);
    EXPECT_EQ(delegate_->didChange, 0);
    EXPECT_DOUBLE_EQ(map_->centerCoordinate().longitude, from);
    advance(MapView::kRegionAnimationSeconds / 2);
    // The bounds, -88 and -81, are well inside the way from -89 to -80, so the test holds for an
    // eased motion as well as an even one.
    EXPECT_GT(map_->centerCoordinate().longitude, from + 1);
    EXPECT_LT(map_->centerCoordinate().longitude, -81);
    // Half the duration has passed, so this runs beyond the end: the centre must stop at the
    // target and not overshoot. The animation's timer must be gone as well.
    advance(MapView::kRegionAnimationSeconds);
    EXPECT_NEAR(map_->centerCoordinate().longitude, -80.0, 1e-9);
    EXPECT_EQ(delegate_->didChange, 1);
    EXPECT_EQ(loop().timerCount(), 0u);
}

TEST_F(MapViewTest, FillsTheVisibleAreaWithBaseMapAndOverlayTiles) {
    auto overlay = std::make_shared<SolidOverlay>();
    map_->addOverlay(overlay);
    // The delegate is asked for the view inside addOverlay, so it can be used right away.
    delegate_->overlayView->setAlpha(0.5);
    ASSERT_TRUE(settle());
    EXPECT_GT(map_->drawnTileCount(), 0u);
    EXPECT_EQ(map_->drawnTileCount(overlay), map_->drawnTileCount());
    EXPECT_GE(delegate_->finished, 1);
    auto shot = window_->renderImage();
    const Color c = shot->pixel(shot->pixelWidth() / 2, shot->pixelHeight() / 2);
    // At half alpha red is 0.5 plus half the land's red, above 0.7 once the land has more than
    // 0.4. Blue is at most half of 1, below the 0.55 that follows.
    EXPECT_GT(c.r, 0.7);  // red overlay at half over the land colour
    EXPECT_LT(c.b, 0.55);
}

// Tiles out of sight are kept up to a number of bytes, the most recently seen first, so a
// screen at a larger scale (larger tiles) does not keep more memory; a map off the screen
// keeps none of them.
TEST_F(MapViewTest, TilesOutOfSightAreKeptUpToABudgetOfBytesAndOnlyOnScreen) {
    auto overlay = std::make_shared<SolidOverlay>();
    map_->addOverlay(overlay);
    const double scale = platform::ui::Screen::main().scale();
    // A tile is 256 points a side at 4 bytes a pixel: 262144 bytes at scale 1, and 1048576 at
    // scale 2.
    const std::size_t tile = static_cast<std::size_t>(256 * scale) * static_cast<std::size_t>(256 * scale) * 4;
    // Each step moves 10 degrees while the view is about 8 wide, so the former area goes out of
    // sight. Settling every time makes sure its tiles were really drawn and can be kept.
    for (double longitude : {-120.0, -110.0, -100.0, -90.0, -80.0, -70.0}) {
        map_->setRegion({{40.0, longitude}, {8, 8}});
        ASSERT_TRUE(settle()) << longitude;
    }
    const std::size_t visible = map_->drawnTileCount(overlay) * tile;
    ASSERT_GT(visible, 0u);
    EXPECT_LE(map_->heldTileBytes(overlay), visible + MapView::kSpareTileBytes);
    EXPECT_GT(map_->heldTileBytes(overlay), visible) << "tiles out of sight are kept for zooming back";
    // The base map's tiles are held to the same limit on their own, apart from the overlay's.
    EXPECT_LE(map_->heldTileBytes(), map_->drawnTileCount() * tile + MapView::kSpareTileBytes);

    // A map taken off the screen keeps what it showed only as stand-ins two levels up, a
    // sixteenth of its pixels; back on it, it shows them at once, then its own tiles again.
    const auto onScreen = window_->renderImage();
    const std::size_t drawn = map_->drawnTileCount(overlay);
    map_->removeFromSuperview();
    EXPECT_EQ(map_->drawnTileCount(overlay), 0u);
    EXPECT_GT(map_->heldTileBytes(overlay), 0u);
    EXPECT_LE(map_->heldTileBytes(overlay), drawn * tile / 4) << "a few stand-ins of a tile's size";
    EXPECT_LE(map_->heldTileBytes(), map_->heldTileBytes(overlay) * 2);
    window_->addSubview(map_);
    const auto backAtOnce = window_->renderImage();
    for (const auto& [x, y] : {std::pair{0.5, 0.5}, {0.1, 0.1}, {0.9, 0.9}, {0.1, 0.9}}) {
        const int px = static_cast<int>(x * onScreen->pixelWidth()), py = static_cast<int>(y * onScreen->pixelHeight());
        const Color was = onScreen->pixel(px, py), now = backAtOnce->pixel(px, py);
        EXPECT_NEAR(now.r, was.r, 0.1) << x << "," << y;
        EXPECT_NEAR(now.g, was.g, 0.1) << x << "," << y;
        EXPECT_NEAR(now.b, was.b, 0.1) << x << "," << y;
    }
    ASSERT_TRUE(settle());
    EXPECT_EQ(map_->drawnTileCount(overlay), drawn);
    const auto redrawn = window_->renderImage();
    ASSERT_EQ(redrawn->pngData(), onScreen->pngData()) << "the tiles drawn again are the same";
}

TEST_F(MapViewTest, AnOverlayThatCannotDrawIsAskedAgainOnlyAfterARedisplay) {
    auto overlay = std::make_shared<SolidOverlay>();
    map_->addOverlay(overlay);
    delegate_->overlayView->ready = false;
    ASSERT_TRUE(settle());
    const int asked = delegate_->overlayView->asked;
    EXPECT_EQ(map_->drawnTileCount(overlay), 0u);
    // Turning the loop without a redisplay must not lead to another question, or a refusing
    // overlay would be polled endlessly.
    loop().drain();
    EXPECT_EQ(delegate_->overlayView->asked, asked);

    delegate_->overlayView->ready = true;
    // Readiness is set first, so that the question this call brings about finds it true. The call
    // is made from another thread, which holds its own reference to the view.
    std::thread([view = delegate_->overlayView] { view->setNeedsDisplayInMapRect(kMapRectWorld); }).join();
    ASSERT_TRUE(runUntil([&] { return map_->drawnTileCount(overlay) == map_->drawnTileCount() && settle(); }));
}

// A view may own subviews, which only the main thread touches: an overlay taken off the map
// while a worker draws its tile must not be destroyed by that worker.
TEST_F(MapViewTest, AnOverlayRemovedWhileItsTileIsDrawnGoesOnTheMainThread) {
    const auto mainThread = std::this_thread::get_id();
    // The gate must be in place before addOverlay, since viewForOverlay hands it over when it
    // makes the view.
    auto gate = delegate_->gate = std::make_shared<DrawingGate>();
    auto overlay = std::make_shared<SolidOverlay>();
    map_->addOverlay(overlay);
    // settle() would not do here: the area cannot become complete while the gate holds a tile.
    ASSERT_TRUE(runUntil([&] {
        map_->layoutIfNeeded();
        return gate->isDrawing();
    }));
    // The map's and the recorder's references go while the worker is still inside drawMapRect, so
    // the view's end falls to whoever holds it for the drawing. Opening the gate earlier could let
    // the drawing finish first, and the test would prove nothing.
    map_->removeOverlay(overlay);
    delegate_->overlayView.reset();
    gate->release();
    // Waiting with runUntil keeps the main loop turning, so that work handed back to the main
    // thread can run.
    ASSERT_TRUE(runUntil([&] { return gate->destroyedThread().has_value(); }));
    EXPECT_EQ(*gate->destroyedThread(), mainThread);
}

TEST_F(MapViewTest, PanPinchAndTapsMoveTheMapAsOneRegionChangeEach) {
    ASSERT_TRUE(settle());
    const auto start = map_->centerCoordinate();
    const ZoomScale scale = map_->zoomScale();
    delegate_->willChange = delegate_->didChange = 0;

    // The finger moves 100 points to the left and takes the map along, so the centre goes east.
    // The height stays the same, and so does the latitude.
    window_->swipe({250, 300}, {150, 300});
    EXPECT_GT(map_->centerCoordinate().longitude, start.longitude);
    EXPECT_NEAR(map_->centerCoordinate().latitude, start.latitude, 1e-6);
    EXPECT_EQ(delegate_->willChange, 1);
    EXPECT_EQ(delegate_->didChange, 1);

    window_->pinch({187.5, 333.5}, 100, 200);
    // The fingers go from 100 to 200 points apart, which doubles the scale.
    EXPECT_NEAR(map_->zoomScale() / scale, 2, 0.1);
    EXPECT_EQ(delegate_->didChange, 2);

    const ZoomScale pinched = map_->zoomScale();
    window_->tapAt({100, 100});
    advance(0.05);
    // The second tap comes 0.05 seconds after the first at the same place, so the two count as a
    // double tap, which zooms in by exactly one level. The second that follows lets the zoom
    // finish.
    window_->tapAt({100, 100});
    advance(1);
    EXPECT_NEAR(map_->zoomScale() / pinched, 2, 1e-6);
    ASSERT_TRUE(settle());
}

TEST_F(MapViewTest, AnnotationViewsSitOnTheirCoordinatesAndSelectOnTap) {
    auto pin = std::make_shared<PointAnnotation>(LocationCoordinate2D{40.0, -89.0});
    map_->addAnnotation(pin);
    ASSERT_EQ(delegate_->added.size(), 1u);
    map_->layoutIfNeeded();
    const auto at = map_->convertCoordinateToPoint(pin->coordinate());
    // Exact equality is meant: the view is placed by the same conversion that the test makes.
    EXPECT_EQ(delegate_->added[0]->center(), at);

    window_->tapAt(at);
    advance(1);
    EXPECT_EQ(delegate_->selected, 1);
    EXPECT_EQ(map_->selectedAnnotations().size(), 1u);

    map_->setCenterCoordinate({41.0, -88.0});
    map_->layoutIfNeeded();
    // The coordinate is unchanged but its point in the view is not, so the annotation view has to
    // follow at the next layout.
    EXPECT_EQ(delegate_->added[0]->center(), map_->convertCoordinateToPoint(pin->coordinate()));
    map_->removeAnnotation(pin);
    EXPECT_TRUE(map_->annotations().empty());
    // The recorder still owns the view, so it can be asked whether it has left the map.
    EXPECT_FALSE(delegate_->added[0]->superview());
}

}  // namespace
