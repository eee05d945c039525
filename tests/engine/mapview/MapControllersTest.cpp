// The facade's map controller: what it passes on to the host, the carrier of the geo overlay
// view, the station marker, centring requests, the delayed refresh after region changes, and
// the user's position with its compass.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <thread>

#include "../EngineServicesFixture.hpp"
#include "engine/connectivity/KZJCache.hpp"
#include "engine/connectivity/KZJConnectionManager.hpp"
#include "engine/context/KZJEngineContext.hpp"
#include "engine/foundation/locations/KZJLocationsStorage.hpp"
#include "engine/foundation/settings/ApplicationSettingsDelegate.hpp"
#include "engine/foundation/settings/KZJSettings.hpp"
#include "engine/foundation/settings/SettingsDelegate.hpp"
#include "engine/foundation/util/KZJConstants.hpp"
#include "engine/geodata/overlay/KZJGeoOverlayView.hpp"
#include "engine/geodata/overlay/KZJGeoOverlayViewController.hpp"
#include "engine/geodata/overlay/KZJGeoOverlaysDataSource.hpp"
#include "engine/mapview/KZJAnnotation.hpp"
#include "engine/mapview/KZJAnnotationGeoView.hpp"
#include "engine/mapview/KZJAnnotationStationLocation.hpp"
#include "engine/mapview/KZJMapView.hpp"
#include "engine/mapview/KZJSDKMapViewController.hpp"
#include "engine/mapview/KZJUserLocationView.hpp"
#include "engine/mapview/KZJWindAnnotation.hpp"
#include "engine/mapview/KZJWindAnnotationView.hpp"
#include "platform/foundation/NotificationCenter.hpp"
#include "platform/foundation/UserDefaults.hpp"
#include "platform/map/BaseMap.hpp"
#include "platform/ui/Geometry.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Screen.hpp"
#include "platform/ui/Window.hpp"

namespace {

using engine::KZJSDKMapViewController;
using platform::map::LocationCoordinate2D;

// Writes each callback into calls as a short text, in order of arrival, so a test can compare a
// whole sequence at once. Errors add their code or description after a colon and the tracking mode
// adds its number, as in "trackingMode:1". The View argument is not recorded, so the texts do not
// tell which map called.
class RecordingMapDelegate : public engine::KZJMapViewDelegate {
public:
    std::vector<std::string> calls;
    std::vector<std::pair<double, double>> userLocations;
    // Only the view from the latest mapViewViewForAnnotation call; a second annotation's view
    // replaces it.
    std::shared_ptr<platform::map::AnnotationView> ownView;

    void mapViewDidUpdateUserLocation(platform::ui::View&, double latitude, double longitude) override {
        calls.push_back("userLocation");
        userLocations.emplace_back(latitude, longitude);
    }
    void mapViewWillStartLocatingUser(platform::ui::View&) override { calls.push_back("startLocating"); }
    void mapViewDidStopLocatingUser(platform::ui::View&) override { calls.push_back("stopLocating"); }
    void mapViewDidFailToLocateUser(platform::ui::View&, const platform::Error& error) override {
        // The code has to be part of the text: a denied permission is recorded with 1 and a
        // missing position with 0, and nothing else tells the two apart.
        calls.push_back("failToLocate:" + std::to_string(error.code));
    }
    void mapViewDidChangeUserTrackingMode(platform::ui::View&, int mode, bool) override {
        calls.push_back("trackingMode:" + std::to_string(mode));
    }
    void mapViewDidFinishLoadingMap(platform::ui::View&) override { calls.push_back("finishLoading"); }
    void mapViewDidFailLoadingMap(platform::ui::View&, const platform::Error& error) override {
        calls.push_back("failLoading:" + error.description);
    }
    void mapViewRegionWillChange(platform::ui::View&, bool) override { calls.push_back("regionWill"); }
    void mapViewRegionDidChange(platform::ui::View&, bool) override { calls.push_back("regionDid"); }
    std::shared_ptr<platform::map::AnnotationView> mapViewViewForAnnotation(
        platform::ui::View&, const std::shared_ptr<platform::map::Annotation>& annotation) override {
        calls.push_back("viewForAnnotation");
        // A new view on each call, so a match with ownView shows that the map took this delegate's
        // answer and not a default view.
        ownView = std::make_shared<platform::map::AnnotationView>(annotation);
        return ownView;
    }
};

class MapControllersTest : public engine_test::EngineServicesTest {
protected:
    // The services are set up before the connection manager is enabled, and the map is in a
    // visible window before it gets its region.
    void SetUp() override {
        EngineServicesTest::SetUp();
        context_ = makeEngineContext();
        ASSERT_TRUE(pointAtServices(settings()));
        context_->connectionManager().enable();
        window_ = std::make_shared<platform::ui::Window>(platform::ui::Rect{0, 0, 320, 480});
        controller_ = KZJSDKMapViewController::create(window_->bounds(), context_);
        map_ = controller_->mapView();
        window_->addSubview(map_);
        window_->makeKeyAndVisible();
        delegate_ = std::make_shared<RecordingMapDelegate>();
        // Set before the first region, so calls already holds that region's "regionWill" and
        // "regionDid" when a test body starts. Tests that compare the whole list clear it first.
        controller_->setDelegate(delegate_);
        // Gives the tests a known start of six degrees each way. The second map in
        // EachMapAnswersForItselfThoughTheEngineSettingsAreShared uses 40 degrees to be sure of a
        // lower zoom.
        map_->setRegion({{39.8, -89.6}, {6, 6}});
    }
    // The order matters: tile loading ends while the map still exists, then the controller, the
    // map and the window are released, then the loop is reset. The cache's sweeps come last, and
    // for them context_ must still be there, which is why it is not reset here.
    void TearDown() override {
        runUntil([&] { return !map_->isLoadingTiles(); });
        controller_.reset();
        map_.reset();
        window_.reset();
        loop().reset();
        context_->cache().waitUntilSweepsFinished();
        EngineServicesTest::TearDown();
    }
    // Compares whole texts, so a code or mode has to be part of the argument: after a denied
    // request count("failToLocate:1") is 1, but count("failToLocate") is 0.
    std::size_t count(const std::string& call) const {
        return static_cast<std::size_t>(std::count(delegate_->calls.begin(), delegate_->calls.end(), call));
    }

    // Gives a mutable reference even from a const method. Its address is also the sender with
    // which several tests post their notifications, so it must be the context's own object and not
    // a copy.
    engine::KZJSettings& settings() const { return context_->settings(); }

    // Declared before the other members and so destroyed after them; the controllers are created
    // from it and share its settings.
    std::shared_ptr<engine::KZJEngineContext> context_;
    std::shared_ptr<platform::ui::Window> window_;
    std::shared_ptr<KZJSDKMapViewController> controller_;
    std::shared_ptr<engine::KZJMapView> map_;
    // Kept here so that the recorder lives through the whole test, even after another delegate has
    // replaced it.
    std::shared_ptr<RecordingMapDelegate> delegate_;
};

TEST_F(MapControllersTest, PassesOnWhatTheDelegateOverridesAfterItsOwnHandling) {
    // Feeds the position straight into the controller, so this test needs neither a permission nor
    // a position in the defaults.
    controller_->didUpdateUserLocation(41.88, -87.63);
    ASSERT_EQ(delegate_->userLocations.size(), 1u);
    EXPECT_EQ(delegate_->userLocations[0], std::make_pair(41.88, -87.63));
    // The engine shows the user's position itself; the delegate is not asked for its view.
    ASSERT_TRUE(controller_->userLocationAnnotation());
    // The recorder would answer with a plain AnnotationView, for which this cast gives null, so
    // the check also tells whose view it is.
    EXPECT_TRUE(std::dynamic_pointer_cast<engine::KZJUserLocationAnnotationView>(
        map_->viewForAnnotation(controller_->userLocationAnnotation())));
    EXPECT_EQ(count("viewForAnnotation"), 0u);

    // A host annotation: the engine has no view for it, the delegate's is used.
    auto pin = std::make_shared<platform::map::PointAnnotation>(LocationCoordinate2D{40, -89});
    // The delegate is asked within addAnnotation itself: the count is checked without running the
    // loop or a layout.
    map_->addAnnotation(pin);
    EXPECT_EQ(count("viewForAnnotation"), 1u);
    EXPECT_EQ(map_->viewForAnnotation(pin), delegate_->ownView);

    // A region change: the delegate hears its start and its end.
    delegate_->calls.clear();
    // Both reports arrive before setRegion returns, so the list can be compared right away.
    map_->setRegion({{38, -90}, {4, 4}});
    EXPECT_EQ(delegate_->calls, (std::vector<std::string>{"regionWill", "regionDid"}));

    // A delegate that overrides nothing changes nothing: the map still follows the user,
    // and an annotation the engine has no view for gets the map's own.
    auto plain = std::make_shared<engine::KZJMapViewDelegate>();
    // Replaces the recorder rather than joining it, which is why the recorder's list has to stay
    // empty below. The local plain keeps the new delegate alive until the end of the test.
    controller_->setDelegate(plain);
    delegate_->calls.clear();
    controller_->didUpdateUserLocation(42, -88);
    map_->setRegion({{37, -90}, {4, 4}});
    auto other = std::make_shared<platform::map::PointAnnotation>(LocationCoordinate2D{39, -89});
    map_->addAnnotation(other);
    EXPECT_TRUE(delegate_->calls.empty());
    // The marker moved on from the first position, 41.88, although the delegate took no part.
    EXPECT_NEAR(controller_->userLocationAnnotation()->coordinate().latitude, 42, 1e-9);
    EXPECT_NE(map_->viewForAnnotation(other), nullptr);
}

TEST_F(MapControllersTest, EachMapAnswersForItselfThoughTheEngineSettingsAreShared) {
    // A second map over the same engine settings (the traffic facade's beside the weather
    // facade's), showing a much wider area: each map's geo features load at its own zoom.
    auto other = KZJSDKMapViewController::create(window_->bounds(), context_);
    auto otherMap = other->mapView();
    // This map is never put into the window; its region alone gives it a zoom.
    otherMap->setRegion({{39.8, -89.6}, {40, 40}});
    // A precondition for the checks below: with equal zooms they could not tell a value of each
    // map's own from one shared through the settings.
    ASSERT_LT(otherMap->currentZoom(), map_->currentZoom());
    ASSERT_TRUE(controller_->geoOverlayViewController() && other->geoOverlayViewController());
    ASSERT_TRUE(controller_->geoOverlayViewController()->dataSource() &&
                other->geoOverlayViewController()->dataSource());
    // If the zoom were kept in the shared settings, both data sources would report the same
    // number, and this line or the next would fail.
    EXPECT_EQ(controller_->geoOverlayViewController()->dataSource()->mapZoomLevel(), map_->currentZoom());
    EXPECT_EQ(other->geoOverlayViewController()->dataSource()->mapZoomLevel(), otherMap->currentZoom());
    EXPECT_EQ(map_->mapZoomLevel(), map_->currentZoom());
    EXPECT_EQ(otherMap->mapZoomLevel(), otherMap->currentZoom());
}

TEST_F(MapControllersTest, ShownUserLocationComesFromTheLocationService) {
    auto& defaults = settings().defaults();
    // Permission and position are read from the defaults, so both are in place before the map is
    // told to show the user.
    defaults.setString("LocationServices.AuthorizationStatus", "authorizedWhenInUse");
    defaults.setObject("LocationServices.Position", {{"latitude", 41.88}, {"longitude", -87.63}});
    controller_->setShowsUserLocation(true);
    EXPECT_TRUE(controller_->showsUserLocation());
    // The position comes through the main loop and not within setShowsUserLocation, hence the
    // wait.
    ASSERT_TRUE(runUntil([&] { return !delegate_->userLocations.empty(); }));
    EXPECT_NEAR(delegate_->userLocations[0].first, 41.88, 1e-9);
    // Switching off removes the marker at once; the next line checks it without running the loop.
    controller_->setShowsUserLocation(false);
    EXPECT_FALSE(controller_->userLocationAnnotation());
}

// Locating the user, its failures and the tracking mode reach the delegate as well.
TEST_F(MapControllersTest, LocatingTheUserAndItsFailuresArePassedOn) {
    delegate_->calls.clear();  // the first region's change
    auto& defaults = settings().defaults();
    defaults.setString("LocationServices.AuthorizationStatus", "denied");
    controller_->setShowsUserLocation(true);
    // Waiting here fixes the order of the list: the tracking mode calls below are made only after
    // the failure has arrived.
    ASSERT_TRUE(runUntil([&] { return count("failToLocate:1") == 1; }));
    controller_->setUserTrackingMode(1);
    controller_->setUserTrackingMode(1);  // no change, nothing told
    controller_->setUserTrackingMode(0);
    // The stop is reported even though locating had failed, so the delegate hears an end for the
    // start it was told of.
    controller_->setShowsUserLocation(false);
    EXPECT_EQ(delegate_->calls, (std::vector<std::string>{"startLocating", "failToLocate:1", "trackingMode:1",
                                                          "trackingMode:0", "stopLocating"}));

    // Authorized, but no position known.
    delegate_->calls.clear();
    // Only the permission changes. No position has been stored in this test, so the failure now
    // has code 0 instead of 1.
    defaults.setString("LocationServices.AuthorizationStatus", "authorizedWhenInUse");
    controller_->setShowsUserLocation(true);
    ASSERT_TRUE(runUntil([&] { return count("failToLocate:0") == 1; }));
}

// A map whose base map could not be loaded says so instead of reporting a finished load.
TEST_F(MapControllersTest, AMapWithoutItsBaseMapReportsTheFailedLoad) {
    // Lets the first base map finish before the list is cleared. Its "finishLoading" could
    // otherwise arrive later and be counted by the last check.
    ASSERT_TRUE(runUntil([&] { return !map_->isLoadingTiles(); }));
    delegate_->calls.clear();
    // The base map carries the error itself, and its description must reach the delegate unchanged
    // after the colon.
    map_->setBaseMap(platform::map::BaseMap::unavailable({"platform.map", 1, "base map resource missing", {}}));
    // Waits for a call and for the end of loading, since the last entry is only worth comparing
    // once the load is over.
    ASSERT_TRUE(runUntil([&] { return !delegate_->calls.empty() && !map_->isLoadingTiles(); }));
    EXPECT_EQ(delegate_->calls.back(), "failLoading:base map resource missing");
    EXPECT_EQ(count("finishLoading"), 0u);
}

// On a device with a compass, the map takes its heading while the settings show the
// direction, and the user's marker turns its cone to it; the ring shows at the GPS location.
TEST_F(MapControllersTest, TheCompassConeTurnsToTheDevicesHeading) {
    auto& defaults = settings().defaults();
    defaults.setString("LocationServices.AuthorizationStatus", "authorizedWhenInUse");
    defaults.setObject("LocationServices.Position", {{"latitude", 39.8}, {"longitude", -89.64}});
    defaults.setObject("LocationServices.Heading", 90);
    // A controller of its own, made after the heading is in the defaults. The fixture's map was
    // made without one, and such a map has no location manager, as the next test shows.
    auto controller = KZJSDKMapViewController::create(window_->bounds(), context_);
    auto map = controller->mapView();
    ASSERT_TRUE(settings().runtimeState().isCompassAvailable);
    ASSERT_TRUE(map->locationManager());
    // A compass alone does not start the heading; the settings must also show the direction, which
    // happens below.
    EXPECT_FALSE(map->locationManager()->isUpdatingHeading());

    auto& store = *settings().locationStorage();
    // The entry is stored under gCurrentGPSName, then that name is made the GPS location, then it
    // is selected. All three are needed: the ring stays hidden while the selected location is not
    // the GPS one.
    store.addLocationToListLocationInfo(engine::gCurrentGPSName, {.id = "GPSLocation", .name = "Here"});
    store.setGPSLocationIdentifier(std::string(engine::gCurrentGPSName));
    store.selectLocation(engine::gCurrentGPSName);
    settings().runtimeState().isShowDirection = true;
    // The flag is a plain value in the runtime state; this post makes the map look at it again and
    // start the heading.
    platform::NotificationCenter::defaultCenter().post(engine::gUpdateLocationManager, &settings());
    EXPECT_TRUE(map->locationManager()->isUpdatingHeading());
    // The heading itself arrives through the loop, later than the start of the updates.
    ASSERT_TRUE(runUntil([&] { return map->userHeading().has_value(); }));
    EXPECT_EQ(*map->userHeading(), 90);

    controller->setShowsUserLocation(true);
    ASSERT_TRUE(runUntil([&] { return controller->userLocationAnnotation() != nullptr; }));
    auto marker = std::dynamic_pointer_cast<engine::KZJUserLocationAnnotationView>(
        map->viewForAnnotation(controller->userLocationAnnotation()));
    ASSERT_TRUE(marker && marker->locationView());
    // Only a reference; marker keeps the view alive, so the same object can be checked again after
    // the direction is switched off.
    const auto& compass = *marker->locationView();
    EXPECT_TRUE(compass.isCompassAllowed());
    EXPECT_FLOAT_EQ(compass.userDirection(), 90);
    EXPECT_FALSE(compass.directionView()->isHidden());
    EXPECT_EQ(compass.dumpText(), "Your location, heading 90\u00B0");
    // For a first argument of 1 the angle is the heading itself, here a quarter turn.
    EXPECT_EQ(compass.compassCone()->transform(),
              platform::ui::AffineTransform::rotation(engine::KZJUserLocationView::coneAngle(1, 90)));

    // Showing no direction stops the heading and hides the ring.
    settings().runtimeState().isShowDirection = false;
    platform::NotificationCenter::defaultCenter().post(engine::gUpdateLocationManager, &settings());
    platform::NotificationCenter::defaultCenter().post(engine::gRedrawDirectionNotificationName, &settings());
    EXPECT_FALSE(map->locationManager()->isUpdatingHeading());
    EXPECT_TRUE(compass.directionView()->isHidden());
    EXPECT_EQ(compass.dumpText(), "Your location");
    controller->setShowsUserLocation(false);
}

// The fixture stores no heading, so there is no compass and locationManager() is null. Code that
// uses it has to allow for that.
TEST_F(MapControllersTest, AMapOnADeviceWithoutACompassHasNoHeadingSource) {
    EXPECT_FALSE(settings().runtimeState().isCompassAvailable);
    EXPECT_FALSE(map_->locationManager());
    EXPECT_TRUE(map_->hideObjectsOnLooping());
}

TEST_F(MapControllersTest, CarrierRidesOnTheMapCentreAndRedrawsTheGeoViewOnTheMainThread) {
    auto geo = std::make_shared<platform::ui::View>(map_->bounds());
    map_->setGeoView(geo);
    // setGeoView does not make the carrier at once; it appears only after kCarrierDelaySeconds.
    EXPECT_FALSE(controller_->geoAnnotation());
    advance(engine::MapViewController::kCarrierDelaySeconds);
    ASSERT_TRUE(controller_->geoAnnotation());
    auto carrier = controller_->geoAnnotationView();
    ASSERT_TRUE(carrier);
    // The geo view becomes a child of the carrier, so it moves with the annotation and needs no
    // placing of its own when the map moves.
    EXPECT_EQ(geo->superview(), carrier.get());
    EXPECT_EQ(carrier->frame().size, map_->bounds().size);
    // At the back of the annotation views, and never in the way of a tap.
    EXPECT_EQ(carrier->superview()->subviews().front().get(), carrier.get());
    EXPECT_FALSE(carrier->isUserInteractionEnabled());

    map_->setRegion({{35, -95}, {4, 4}});
    map_->layoutIfNeeded();
    // Read back from the map rather than compared with 35, -95, because the map settles on a
    // centre slightly off the one asked for.
    const auto centre = map_->region().center;
    EXPECT_NEAR(controller_->geoAnnotation()->coordinate().latitude, centre.latitude, 1e-9);
    EXPECT_NEAR(controller_->geoAnnotation()->coordinate().longitude, centre.longitude, 1e-9);
    // A carrier as large as the map and centred on it starts at the map's corner: 320 / 2 - 320 /
    // 2 = 0. Half a point is left for rounding.
    EXPECT_NEAR(carrier->frame().origin.x, 0, 0.5);
    EXPECT_NEAR(carrier->frame().origin.y, 0, 0.5);

    // A new frame: the geo view takes it and the carrier follows.
    map_->setFrame({0, 20, 300, 400});
    map_->layoutIfNeeded();
    // A second pass, for layout that the first one may have asked for.
    map_->layoutIfNeeded();
    EXPECT_EQ(geo->frame(), (platform::ui::Rect{0, 0, 300, 400}));
    EXPECT_NEAR(carrier->frame().origin.x, 0, 0.5);
    EXPECT_NEAR(carrier->frame().origin.y, 0, 0.5);
    EXPECT_EQ(carrier->frame().size, (platform::ui::Size{300, 400}));

    // Cleared so that a set flag at the end can only come from the notification.
    geo->clearNeedsDisplay();
    // The thread gets a bare pointer to the settings; the join below ends the thread long before
    // the fixture lets go of them.
    std::thread poster([engine = &settings()] {
        platform::NotificationCenter::defaultCenter().post(engine::gRedrawGeoObjectsNotificationName, engine);
    });
    // After the join the post is over, but the main loop has not run since. A redraw flag seen now
    // would have been set from the poster's thread; the drain then runs what was queued.
    poster.join();
    EXPECT_FALSE(geo->needsDisplay());  // not from the poster's thread
    loop().drain();
    EXPECT_TRUE(geo->needsDisplay());
}

TEST_F(MapControllersTest, AMapMadeWithoutASizeGivesItsGeoViewTheFirstFrameItGets) {
    // As the facade makes it: no frame until the host's page lays the map out.
    auto controller = KZJSDKMapViewController::create({}, context_);
    auto map = controller->mapView();
    // The controller has made this view itself, with no size; the first layout with a real frame
    // has to pass the size on.
    auto geo = controller->geoOverlayViewController()->geoOverlayView();
    EXPECT_EQ(geo->frame().size, (platform::ui::Size{0, 0}));
    window_->addSubview(map);
    map->setFrame({0, 0, 300, 400});
    map->layoutIfNeeded();
    EXPECT_EQ(geo->frame().size, (platform::ui::Size{300, 400}));
    // Otherwise the window would keep the map beyond the controller, which is released at the end
    // of this test.
    map->removeFromSuperview();
}

// The settings delegate chooses the station marker's image by implementing the station-dot
// interface; one that does not gets its location dot there.
// The dots' colours are named constants: g++ 12 at -O3 takes a braced colour built inside an
// inlined default member initialiser for a dangling temporary.
const platform::ui::Color kLocationDotColor{0, 0, 1, 1};
const platform::ui::Color kStationDotColor{1, 0, 0, 1};
class DotsDelegate : public engine::SettingsDelegate {
public:
    // Made once and kept, so each call returns the same image and a test can recognise it by its
    // pointer.
    std::shared_ptr<platform::ui::Image> locationDot = platform::ui::Image::fromColor(kLocationDotColor, {4, 4});
    std::shared_ptr<platform::ui::Image> getLocationDot(const engine::KZJSettings&) override { return locationDot; }
};
// Has a location dot as well, so the test shows that the station dot is preferred and not merely
// the only image at hand.
class StationDotDelegate : public DotsDelegate, public engine::StationLocationDotSource {
public:
    std::shared_ptr<platform::ui::Image> stationDot = platform::ui::Image::fromColor(kStationDotColor, {6, 6});
    std::shared_ptr<platform::ui::Image> getStationLocationDot() override { return stationDot; }
};

TEST_F(MapControllersTest, StationMarkerImageIsTheDelegatesStationDotWhenItHasOne) {
    auto pin = std::make_shared<platform::map::PointAnnotation>(LocationCoordinate2D{39.78, -89.65});
    auto plain = std::make_shared<DotsDelegate>();
    settings().setAppSettings(plain);
    // The image is chosen when the marker is created, so a new marker is made after each change of
    // the settings delegate.
    EXPECT_EQ(engine::KZJAnnotationStationLocation::create(pin, settings(), "station")->image(), plain->locationDot);

    auto withStationDot = std::make_shared<StationDotDelegate>();
    settings().setAppSettings(withStationDot);
    EXPECT_EQ(engine::KZJAnnotationStationLocation::create(pin, settings(), "station")->image(),
              withStationDot->stationDot);
}

TEST_F(MapControllersTest, StationMarkerFollowsItsNotification) {
    auto& center = platform::NotificationCenter::defaultCenter();
    // Posts the coordinate as the notification's typed value, without a sender.
    auto post = [&](platform::location::Coordinate station) {
        platform::postNotification(center, engine::gUpdateStationLocationNotificationName, nullptr, station);
    };
    post({39.78, -89.65});
    auto station = controller_->stationAnnotation();
    ASSERT_TRUE(station);
    EXPECT_FALSE(station->isRemovable());
    EXPECT_TRUE(std::dynamic_pointer_cast<engine::KZJAnnotationStationLocation>(map_->viewForAnnotation(station)));
    // Coordinates are written with four decimals, so 39.78 becomes 39.7800.
    EXPECT_EQ(station->description(), "annotation LAT: 39.7800, LONG: -89.6500");

    // Posting by the bare name carries no coordinate, unlike the helper above. A missing
    // coordinate is ignored, while 0, 0 below removes the marker.
    center.post(engine::gUpdateStationLocationNotificationName.name);  // no place: nothing changes
    EXPECT_EQ(controller_->stationAnnotation(), station);

    // The pair 0, 0 means no station, so it cannot be used to mark a real place there.
    post({0, 0});  // removes the marker, adds none
    EXPECT_FALSE(controller_->stationAnnotation());
    // The local station still holds the marker, so this looks for the removed object itself in the
    // map's list.
    EXPECT_EQ(std::count(map_->annotations().begin(), map_->annotations().end(), station), 0);

    // Resetting keeps the engine's fixed annotations and drops the rest.
    advance(engine::MapViewController::kCarrierDelaySeconds);
    map_->addAnnotation(std::make_shared<platform::map::PointAnnotation>(LocationCoordinate2D{40, -89}));
    controller_->resetAnnotations();
    ASSERT_EQ(map_->annotations().size(), 1u);
    EXPECT_EQ(map_->annotations()[0], controller_->geoAnnotation());
}

TEST_F(MapControllersTest, CentreOnLocationWithoutDistancesShowsTwoDegrees) {
    auto centreOn = [](engine::KZJCenterOnLocation location) {
        platform::postNotification(platform::NotificationCenter::defaultCenter(), engine::gCenterOnLocationNotification,
                                   nullptr, location);
    };
    // Without distances the region is in place when the post returns; with distances, below, the
    // change is animated and needs time to pass.
    centreOn({{30.0, -97.0}, std::nullopt});
    const auto region = map_->region();
    // The map centres the region's Mercator box, a little north of the asked centre.
    EXPECT_NEAR(region.center.latitude, 30.0, 0.01);
    // Much tighter than the latitude check, because Mercator stretches only the latitude; a box
    // that is symmetric in longitude keeps its centre.
    EXPECT_NEAR(region.center.longitude, -97.0, 1e-6);
    // The map widens a region to its own shape: the narrower side is the 2 degrees asked for.
    EXPECT_NEAR(std::min(region.span.longitudeDelta, region.span.latitudeDelta), 2.0, 0.05);

    centreOn({{30.0, -97.0}, engine::KZJCenterOnLocation::Distances{50, 50}});
    advance(1);  // animated
    // 50 miles (80.47 km) across: 0.835 degrees of longitude at latitude 30, the narrower side.
    EXPECT_NEAR(map_->region().center.latitude, 30.0, 0.01);
    // One degree of longitude at latitude 30 is about 111.3 km * cos 30 = 96.4 km, and 80.47 /
    // 96.4 = 0.835. The map is taller than wide, so longitude is the side that is fitted.
    EXPECT_NEAR(map_->region().span.longitudeDelta, 0.835, 0.02);

    // The same distances as a window rectangle (the range rings' size) span the map's width.
    const auto rect = map_->getRectForDistanceWithCenterPoint(map_->centerCoordinate(), 80467, 80467);
    // 80467 metres are the 50 miles the map was just set to, so the rectangle must be about as
    // wide as the map, 320 points.
    EXPECT_NEAR(rect.size.width, map_->bounds().size.width, 2);
    EXPECT_NEAR(rect.origin.x + rect.size.width / 2, map_->bounds().size.width / 2, 2);
}

TEST_F(MapControllersTest, ASecondRegionChangeWithinHalfASecondDropsTheFirstDelayedRefresh) {
    int refreshes = 0;
    // The token is held to the end of the test to keep the observer registered. The counter is
    // declared before it and so outlives the lambda that refers to it.
    auto token = platform::NotificationCenter::defaultCenter().addObserver(
        engine::gMapViewNotificationNameWasRefreshed, nullptr, [&](const platform::Notification&) { ++refreshes; });
    map_->setRegion({{38, -90}, {4, 4}});
    EXPECT_EQ(refreshes, 1);  // at the end of the change
    advance(0.3);
    // The new change refreshes at once and starts the half second again. Counted from the first
    // change, it happens at 0.3, so the delayed refresh is due at 0.8 and not at 0.5.
    map_->setRegion({{37, -90}, {4, 4}});
    EXPECT_EQ(refreshes, 2);
    advance(0.3);  // the first one's delayed refresh would have run here
    EXPECT_EQ(refreshes, 2);
    // Now at 0.85, past 0.8: the one delayed refresh that is left has run. The two further seconds
    // below show that it does not repeat.
    advance(0.25);
    EXPECT_EQ(refreshes, 3);
    advance(2);
    EXPECT_EQ(refreshes, 3);
}

TEST_F(MapControllersTest, RefreshesOnEveryTabTypeButTheOneWithoutAMap) {
    int refreshes = 0;
    auto token = platform::NotificationCenter::defaultCenter().addObserver(
        engine::gMapViewNotificationNameWasRefreshed, nullptr, [&](const platform::Notification&) { ++refreshes; });
    struct Case {
        int tabType;
        int refreshes;
    };
    // 11 and 13 stand beside 12 to show that a single type is left out, not all from 12 upwards.
    for (const auto& c : {Case{0, 1}, Case{1, 1}, Case{11, 1}, Case{12, 0}, Case{13, 1}}) {
        settings().runtimeState().tabType = c.tabType;
        // Reset for each case, so that an earlier refresh cannot make up for a missing one.
        refreshes = 0;
        map_->refresh();
        EXPECT_EQ(refreshes, c.refreshes) << "tab type " << c.tabType;
    }
    EXPECT_EQ(engine::KZJSettings().runtimeState().tabType.load(), 0) << "a new engine starts on tab type 0";
}

TEST_F(MapControllersTest, RecentresOnTheSelectedLocationAndAnnouncesIt) {
    std::vector<std::string> posted;
    std::vector<platform::ObserverToken> tokens;
    auto& center = platform::NotificationCenter::defaultCenter();
    // The tokens are collected in a vector that lives to the end, so the observers stay registered
    // beyond this loop.
    for (const char* name : {engine::gCloseCalloutNotificationName, engine::gUpdateUserLocationNotificationName}) {
        tokens.push_back(center.addObserver(name, nullptr,
                                            [&](const platform::Notification& note) { posted.push_back(note.name); }));
    }
    // This notification carries an optional id, which is added to the recorded text; a post for
    // the wrong location, or for none, would then fail the comparison.
    tokens.push_back(platform::observeNotification(
        center, engine::gUpdateWeatherPanels, nullptr, [&](const std::optional<std::string>& id) {
            posted.push_back(std::string(engine::gUpdateWeatherPanels.name) + (id ? ":" + *id : ""));
        }));
    settings().locationStorage()->addLocationToListLocationInfo(
        "A1", {.id = "A1", .name = "Alton", .latitude = "38.89", .longitude = "-90.18", .stateAbbr = "IL"});
    // The location has to be in the storage before it can be selected by its id.
    settings().locationStorage()->selectLocation("A1");
    loop().drain();
    // Compares the order too: the callout closes first, then the panels are told the new location,
    // then the user's position is updated.
    EXPECT_EQ(posted, (std::vector<std::string>{engine::gCloseCalloutNotificationName,
                                                std::string(engine::gUpdateWeatherPanels.name) + ":A1",
                                                engine::gUpdateUserLocationNotificationName}));
    // The storage holds the coordinates as text, so this also checks that they are read as
    // numbers.
    EXPECT_NEAR(map_->region().center.latitude, 38.89, 0.01);
    EXPECT_NEAR(map_->region().center.longitude, -90.18, 1e-6);
    // On a phone the map shows 1.5 degrees of longitude.
    EXPECT_NEAR(map_->region().span.longitudeDelta, 1.5, 0.01);

    // Its own coordinate, 1, 2, is deliberately unlike the selected location's: title and subtitle
    // must come from the selected location.
    auto annotation = std::make_shared<engine::KZJAnnotation>(LocationCoordinate2D{1, 2});
    // The annotation is given nothing but a coordinate and this map, so the map is its way to the
    // selected location.
    annotation->setMapView(map_);
    EXPECT_EQ(annotation->title(), "Alton IL");
    EXPECT_EQ(annotation->subtitle(), "Latitude: 38.89 Longitude: -90.18");
}

TEST(UserLocationView, DotCompassAndCone) {
    engine::KZJSettings settings;
    // The view is 44 points wide, so a dot of 2 starts at (44 - 2) / 2 = 21.
    auto view = engine::KZJUserLocationView::create({0, 0, 44, 44}, settings);
    // Without a dot image: a 2 x 2 dot in the centre.
    EXPECT_EQ(view->blueDotView()->frame(), (platform::ui::Rect{21, 21, 2, 2}));
    settings.runtimeState().isShowDirection = true;
    view->redrawDirection();
    EXPECT_TRUE(view->directionView()->isHidden());  // the compass is not allowed
    // The ring needs three things at once: the direction switched on, the compass allowed and the
    // GPS location selected. The first two are met step by step, and the third never is in this
    // test.
    view->setIsCompassAllowed(true);
    view->redrawDirection();
    EXPECT_TRUE(view->directionView()->isHidden());  // the selected location is not the GPS one
    // The first argument turns the cone by quarter turns against the heading: 3 adds one, so 90
    // becomes 180 degrees; 4 takes one away, so 0 becomes -90; 1 leaves 45 as it is.
    EXPECT_NEAR(engine::KZJUserLocationView::coneAngle(3, 90), M_PI, 1e-5);
    EXPECT_NEAR(engine::KZJUserLocationView::coneAngle(4, 0), -M_PI / 2, 1e-5);
    EXPECT_NEAR(engine::KZJUserLocationView::coneAngle(1, 45), M_PI / 4, 1e-5);

    // A host's zoom and hover hooks leave the marker as it was.
    view->setUserDirection(90);
    view->redrawDirection();
    const auto dot = view->blueDotView()->frame();
    const auto cone = view->compassCone()->transform();
    view->setZoomDirectionDeltaScale(1, 1.5f);
    view->setZoomDirection(-1);
    view->stopHover();
    EXPECT_EQ(view->blueDotView()->frame(), dot);
    EXPECT_EQ(view->compassCone()->transform(), cone);
    EXPECT_TRUE(view->directionView()->isHidden());
}

TEST(WindAnnotationView, TakesTheDrawingViewsSize) {
    auto annotation = std::make_shared<engine::KZJWindAnnotation>();
    annotation->setUvtxDataURLString("http://127.0.0.1/wind.uvtx");
    // The origin 10, 20 is there to show that only the size is taken over.
    auto gl = std::make_shared<platform::ui::View>(platform::ui::Rect{10, 20, 300, 200});
    engine::KZJWindAnnotationView view(annotation, gl);
    EXPECT_EQ(view.frame().size, (platform::ui::Size{300, 200}));
    EXPECT_EQ(gl->superview(), &view);
    EXPECT_FALSE(annotation->title());
}

}  // namespace
