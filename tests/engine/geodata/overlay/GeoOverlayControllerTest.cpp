// The geo overlay controller over a map: overlays switched on load, read and declutter their
// features from the demo tile service and hand them to the geo overlay view's drawers.
#include <gtest/gtest.h>

#include "engine/geodata/drawing/GeoObjectsDrawer.hpp"
#include "engine/geodata/drawing/RadarSiteSelector.hpp"
#include "engine/geodata/families/GeoEarthquakeObject.hpp"
#include "engine/geodata/managers/GeoFamilyTable.hpp"
#include "engine/geodata/managers/KZJGeoObjectManager.hpp"
#include "engine/geodata/overlay/KZJGeoOverlaysDataSource.hpp"
#include "platform/foundation/NotificationCenter.hpp"
#include "support/FixedZoomMap.hpp"
#include "support/GeoOverlayMapTest.hpp"

namespace {

using namespace engine;

using GeoOverlayControllerTest = testing_support::GeoOverlayMapTest;

// Follows one overlay through its life: loaded and thinned out on switching on, redrawn with more
// objects after zooming in, and taken from the view on switching off.
TEST_F(GeoOverlayControllerTest, SwitchingOnLoadsParsesAndDeclutters) {
    auto quakes = overlay(4, "0117", true);
    switchOverlay(quakes, true);
    auto manager = controller_->dataSource()->objectManagerForOverlay(quakes);
    ASSERT_TRUE(manager);
    std::size_t all = 0, atThree = 0;
    {
        // The manager's lists are read under its mutex, and the counts are copied out so that the
        // lock ends with this block, before the main loop runs again.
        std::lock_guard lock(manager->mutex());
        EXPECT_TRUE(manager->geoObjects().empty());  // decluttering took them over
        // Level 16 keeps all 90 earthquakes, while level 3 must drop some of them, or the zoom
        // check further down would prove nothing.
        all = manager->getGeoObjectsForZLevel(16)->size();
        atThree = manager->getGeoObjectsForZLevel(3)->size();
    }
    EXPECT_EQ(all, 90u);
    EXPECT_LT(atThree, all);
    // The fixture's map starts out showing the level 3 selection.
    EXPECT_EQ(drawn("GeoEarthquakeObject"), atThree);

    // Zoomed in, the next view update hands over more of them.
    zoom_->zoom = 16;
    // Changing the zoom value is followed by this post, with the engine's settings as the sender,
    // to make the view ask for its objects again.
    platform::NotificationCenter::defaultCenter().post(gUpdateGeoViewNotification, &settings_);
    // The condition is never true, so the loop runs for the whole time given and work queued on it
    // can finish before the count.
    runUntil([] { return false; }, 0.05);
    EXPECT_EQ(drawn("GeoEarthquakeObject"), all);

    // Switched off, the family leaves the view; the manager keeps its objects.
    switchOverlay(quakes, false);
    EXPECT_EQ(drawn("GeoEarthquakeObject"), 0u);
    EXPECT_FALSE(controller_->dataSource()->containsActiveOverlay(quakes));
}

TEST_F(GeoOverlayControllerTest, ADeclutteredOverlayShowsNothingWhileItsEngineIsOffline) {
    auto quakes = overlay(4, "0117", true);
    auto sites = overlay(kRadarSitesDataType, "0150", false);
    switchOverlay(quakes, true);
    switchOverlay(sites, true);
    auto& source = *controller_->dataSource();
    // Holds the manager's mutex until the result is built. The lock is declared after the manager
    // pointer, so it is released while the manager is still held. The overlay must have been
    // switched on before, as the manager is not checked for null.
    const auto objectsAt16 = [&](const std::shared_ptr<KZJOverlay>& o) {
        auto manager = source.objectManagerForOverlay(o);
        std::lock_guard lock(manager->mutex());
        return source.objectsForOverlay(o, 16);
    };
    ASSERT_TRUE(objectsAt16(quakes));
    EXPECT_EQ(objectsAt16(quakes)->size(), 90u);

    // Set after both overlays have loaded and answered, so the objects exist and only the
    // connection state has changed.
    offline_ = true;
    // The decluttered overlay answers with no list at all, while the radar sites, which are not
    // decluttered, still give their eight.
    EXPECT_FALSE(objectsAt16(quakes));
    ASSERT_TRUE(objectsAt16(sites));
    EXPECT_EQ(objectsAt16(sites)->size(), 8u);
}

TEST_F(GeoOverlayControllerTest, SwitchingRadarSitesOffTakesTheSweepAway) {
    // Counts the requests to remove the radar and ignores the rest. It reports no selected radar,
    // so the removal checked below does not depend on a selection.
    struct Selector : RadarSiteSelector {
        void displayRadar(const std::string&, const std::string&, platform::map::LocationCoordinate2D) override {}
        std::optional<std::string> selectedRadarID() const override { return std::nullopt; }
        void removeRadar() override { ++removed; }
        void addListener(const std::shared_ptr<RadarSiteListener>&) override {}
        void removeListener(const RadarSiteListener*) override {}
        int removed = 0;
    };
    auto selector = std::make_shared<Selector>();
    // Set before the sites are switched on, so the count covers each switch in the test.
    controller_->setRadarSiteSelector(selector);
    auto sites = overlay(kRadarSitesDataType, "0150", false);
    auto quakes = overlay(4, "0117", false);
    switchOverlay(sites, true);
    switchOverlay(quakes, true);
    EXPECT_EQ(drawn("GeoRadarObject"), 8u);
    switchOverlay(quakes, false);
    // Switching off another family must leave the sweep alone.
    EXPECT_EQ(selector->removed, 0);
    switchOverlay(sites, false);
    EXPECT_EQ(selector->removed, 1);
    EXPECT_EQ(drawn("GeoRadarObject"), 0u);
    // An overlay already off has no sweep to take away.
    switchOverlay(sites, false);
    EXPECT_EQ(selector->removed, 1);
}

// Without decluttering all 90 earthquakes are drawn, whatever the zoom.
TEST_F(GeoOverlayControllerTest, RefreshOfAnOverlaySwitchedOffClearsItsFamily) {
    auto quakes = overlay(4, "0117", false);
    switchOverlay(quakes, true);
    EXPECT_EQ(drawn("GeoEarthquakeObject"), 90u);
    // Changes the overlay itself without going through the controller, so the family stays in the
    // view until the refresh below makes the controller look at the state again.
    quakes->setIsTurnedON(KZJOverlay::kStateOff);
    // Posted without a sender; the overlay travels as the payload.
    platform::postNotification(platform::NotificationCenter::defaultCenter(),
                               gGeoDataManagerDidRefreshByOverlayNotification, nullptr, quakes);
    runUntil([] { return false; }, 0.05);
    EXPECT_EQ(drawn("GeoEarthquakeObject"), 0u);
}

TEST_F(GeoOverlayControllerTest, WindOverlayAndLooping) {
    auto wind = overlay(kWindAnimationDataType, "0059", false);
    // Starts with no valid category, so that the 0 expected below must have been set by switching
    // on.
    wind->setSelectedCategory(-1);
    int added = 0;
    // The observer writes to the counter by reference, so the token is declared after it and goes
    // out of scope first.
    auto token = platform::NotificationCenter::defaultCenter().addObserver(
        gAddWindAnimationIntoMap, &settings_, [&](const platform::Notification&) { ++added; });
    switchOverlay(wind, true);
    EXPECT_EQ(wind->selectedCategory(), 0);
    EXPECT_EQ(added, 1);
    // Wind is passed on by the notification alone and does not count among the data source's
    // active overlays.
    EXPECT_FALSE(controller_->dataSource()->containsActiveOverlay(wind));

    // The payload tells whether looping starts or stops: true hides the whole geo view, false
    // brings it back.
    platform::postNotification(platform::NotificationCenter::defaultCenter(), gSwitchLoopNotificationName, &settings_,
                               true);
    runUntil([] { return false; }, 0.05);
    EXPECT_TRUE(controller_->geoOverlayView()->isHidden());
    platform::postNotification(platform::NotificationCenter::defaultCenter(), gSwitchLoopNotificationName, &settings_,
                               false);
    runUntil([] { return false; }, 0.05);
    EXPECT_FALSE(controller_->geoOverlayView()->isHidden());
}

TEST_F(GeoOverlayControllerTest, DrawerKeepsObjectsNearTheVisibleMap) {
    // The map is 400 points wide: a fifth of it beyond the edge is still drawn.
    GeoObjectsDrawer drawer;
    // Places a quake by its position on the map in points, so the margin can be tested in the unit
    // it is defined in: 400 / 5 is 80, which takes in -60 and leaves out -100.
    auto at = [&](double x, double y) {
        auto quake = std::make_shared<GeoEarthquakeObject>();
        const auto c = map_->convertPointToCoordinate({x, y});
        quake->setLatitude(c.latitude), quake->setLongitude(c.longitude);
        drawer.addGeoObject(quake);
        return quake;
    };
    // An empty drawer answers with nothing rather than with an empty list.
    EXPECT_FALSE(drawer.geoObjectsInMapView(*map_));
    // Added in this order, which the expected list below repeats.
    auto inside = at(200, 200), margin = at(-60, 200);
    at(-100, 200);  // beyond the margin
    const auto near = drawer.geoObjectsInMapView(*map_);
    ASSERT_TRUE(near);
    EXPECT_EQ(*near, (GeoObjectList{inside, margin}));
    // Only the quake at the tap answers, with its callout cell.
    const auto cells = drawer.objectsInRect({{188, 188}, {24, 24}}, *map_);
    ASSERT_TRUE(cells);
    EXPECT_EQ(cells->size(), 1u);
    EXPECT_FALSE(drawer.objectsInRect({{288, 288}, {24, 24}}, *map_));
}

}  // namespace

namespace {

TEST_F(GeoOverlayControllerTest, OverlaysLeftOnShowOnANewMap) {
    // Two overlays that differ in what matters here: Quakes is on by default and Storms is off.
    ASSERT_TRUE(settings_.parseConfig(
        "<Configuration><Overlays><Overlay><OverlayDefinitionId>Quakes</OverlayDefinitionId><OverlayID>4</OverlayID>"
        "<Name>Quakes</Name><Polling units=\"sec\">300</Polling><Decluttering>TRUE</Decluttering>"
        "<TurnOnByDefault>TRUE</TurnOnByDefault></Overlay><Overlay><OverlayDefinitionId>Storms</OverlayDefinitionId>"
        "<OverlayID>2</OverlayID><Name>Storms</Name><Polling units=\"sec\">60</Polling>"
        "<Decluttering>TRUE</Decluttering><TurnOnByDefault>FALSE</TurnOnByDefault></Overlay></Overlays>"
        "</Configuration>",
        false));
    auto quakes = settings_.overlayAtType(4);
    auto storms = settings_.overlayAtType(2);
    ASSERT_TRUE(quakes && storms);
    ASSERT_TRUE(quakes->isActive());
    auto environment = KZJGeoOverlaysDataSource::Environment::forContext(engine_);
    // With no connection the overlay must count as active because it is on, not because its data
    // has arrived.
    environment.isConnectionEnabled = [] { return false; };
    environment.isOfflineMode = [] { return false; };
    // A fresh controller, as the fixture's own one was there before this configuration was parsed.
    auto controller = std::make_shared<KZJGeoOverlayViewController>(settings_, environment);
    controller->setMapView(map_, zoom_);
    EXPECT_TRUE(controller->dataSource()->containsActiveOverlay(quakes));
    EXPECT_FALSE(controller->dataSource()->containsActiveOverlay(storms));
}

TEST_F(GeoOverlayControllerTest, OverlaysAlreadyOnLoadWhenTheMapArrives) {
    // An airport overlay the configuration turns on: no switch is needed to see it.
    ASSERT_TRUE(settings_.parseConfig(
        "<C><MapLayersConfiguration><OverlayDefinitions><Overlay id=\"Airports\"><DataProvider type=\"TilVex30\">"
        "<Parameters><Parameter name=\"tilvex30LayerId\">0133</Parameter></Parameters></DataProvider></Overlay>"
        "</OverlayDefinitions></MapLayersConfiguration><Overlays><Overlay><OverlayDefinitionId>Airports"
        "</OverlayDefinitionId><OverlayID>14</OverlayID><Name>Airports</Name><TurnOnByDefault>TRUE</TurnOnByDefault>"
        "</Overlay></Overlays></C>",
        false));
    controller_->setMapView(map_, zoom_);
    // The loop runs before the wait so that loads queued by the map's arrival can start, and again
    // after it so that their results can reach the view.
    runUntil([] { return false; }, 0.05);
    controller_->dataSource()->waitUntilAllLoadsAreFinished();
    runUntil([] { return false; }, 0.05);
    EXPECT_EQ(drawn("GeoMETARsObject"), 40u);
}

}  // namespace
