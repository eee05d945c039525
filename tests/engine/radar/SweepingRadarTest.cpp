// The sweep drawn with a real GL context (llvmpipe): the disc's placement, a read-back
// pixel at a known bearing and range, and the whole sweep over a map (golden image).
#include <atomic>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "StationPaths.hpp"
#include "cli/demo/DemoService.hpp"
#include "cli/demo/DemoTileService.hpp"
#include "engine/context/KZJEngineContext.hpp"
#include "engine/foundation/layers/KZJOverlay.hpp"
#include "engine/foundation/settings/KZJSettings.hpp"
#include "engine/geodata/drawing/RadarObjectsDrawer.hpp"
#include "engine/geodata/managers/GeoFamilyTable.hpp"
#include "engine/geodata/managers/KZJGeoObjectManager.hpp"
#include "engine/geodata/overlay/KZJGeoOverlayView.hpp"
#include "engine/geodata/overlay/KZJGeoOverlayViewController.hpp"
#include "engine/mapview/KZJMapView.hpp"
#include "engine/mapview/MapViewController.hpp"
#include "engine/opengl/KZJGLSweepingRadarProgram.hpp"
#include "engine/radar/KZJSweepingRadarAccessory.hpp"
#include "engine/radar/KZJSweepingRadarGLViewController.hpp"
#include "engine/radar/KZJSweepingRadarManager.hpp"
#include "engine/radar/RadarData.hpp"
#include "engine/radar/RadarOverlayView.hpp"
#include "engine/radar/RadarTestSupport.hpp"
#include "platform/ui/AlertView.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Screen.hpp"
#include "platform/ui/Window.hpp"
#include "support/Golden.hpp"
#include "support/MainLoopTest.hpp"

namespace {

using namespace engine;
using platform::map::MapRect;

// Four palette colours, one per quadrant of bearings (north-east red, south-east green,
// south-west blue, north-west white); bins beyond half the range are transparent.
RadarData quadrantScan() {
    // The colours are plain and differ by quadrant, so a mirrored or rotated sweep would show up
    // as a wrong colour at a probe point.
    RadarData data;
    data.beamLength = 100000;
    data.centerPoint = {40, -89};
    auto& image = data.textureImageData;
    image.width = 100;
    image.height = 360;
    // Starts wholly transparent; the bins that the loop does not fill stay that way.
    image.imageData.assign(100 * 360 * 4, 0);
    const std::uint8_t colours[4][4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
    for (int row = 0; row < 360; ++row) {
        for (int bin = 0; bin < 50; ++bin) {
            // Row 90, bin 0 starts at byte 9000 x 4 = 36000 and is the first pixel of the second
            // colour, since 90 / 90 = 1.
            std::copy(colours[row / 90], colours[row / 90] + 4, image.imageData.begin() + (row * 100 + bin) * 4);
        }
    }
    return data;
}

class SweepingRadarGLTest : public testing_support::MainLoopTest {};

TEST_F(SweepingRadarGLTest, TheDiscFillsItsMapRectangle) {
    // The visible rectangle spans x from 1000 to 1400, with its centre at 1200.
    const MapRect visible{{1000, 2000}, {400, 200}};
    // A disc covering exactly what is visible needs no move and no scaling, hence the identity
    // matrix.
    auto same = KZJSweepingRadarGLViewController::placementMatrix(visible, visible);
    const auto identity = identityMatrix();
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(identity[i], same[i], 1e-6) << i;
    // Half as wide, centred in the right half: tx 0.5, sx 0.5.
    auto right = KZJSweepingRadarGLViewController::placementMatrix({{1200, 2000}, {200, 200}}, visible);
    // The disc's centre, 1300, is 100 to the right of the view's centre, and half the view's width
    // is 200: 100 / 200 = 0.5. Elements 12 and 13 hold the translation, as in OpenGL's column
    // order.
    EXPECT_NEAR(0.5, right[12], 1e-6);
    EXPECT_NEAR(0.5, right[0], 1e-6);
    // The height is the same as the view's and so is the vertical centre, so y keeps scale 1 and
    // offset 0.
    EXPECT_NEAR(1.0, right[5], 1e-6);
    EXPECT_NEAR(0.0, right[13], 1e-6);
}

TEST_F(SweepingRadarGLTest, AReadBackPixelAtAKnownBearingAndRangeHasThePaletteColour) {
    KZJSweepingRadarGLViewController controller({0, 0, 200, 200}, {});
    controller.setViewFrame({0, 0, 200, 200}, 1.0);
    // The drawing is started before the program is looked for, and before the position and the
    // scan are handed over.
    controller.drawAnimatedWithFrameInterval(2);
    ASSERT_TRUE(controller.sweepingRadarProgram());
    const MapRect rect{{0, 0}, {1000, 1000}};
    // With the same rectangle for disc and view, the disc is centred at pixel (100, 100) with a
    // radius of 100 pixels.
    controller.updatePositionRadarRect(rect, rect);
    controller.setRadarData(quadrantScan());

    // The scan waits behind the arm until the arm has come round once.
    controller.setArmAngle(4.0f);
    controller.drawFrame();
    controller.setArmAngle(0.1f);
    controller.drawFrame();
    auto image = controller.view()->presentedImage();
    ASSERT_TRUE(image);
    ASSERT_EQ(200, image->pixelWidth());
    struct Probe {
        int x, y;
        platform::ui::Color colour;
    };
    // Bearing 45 degrees (north-east) at a quarter of the range, then south-east,
    // south-west and north-west; beyond half the range and outside the disc: nothing.
    const Probe probes[] = {
        {118, 82, {1, 0, 0, 1}}, {118, 118, {0, 1, 0, 1}},      {82, 118, {0, 0, 1, 1}},
        {82, 82, {1, 1, 1, 1}},  {100 + 60, 100, {0, 0, 0, 0}}, {3, 3, {0, 0, 0, 0}},
    };
    for (const auto& p : probes) {
        const auto c = image->pixel(p.x, p.y);
        // 0.02 is about 5 steps of an 8-bit channel, which leaves room for rounding but not for a
        // mixture of two quadrants.
        EXPECT_NEAR(p.colour.r, c.r, 0.02) << p.x << "," << p.y;
        EXPECT_NEAR(p.colour.g, c.g, 0.02) << p.x << "," << p.y;
        EXPECT_NEAR(p.colour.b, c.b, 0.02) << p.x << "," << p.y;
        EXPECT_NEAR(p.colour.a, c.a, 0.02) << p.x << "," << p.y;
    }
    controller.stopDrawAnimation();
}

// The arm is driven by time between frames, so a gap without drawing must not turn into a jump.
TEST_F(SweepingRadarGLTest, TheArmTurnsPiOverSixASecondAndNothingAfterAResume) {
    KZJSweepingRadarGLViewController controller({0, 0, 64, 64}, {});
    controller.drawAnimatedWithFrameInterval(2);
    advance(1.0);
    // The first frame after the start adds nothing; then 29 frames of pi/180.
    EXPECT_NEAR(29 * M_PI / 180, controller.armAngle(), 1e-4);
    controller.pauseAnimation();
    // Had the pause counted, the arm would have moved on by 5 x pi/6, most of half a turn.
    advance(5.0);
    controller.resumeAnimation();
    // One frame's time and a hair more, so that a single frame falls due.
    advance(1.0 / 30 + 1e-6);
    EXPECT_NEAR(29 * M_PI / 180, controller.armAngle(), 1e-4) << "the first frame after a resume adds nothing";
    controller.drawAnimatedWithFrameInterval(2);
    EXPECT_EQ(1u, loop().timerCount()) << "a second start keeps the first timer";
    controller.stopDrawAnimation();
    // Stopping also releases the view's drawing context.
    EXPECT_FALSE(controller.view()->context());
}

// The whole sweep over a map: a demo site's scan downloaded from the demo service and shown
// turning over the engine's map.
class SweepingRadarMapTest : public testing_support::MainLoopTest {
protected:
    void SetUp() override {
        MainLoopTest::SetUp();
        // The tile routes are installed before the service starts, and its base URL is asked for
        // after that.
        service_ = std::make_unique<demo::DemoService>(STATION_DEMO_DIR);
        demo::DemoTileService::install(*service_);
        ASSERT_TRUE(service_->start());
        provider_ = std::make_shared<radar_test::RadarLayerProvider>();
        provider_->base = service_->baseUrl();
        // This layer alone has a frame. The test for a site without frames relies on the others
        // having none.
        provider_->versions["radar_kilx"] = {"20260101120000"};
        context_ = KZJEngineContext::create({tempDir_ / "tiles", tempDir_ / "data", tempDir_ / "preferences"});
        // Lets the map move to a site once its sweep is shown, which the first test measures.
        context_->settings().preferences().sweepingRadarAutoZoomEnabled = true;
        window_ = std::make_shared<platform::ui::Window>(platform::ui::Rect{0, 0, 320, 480});
        map_ = KZJMapView::create(window_->bounds(), context_);
        controller_ = MapViewController::create(window_->bounds(), context_, map_);
        // The accessory is given a data controller that reaches the demo service through the test
        // provider.
        accessory_ = std::make_shared<KZJSweepingRadarAccessory>(
            *controller_, RadarDataController::create(radar_test::environmentFor(provider_)));
        controller_->addAccessory(accessory_);
        window_->addSubview(map_);
        window_->makeKeyAndVisible();
        map_->setRegion({{39.8, -89.6}, {8, 8}});
    }
    void TearDown() override {
        // Tile loading is allowed to finish while the service can still answer. The objects that
        // use it go next, then the loop is reset, and the service stops after them.
        runUntil([&] { return !map_->isLoadingTiles(); });
        accessory_.reset();
        controller_.reset();
        map_.reset();
        window_.reset();
        loop().reset();
        service_->stop();
        MainLoopTest::TearDown();
    }

    std::unique_ptr<demo::DemoService> service_;
    std::shared_ptr<radar_test::RadarLayerProvider> provider_;
    std::shared_ptr<KZJEngineContext> context_;
    std::shared_ptr<platform::ui::Window> window_;
    std::shared_ptr<KZJMapView> map_;
    std::shared_ptr<MapViewController> controller_;
    std::shared_ptr<KZJSweepingRadarAccessory> accessory_;
};

TEST_F(SweepingRadarMapTest, ADemoSitesSweepTurnsOverTheMap) {
    auto manager = accessory_->manager();
    // Type 1 is the one for which the test environment returns a provider.
    const RadarSite site{"radar_kilx", "KILX", 1, {40.1505, -89.3368}};
    manager->displayRadar(site);
    // The id becomes set once the sweep is shown. A failed download leaves it empty, as the test
    // for a site without frames checks.
    ASSERT_TRUE(runUntil([&] { return manager->selectedRadarID() == std::optional<std::string>("radar_kilx"); }));
    ASSERT_TRUE(manager->radarOverlayView());
    EXPECT_EQ(1u, map_->overlays().size());
    manager->displayRadar(site);  // the site shown: no second download
    advance(0.5);                 // the zoom to the site's 464 km

    const auto region = map_->region();
    EXPECT_NEAR(40.15, region.center.latitude, 0.05);
    EXPECT_NEAR(-89.34, region.center.longitude, 0.05);

    // One turn and a little more: the scan has been revealed all round.
    advance(12.5);
    // The picture is compared with a stored one, so the map's tiles must all be in place first.
    ASSERT_TRUE(runUntil([&] {
        map_->layoutIfNeeded();
        return map_->isVisibleAreaComplete();
    }));
    auto& gl = manager->radarOverlayView()->radarViewController();
    EXPECT_EQ(gl.view()->dumpText(), "Radar sweep of KILX");
    // Read before the picture is taken, so the angle and the first picture belong to the same
    // moment.
    const float before = gl.armAngle();
    auto shot = window_->renderImage();
    ASSERT_TRUE(shot);
    EXPECT_TRUE(testing_support::matchesGolden(*shot, "engine/sweeping_radar", 24, 0.02));

    advance(1.0);
    // The angle may pass through a full turn in this second. From 6.20 it goes to 0.44, a
    // difference of -5.76; adding 2 pi brings back 0.52, which is pi/6.
    EXPECT_NEAR(M_PI / 6, std::fmod(gl.armAngle() - before + 2 * M_PI, 2 * M_PI), 1e-3);
    auto later = window_->renderImage();
    ASSERT_TRUE(later);
    int changed = 0;
    // Every second pixel in both directions is sampled, a quarter of the picture, and a change in
    // green of more than 0.1 counts.
    for (int y = 0; y < shot->pixelHeight(); y += 2) {
        for (int x = 0; x < shot->pixelWidth(); x += 2) {
            const auto a = shot->pixel(x, y), b = later->pixel(x, y);
            if (std::fabs(a.g - b.g) > 0.1) ++changed;
        }
    }
    EXPECT_GT(changed, 100) << "a second later the arm's glow has moved";

    // Removing the radar clears both the overlay on the map and the selection.
    manager->removeRadar();
    EXPECT_TRUE(map_->overlays().empty());
    EXPECT_FALSE(manager->selectedRadarID());
}

TEST_F(SweepingRadarMapTest, TappingARadarSiteIconShowsThatSitesSweep) {
    auto overlay = std::make_shared<KZJOverlay>();
    overlay->setOverlayID(kRadarSitesDataType);
    // The site icons are parsed from a fixture and handed to the drawer directly, so this test
    // does not depend on loading the overlay over the network.
    auto sites = geoFamilyForDataType(kRadarSitesDataType)->create(overlay);
    const std::string document =
        testing_support::readFile(testing_support::fixturePath("engine/geodata/radar_sites.gml"));
    EXPECT_TRUE(sites->parseData(document).ok());
    auto drawer = std::dynamic_pointer_cast<RadarObjectsDrawer>(
        controller_->geoOverlayViewController()->geoOverlayView()->getGeoDrawerForKey("GeoRadarObject"));
    ASSERT_TRUE(drawer);
    drawer->addGeoObjects(sites->geoObjects());

    const auto p = map_->convertCoordinateToPoint({40.15, -89.34}, map_.get());
    // A tap is a 24 x 24 point square around the icon. The call returns false although it hits the
    // site: the effect to look for is the sweep that it starts.
    EXPECT_FALSE(drawer->objectsInRect({{p.x - 12, p.y - 12}, {24, 24}}, *map_));
    auto manager = accessory_->manager();
    ASSERT_TRUE(runUntil([&] { return manager->selectedRadarID() == std::optional<std::string>("radar_kilx"); }));
    // The drawer heard of the change: the icons fade 5 s from now.
    ASSERT_TRUE(runUntil([&] { return drawer->isIconsHidingScheduled(); }));
}

// Counts the downloads that ended without a sweep.
struct CanceledChanges : RadarUpdateProtocol {
    // Atomic, so that it can be counted on one thread and read by the test on another.
    std::atomic<int> canceled{0};
    void radarChangeCanceled(const RadarSite&) override { ++canceled; }
};

TEST_F(SweepingRadarMapTest, ASiteWhoseRadarLayerHasNoFramesTellsTheUserOnce) {
    auto manager = accessory_->manager();
    auto events = std::make_shared<CanceledChanges>();
    manager->addUpdateDelegate(events);
    const RadarSite klsx{"radar_klsx", "KLSX", 1, {38.6989, -90.6828}};  // the provider lists no frames for it
    manager->displayRadar(klsx);
    // The failure is found asynchronously, so the test waits for the alert instead of expecting it
    // at once.
    ASSERT_TRUE(runUntil([&] { return platform::ui::AlertView::topAlert() != nullptr; }));
    auto alert = platform::ui::AlertView::topAlert();
    EXPECT_EQ(alert->title(), "Radar Unavailable");
    EXPECT_EQ(alert->message(), "There is no radar data for KLSX at the moment. Please try again later.");
    EXPECT_EQ(events->canceled.load(), 1);
    EXPECT_FALSE(manager->selectedRadarID());

    // A second tap while the alert is up fails the same way, without a second alert.
    manager->displayRadar(klsx);
    ASSERT_TRUE(runUntil([&] { return events->canceled.load() == 2; }));
    // An alert still queued on the main loop would appear here, so the count below is taken after
    // it had its chance.
    loop().drain();
    EXPECT_EQ(platform::ui::AlertView::visibleAlerts().size(), 1u);
    ASSERT_TRUE(alert->pressButton("OK"));

    // A site with frames still shows, with no alert.
    manager->displayRadar({"radar_kilx", "KILX", 1, {40.1505, -89.3368}});
    ASSERT_TRUE(runUntil([&] { return manager->selectedRadarID() == std::optional<std::string>("radar_kilx"); }));
    EXPECT_TRUE(platform::ui::AlertView::visibleAlerts().empty());
    // The delegate is taken off by its raw pointer before the local object goes out of scope.
    manager->removeUpdateDelegate(events.get());
}

// Counts the sweep's settings refreshes (on the data controller's queue).
struct SettingsEvents : RadarUpdateProtocol {
    // Atomic because the callbacks come on that queue while the test reads the counters on its own
    // thread.
    std::atomic<int> willUpdate{0};
    std::atomic<int> didUpdate{0};
    void radarSettingsWillUpdate() override { ++willUpdate; }
    void radarSettingsDidUpdate() override { ++didUpdate; }
};

TEST_F(SweepingRadarMapTest, AnotherTiltHidesTheSweepUntilItsScanIsInAndThenTurnsOn) {
    auto manager = accessory_->manager();
    manager->displayRadar({"radar_kilx", "KILX", 1, {40.1505, -89.3368}});
    ASSERT_TRUE(runUntil([&] { return manager->selectedRadarID().has_value(); }));
    auto events = std::make_shared<SettingsEvents>();
    manager->addUpdateDelegate(events);
    // Were it registered twice, one refresh would raise each counter to 2 and the checks below
    // would fail.
    manager->addUpdateDelegate(events);  // once only

    const auto list = manager->radarDataController()->radarMetaDataArray();
    ASSERT_TRUE(list);
    ASSERT_EQ(5u, list->size());
    // The entry at index 2 is one of the five scans offered for the site.
    manager->radarDataController()->setNewCurrentMetaDataObject(list->at(2));
    ASSERT_TRUE(runUntil([&] { return events->didUpdate.load() == 1; }));
    EXPECT_EQ(1, events->willUpdate.load());
    auto view = manager->radarOverlayView();
    ASSERT_TRUE(view);
    // The refresh may be reported before the view is visible again, so this is a wait of its own.
    ASSERT_TRUE(runUntil([&] { return !view->isHidden(); }));

    // Shown again, the sweep turns again.
    const float before = view->radarViewController().armAngle();
    advance(1.0);
    // One second turns the arm by about 0.52. If it passes zero meanwhile, the plain difference is
    // about 5.76, so the check holds in both cases.
    EXPECT_GT(std::fabs(view->radarViewController().armAngle() - before), 0.3f);
    manager->removeUpdateDelegate(events.get());
}

}  // namespace

namespace {

// The manager must store a scan on the overlay when there is no view to give it to, and the view
// made later must pick it up from there.
TEST_F(SweepingRadarGLTest, AScanArrivingBeforeTheOverlaysViewIsKeptForIt) {
    demo::DemoService service(STATION_DEMO_DIR);
    demo::DemoTileService::install(service);
    ASSERT_TRUE(service.start());
    auto provider = std::make_shared<radar_test::RadarLayerProvider>();
    provider->base = service.baseUrl();
    provider->versions["radar_kdvn"] = {"20260101120000"};
    auto context = KZJEngineContext::create({tempDir_ / "tiles", tempDir_ / "data", tempDir_ / "preferences"});
    // A map nobody answers for: its radar overlay gets no view when added.
    auto map = KZJMapView::create({0, 0, 200, 200}, context);
    {
        // The inner block ends the manager's life before the service is stopped.
        auto manager =
            KZJSweepingRadarManager::create(map, RadarDataController::create(radar_test::environmentFor(provider)));
        // Only the layer id and the name are given; the site's other fields keep their defaults.
        manager->displayRadar({"radar_kdvn", "KDVN"});
        ASSERT_TRUE(runUntil([&] { return manager->selectedRadarID().has_value(); }));
        ASSERT_TRUE(manager->radarOverlay());
        EXPECT_FALSE(manager->radarOverlayView());
        // The scan is held by the overlay even though no view exists yet.
        ASSERT_TRUE(manager->radarOverlay()->radarData());

        // Asking for the view by hand does what a map's delegate would do later.
        auto view = std::dynamic_pointer_cast<RadarOverlayView>(manager->viewForOverlay(manager->radarOverlay()));
        ASSERT_TRUE(view);
        ASSERT_TRUE(view->radarViewController().sweepingRadarProgram());
        // The texture shows that the scan went all the way from the overlay to the GL program,
        // with no second download asked for.
        EXPECT_TRUE(view->radarViewController().sweepingRadarProgram()->hasScanTexture());
        manager->removeRadar();
        EXPECT_TRUE(map->overlays().empty());
    }
    service.stop();
}

}  // namespace
