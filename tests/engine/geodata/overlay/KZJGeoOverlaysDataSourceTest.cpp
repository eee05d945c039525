#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "cli/demo/DemoHostileReplies.hpp"
#include "engine/datasources/KZJDataProviderProtocol.hpp"
#include "engine/foundation/geometry/KZJMapSettingsProtocol.hpp"
#include "engine/foundation/layers/DataProviderConfiguration.hpp"
#include "engine/foundation/layers/KZJLayer.hpp"
#include "engine/foundation/layers/KZJOverlay.hpp"
#include "engine/foundation/settings/KZJSettings.hpp"
#include "engine/foundation/util/KZJConstants.hpp"
#include "engine/geodata/managers/GeoFamilyManagers.hpp"
#include "engine/geodata/managers/GeoFamilyTable.hpp"
#include "engine/geodata/managers/GeoLoadRequest.hpp"
#include "engine/geodata/overlay/KZJGeoOverlaysDataSource.hpp"
#include "platform/foundation/Device.hpp"
#include "platform/foundation/Log.hpp"
#include "platform/foundation/NotificationCenter.hpp"
#include "platform/net/HttpClient.hpp"
#include "platform/ui/Application.hpp"
#include "platform/ui/SystemIntents.hpp"
#include "support/FixedZoomMap.hpp"
#include "support/LoopbackServer.hpp"
#include "support/MainLoopTest.hpp"

namespace {

using namespace engine;

// Versions of the overlays' layers, as the tile service lists them.
class VersionsProvider : public KZJDataProviderProtocol {
public:
    std::map<std::string, std::vector<std::string>> versions;
    void reloadAllData() override {}
    bool supportsZoomLevel(int) override { return true; }
    platform::Result<std::string> urlForRouteWithWaypoints(const std::vector<Waypoint>&, int, double, double,
                                                           bool) override {
        return platform::Error{"test", 1, "no routes here"};
    }
    UrlResult urlForLayer(const std::string&, const KZJTilePosition&, const std::string&) override {
        return std::optional<std::string>();
    }
    std::string baseUrl = "http://127.0.0.1:9";
    /// The map's area, as the addresses of server-decluttered overlays carry it; none: not asked.
    std::string area;
    std::vector<std::string> versionsForLayer(const std::string& layer) override { return versions[layer]; }
    int maxZoomForLayer(const std::string&) override { return 20; }
    UrlResult urlForOverlay(KZJOverlay& overlay, int) override {
        const std::string version = versions[*overlay.tilvexID()].back();
        overlay.setTimestamp(version);
        if (auto latitude = overlay.parameter(gOverlayParamLatitude)) {
            std::lock_guard lock(centresMutex);
            centres.push_back(*latitude);
        }
        return std::optional<std::string>(baseUrl + "/" + *overlay.tilvexID() + "/" + version +
                                          (area.empty() ? "" : "?area=" + area));
    }
    /// The latitudes the URLs were built for, in order.
    std::vector<std::string> requestedCentres() {
        std::lock_guard lock(centresMutex);
        return centres;
    }
    std::mutex centresMutex;
    std::vector<std::string> centres;
    bool isLayerSupported(const KZJLayer&) override { return true; }
    bool isOverlaySupported(const KZJOverlay&) override { return true; }
    bool isReady() override { return true; }
};

// Counts its loads instead of downloading; a closed gate holds a load until it opens.
class CountingManager : public GeoLightningObjectManager {
public:
    GeoLoadResult load(const GeoLoadRequest& request) override {
        std::unique_lock lock(gateMutex);
        gateOpen.wait(lock, [&] { return open; });
        ++loads;
        GeoLoadResult result;
        result.generation = request.generation;
        return result;
    }
    std::atomic<int> loads{0};
    std::mutex gateMutex;
    std::condition_variable gateOpen;
    bool open = true;
    void setOpen(bool value) {
        {
            std::lock_guard lock(gateMutex);
            open = value;
        }
        gateOpen.notify_all();
    }

protected:
    friend class KZJGeoObjectManager;
    using GeoLightningObjectManager::GeoLightningObjectManager;
};

class GeoOverlaysDataSourceTest : public testing_support::MainLoopTest {
protected:
    void SetUp() override {
        MainLoopTest::SetUp();
        provider_ = std::make_shared<VersionsProvider>();
        KZJGeoOverlaysDataSource::Environment environment;
        environment.isConnectionEnabled = [this] { return enabled_.load(); };
        environment.isOfflineMode = [this] { return offline_.load(); };
        environment.providerForType = [this](int) { return provider_; };
        environment.createManager = [this](const std::shared_ptr<KZJOverlay>& overlay) {
            std::shared_ptr<KZJGeoObjectManager> manager;
            if (overlay->getDataType() == 5 || overlay->getDataType() == 25) return manager;
            auto counting = KZJGeoObjectManager::create<CountingManager>(overlay);
            managers_[overlay.get()] = counting;
            return std::static_pointer_cast<KZJGeoObjectManager>(counting);
        };
        dataSource_ = std::make_unique<KZJGeoOverlaysDataSource>(settings_, environment);
        dataSource_->setMapSettings(map_);
        updates_ = platform::NotificationCenter::defaultCenter().addObserver(
            gUpdateGeoViewNotification, nullptr, [this](const platform::Notification&) { ++updateCount_; });
    }
    void TearDown() override {
        updates_.reset();
        dataSource_.reset();
        MainLoopTest::TearDown();
    }

    std::shared_ptr<KZJOverlay> overlay(std::int32_t type) {
        auto o = std::make_shared<KZJOverlay>();
        o->setOverlayID(type);
        o->setName("Overlay " + std::to_string(type));
        auto config = std::make_shared<DataProviderConfiguration>();
        config->setDataProviderType(DataProviderConfiguration::kTileService);
        config->parameters()["tilvex30LayerId"] = "L" + std::to_string(type);
        o->setDataProviderConfig(config);
        provider_->versions["L" + std::to_string(type)] = {"v1"};
        return o;
    }
    // Adds the overlays and waits for their first loads.
    void activate(const std::vector<std::shared_ptr<KZJOverlay>>& overlays) {
        for (const auto& o : overlays) dataSource_->addOverlay(o);
        dataSource_->waitUntilAllLoadsAreFinished();
    }
    // A data source whose overlays load with their families' managers from `baseUrl`, and
    // whose providers' reload is `reloadAllData`.
    void loadFrom(const std::string& baseUrl, std::function<void()> reloadAllData = {}) {
        provider_->baseUrl = baseUrl;
        KZJGeoOverlaysDataSource::Environment environment;
        environment.reloadAllData = std::move(reloadAllData);
        environment.isConnectionEnabled = [] { return true; };
        environment.isOfflineMode = [] { return false; };
        environment.providerForType = [this](int) { return provider_; };
        environment.createManager = [http = http_](const std::shared_ptr<KZJOverlay>& o) {
            auto manager = createGeoObjectManager(o);
            if (manager && *manager) (*manager)->setHttpClient(http);
            return manager;
        };
        dataSource_ = std::make_unique<KZJGeoOverlaysDataSource>(settings_, environment);
    }
    int loads(const std::shared_ptr<KZJOverlay>& o) {
        return managers_.count(o.get()) ? managers_[o.get()]->loads.load() : 0;
    }

    const KZJSettings settings_;
    std::shared_ptr<VersionsProvider> provider_;
    std::shared_ptr<platform::net::HttpClient> http_ = std::make_shared<platform::net::HttpClient>(nullptr);
    std::shared_ptr<testing_support::FixedZoomMap> map_ = std::make_shared<testing_support::FixedZoomMap>(4);
    std::atomic<bool> enabled_{true}, offline_{false};
    std::map<KZJOverlay*, std::shared_ptr<CountingManager>> managers_;
    std::unique_ptr<KZJGeoOverlaysDataSource> dataSource_;
    platform::ObserverToken updates_;
    std::atomic<int> updateCount_{0};
};

TEST_F(GeoOverlaysDataSourceTest, MapRefreshReloadsServerDeclutteredTypes) {
    std::vector<std::shared_ptr<KZJOverlay>> overlays;
    for (std::int32_t type : {1, 2, 14, 20, 23, 27}) overlays.push_back(overlay(type));
    activate(overlays);
    for (const auto& o : overlays) ASSERT_EQ(loads(o), 1) << o->getDataType();

    auto refreshed = [&] {
        platform::NotificationCenter::defaultCenter().post(gMapViewNotificationNameWasRefreshed, &settings_);
        dataSource_->waitUntilAllLoadsAreFinished();
        std::vector<int> counts;
        for (const auto& o : overlays) counts.push_back(loads(o));
        return counts;
    };
    // 1, 14, 20 and 23 always; 27 only after a zoom change; 2 never.
    EXPECT_EQ(refreshed(), (std::vector<int>{2, 1, 2, 2, 2, 1}));
    map_->zoom = 6;
    EXPECT_EQ(refreshed(), (std::vector<int>{3, 1, 3, 3, 3, 2}));
    EXPECT_EQ(refreshed(), (std::vector<int>{4, 1, 4, 4, 4, 2}));
    EXPECT_EQ(updateCount_.load(), 3);

    // The view is told even when nothing reloaded; with no active overlay nothing happens.
    for (const auto& o : overlays)
        if (o->getDataType() != 2) dataSource_->removeOverlay(o);
    refreshed();
    EXPECT_EQ(updateCount_.load(), 4);
    dataSource_->removeOverlay(overlays[1]);
    refreshed();
    EXPECT_EQ(updateCount_.load(), 4);
}

TEST_F(GeoOverlaysDataSourceTest, NewVersionsReloadOnlyChangedOverlays) {
    auto quakes = overlay(4), cells = overlay(2);
    activate({quakes, cells});
    EXPECT_EQ(quakes->timestamp(), "v1");

    platform::postNotification(platform::NotificationCenter::defaultCenter(), gDataProviderWasUpdated);
    dataSource_->waitUntilAllLoadsAreFinished();
    EXPECT_EQ(loads(quakes), 1);
    EXPECT_EQ(updateCount_.load(), 0);

    provider_->versions["L2"].push_back("v2");
    platform::postNotification(platform::NotificationCenter::defaultCenter(), gDataProviderWasUpdated);
    dataSource_->waitUntilAllLoadsAreFinished();
    EXPECT_EQ(loads(quakes), 1);
    EXPECT_EQ(loads(cells), 2);
    EXPECT_EQ(updateCount_.load(), 1);
}

TEST_F(GeoOverlaysDataSourceTest, ConnectionAndBusyRules) {
    auto cells = overlay(2), route = overlay(8);
    activate({cells, route});
    ASSERT_EQ(loads(cells), 1);

    // Offline only flight routes load; with neither connection nor offline mode nothing does.
    offline_ = true;
    dataSource_->refreshGeoObjectsForOverlay(cells);
    dataSource_->refreshGeoObjectsForOverlay(route);
    dataSource_->waitUntilAllLoadsAreFinished();
    EXPECT_EQ(loads(cells), 1);
    EXPECT_EQ(loads(route), 2);
    offline_ = false;
    enabled_ = false;
    dataSource_->refreshGeoObjectsForOverlay(route);
    dataSource_->waitUntilAllLoadsAreFinished();
    EXPECT_EQ(loads(route), 2);
    enabled_ = true;

    // A refresh while a load is queued or running is dropped.
    auto manager = managers_[cells.get()];
    manager->setOpen(false);
    dataSource_->refreshGeoObjectsForOverlay(cells);
    EXPECT_TRUE(manager->isBusy());
    dataSource_->refreshGeoObjectsForOverlay(cells);
    manager->setOpen(true);
    dataSource_->waitUntilAllLoadsAreFinished();
    EXPECT_EQ(loads(cells), 2);
}

TEST_F(GeoOverlaysDataSourceTest, ACentreMovedDuringALoadIsLoadedAfterIt) {
    auto incidents = overlay(KZJOverlay::kTrafficIncidentsType);
    incidents->setLocation(38.89, -77.05, nullptr);
    incidents->setIsTurnedON(KZJOverlay::kStateOn);
    auto manager = std::static_pointer_cast<CountingManager>(dataSource_->objectManagerForOverlay(incidents));
    manager->setOpen(false);
    dataSource_->addOverlay(incidents);
    ASSERT_TRUE(manager->isBusy());
    ASSERT_TRUE(runUntil([&] { return provider_->requestedCentres().size() == 1; }));
    // The screen moves the centre while the first load runs: its refresh finds the manager busy.
    incidents->setLocation(39.8, -89.64, &settings_);
    manager->setOpen(true);
    dataSource_->waitUntilAllLoadsAreFinished();
    EXPECT_EQ(provider_->requestedCentres(), (std::vector<std::string>{"38.890000", "39.800000"}));
    EXPECT_EQ(manager->loads.load(), 2);

    // An unchanged centre, or an overlay switched off meanwhile, loads once.
    dataSource_->refreshGeoObjectsForOverlay(incidents);
    dataSource_->waitUntilAllLoadsAreFinished();
    EXPECT_EQ(manager->loads.load(), 3);
    manager->setOpen(false);
    dataSource_->refreshGeoObjectsForOverlay(incidents);
    incidents->setIsTurnedON(KZJOverlay::kStateOff);
    incidents->setLocation(40.69, -89.59, &settings_);
    manager->setOpen(true);
    dataSource_->waitUntilAllLoadsAreFinished();
    EXPECT_EQ(manager->loads.load(), 4);
}

TEST_F(GeoOverlaysDataSourceTest, ActiveListAndUnknownTypes) {
    // Adding twice appends twice (each add asks for a load); removing takes both out.
    auto cells = overlay(2);
    activate({cells});
    activate({cells});
    EXPECT_EQ(loads(cells), 2);
    EXPECT_EQ(dataSource_->activeOverlays().size(), 2u);
    dataSource_->removeOverlay(cells);
    EXPECT_TRUE(dataSource_->activeOverlays().empty());
    EXPECT_FALSE(dataSource_->containsActiveOverlay(cells));

    // Two overlays of one name keep managers of their own.
    auto twin = overlay(2);
    EXPECT_NE(dataSource_->objectManagerForOverlay(cells), dataSource_->objectManagerForOverlay(twin));

    platform::LogCapture log;
    auto none = overlay(5), wind = overlay(25);
    activate({none, wind});
    EXPECT_EQ(dataSource_->objectManagerForOverlay(none), nullptr);
    EXPECT_FALSE(dataSource_->objectsForOverlay(none, 5));
    EXPECT_TRUE(log.contains("Unknown geo data type 5"));
    EXPECT_FALSE(log.contains("Unknown geo data type 25"));
    EXPECT_EQ(dataSource_->activeOverlays().size(), 2u);
}

// The map asks for an overlay's manager on every pan and zoom: a warnings or marine overlay
// whose configuration names no kind is refused, and says why, once.
TEST_F(GeoOverlaysDataSourceTest, AMisconfiguredOverlayIsRefusedOnceNotOnEveryPan) {
    loadFrom(provider_->baseUrl);
    dataSource_->setMapSettings(map_);
    auto warnings = overlay(10), marine = overlay(19);
    warnings->dataProviderConfig()->parameters()["dataType"] = "severe";  // the kind is "Severe"
    platform::LogCapture log;
    activate({warnings, marine});
    for (int pan = 0; pan < 3; ++pan) {
        platform::NotificationCenter::defaultCenter().post(gMapViewNotificationNameWasRefreshed, &settings_);
        for (const auto& refused : {warnings, marine}) {
            EXPECT_FALSE(dataSource_->objectsForOverlay(refused, map_->zoom));
            dataSource_->refreshGeoObjectsForOverlay(refused);
        }
    }
    auto linesWith = [&](std::string_view text) {
        return std::count_if(log.lines().begin(), log.lines().end(),
                             [&](const std::string& line) { return line.find(text) != std::string::npos; });
    };
    EXPECT_EQ(linesWith("config for WatchesAndWarnings overlay should have defined dataType param."), 1);
    EXPECT_EQ(linesWith("config for MarineForecast overlay should have defined dataType param."), 1);

    // A configuration read again brings new overlay objects, which are asked for afresh.
    auto corrected = overlay(10);
    corrected->dataProviderConfig()->parameters()["dataType"] = "Severe";
    EXPECT_TRUE(dataSource_->objectManagerForOverlay(corrected));
}

}  // namespace

/// A feature server that holds each reply until the test lets it go, or for 20 s: less than
/// the download's time-out, so a teardown that waited for the download sees it answered.
class HeldFeatureServer {
public:
    HeldFeatureServer() {
        server_.server.Get(R"(/.*)", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(mutex_);
            ++arrived_;
            changed_.notify_all();
            answered_ = !changed_.wait_for(lock, std::chrono::seconds(20), [&] { return released_; });
            res.set_content("<gml:FeatureCollection/>", "text/xml");
        });
        server_.start();
    }
    ~HeldFeatureServer() {
        release();
        server_.stop();
    }
    HeldFeatureServer(const HeldFeatureServer&) = delete;
    HeldFeatureServer& operator=(const HeldFeatureServer&) = delete;

    std::string baseUrl() const { return server_.baseUrl(); }
    bool waitForARequest() {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(30), [&] { return arrived_ > 0; });
    }
    /// Whether a reply went out before the test let it go.
    bool answered() {
        std::lock_guard lock(mutex_);
        return answered_;
    }
    void release() {
        {
            std::lock_guard lock(mutex_);
            released_ = true;
        }
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int arrived_ = 0;
    bool released_ = false, answered_ = false;
    testing_support::LoopbackServer server_;
};

TEST_F(GeoOverlaysDataSourceTest, TeardownEndsADownloadFromASlowFeatureServer) {
    HeldFeatureServer server;
    loadFrom(server.baseUrl());
    dataSource_->addOverlay(overlay(2));
    ASSERT_TRUE(server.waitForARequest());

    dataSource_.reset();  // what quitting the app does to the engine

    EXPECT_FALSE(server.answered()) << "the teardown waited for the server's reply";
}

/// An app that holds the engine's feature overlays, as the weather map's screen does.
class OverlaysApp : public platform::ui::ApplicationDelegate {
public:
    explicit OverlaysApp(std::unique_ptr<KZJGeoOverlaysDataSource> overlays) : overlays_(std::move(overlays)) {}
    bool applicationDidFinishLaunchingWithOptions(platform::ui::Application&, const nlohmann::json&) override {
        return true;
    }

private:
    std::unique_ptr<KZJGeoOverlaysDataSource> overlays_;
};

// A feature download shows network activity from a worker. When a test's device ends with an
// app still holding the overlays, the app goes first: the download ends, and its activity
// with it, on the intents it began on, not on intents the device has already ended.
TEST_F(GeoOverlaysDataSourceTest, AnAppsFeatureDownloadEndsBeforeItsDevicesIntentsDo) {
    HeldFeatureServer server;
    loadFrom(server.baseUrl());
    auto indicator = std::make_shared<std::vector<bool>>();
    {
        platform::Device::Installed device;
        // Made first, as at an app's start: the intents are made after it and end before it.
        auto& application = platform::ui::Application::shared();
        platform::ui::SystemIntents::shared().setObserver([indicator](const platform::ui::Intent& intent) {
            if (intent.kind == "networkActivityIndicator") indicator->push_back(intent.details.value("visible", false));
        });
        dataSource_->addOverlay(overlay(2));
        ASSERT_TRUE(server.waitForARequest());
        application.launch(std::make_shared<OverlaysApp>(std::move(dataSource_)));
    }
    server.release();
    EXPECT_EQ(*indicator, (std::vector<bool>{true, false}));
}

// A load queued on the main thread reads only what it took there; a newer version asked for
// while it runs makes its result stale: the main loop drops it and loads the newer one.
TEST_F(GeoOverlaysDataSourceTest, AResultOvertakenByANewerVersionIsDropped) {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::string> paths;
    bool released = false;
    const std::string cells = testing_support::readFile(testing_support::fixturePath("engine/geodata/storm_cells.gml"));
    testing_support::LoopbackServer server;
    server.server.Get(R"(/.*)", [&](const httplib::Request& req, httplib::Response& res) {
        std::unique_lock lock(mutex);
        paths.push_back(req.path);
        changed.notify_all();
        if (req.path == "/L2/v1") {
            changed.wait_for(lock, std::chrono::seconds(60), [&] { return released; });
            res.set_content(cells, "text/xml");
        } else {
            res.set_content(R"(<gml:collection xmlns:gml="http://www.opengis.net/gml"/>)", "text/xml");
        }
    });
    server.start();
    loadFrom(server.baseUrl());
    auto storms = overlay(2);
    storms->setIsTurnedON(KZJOverlay::kStateOn);
    auto manager = dataSource_->objectManagerForOverlay(storms);
    std::vector<std::size_t> announced;
    auto token = platform::observeNotification(platform::NotificationCenter::defaultCenter(),
                                               gGeoDataManagerDidRefreshByOverlayNotification, manager.get(),
                                               [&](const std::shared_ptr<KZJOverlay>&) {
                                                   std::lock_guard lock(manager->mutex());
                                                   announced.push_back(manager->geoObjects().size());
                                               });

    dataSource_->addOverlay(storms);
    {
        std::unique_lock lock(mutex);
        ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(60), [&] { return !paths.empty(); }));
    }
    provider_->versions["L2"].push_back("v2");
    platform::postNotification(platform::NotificationCenter::defaultCenter(), gDataProviderWasUpdated);
    EXPECT_EQ(storms->timestamp(), "v2") << "the version is stamped when its load is asked for";
    {
        std::lock_guard lock(mutex);
        released = true;
    }
    changed.notify_all();
    dataSource_->waitUntilAllLoadsAreFinished();

    EXPECT_EQ(paths, (std::vector<std::string>{"/L2/v1", "/L2/v2"}));
    EXPECT_EQ(announced, (std::vector<std::size_t>{0})) << "the first version's four cells were stale";
    EXPECT_FALSE(manager->isBusy());
    server.stop();
}

// A station configuration may list one overlay hundreds of times: the loads queued together
// ask the feature service once and every overlay gets the objects; a later load asks afresh.
TEST_F(GeoOverlaysDataSourceTest, DuplicateOverlaysShareOneDownloadOfTheirDocument) {
    std::mutex mutex;
    std::condition_variable changed;
    int requests = 0;
    bool released = false;
    const std::string cells = testing_support::readFile(testing_support::fixturePath("engine/geodata/storm_cells.gml"));
    testing_support::LoopbackServer server;
    server.server.Get(R"(/.*)", [&](const httplib::Request&, httplib::Response& res) {
        std::unique_lock lock(mutex);
        ++requests;
        // Held until every overlay's load is queued, however fast the loads run.
        changed.wait_for(lock, std::chrono::seconds(60), [&] { return released; });
        res.set_content(cells, "text/xml");
    });
    server.start();
    loadFrom(server.baseUrl());
    std::vector<std::shared_ptr<KZJOverlay>> duplicates;
    for (int i = 0; i < 200; ++i) duplicates.push_back(overlay(2));
    for (const auto& o : duplicates) dataSource_->addOverlay(o);
    {
        std::lock_guard lock(mutex);
        released = true;
    }
    changed.notify_all();
    dataSource_->waitUntilAllLoadsAreFinished();

    EXPECT_EQ(requests, 1);
    for (const auto& o : duplicates) {
        auto manager = dataSource_->objectManagerForOverlay(o);
        std::lock_guard lock(manager->mutex());
        ASSERT_EQ(manager->geoObjects().size(), 4u);
    }

    dataSource_->forceDataRefresh(duplicates.front());
    dataSource_->waitUntilAllLoadsAreFinished();
    EXPECT_EQ(requests, 2) << "a load after the shared one has ended fetches the document again";
    server.stop();
}

// The traffic service answering with a captive portal's page in place of its incidents: the
// page makes the providers reload, and the reload, which returns at once and announces a new
// version later, asks for the incidents again. Those repeats nobody asked for wait, longer for
// each failure in a row (2, 4, 8, 16 s, then the overlay's refresh interval), instead of asking
// as fast as the service answers; the first load that reads its document ends the hold.
TEST_F(GeoOverlaysDataSourceTest, RepeatsAfterFailuresWaitLongerForEachFailureInARow) {
    std::atomic<int> requests{0}, reloads{0}, announced{0};
    std::atomic<bool> portal{true};
    testing_support::LoopbackServer server;
    server.server.Get(".*", [&](const httplib::Request&, httplib::Response& response) {
        ++requests;
        if (portal) return demo::serveHostileReply(response, demo::HostileReply::Portal);
        response.set_content(
            R"(<Inrix><Incidents><Incident id="1"><FullDesc>Crash</FullDesc></Incident></Incidents></Inrix>)",
            "text/xml");
    });
    server.start();
    auto incidents = overlay(KZJOverlay::kTrafficIncidentsType);
    incidents->setIsTurnedON(KZJOverlay::kStateOn);
    incidents->setPolling(20);
    // The tile service reloads on its own thread and announces the version it then lists.
    auto newVersion = [&] {
        auto& versions = provider_->versions["L17"];
        versions.push_back("v" + std::to_string(versions.size() + 1));
        platform::postNotification(platform::NotificationCenter::defaultCenter(), gDataProviderWasUpdated);
    };
    loadFrom(server.baseUrl(), [&] {
        ++reloads;
        platform::dispatchMain([&] {
            newVersion();
            ++announced;
        });
    });
    auto manager = dataSource_->objectManagerForOverlay(incidents);
    // Runs until each reload has been announced and no load runs, or the service was asked
    // more than `expected` times.
    auto settle = [&](int expected) {
        ASSERT_TRUE(runUntil([&] { return requests > expected || (announced == reloads && !manager->isBusy()); }));
        EXPECT_EQ(requests, expected);
    };

    dataSource_->addOverlay(incidents);
    settle(1);
    EXPECT_EQ(reloads, 1) << "the error page made the providers reload";
    int asked = 1;
    for (double wait : {2, 4, 8, 16, 20, 20}) {
        advance(wait - 0.5);
        settle(asked);
        advance(0.5);
        settle(++asked);
        EXPECT_EQ(reloads, asked) << "after a wait of " << wait << " s";
    }

    portal = false;
    advance(20);
    settle(++asked);
    {
        std::lock_guard lock(manager->mutex());
        EXPECT_EQ(manager->geoObjects().size(), 1u);
    }
    EXPECT_FALSE(manager->retryNotBefore());
    newVersion();
    settle(++asked);
    EXPECT_EQ(requests, 9) << "a new version after a success is asked for at once";
    dataSource_.reset();
    server.stop();
}

// After a failed load the repeats nobody asked for wait, but what a user does asks at once (no
// virtual time passes): switching the overlay off and on, a forced refresh, the map moved to
// another area. A map refreshed over the area that failed asks for nothing, and one load of
// the overlay is in flight at a time however the user presses.
TEST_F(GeoOverlaysDataSourceTest, AUsersActionOnAFailedOverlayAsksAtOnce) {
    std::atomic<int> requests{0}, inFlight{0}, mostInFlight{0};
    std::mutex gateMutex;
    std::condition_variable gateOpened;
    bool gateOpen = true;
    testing_support::LoopbackServer server;
    server.server.Get(".*", [&](const httplib::Request&, httplib::Response& response) {
        ++requests;
        const int now = ++inFlight;
        for (int most = mostInFlight; now > most && !mostInFlight.compare_exchange_weak(most, now);) {
        }
        {
            std::unique_lock lock(gateMutex);
            gateOpened.wait(lock, [&] { return gateOpen; });
        }
        --inFlight;
        demo::serveHostileReply(response, demo::HostileReply::Status500);
    });
    server.start();
    loadFrom(server.baseUrl());
    auto lightning = overlay(1);  // reloaded for the view after every map refresh
    lightning->setIsTurnedON(KZJOverlay::kStateOn);
    auto manager = dataSource_->objectManagerForOverlay(lightning);
    auto askedFor = [&](int expected) {
        EXPECT_TRUE(runUntil([&] { return requests >= expected && !manager->isBusy(); }));
        dataSource_->waitUntilAllLoadsAreFinished();
        EXPECT_EQ(requests, expected);
    };

    dataSource_->addOverlay(lightning);
    askedFor(1);
    ASSERT_TRUE(manager->retryNotBefore());
    // Repeats nobody asked for wait: the map refreshed over the area that failed, a new version.
    platform::NotificationCenter::defaultCenter().post(gMapViewNotificationNameWasRefreshed, &settings_);
    askedFor(1);
    provider_->versions["L1"].push_back("v2");
    platform::postNotification(platform::NotificationCenter::defaultCenter(), gDataProviderWasUpdated);
    askedFor(1);

    dataSource_->removeOverlay(lightning);
    dataSource_->addOverlay(lightning);
    askedFor(2);
    dataSource_->forceDataRefresh(lightning);
    askedFor(3);
    platform::NotificationCenter::defaultCenter().post(gMapViewNotificationNameWasRefreshed, &settings_);
    askedFor(3);
    provider_->area = "east";
    platform::NotificationCenter::defaultCenter().post(gMapViewNotificationNameWasRefreshed, &settings_);
    askedFor(4);

    // Pressed again while the service holds its answer: the load in flight is the only one.
    {
        std::lock_guard lock(gateMutex);
        gateOpen = false;
    }
    dataSource_->forceDataRefresh(lightning);
    ASSERT_TRUE(runUntil([&] { return inFlight == 1; }));
    dataSource_->forceDataRefresh(lightning);
    dataSource_->removeOverlay(lightning);
    dataSource_->addOverlay(lightning);
    {
        std::lock_guard lock(gateMutex);
        gateOpen = true;
    }
    gateOpened.notify_all();
    askedFor(5);
    EXPECT_EQ(mostInFlight, 1);
    dataSource_.reset();
    server.stop();
}
