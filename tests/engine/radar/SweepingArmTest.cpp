// The sweep arm of radar layers and the range rings: sizes follow the map's scale.
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/connectivity/KZJCache.hpp"
#include "engine/connectivity/KZJConnectionManager.hpp"
#include "engine/context/KZJEngineContext.hpp"
#include "engine/datasources/KZJDataProvider.hpp"
#include "engine/datasources/KZJTilvex30DataProvider.hpp"
#include "engine/foundation/layers/DataProviderConfiguration.hpp"
#include "engine/foundation/layers/KZJMultiLayer.hpp"
#include "engine/foundation/settings/KZJLayersSettings.hpp"
#include "engine/foundation/settings/KZJSettings.hpp"
#include "engine/foundation/util/KZJConstants.hpp"
#include "engine/mapview/KZJMapView.hpp"
#include "engine/mapview/MapViewController.hpp"
#include "engine/radar/KZJSweepingRadarAccessory.hpp"
#include "engine/radar/RangeRingsAnnotation.hpp"
#include "engine/radar/RangeRingsAnnotationView.hpp"
#include "engine/radar/SweepingArmAnnotation.hpp"
#include "engine/radar/SweepingArmBackGrid.hpp"
#include "engine/radar/SweepingArmManager.hpp"
#include "engine/radar/SweepingArmView.hpp"
#include "platform/foundation/NotificationCenter.hpp"
#include "platform/map/Annotation.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/ImageView.hpp"
#include "platform/ui/Screen.hpp"
#include "platform/ui/Window.hpp"
#include "support/LoopbackServer.hpp"
#include "support/MainLoopTest.hpp"

namespace {

using namespace engine;

// Gives each test a 320 x 480 map with an engine context of its own, stored under the test's
// temporary directory.
class SweepingArmTest : public testing_support::MainLoopTest {
protected:
    void SetUp() override {
        MainLoopTest::SetUp();
        const auto root = tempDir_ / "engine";
        context_ = KZJEngineContext::create({root / "tiles", root / "data", root / "preferences"});
        map_ = KZJMapView::create({0, 0, 320, 480}, context_);
    }
    void TearDown() override {
        // The map goes before the context it was created with. The loop is reset in between, while
        // the fixture still holds the context, and the base class finishes last.
        map_.reset();
        loop().reset();
        context_.reset();
        MainLoopTest::TearDown();
    }
    // A world `worldPoints` wide around the radar.
    void setWorldWidth(double worldPoints) {
        // The view is 320 points wide and so shows 320 / worldPoints of the world: for 32768 that
        // is 1/102.4 of the world's side.
        const double width = 320 * platform::map::kMapSizeWorldSide / worldPoints;
        const auto centre = platform::map::mapPointForCoordinate({40, -89});
        // The rectangle is centred on the radar and 1.5 times as high as wide, the same shape as
        // the 320 x 480 view, so fitting it does not change the intended scale.
        map_->setVisibleMapRect({{centre.x - width / 2, centre.y - width * 0.75}, {width, width * 1.5}});
    }

    KZJSettings& settings() const { return context_->settings(); }

    std::shared_ptr<KZJEngineContext> context_;
    std::shared_ptr<KZJMapView> map_;
};

TEST_F(SweepingArmTest, AHundredMileArmIsAboutOneThirtyTwoPointsInAWorldOf32768) {
    setWorldWidth(32768);
    ASSERT_NEAR(32768, map_->mapSize(), 1);
    auto annotation = std::make_shared<SweepingArmAnnotation>(platform::map::LocationCoordinate2D{40, -89}, map_);
    // Length and speed are not set here, so these are the annotation's defaults: 100 miles, and
    // 100 seconds for a turn.
    EXPECT_EQ(100.0f, annotation->length());
    EXPECT_EQ(100.0, annotation->speed());
    auto view = SweepingArmView::create(annotation);
    ASSERT_TRUE(view);
    // 100 miles are about 160.9 km. As a share of an equator of roughly 40000 km, times 32768
    // points, that is close to 131.7; the length follows the equator's scale.
    EXPECT_NEAR(131.7, view->getLengthInPixels(), 0.1);
    // The view is twice the arm's length wide, so that the arm can turn about its middle.
    EXPECT_NEAR(263.5, view->bounds().width(), 0.2);
    // An annotation of another class gets a null view instead of an arm.
    EXPECT_FALSE(SweepingArmView::create(std::make_shared<platform::map::PointAnnotation>()));

    // It turns once every 100 s of the run loop's clock, and a pause holds it.
    EXPECT_TRUE(view->isAnimating());
    advance(25);
    // 25 of 100 seconds is a quarter turn.
    EXPECT_NEAR(M_PI / 2, view->currentAngle(), 1e-6);
    // The drawn arm may trail the exact angle by a little more than one second's turn, which is 2
    // pi / 100 = 0.063.
    EXPECT_NEAR(M_PI / 2, view->armView()->angle(), 0.07);
    view->switchLooping(true);
    EXPECT_TRUE(view->isHidden());
    // These 40 seconds must not count. The turn ends at 25 + 25 = 50 seconds, which is pi; with
    // the hold counted it would stand at 1.8 pi.
    advance(40);
    view->switchLooping(false);
    advance(25);
    EXPECT_NEAR(M_PI, view->currentAngle(), 1e-6) << "the turn goes on where it stopped";
}

// Makes the active layer one whose sublayer draws a 100-mile arm at 40 N, 89 W.
void addArmLayer(KZJSettings& settings) {
    auto layers =
        std::dynamic_pointer_cast<KZJLayersSettings>(settings.createSubSettingsObjectForClassName("KZJLayersSettings"));
    // In a helper this assertion ends the helper alone. The calling test goes on and fails at its
    // own checks.
    ASSERT_TRUE(layers);
    auto arm = std::make_shared<KZJLayer>();
    arm->setArmNeedDrawArm(true);
    arm->setArmPosition({40, -89});
    arm->setArmLength(100);
    arm->setArmSpeed(100);
    arm->setArmOpaqueness(0.5f);
    auto layer = std::make_shared<KZJMultiLayer>();
    // The arm's settings sit on a sublayer, so a search for radars has to look inside the layers
    // and not just at them.
    layer->layers().push_back(arm);
    layer->setDefinitionID("local radar");
    layers->layersArray().push_back(layer);
    // Index 0 is the layer added above as long as the list was empty before.
    settings.setActiveLayer(0);
}

TEST_F(SweepingArmTest, AnArmLayerGetsOneArmAndTheMapCentredOnIt) {
    EXPECT_FALSE(SweepingArmManager::checkIfLayersContainRadars(settings()));
    addArmLayer(settings());
    EXPECT_TRUE(SweepingArmManager::checkIfLayersContainRadars(settings()));

    auto manager = SweepingArmManager::create(map_);
    // The second round is the real check: a manager that added an arm without removing the old one
    // would leave two annotations.
    for (int i = 0; i < 2; ++i) {
        platform::postNotification(platform::NotificationCenter::defaultCenter(), gTileWasChanged, &settings(), false);
        // Draining after each post lets the work queued by one change finish before the next
        // change arrives.
        loop().drain();
    }
    ASSERT_EQ(1u, map_->annotations().size()) << "each change replaces the arm";
    auto annotation = std::dynamic_pointer_cast<SweepingArmAnnotation>(map_->annotations().front());
    ASSERT_TRUE(annotation);
    // The opacity set on the sublayer has travelled through the manager to the annotation.
    EXPECT_FLOAT_EQ(0.5f, annotation->alpha());
    // Gives the map time to finish moving before its region is read.
    advance(0.5);
    // 1.2 x 100 miles, about 193 km, across the narrower side (the map's width).
    const auto region = map_->region();
    EXPECT_NEAR(40, region.center.latitude, 0.01);
    // 193121.3 m divided by the length of a degree of longitude at 40 N, 111319.5 x cos(40
    // degrees) = about 85276 m, is roughly 2.26 degrees.
    EXPECT_NEAR(193121.3 / (111319.5 * std::cos(40 * M_PI / 180)), region.span.longitudeDelta, 0.1);
}

// The arm turns while the newest frame of its layer is at most ten minutes old, by the
// tile service's own frames: 600 s old turns, 601 s old stops.
TEST_F(SweepingArmTest, AnArmStopsOnceItsNewestFrameIsOverTenMinutesOld) {
    testing_support::LoopbackServer server;
    server.server.Get(R"(/tilesvc/r1/en-US/m7/map9/settings\.json)",
                      [](const httplib::Request&, httplib::Response& response) {
                          response.set_content(R"({"layers": [{"id": "radar", "maxZoom": 9}]})", "application/json");
                      });
    // The base URL is read when a request comes in, by which time the server has been started.
    server.server.Get(R"(/tilesvc/r1/en-US/m7/map9/capability\.json)", [&server](const httplib::Request&,
                                                                                 httplib::Response& response) {
        const nlohmann::json capability{
            {"uri", server.baseUrl() + "/tile/{n}/{v}/{z}/{x}/{y}.png"},
            {"layers", {{{"n", "radar"}, {"e", "obs"}, {"v", {{{"c", "c5"}, {"t", "20260101000500"}}}}}}}};
        response.set_content(capability.dump(), "application/json");
    });
    // The test needs the list of frames and no pictures, so tile requests may fail.
    server.server.Get(R"(/tile/.*)",
                      [](const httplib::Request&, httplib::Response& response) { response.status = 404; });
    server.server.Get("/probe", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("ok", "text/plain");
    });
    server.start();
    // A second context beside the fixture's, with directories of its own, because this one is
    // configured for the local tile service.
    auto context = KZJEngineContext::create({tempDir_ / "tiles", tempDir_ / "data", {}, {}});
    auto& settings = context->settings();
    // Domain, release, culture, member and map id together make up the path
    // /tilesvc/r1/en-US/m7/map9 that the handlers above serve.
    ASSERT_TRUE(settings.parseConfig("<Config><ServicesURL>" + server.baseUrl() +
                                         "/probe</ServicesURL><Tilvex><Version>3.0</Version><Domain>" +
                                         server.baseUrl() +
                                         "/tilesvc</Domain><Release>r1</Release><Culture>en-US</Culture>"
                                         "<MemberID>m7</MemberID><MapID>map9</MapID></Tilvex></Config>",
                                     false));
    addArmLayer(settings);
    auto config = std::make_shared<DataProviderConfiguration>();
    config->setDataProviderType(DataProviderConfiguration::kTileService);
    // Ties the arm's sublayer to the service's layer "radar", whose newest frame then decides
    // whether the arm turns.
    config->parameters()[gLayerPastIdKey] = "radar";
    settings.mapLayerAtIndex(0)->layers().front()->setDataProviderConfig(config);
    settings.publishSnapshot();
    context->connectionManager().enable();
    auto provider = context->dataProvider().tilvex30DataProvider();
    provider->waitUntilUpdatesFinished();
    // The frame list must have arrived before the view is made. Without it the checks on the arm
    // would say nothing about a frame's age.
    ASSERT_EQ(provider->versionsForLayer("radar"), std::vector<std::string>{"20260101000500"});
    loop().drain();                      // the re-poll's scheduling hops to the main loop
    provider->invalidatePollingTimer();  // no re-poll while the clock moves

    auto map = KZJMapView::create({0, 0, 320, 480}, context);
    auto annotation = std::make_shared<SweepingArmAnnotation>(platform::map::LocationCoordinate2D{40, -89}, map);
    // The frame is stamped 00:05:00, which is 300 s on this clock, so 900 gives an age of exactly
    // 600 s and 901 gives 601 s.
    clock_->setNow(platform::seconds(900));  // 00:15:00 UTC
    auto view = SweepingArmView::create(annotation);
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->isAnimating()) << "600 s old";
    clock_->setNow(platform::seconds(901));
    // Moving the clock posts nothing by itself. This notification has the view judge the age
    // again, and the drain lets queued handling run before the check.
    platform::NotificationCenter::defaultCenter().post(gForceTileViewRedrawing, &map->settings());
    loop().drain();
    EXPECT_FALSE(view->isAnimating()) << "601 s old";
}

// A map's controller makes a sweep-arm manager only once a layer sweeps; its arm then lies
// above range rings shown after it.
TEST_F(SweepingArmTest, OnlyAMapWithASweepingLayerGetsAnArmAboveItsRings) {
    auto window = std::make_shared<platform::ui::Window>(platform::ui::Rect{0, 0, 320, 480});
    auto controller = MapViewController::create(window->bounds(), context_, map_);
    auto accessory = std::make_shared<KZJSweepingRadarAccessory>(*controller);
    controller->addAccessory(accessory);
    window->addSubview(map_);
    window->makeKeyAndVisible();
    setWorldWidth(32768);

    // First a change while no layer sweeps, which must leave the accessory without a manager and
    // the map without annotations.
    platform::postNotification(platform::NotificationCenter::defaultCenter(), gTileWasChanged, &settings(), false);
    loop().drain();
    EXPECT_FALSE(accessory->sweepingArmManager());
    EXPECT_TRUE(map_->annotations().empty());

    addArmLayer(settings());
    platform::postNotification(platform::NotificationCenter::defaultCenter(), gTileWasChanged, &settings(), false);
    loop().drain();
    ASSERT_TRUE(accessory->sweepingArmManager());
    // The rings are added after the arm, so plain insertion order would draw them on top of it.
    map_->addAnnotation(std::make_shared<RangeRingsAnnotation>(platform::map::LocationCoordinate2D{40, -89}, map_));
    // Laying out the map gives the annotations their views, which the loop below looks up.
    map_->layoutIfNeeded();
    loop().drain();

    std::shared_ptr<platform::ui::View> arm, rings;
    for (const auto& annotation : map_->annotations()) {
        auto view = map_->viewForAnnotation(annotation);
        if (std::dynamic_pointer_cast<SweepingArmView>(view)) arm = view;
        if (std::dynamic_pointer_cast<RangeRingsAnnotationView>(view)) rings = view;
    }
    ASSERT_TRUE(arm && rings);
    // Positions in a list of subviews can be compared only when both views share the same parent.
    ASSERT_EQ(arm->superview(), rings->superview());
    const auto& order = arm->superview()->subviews();
    // Later subviews are drawn over earlier ones, so the arm needs the larger index.
    EXPECT_GT(std::find(order.begin(), order.end(), arm) - order.begin(),
              std::find(order.begin(), order.end(), rings) - order.begin());
    // The controller and the window go first, then the test waits for the cache's work to end
    // before the fixture lets go of the context.
    controller.reset();
    window.reset();
    context_->cache().waitUntilSweepsFinished();
}

TEST_F(SweepingArmTest, TheGridTypeChoosesWhatIsDrawn) {
    SweepingArmBackGrid grid({0, 0, 200, 200}, 0);
    EXPECT_EQ(0, grid.type()) << "as its engine stored it";
    auto draw = [&] {
        // Each call draws into a new picture, so a result shows the grid's present type and
        // nothing left from an earlier one.
        return platform::ui::Image::draw({200, 200}, 1, [&](_cairo* cr) { grid.drawRect(cr, {0, 0, 200, 200}); });
    };
    // (100, 0) is the middle of the top edge, where a circle filling the 200 x 200 view touches
    // it.
    EXPECT_EQ(0.0, draw()->pixel(100, 0).a);
    grid.setType(2);
    EXPECT_GT(draw()->pixel(100, 0).a, 0.3) << "the outer circle";
    // (100, 50) lies on the vertical line through the centre, halfway to the edge: a cross passes
    // through it and the outer circle does not.
    EXPECT_EQ(0.0, draw()->pixel(100, 50).a) << "no cross";
    grid.setType(1);
    EXPECT_GT(draw()->pixel(100, 50).a, 0.3) << "the cross";
}

TEST_F(SweepingArmTest, RangeRingPicturesAreCappedAtOneThousandTwentyFourPixels) {
    setWorldWidth(1 << 20);  // deep enough for rings of a hundred kilometres to stay round
    RangeRingsAnnotation probe({40, -89}, map_);
    probe.addRingWithRadius(1);
    // The width of a ring of radius 1 is the number of pixels per unit of radius. Dividing a
    // wanted width by it gives the radius to ask for.
    const double perMile = probe.getSizeForRing(*probe.rangeRings().front()).width;
    ASSERT_GT(perMile, 0);

    auto rings = std::make_shared<RangeRingsAnnotation>(platform::map::LocationCoordinate2D{40, -89}, map_);
    // These two rings would be 2048 and 1024 pixels wide if drawn at full size.
    rings->addRingWithRadius(static_cast<float>(2048 / perMile));
    rings->addRingWithRadius(static_cast<float>(1024 / perMile));
    // The reported size is the uncapped one; the limit applies to the picture alone.
    EXPECT_NEAR(2048, rings->getRingsMaxSize().width, 0.5);
    auto drawn = rings->image();
    ASSERT_TRUE(drawn);
    const auto image = *drawn;
    ASSERT_TRUE(image);
    // One pixel more than the 1024 the outer ring is scaled to.
    EXPECT_EQ(1025, image->pixelWidth());
    EXPECT_NEAR(1025, image->pixelHeight(), 1);
    // The outer ring is scaled to 1024 pixels, the inner to 512.
    EXPECT_GT(image->pixel(512, 0).a, 0.2);
    // With everything halved, the inner ring has a radius of 256, so its top is at 512 - 256 =
    // 256. Row 128 lies between the two rings and must be empty.
    EXPECT_GT(image->pixel(512, 256).a, 0.2);
    EXPECT_EQ(0.0, image->pixel(512, 128).a);

    // No ring, no picture: the view is told why rather than handed a null image.
    const auto empty = RangeRingsAnnotation({40, -89}, map_).image();
    ASSERT_FALSE(empty);
    EXPECT_EQ(empty.error().code, engine::kRangeRingsErrorNothingToDraw);
    EXPECT_EQ(empty.error().description, "could not scale Range Ring image for RangeRingsAnnotation");
}

TEST_F(SweepingArmTest, RingLabelsFromZoomLevelSevenAndOnlyWhenShown) {
    auto rings = std::make_shared<RangeRingsAnnotation>(platform::map::LocationCoordinate2D{40, -89}, map_);
    rings->addRingWithRadius(5);
    rings->addRingWithRadius(10);
    // With tiles of 256 points, 32768 / 256 = 128 = 2 to the power 7.
    setWorldWidth(32768);  // zoom level 7
    auto view = RangeRingsAnnotationView::create(rings);
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->isHidden()) << "range rings are off";
    EXPECT_TRUE(view->labelTexts().empty());

    settings().preferences().isShowRangeRings = true;
    // The preference is written directly, so the view is told to read it again.
    view->update();
    EXPECT_FALSE(view->isHidden());
    // One label for each ring.
    EXPECT_EQ(2u, view->labelTexts().size());
    EXPECT_TRUE(view->imageView()->image());

    // One level lower the labels go, while the preference for rings stays on.
    setWorldWidth(16384);  // zoom level 6
    view->update();
    EXPECT_TRUE(view->labelTexts().empty());

    platform::NotificationCenter::defaultCenter().post(engine::gDistanceToolSwitchON);
    // Back at a level where labels would show, so their absence can be put down to the distance
    // tool and not to the zoom.
    setWorldWidth(32768);
    view->updateImage();
    EXPECT_TRUE(view->labelTexts().empty()) << "the distance tool holds the rings";
    // The notification centre is shared by the whole process, so the tool is switched off again
    // for what may still be listening.
    platform::NotificationCenter::defaultCenter().post(engine::gDistanceToolSwitchOFF);
}

TEST(RangeRingsTest, AFiveMileRingSpansSixteenKilometres) {
    // Unit 0 is the statute mile: 2 x 5 x 1.609344 km. Unit 2 is the nautical mile and unit 1 the
    // kilometre.
    EXPECT_NEAR(16.09344, 2 * 5 * RangeRingsAnnotation::kilometresPerUnit(0), 1e-9);
    EXPECT_NEAR(1.852, RangeRingsAnnotation::kilometresPerUnit(2), 1e-9);
    EXPECT_NEAR(1.0, RangeRingsAnnotation::kilometresPerUnit(1), 1e-9);
}

}  // namespace
