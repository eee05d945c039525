// The marine and radar-site overlays of the demo configuration over the engine's map: loaded
// from the demo tile service, drawn, and explained by their callout rows.
#include <gtest/gtest.h>

#include "cli/demo/DemoService.hpp"
#include "cli/demo/DemoTileService.hpp"
#include "engine/datasources/KZJDataProviderProtocol.hpp"
#include "engine/geodata/GeoFamilyTable.hpp"
#include "engine/geodata/GeoMarineInfoCells.hpp"
#include "engine/geodata/GeoObjectsDrawer.hpp"
#include "engine/geodata/KZJGeoObjectManager.hpp"
#include "engine/geodata/KZJGeoOverlayView.hpp"
#include "engine/geodata/KZJGeoOverlayViewController.hpp"
#include "engine/geodata/RadarObjectsDrawer.hpp"
#include "engine/services/DataProviderConfiguration.hpp"
#include "engine/services/KZJConstants.hpp"
#include "engine/services/KZJMapSettingsProtocol.hpp"
#include "engine/services/KZJOverlay.hpp"
#include "engine/services/settings/KZJSettings.hpp"
#include "platform/map/MapView.hpp"
#include "platform/ui/ActivityIndicatorView.hpp"
#include "platform/ui/Render.hpp"
#include "support/Golden.hpp"
#include "support/MainLoopTest.hpp"

namespace {

using namespace engine;

// The demo tile service's feature URL of a layer (the zero tile of its newest frame).
class DemoFeatureProvider : public KZJDataProviderProtocol {
public:
    // Start of each overlay URL. SetUp fills it once the service is running, before an overlay is
    // switched on.
    std::string domain;
    void reloadAllData() override {}
    bool supportsZoomLevel(int) override { return true; }
    std::optional<std::string> urlForRouteWithWaypoints(const std::vector<Waypoint>&, int, double, double,
                                                        bool) override {
        return std::nullopt;
    }
    std::optional<std::string> urlForLayer(const std::string&, const KZJTilePosition&, const std::string&) override {
        return std::nullopt;
    }
    // The single version offered is the same frame that urlForOverlay() writes into its URLs, so
    // the two must be changed together.
    std::vector<std::string> versionsForLayer(const std::string&) override { return {"20140520190000"}; }
    int maxZoomForLayer(const std::string&) override { return 20; }
    // The overlay gets its timestamp here as well as its URL. It must have a tilvexID, because the
    // value is dereferenced without a check. With "0073" the path becomes
    // /tile/0073/0/20140520190000/0/0/0.png?c=a.
    std::optional<std::string> urlForOverlay(KZJOverlay& overlay, int) override {
        overlay.setTimestamp("20140520190000");
        return domain + "/tile/" + *overlay.tilvexID() + "/0/20140520190000/0/0/0.png?c=a";
    }
    bool isLayerSupported(const KZJLayer&) override { return true; }
    bool isOverlaySupported(const KZJOverlay&) override { return true; }
    bool isReady() override { return true; }
};

// Map settings that stand still: the zoom level stays 3 unless a test writes to the field, and
// requests about screenshots have no effect.
class MapZoom : public KZJMapSettingsProtocol {
public:
    int zoom = 3;
    int mapZoomLevel() const override { return zoom; }
    bool mapZoomEnabled() const override { return true; }
    platform::map::CoordinateRegion mapViewRegion() const override { return {}; }
    float mapSize() const override { return 0; }
    bool isScreenshotQueried() const override { return false; }
    void setIsScreenshotQueried(bool) override {}
};

// Runs a demo service, a controller and a 400 by 400 map for each test. A test builds overlays
// with overlay(), loads them one by one with switchOverlay() and counts the results with drawn().
class MarineOverlaysTest : public testing_support::MainLoopTest {
protected:
    void SetUp() override {
        MainLoopTest::SetUp();
        demo::DemoTileService::install(service_);
        // A failed start ends SetUp here, and gtest then skips the test body but still runs
        // TearDown, where resetting the empty controller_ does no harm.
        ASSERT_TRUE(service_.start());
        provider_->domain = demo::DemoTileService::domain(service_);
        KZJGeoOverlaysDataSource::Environment environment = KZJGeoOverlaysDataSource::Environment::defaults();
        // The environment is pinned to "connected and not offline", and one provider answers for
        // each data provider type, so loading does not depend on the state of the machine.
        environment.isConnectionEnabled = [] { return true; };
        environment.isOfflineMode = [] { return false; };
        // The lambda captures the fixture itself, so the controller that holds the environment
        // must not outlive it; TearDown lets go of the controller first.
        environment.providerForType = [this](int) { return provider_; };
        controller_ = std::make_shared<KZJGeoOverlayViewController>(settings_, environment);
        map_ = std::make_shared<platform::map::MapView>(platform::ui::Rect{{0, 0}, {400, 400}});
        map_->setRegion({{38, -98}, {30, 40}});
        controller_->setMapView(map_, zoom_);
    }
    // Reverse of SetUp: the controller goes while the service still runs, then the service stops,
    // and the base class cleans up last.
    void TearDown() override {
        controller_.reset();
        service_.stop();
        MainLoopTest::TearDown();
    }

    // The numeric type becomes the overlay's ID and the layer goes into the provider parameters.
    // Nothing is loaded yet; that takes switchOverlay().
    std::shared_ptr<KZJOverlay> overlay(std::int32_t type, const std::string& layer, bool decluttering) {
        auto o = std::make_shared<KZJOverlay>();
        o->setOverlayID(type);
        o->setName("Overlay " + layer);
        o->setHasDecluttering(decluttering);
        auto config = std::make_shared<DataProviderConfiguration>();
        config->setDataProviderType(DataProviderConfiguration::kTileService);
        config->parameters()["tilvex30LayerId"] = layer;
        o->setDataProviderConfig(config);
        return o;
    }
    // Switches the overlay on or off as the facade does, and waits until its objects are in.
    void switchOverlay(const std::shared_ptr<KZJOverlay>& o, bool on) {
        // The state has to be set before the notification is posted, since the note carries only
        // the overlay and the receiver must find the new state in it.
        o->setIsTurnedON(on ? KZJOverlay::kStateOn : KZJOverlay::kStateOff);
        platform::Notification note{gUpdateOverlay};
        note.object = o;
        platform::NotificationCenter::defaultCenter().post(note);
        // The condition is never true, so the main loop simply runs for 0.05 seconds. The first
        // run lets the load begin before the wait, the second lets finished results reach the
        // drawers.
        runUntil([] { return false; }, 0.05);
        controller_->dataSource()->waitUntilAllLoadsAreFinished();
        runUntil([] { return false; }, 0.05);
    }
    // A missing drawer and an empty one both count as 0, so the positive counts expected by the
    // tests also prove that the drawer exists.
    std::size_t drawn(const std::string& objectClass) {
        auto drawer = controller_->geoOverlayView()->getGeoDrawerForKey(objectClass);
        return drawer ? drawer->geoObjects().size() : 0;
    }

    demo::DemoService service_{STATION_DEMO_DIR};
    KZJSettings settings_;
    std::shared_ptr<DemoFeatureProvider> provider_ = std::make_shared<DemoFeatureProvider>();
    std::shared_ptr<MapZoom> zoom_ = std::make_shared<MapZoom>();
    std::shared_ptr<platform::map::MapView> map_;
    std::shared_ptr<KZJGeoOverlayViewController> controller_;
};

TEST_F(MarineOverlaysTest, TheMarineFamiliesLoadDrawAndExplainThemselves) {
    // Centred on 41.3, -71.0 with spans of 3 and 4 degrees, the requested region covers latitudes
    // 39.8 to 42.8 and longitudes -73 to -69. The three points tapped below lie inside it.
    map_->setRegion({{41.3, -71.0}, {3.0, 4.0}});
    // Coastal and offshore zones share type 19. Besides the layer, the dataType parameter tells
    // them apart, and their objects end up under two separate class names.
    auto coastal = overlay(19, "0073", false);
    coastal->dataProviderConfig()->parameters()["dataType"] = "Coastal";
    auto offshore = overlay(19, "0085", false);
    offshore->dataProviderConfig()->parameters()["dataType"] = "Offshore";
    for (const auto& o : {coastal, offshore, overlay(18, "0077", false), overlay(20, "0106", false),
                          overlay(kRadarSitesDataType, "0150", false)})
        switchOverlay(o, true);
    EXPECT_EQ(drawn("GeoMarineForecastCoastalObject"), 9u);
    EXPECT_EQ(drawn("GeoMarineForecastOffshoreObject"), 4u);
    EXPECT_EQ(drawn("GeoBuoyObject"), 12u);
    EXPECT_EQ(drawn("GeoTideObject"), 11u);
    EXPECT_EQ(drawn("GeoRadarObject"), 8u);

    auto view = controller_->geoOverlayView();
    // The overlay view is added after the map and therefore lies on top of it, so the picture
    // shows the objects over the map.
    auto screen = std::make_shared<platform::ui::View>(map_->frame());
    screen->addSubview(map_);
    view->setFrame(map_->bounds());
    screen->addSubview(view);
    auto image = platform::ui::renderViewToImage(*screen, 1);
    ASSERT_TRUE(image);
    EXPECT_TRUE(testing_support::matchesGolden(*image, "engine/geodata/marine_overlays"));

    // A tap in Boston Harbor names the zone; one on the Boston buoy shows its readings.
    auto tap = [&](const std::string& objectClass, double latitude, double longitude) {
        // The finger is a square of 24 by 24 around the coordinate's point on the map: a point at
        // 200, 100 gives the area from 188, 88 to 212, 112.
        const auto p = map_->convertCoordinateToPoint({latitude, longitude}, map_.get());
        return view->getGeoDrawerForKey(objectClass)->objectsInRect({{p.x - 12, p.y - 12}, {24, 24}}, *map_);
    };
    auto zone = tap("GeoMarineForecastCoastalObject", 42.4, -70.8);
    // The result may be empty, so it is asserted before it is dereferenced.
    ASSERT_TRUE(zone);
    ASSERT_EQ(zone->size(), 1u);
    EXPECT_TRUE(std::dynamic_pointer_cast<GeoMarineForecastInfoCell>(zone->front()));
    auto buoy = tap("GeoBuoyObject", 42.35, -70.65);
    ASSERT_TRUE(buoy);
    EXPECT_TRUE(std::dynamic_pointer_cast<GeoBuoyInfoCell>(buoy->front()));
    auto tide = tap("GeoTideObject", 41.5, -71.33);
    ASSERT_TRUE(tide);
    EXPECT_TRUE(std::dynamic_pointer_cast<GeoTideInfoCell>(tide->front()));
    // Turns the main loop until the zone cell's activity indicator has stopped, so that the test
    // does not go on to TearDown while the cell still shows itself as busy.
    runUntil([&] {
        auto cell = std::dynamic_pointer_cast<GeoMarineForecastInfoCell>(zone->front());
        return !cell->activityIndicator()->isAnimating();
    });
}

TEST_F(MarineOverlaysTest, RadarSitesAndModelTracksOnTheMap) {
    // Spans of 26 and 34 degrees around 30, -80 reach from latitude 17 to 43 and from longitude
    // -97 to -63.
    map_->setRegion({{30.0, -80.0}, {26.0, 34.0}});
    switchOverlay(overlay(kRadarSitesDataType, "0150", false), true);
    switchOverlay(overlay(28, "0113", false), true);
    EXPECT_EQ(drawn("GeoRadarObject"), 8u);
    EXPECT_EQ(drawn("GeoTropicalModelObject"), 9u);

    auto view = controller_->geoOverlayView();
    auto screen = std::make_shared<platform::ui::View>(map_->frame());
    screen->addSubview(map_);
    view->setFrame(map_->bounds());
    screen->addSubview(view);
    // The screen is rendered twice. This first picture is only checked to exist; the one made
    // after the look at visibleObjects() is compared with the golden image.
    auto image = platform::ui::renderViewToImage(*screen, 1);
    ASSERT_TRUE(image);
    // The site icons are views over the map, one per position on screen.
    auto radar = std::dynamic_pointer_cast<RadarObjectsDrawer>(view->getGeoDrawerForKey("GeoRadarObject"));
    ASSERT_TRUE(radar);
    // Equal to the 8 objects loaded above, so no site is left out of the visible set for this
    // region.
    EXPECT_EQ(radar->visibleObjects().size(), 8u);
    image = platform::ui::renderViewToImage(*screen, 1);
    ASSERT_TRUE(image);
    EXPECT_TRUE(testing_support::matchesGolden(*image, "engine/geodata/radar_sites_and_models"));
}

}  // namespace
