/*
 * Runs two engines side by side in one process and checks that what is done to one does not show
 * in the other: settings, saved locations, tile and reply caches, maps and notifications. The
 * fixture gives each engine a context over its own temporary folders, and each test then calls
 * makeEngines to put a facade with its own recording delegate on each context. The default
 * notification center is shared by both, so the notification tests tell the engines apart by the
 * sender of a post. Many results arrive through the main loop, so tests wait with runUntil or
 * drain the loop before they compare.
 */
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include <gtest/gtest.h>

#include "../EngineServicesFixture.hpp"
#include "cli/demo/DemoWeatherDataService.hpp"
#include "engine/connectivity/KZJCache.hpp"
#include "engine/connectivity/KZJConnectionManager.hpp"
#include "engine/context/KZJEngineContext.hpp"
#include "engine/datasources/KZJDataProvider.hpp"
#include "engine/datasources/KZJTilvex30DataProvider.hpp"
#include "engine/foundation/layers/KZJMultiLayer.hpp"
#include "engine/foundation/layers/KZJOverlay.hpp"
#include "engine/foundation/layers/KZJOverlayExcludeOptions.hpp"
#include "engine/foundation/locations/KZJLocationsStorage.hpp"
#include "engine/foundation/settings/KZJSettings.hpp"
#include "engine/foundation/util/KZJConstants.hpp"
#include "engine/geodata/managers/GeoFamilyManagers.hpp"
#include "engine/geodata/overlay/KZJGeoOverlayView.hpp"
#include "engine/geodata/overlay/KZJGeoOverlayViewController.hpp"
#include "engine/geodata/overlay/KZJGeoOverlaysDataSource.hpp"
#include "engine/mapview/KZJMapView.hpp"
#include "engine/mapview/KZJSDKMapView.hpp"
#include "engine/mapview/KZJTilesOverlay.hpp"
#include "engine/mapview/MapViewController.hpp"
#include "engine/sdk/KZJLayerAdapter.hpp"
#include "engine/sdk/KZJOverlayAdapter.hpp"
#include "engine/sdk/KZJSDK.hpp"
#include "engine/sdk/KZJSDKDelegate.hpp"
#include "platform/foundation/NotificationCenter.hpp"
#include "platform/foundation/TypedNotification.hpp"
#include "platform/location/LocationManager.hpp"
#include "platform/net/HttpClient.hpp"
#include "platform/net/UrlCache.hpp"
#include "support/LoopbackServer.hpp"
#include "support/RemoveFolder.hpp"

namespace {

using namespace engine;

// The layer list stays null until a report arrives, which is what the tests poll for, and a later
// report replaces it. Errors and times pile up instead, so a test compares the count before and
// after, or looks at the last entry.
class ListDelegate : public KZJSDKDelegate, public KZJSDKLayersListDelegate, public KZJSDKLayerTimeDelegate {
public:
    std::shared_ptr<KZJLayerAdapterList> layers;
    std::vector<platform::Error> errors;
    std::vector<std::string> layerTimes;

    void mapSDKError(KZJSDK&, const platform::Error& error) override { errors.push_back(error); }
    void mapSDKLayersList(KZJSDK&, const std::shared_ptr<KZJLayerAdapterList>& list) override { layers = list; }
    void mapSDKLayerTime(KZJSDK&, const std::string& time) override { layerTimes.push_back(time); }
};

// An adapter without a name gives an empty string, so the result has one entry for each adapter
// and keeps the list's order.
std::vector<std::string> names(const KZJLayerAdapterList& list) {
    std::vector<std::string> out;
    for (const auto& adapter : list) out.push_back(adapter->getName().value_or(""));
    return out;
}

// Goes through the map's overlays in order and answers with the layer of the first tile overlay;
// overlays of other kinds fail the cast and are passed over. Null means the map shows no tile
// overlay. Callers compare the pointer itself, so an equal copy of a layer would not match.
std::shared_ptr<KZJMultiLayer> shownLayer(const KZJMapView& map) {
    for (const auto& overlay : map.overlays())
        if (auto tiles = std::dynamic_pointer_cast<KZJTilesOverlay>(overlay)) return tiles->multiLayer();
    return nullptr;
}

/// The weather and the traffic engine, each over an engine context of its own with its own
/// tile-cache folders, against the demo's services on loopback.
class TwoEnginesTest : public engine_test::EngineServicesTest {
protected:
    void SetUp() override {
        EngineServicesTest::SetUp();
        // The process id in the name keeps test processes that run at the same time out of each
        // other's folders.
        root_ = std::filesystem::temp_directory_path() / ("two-engines-" + std::to_string(::getpid()));
        // Process ids are reused, so a folder left by an earlier run is cleared first; otherwise
        // the cache tests could find its files.
        testing_support::removeFolder(root_);
        weatherContext_ = KZJEngineContext::create(
            {root_ / "weather" / "tiles", root_ / "weather" / "data", root_ / "weather" / "preferences", {}});
        trafficContext_ = KZJEngineContext::create(
            {root_ / "traffic" / "tiles", root_ / "traffic" / "data", root_ / "traffic" / "preferences", {}});
        // The map view is installed on both contexts before makeEngines creates the facades, whose
        // mapView() the tests later cast to MapViewController.
        installKZJSDKMapView(*weatherContext_);
        installKZJSDKMapView(*trafficContext_);
    }
    // The order matters: the facades go first, then running provider updates are waited for while
    // their contexts still exist, then the contexts go, and the folders they keep files in are
    // removed last.
    void TearDown() override {
        weather_.reset();
        traffic_.reset();
        // The braced list holds copies of the two pointers that end with the loop, so the resets
        // below really give up the fixture's share of each context.
        for (const auto& context : {weatherContext_, trafficContext_})
            context->dataProvider().tilvex30DataProvider()->waitUntilUpdatesFinished();
        weatherContext_.reset();
        trafficContext_.reset();
        testing_support::removeFolder(root_);
        EngineServicesTest::TearDown();
    }

    // Both facades get the same account, so a difference between the engines comes from their
    // contexts and not from the member or map id. Tests that parse a configuration of their own do
    // it after this call.
    void makeEngines() {
        weather_ = KZJSDK::create({0, 0, 375, 667}, weatherDelegate_, weatherContext_);
        traffic_ = KZJSDK::create({0, 0, 375, 667}, trafficDelegate_, trafficContext_);
        weather_->setMemberID("member", "0001");
        traffic_->setMemberID("member", "0001");
    }

    std::filesystem::path root_;
    std::shared_ptr<KZJEngineContext> weatherContext_, trafficContext_;
    // The delegates are made with the fixture and held by it, so they can still be read whatever
    // happens to the facades.
    std::shared_ptr<ListDelegate> weatherDelegate_ = std::make_shared<ListDelegate>();
    std::shared_ptr<ListDelegate> trafficDelegate_ = std::make_shared<ListDelegate>();
    std::shared_ptr<KZJSDK> weather_, traffic_;
};

TEST_F(TwoEnginesTest, EachEngineAnswersFromItsOwnSettingsDocument) {
    makeEngines();
    ASSERT_EQ(weather_->context(), weatherContext_);
    ASSERT_GT(weatherContext_->settings().layersArray().size(), 1u);

    // The traffic engine's station document keeps one base layer under a name of its own;
    // the weather engine keeps every layer of the built-in documents.
    auto& trafficSettings = trafficContext_->settings();
    // The id is taken from a layer the settings already hold, so the document below refers to a
    // definition that exists.
    const auto definition = trafficSettings.layerDefinitionIDforIndex(0);
    ASSERT_FALSE(definition.empty());
    ASSERT_TRUE(trafficSettings.parseConfig("<Configuration><RasterLayers><Layer><LayerDefinitionId>" + definition +
                                                "</LayerDefinitionId><Name>Traffic base</Name></Layer>"
                                                "</RasterLayers></Configuration>",
                                            false));
    // Readers of snapshot() get a copy of the settings, so a parsed change has to be published
    // before they can see it. This must run on the main thread.
    trafficSettings.publishSnapshot();

    weather_->requestForLayersList();
    traffic_->requestForLayersList();
    ASSERT_TRUE(runUntil([&] { return weatherDelegate_->layers && trafficDelegate_->layers; }));
    EXPECT_TRUE(weatherDelegate_->errors.empty());
    EXPECT_TRUE(trafficDelegate_->errors.empty());

    // The whole list is compared: one entry shows that the parsed document took the place of the
    // earlier layers rather than adding to them.
    EXPECT_EQ(names(*trafficDelegate_->layers), std::vector<std::string>{"Traffic base"});
    const auto weatherNames = names(*weatherDelegate_->layers);
    EXPECT_GT(weatherNames.size(), 1u);
    // The engines could also mix the other way round, so the weather list is searched for the name
    // given to the traffic engine alone.
    EXPECT_EQ(std::count(weatherNames.begin(), weatherNames.end(), "Traffic base"), 0);

    // A layer chosen through one engine is not the other's.
    weather_->selectActiveLayer(weatherDelegate_->layers->back());
    EXPECT_EQ(weatherContext_->settings().activeLayer(), weatherDelegate_->layers->back()->index());
    // An active layer of -1 means none is selected, which holds here because this test selects
    // nothing through the traffic engine.
    EXPECT_EQ(trafficSettings.activeLayer(), -1);
}

TEST_F(TwoEnginesTest, EachEnginesStormCellLoadsReadItsOwnRules) {
    makeEngines();
    // The two heights differ so that a shared rule would show: if both engines read one setting,
    // the 480 written last would also come back for the weather engine, where 120 is expected.
    const std::pair<std::shared_ptr<KZJEngineContext>, float> engines[] = {{weatherContext_, 120},
                                                                           {trafficContext_, 480}};
    // Both documents are parsed and published before a manager is made. Checking inside this loop
    // would read 120 before 480 was written and could miss a shared setting.
    for (const auto& [context, height] : engines) {
        ASSERT_TRUE(context->settings().parseConfig(
            "<Configuration><Overlays><GlobalStormCellsOptions><LessOrEqual>" + std::to_string(int(height)) +
                "</LessOrEqual></GlobalStormCellsOptions></Overlays></Configuration>",
            false));
        context->settings().publishSnapshot();
    }
    for (const auto& [context, height] : engines) {
        auto overlay = std::make_shared<KZJOverlay>();
        // For an overlay with this id the environment is expected to make a storm-cell manager;
        // another kind would fail the cast and stop at the assertion.
        overlay->setOverlayID(2);
        overlay->setName("Storms");
        // A failed creation is turned into null, so it ends at the assertion below instead of at
        // the use of the manager.
        auto manager = std::dynamic_pointer_cast<GeoStormCellObjectManager>(
            KZJGeoOverlaysDataSource::Environment::forContext(context).createManager(overlay).valueOr(nullptr));
        ASSERT_TRUE(manager);
        const auto options = manager->excludeOptions();
        ASSERT_TRUE(options);
        EXPECT_EQ(options->height(), height);
    }
}

TEST_F(TwoEnginesTest, EachEnginesSavedLocationsLookUpOnItsOwnServices) {
    makeEngines();
    // The lookups below go through each engine's connection manager, so both have to be enabled
    // first; otherwise the failed traffic lookup could be due to start-up rather than to its
    // address.
    ASSERT_TRUE(runUntil([&] {
        return weatherContext_->connectionManager().isEnabled() && trafficContext_->connectionManager().isEnabled();
    }));
    // Both engines loaded the demo's weather-data service from the app's information; the
    // traffic engine is then configured with an address nobody serves.
    for (const auto& context : {weatherContext_, trafficContext_})
        context->dataProvider().tilvex30DataProvider()->waitUntilUpdatesFinished();
    // A port with no listener makes the traffic lookup fail on loopback, without depending on an
    // outside network.
    const std::string nowhere = "http://127.0.0.1:" + std::to_string(testing_support::unusedLoopbackPort());
    ASSERT_TRUE(trafficContext_->settings().parseConfig(
        "<Configuration><ServicesURL>" + nowhere + "</ServicesURL></Configuration>", false));

    const auto weatherServices = weatherContext_->settings().locationStorage()->locationServices();
    const auto trafficServices = trafficContext_->settings().locationStorage()->locationServices();
    EXPECT_EQ(weatherServices.connection, &weatherContext_->connectionManager());
    EXPECT_EQ(trafficServices.connection, &trafficContext_->connectionManager());
    // Both lookup functions must be set before they are called, so that the empty answer at the
    // end means a failed request and not a missing function.
    ASSERT_TRUE(weatherServices.requestLocationID && trafficServices.requestLocationID);
    // The same code goes to both engines: the demo service answers 62701 with a text containing
    // USIL1104, while the address nobody serves gives no value.
    const auto found = weatherServices.requestLocationID("62701");
    ASSERT_TRUE(found);
    EXPECT_NE(found->find("USIL1104"), std::string::npos) << *found;
    EXPECT_FALSE(trafficServices.requestLocationID("62701"));
}

TEST_F(TwoEnginesTest, EachMapServesItsOwnCacheAndProviders) {
    makeEngines();
    // Each facade's map is the one its own tile cache serves, so feature requests follow the
    // right map.
    const auto weatherMap = weatherContext_->cache().mapView();
    const auto trafficMap = trafficContext_->cache().mapView();
    ASSERT_TRUE(weatherMap);
    ASSERT_TRUE(trafficMap);
    EXPECT_NE(weatherMap, trafficMap);

    const auto weatherProvider = weatherContext_->dataProvider().providerForType(KZJDataProvider::kTileService);
    const auto trafficProvider = trafficContext_->dataProvider().providerForType(KZJDataProvider::kTileService);
    EXPECT_NE(weatherProvider, trafficProvider);
    // The same provider manager is asked about both providers: it has to accept its own and refuse
    // the other's, so an answer of true for everything would not pass.
    EXPECT_TRUE(weatherContext_->dataProvider().isOwnProvider(weatherProvider.get()));
    EXPECT_FALSE(weatherContext_->dataProvider().isOwnProvider(trafficProvider.get()));
    // Their maps' accessories (the sweeping radar) are made over the same contexts.
    const auto weatherController = std::dynamic_pointer_cast<MapViewController>(weather_->mapView());
    const auto trafficController = std::dynamic_pointer_cast<MapViewController>(traffic_->mapView());
    ASSERT_TRUE(weatherController && trafficController);
    EXPECT_EQ(weatherController->engineContext(), weatherContext_);
    EXPECT_EQ(trafficController->engineContext(), trafficContext_);
    // The paths are the first folders passed to each context in SetUp, which shows that they
    // reached the tile caches unmixed.
    EXPECT_EQ(weatherContext_->cache().cachePath(), root_ / "weather" / "tiles");
    EXPECT_EQ(trafficContext_->cache().cachePath(), root_ / "traffic" / "tiles");
}

// Each engine keeps what it may cache in a URL cache of its own, 1 MiB in memory and 10 MiB
// on disk in its data folder, apart from the other engine's and the app's.
TEST_F(TwoEnginesTest, EachEngineKeepsItsRepliesInItsOwnURLCache) {
    // The name serves both as the folder under the root and as the label on a failed check.
    for (const auto& [context, name] : {std::pair{weatherContext_, "weather"}, std::pair{trafficContext_, "traffic"}}) {
        // 1048576 is 1024 * 1024 bytes, and the 10485760 below is ten times that.
        EXPECT_EQ(context->urlCache().memoryCapacity(), 1048576u) << name;
        EXPECT_EQ(context->urlCache().diskCapacity(), 10485760u) << name;
        EXPECT_EQ(context->urlCache().directory(), root_ / name / "data" / "URLCache");
        // Compares addresses: the client must send through this very cache, or the sizes checked
        // above would say nothing about where replies are kept.
        EXPECT_EQ(context->http().urlCache().get(), &context->urlCache()) << name;
    }
    testing_support::LoopbackServer server;
    // The max-age lets a cache keep the reply for 600 seconds; without such a header the checks
    // below could not count on it being stored.
    server.server.Get("/legend.json", [](const httplib::Request&, httplib::Response& response) {
        response.set_header("Cache-Control", "max-age=600");
        response.set_content("{}", "application/json");
    });
    server.start();
    platform::net::Request request;
    request.url = server.baseUrl() + "/legend.json";
    // The request is synchronous, so the caches can be examined straight after it without running
    // the loop.
    ASSERT_TRUE(weatherContext_->http().sendSync(request));
    EXPECT_TRUE(weatherContext_->urlCache().cachedResponse(request.url));
    EXPECT_FALSE(trafficContext_->urlCache().cachedResponse(request.url));
    EXPECT_FALSE(platform::net::UrlCache::shared()->cachedResponse(request.url)) << "nor in the app's";
    EXPECT_FALSE(std::filesystem::is_empty(root_ / "weather" / "data" / "URLCache"));
}

// What one facade posts (a layer change, the loop, an overlay switched on, the loop's times)
// reaches the map, geo overlays and facade of its own engine context and not the other's.
TEST_F(TwoEnginesTest, EachEngineHearsOnlyItsOwnContextsNotifications) {
    makeEngines();
    weather_->requestForLayersList();
    // An empty list is waited out too, because front() is taken below and needs an entry.
    ASSERT_TRUE(runUntil([&] { return weatherDelegate_->layers && !weatherDelegate_->layers->empty(); }));
    const auto weatherController = std::dynamic_pointer_cast<MapViewController>(weather_->mapView());
    const auto trafficController = std::dynamic_pointer_cast<MapViewController>(traffic_->mapView());
    ASSERT_TRUE(weatherController && trafficController);
    const auto& weatherMap = *weatherController->mapView();
    const auto& trafficMap = *trafficController->mapView();
    // Taken before the weather engine selects anything, so that the later check asks for no
    // change, whether the map had a layer or none.
    const auto trafficLayerBefore = shownLayer(trafficMap);

    const auto& layer = weatherDelegate_->layers->front();
    weather_->selectActiveLayer(layer);
    EXPECT_EQ(shownLayer(weatherMap), weatherContext_->settings().mapLayerAtIndex(layer->index()));
    EXPECT_EQ(shownLayer(trafficMap), trafficLayerBefore) << "the other engine's map keeps its layer";

    std::vector<const void*> loopSwitched;
    // With no sender given, the observer hears posts from both engines, so the single entry
    // expected below also rules out a post from the traffic map.
    auto loopToken = platform::NotificationCenter::defaultCenter().addObserver(
        gLoopStateDidChangeNotificationName, nullptr,
        [&](const platform::Notification& notice) { loopSwitched.push_back(notice.sender); });
    weather_->startLoopingForActiveLayer();
    // The senders are untyped addresses. The map is first converted to its View base because a
    // base part can lie at another address than the whole object, and the comparison is with the
    // sender as a View.
    EXPECT_EQ(loopSwitched, std::vector<const void*>{static_cast<const platform::ui::View*>(&weatherMap)});

    const auto quakes = weatherContext_->settings().overlayAtType(4);
    ASSERT_TRUE(quakes);
    ASSERT_FALSE(quakes->isActive());
    weather_->setStateForOverlay(std::make_shared<KZJOverlayAdapter>(quakes, weatherContext_->settings()), true);
    // The overlay reaches the data source some time after the switch, so the test polls for it
    // before asking the traffic side.
    ASSERT_TRUE(runUntil(
        [&] { return weatherController->geoOverlayViewController()->dataSource()->containsActiveOverlay(quakes); }));
    EXPECT_FALSE(trafficController->geoOverlayViewController()->dataSource()->containsActiveOverlay(quakes));

    // The weather settings are the sender, which marks the post as that engine's. Of the times
    // sent, 10:30 is the one the facade reports, both to its delegate and as the active layer's
    // time.
    platform::postNotification(platform::NotificationCenter::defaultCenter(), gUpdateTimesOnUI,
                               &weatherContext_->settings(), KZJLoopTimes{"10:00", "11:00", "10:30", 2});
    ASSERT_TRUE(runUntil([&] { return weather_->getTimeForActiveLayer() == "10:30"; }));
    EXPECT_EQ(weatherDelegate_->layerTimes.back(), "10:30");
    EXPECT_TRUE(trafficDelegate_->layerTimes.empty());
    // Without a time of its own the facade answers with no value, not with an empty string.
    EXPECT_EQ(traffic_->getTimeForActiveLayer(), std::nullopt);

    weather_->stopLoopingForActiveLayer();
    weather_->setStateForOverlay(std::make_shared<KZJOverlayAdapter>(quakes, weatherContext_->settings()), false);
    // Switching the overlay off does not by itself show that its loads have ended, so they are
    // waited for before TearDown lets the contexts go.
    weatherController->geoOverlayViewController()->dataSource()->waitUntilAllLoadsAreFinished();
}

// The map's own notifications (its callout, its moves, its location and indicator, its geo
// redraws) carry its engine's settings: the other engine's map, callouts and host hear none
// of them, and the map's views act on their own engine's only.
TEST_F(TwoEnginesTest, EachMapsOwnNotificationsStayWithItsEngine) {
    makeEngines();
    const auto weatherController = std::dynamic_pointer_cast<MapViewController>(weather_->mapView());
    const auto trafficController = std::dynamic_pointer_cast<MapViewController>(traffic_->mapView());
    ASSERT_TRUE(weatherController && trafficController);
    auto& weatherMap = *weatherController->mapView();
    const KZJSettings& weather = weatherContext_->settings();
    const KZJSettings& traffic = trafficContext_->settings();
    auto& center = platform::NotificationCenter::defaultCenter();
    // The map makes its own manager only once it shows the user's place; the heading comes
    // from one the test makes.
    const auto headingSource = platform::location::LocationManager::create(weather.defaults());
    // Each engine selects its default location once the location service answers, and its map
    // moves there: its own change, which under load could land in any row below.
    ASSERT_TRUE(runUntil([&] {
        return weather.locationStorage()->isSelectedAnyLocation() && traffic.locationStorage()->isSelectedAnyLocation();
    }));

    // Each row names a notification and an action on the weather engine that must lead to it. The
    // geo row tests a chain: it posts gUpdateGeoViewNotification with the weather settings as
    // sender and expects a redraw notification with the same sender. The actions hold references
    // to the locals above, so they must run within this test.
    const struct {
        const char* name;
        std::function<void()> post;
    } posts[] = {
        {gCloseCalloutNotificationName, [&] { weatherController->didReceiveMemoryWarning(); }},
        {gMapViewChangeStartedNotification, [&] { weatherController->regionWillChangeAnimated(weatherMap, false); }},
        {gMapViewChangeEndedNotification, [&] { weatherController->regionDidChangeAnimated(weatherMap, false); }},
        {gRedrawGeoObjectsNotificationName, [&] { center.post(gUpdateGeoViewNotification, &weather); }},
        {gRedrawDirectionNotificationName,
         [&] { weatherMap.locationManagerDidUpdateHeading(*headingSource, {.trueHeading = 90}); }},
        {gUpdateUserLocationNotificationName, [&] { weatherMap.locationDidChanged(); }},
        {gOpenSettingsNotification, [&] { weatherMap.openSettings(); }},
        {gStopMapIndicator, [&] { weather_->stopLoopingForActiveLayer(); }},
    };
    for (const auto& row : posts) {
        int heardByWeather = 0, heardByTraffic = 0;
        // Two observers listen for the same name with different senders. A post that carried
        // another sender, such as the map itself, would leave the first count at zero and fail the
        // row.
        auto own = center.addObserver(row.name, &weather, [&](const platform::Notification&) { ++heardByWeather; });
        auto other = center.addObserver(row.name, &traffic, [&](const platform::Notification&) { ++heardByTraffic; });
        row.post();
        loop().drain();
        // One action may post more than once, so at least one is asked for here, while the other
        // engine's count must be exactly zero.
        EXPECT_GE(heardByWeather, 1) << row.name;
        EXPECT_EQ(heardByTraffic, 0) << row.name;
    }

    // What the map's views hear: only their own engine's redraws and vendor refusals.
    const auto weatherGeo = weatherController->geoOverlayViewController()->geoOverlayView();
    const auto trafficGeo = trafficController->geoOverlayViewController()->geoOverlayView();
    // The rows above include redraws, so both flags are cleared to make them show only the effect
    // of the next post.
    weatherGeo->clearNeedsDisplay();
    trafficGeo->clearNeedsDisplay();
    // This time the traffic engine is the sender, which tests the separation in the other
    // direction.
    center.post(gRedrawGeoObjectsNotificationName, &traffic);
    loop().drain();
    EXPECT_FALSE(weatherGeo->needsDisplay());
    EXPECT_TRUE(trafficGeo->needsDisplay());

    // Errors pile up in the delegate over the whole test, so the checks count from here.
    const auto errorsBefore = weatherDelegate_->errors.size();
    center.post(gInvalidInrixVendorErrorNotification, &traffic);
    loop().drain();
    EXPECT_EQ(weatherDelegate_->errors.size(), errorsBefore) << "the other engine's vendor was refused";
    center.post(gInvalidInrixVendorErrorNotification, &weather);
    loop().drain();
    // The weather engine's own refusal adds exactly one error. This shows that the facade does
    // listen, so the unchanged count after the traffic post was not mere silence.
    EXPECT_EQ(weatherDelegate_->errors.size(), errorsBefore + 1);
}

}  // namespace
