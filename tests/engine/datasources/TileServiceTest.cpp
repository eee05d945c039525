#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../connectivity/AlertAnswers.hpp"
#include "StationPaths.hpp"
#include "app/util/Configuration.hpp"
#include "cli/demo/DemoHostileReplies.hpp"
#include "cli/demo/DemoRadarService.hpp"
#include "cli/demo/DemoService.hpp"
#include "cli/demo/DemoTileService.hpp"
#include "engine/connectivity/ConnectionDelegate.hpp"
#include "engine/connectivity/KZJCache.hpp"
#include "engine/connectivity/KZJConnectionManager.hpp"
#include "engine/connectivity/ModalAlertBox.hpp"
#include "engine/datasources/KZJDataProvider.hpp"
#include "engine/datasources/KZJInrixDataProvider.hpp"
#include "engine/datasources/KZJTilvex30DataProvider.hpp"
#include "engine/datasources/KZJTilvex30DataSource.hpp"
#include "engine/foundation/geometry/KZJTilePosition.hpp"
#include "engine/foundation/layers/KZJMultiLayer.hpp"
#include "engine/foundation/layers/KZJOverlay.hpp"
#include "engine/foundation/settings/KZJSettings.hpp"
#include "engine/foundation/settings/SectionLists.hpp"
#include "engine/foundation/util/KZJConstants.hpp"
#include "engine/geodata/managers/GeoFamilyTable.hpp"
#include "engine/radar/RadarMetaDataSource.hpp"
#include "platform/foundation/Device.hpp"
#include "platform/foundation/Log.hpp"
#include "platform/foundation/NotificationCenter.hpp"
#include "platform/foundation/UserDefaults.hpp"
#include "platform/net/HttpClient.hpp"
#include "platform/ui/Application.hpp"
#include "platform/ui/Screen.hpp"
#include "platform/ui/SystemIntents.hpp"
#include "platform/ui/Window.hpp"
#include "support/LoopbackServer.hpp"
#include "support/MainLoopTest.hpp"
#include "support/ResidentMemory.hpp"

namespace {

using namespace engine;
using testing_support::fixturePath;
using testing_support::readFile;

/// The map-layers and overlays lists as the configuration would give them.
class FixtureLists : public XMLParsableObject, public LayerListSource, public OverlayListSource {
public:
    bool isProcessingXML() const override { return false; }
    void loadFromDefaults(platform::UserDefaults&) override {}
    void saveToDefaults(platform::UserDefaults&) override {}
    void resetReadingState() override {}
    const std::vector<std::shared_ptr<KZJMultiLayer>>& layersArray() const override { return layers; }
    const std::vector<std::shared_ptr<KZJLayer>>& basemapLayers() const override { return basemaps; }
    std::vector<std::shared_ptr<KZJOverlay>> overlaysArray() const override { return overlays; }

    std::vector<std::shared_ptr<KZJMultiLayer>> layers;
    std::vector<std::shared_ptr<KZJLayer>> basemaps;
    std::vector<std::shared_ptr<KZJOverlay>> overlays;
};

std::shared_ptr<DataProviderConfiguration> tileServiceConfig(const char* key, const std::string& id) {
    auto config = std::make_shared<DataProviderConfiguration>();
    config->setDataProviderType(DataProviderConfiguration::kTileService);
    config->parameters()[key] = id;
    return config;
}

class TileServiceTest : public testing_support::MainLoopTest {
protected:
    void SetUp() override {
        MainLoopTest::SetUp();
        serveDocuments();
        server_.start();
        auto classes = KZJSettings::defaultSectionClasses();
        // The fixture lists stand in for the layers and overlays sections.
        std::erase_if(classes, [](const auto& row) {
            return row.name == "KZJLayersSettings" || row.name == "KZJOverlaysSettings";
        });
        for (const char* name : {"KZJLayersSettings", "KZJOverlaysSettings"}) {
            classes.push_back({name, [](std::string_view) { return false; },
                               [this](KZJSettings&) -> std::shared_ptr<XMLParsableObject> { return lists_; }});
        }
        settings_ = std::make_unique<KZJSettings>(std::make_shared<platform::UserDefaults>(), classes);
        settings_->createSubSettingsObjectForClassName("KZJLayersSettings");
        settings_->createSubSettingsObjectForClassName("KZJOverlaysSettings");
        std::string base = server_.baseUrl();
        ASSERT_TRUE(settings_->parseConfig("<Config><ServicesURL>" + base +
                                               "/probe</ServicesURL><WIFI>3</WIFI>"
                                               "<CELL>2</CELL><Tilvex><Version>3.0</Version><Domain>" +
                                               base +
                                               "/tilesvc</Domain><Release>r1</Release><Culture>en-US</Culture>"
                                               "<MemberID>m 7</MemberID><MapID>map9</MapID></Tilvex></Config>",
                                           false));
        configureLayers();
        settings_->publishSnapshot();
        window_->makeKeyAndVisible();
        manager_ = std::make_unique<KZJConnectionManager>(*settings_, http_);
        manager_->alertBox().setExitAction([this](int status) { exitStatus_ = status; });
    }
    void TearDown() override {
        releaseSettings();
        provider_.reset();
        manager_.reset();
        server_.stop();
        MainLoopTest::TearDown();
    }

    void serveDocuments() {
        auto document = [this](const char* name) {
            return [this, name](const httplib::Request& request, httplib::Response& response) {
                if (std::string(name) == "settings.json") holdWhileAsked();
                std::lock_guard lock(mutex_);
                indicatorWhileServed_.push_back(
                    platform::ui::SystemIntents::shared().isNetworkActivityIndicatorVisible());
                referers_.push_back(request.get_header_value("Referer"));
                paths_.push_back(request.path);
                if (std::string(name) == "settings.json" && settingsStatus_ != 0) {
                    response.status = settingsStatus_;
                    return;
                }
                if (millionLayers_) {
                    serveMillionLayers(response, name);
                    return;
                }
                // Bodies a test sets go uncompressed: the server would otherwise compress tens
                // of megabytes for every request, which takes minutes under the sanitizers.
                if (std::string(name) == "settings.json" && !settingsBody_.empty()) {
                    response.set_content(settingsBody_, "application/octet-stream");
                    return;
                }
                if (std::string(name) == "capability.json" && !capabilityBody_.empty()) {
                    response.set_content(capabilityBody_, "application/octet-stream");
                    return;
                }
                response.set_content(readFile(fixturePath(std::string("engine/tilesvc/") + name)), "application/json");
            };
        };
        server_.server.Get(R"(/tilesvc/r1/en-US/m 7/map9/settings\.json)", document("settings.json"));
        server_.server.Get(R"(/tilesvc/r1/en-US/m 7/map9/capability\.json)", document("capability.json"));
        // Capability lists that never end, or that decode to twice the document cap.
        server_.server.Get("/hostile/endless", [](const httplib::Request&, httplib::Response& response) {
            demo::serveHostileReply(response, demo::HostileReply::Endless);
        });
        server_.server.Get("/hostile/bomb", [](const httplib::Request&, httplib::Response& response) {
            demo::HostileShape shape;
            shape.bombDecodedBytes = 2 * KZJConnectionManager::kMaxTilvexDocumentBytes;
            demo::serveHostileReply(response, demo::HostileReply::GzipBomb, {}, shape);
        });
        server_.server.Get("/probe", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("ok", "text/plain");
        });
    }

    static constexpr int kMillion = 1'000'000;

    /// A document of a million layers, made as it is sent so the test holds none of its
    /// 34 MB; how many of them the server got out is counted per document.
    void serveMillionLayers(httplib::Response& response, const std::string& name) {
        const bool settings = name == "settings.json";
        auto& served = settings ? settingsLayersServed_ : capabilityLayersServed_;
        std::string start = settings ? R"({"layers":[)" : R"({"uri":"x","layers":[)";
        response.set_chunked_content_provider(
            "application/octet-stream", [start, &served](std::size_t, httplib::DataSink& sink) {
                constexpr int kBatch = 1000;
                std::string piece = start;
                for (int i = 0; i < kMillion; i += kBatch) {
                    for (int j = i; j < i + kBatch; ++j)
                        piece += (j ? R"(,{"id":"radar)" : R"({"id":"radar)") + std::to_string(j) + R"(","v":["1"]})";
                    if (!sink.write(piece.data(), piece.size())) return false;
                    served += kBatch;
                    piece.clear();
                }
                piece = "]}";
                if (!sink.write(piece.data(), piece.size())) return false;
                sink.done();
                return true;
            });
    }

    /// A service that trickles: while `holdSettings_` is set, the settings document is held
    /// until the test lets it go, or for 15 s (less than the engine's 20 s time-out).
    void holdWhileAsked() {
        std::unique_lock lock(holdMutex_);
        if (!holdSettings_) return;
        ++heldRequests_;
        holdChanged_.notify_all();
        if (!holdChanged_.wait_for(lock, std::chrono::seconds(15), [&] { return !holdSettings_; }))
            settingsGaveUp_ = true;
    }
    void releaseSettings() {
        {
            std::lock_guard lock(holdMutex_);
            holdSettings_ = false;
        }
        holdChanged_.notify_all();
    }

    void configureLayers() {
        auto radar = std::make_shared<KZJLayer>();
        radar->setDataProviderConfig(tileServiceConfig(gLayerPastIdKey, "radar"));
        auto sat = std::make_shared<KZJLayer>();
        sat->setDataProviderConfig(tileServiceConfig(gLayerFutureIdKey, "sat"));
        auto multi = std::make_shared<KZJMultiLayer>();
        multi->layers() = {radar, sat};
        lists_->layers = {multi};
        storms_ = std::make_shared<KZJOverlay>();
        storms_->setOverlayID(1);
        storms_->setDataProviderConfig(tileServiceConfig(gTilvex30LayerIdKey, "storms"));
        lists_->overlays = {storms_};
    }

    std::shared_ptr<KZJTilvex30DataProvider> startProvider() {
        manager_->enable();
        provider_ = std::make_shared<KZJTilvex30DataProvider>(*settings_, *manager_);
        provider_->start();
        provider_->waitUntilUpdatesFinished();
        return provider_;
    }

    testing_support::LoopbackServer server_;
    std::shared_ptr<FixtureLists> lists_ = std::make_shared<FixtureLists>();
    std::shared_ptr<KZJOverlay> storms_;
    std::unique_ptr<KZJSettings> settings_;
    platform::net::HttpClient http_{nullptr};
    std::unique_ptr<KZJConnectionManager> manager_;
    std::shared_ptr<KZJTilvex30DataProvider> provider_;
    std::mutex mutex_;
    std::vector<std::string> referers_, paths_;
    std::vector<bool> indicatorWhileServed_;
    std::string settingsBody_;
    std::string capabilityBody_;  // guarded by mutex_ once the server runs
    std::atomic<int> settingsStatus_{0};
    std::atomic<bool> millionLayers_{false};
    std::atomic<int> settingsLayersServed_{0}, capabilityLayersServed_{0};
    std::shared_ptr<platform::ui::Window> window_ =
        std::make_shared<platform::ui::Window>(platform::ui::Screen::main().bounds());
    std::optional<int> exitStatus_;
    std::mutex holdMutex_;
    std::condition_variable holdChanged_;
    bool holdSettings_ = false, settingsGaveUp_ = false;
    int heldRequests_ = 0;
};

TEST_F(TileServiceTest, ReadsBothDocumentsWithRefererAndBecomesReady) {
    std::atomic<int> updates{0};
    auto token = platform::observeNotification(platform::NotificationCenter::defaultCenter(), gDataProviderWasUpdated,
                                               nullptr, [&] { ++updates; });
    auto provider = startProvider();

    EXPECT_TRUE(manager_->isEnabled());
    EXPECT_TRUE(provider->isReady());
    EXPECT_EQ(updates, 1);
    std::lock_guard lock(mutex_);
    ASSERT_EQ(paths_.size(), 2u);
    EXPECT_EQ(paths_[0], "/tilesvc/r1/en-US/m 7/map9/settings.json");
    for (const auto& referer : referers_) EXPECT_EQ(referer, server_.baseUrl() + "/tilesvc");
    EXPECT_EQ(provider->maxZoomForLayer("radar"), 9);
    EXPECT_EQ(provider->maxZoomForLayer("unused"), 0);  // not configured, so not kept
    EXPECT_EQ(indicatorWhileServed_, (std::vector<bool>{true, true})) << "the indicator shows while they download";
    EXPECT_FALSE(platform::ui::SystemIntents::shared().isNetworkActivityIndicatorVisible());
}

TEST_F(TileServiceTest, FramesAndTileUrls) {
    auto provider = startProvider();
    // Observed: the newest three, oldest first. Forecast: the run with most future frames.
    EXPECT_EQ(provider->versionsForLayer("radar"),
              (std::vector<std::string>{"20260101000300", "20260101000400", "20260101000500"}));
    EXPECT_EQ(provider->versionsForLayer("sat"),
              (std::vector<std::string>{"20260101010000", "20260101020000", "20260101030000"}));
    EXPECT_TRUE(provider->versionsForLayer("unused").empty());

    KZJTilePosition position{2, 1, 3, 0};
    auto url = [&](const std::string& layer, const std::string& version) {
        const auto answer = provider->urlForLayer(layer, position, version);
        EXPECT_TRUE(answer) << "the tile service has no failure of its own: a layer it lacks has no URL";
        return answer.valueOr(std::nullopt);
    };
    EXPECT_EQ(url("radar", "20260101000500"), "http://a.tiles.test/en-US/radar/0/obs/20260101000500/c5/7/3/2/1.png");
    EXPECT_EQ(url("sat", "20260101020000"), "http://b.tiles.test/en-US/sat/RUN_B/fc/20260101020000/b2/0/3/2/1.png");
    EXPECT_EQ(url("radar", "nope"), "http://a.tiles.test/en-US/radar/0/obs/{v}/{c}/{i}/3/2/1.png");
    EXPECT_EQ(url("unused", "1"), std::nullopt);
}

TEST_F(TileServiceTest, FeatureUrlCarriesTheBoundsQuery) {
    auto provider = startProvider();
    settings_->setWorldBound({-180.0f, 0.0f, 79.0f, -41.0f});
    settings_->publishSnapshot();
    provider->setMapRegionQuery([] { return KZJTilvex30DataProvider::MapRegion{40, -90, 5, 10}; });
    auto url = provider->urlForOverlay(*storms_, 6).valueOr(std::nullopt);
    ASSERT_TRUE(url);
    EXPECT_EQ(*url,
              "http://a.tiles.test/en-US/storms/0/geo/20260101000000/s1/0/0/0/0.png"
              "?left=-100.000000&right=-80.000000&top=45.000000&bottom=35.000000&zoom=6");
    EXPECT_EQ(storms_->timestamp(), "20260101000000");

    storms_->setOverlayID(17);  // world-bound family
    EXPECT_NE(provider->urlForOverlay(*storms_, 6)
                  .valueOr(std::nullopt)
                  .value_or("")
                  .find("?left=-180.000000&right=0.000000&top=79.000000"),
              std::string::npos);
    EXPECT_TRUE(provider->isOverlaySupported(*storms_));
    EXPECT_TRUE(provider->isLayerSupported(*lists_->layers[0]->layers()[0]));
    // A template with a query of its own gets the bounds as further parameters.
    EXPECT_EQ(provider->urlByAppendingCurrentGeoBoundsToURLString("http://t/0.png?c=a&srv=b", 27, 6),
              "http://t/0.png?c=a&srv=b&left=-180.000000&right=0.000000&top=79.000000&bottom=-41.000000&zoom=6");
    EXPECT_EQ(provider->urlByAppendingCurrentGeoBoundsToURLString("http://t.test/0.png?c=1", 17, 6),
              "http://t.test/0.png?c=1&left=-180.000000&right=0.000000&top=79.000000&bottom=-41.000000&zoom=6");
}

TEST_F(TileServiceTest, RepollsCapabilityOnTheClockAndStopsWhenInactive) {
    auto provider = startProvider();
    loop().drain();  // the scheduling hops to the main loop
    ASSERT_TRUE(provider->isPollingScheduled());
    advance(KZJTilvex30DataProvider::kPollingInterval);
    provider->waitUntilUpdatesFinished();
    {
        std::lock_guard lock(mutex_);
        EXPECT_EQ(paths_.size(), 3u);
        EXPECT_NE(paths_.back().find("capability.json"), std::string::npos);
    }
    loop().drain();
    platform::NotificationCenter::defaultCenter().post(kApplicationWillResignActiveNotification);
    EXPECT_FALSE(provider->isPollingScheduled());
    advance(KZJTilvex30DataProvider::kPollingInterval * 3);
    provider->waitUntilUpdatesFinished();
    std::lock_guard lock(mutex_);
    EXPECT_EQ(paths_.size(), 3u);
}

TEST_F(TileServiceTest, UnreadableSettingsReportServerErrorAndStillReadCapability) {
    settingsBody_ = "{ not json";
    std::optional<std::string> message;
    auto token =
        platform::observeNotification(platform::NotificationCenter::defaultCenter(), gTilvexServerError, nullptr,
                                      [&](const KZJTileServiceError& report) { message = report.message; });
    platform::LogCapture log;
    auto provider = startProvider();
    EXPECT_EQ(message, "Error obtaining KZJ Tilvex settings file! Are your credentials valid?");
    EXPECT_TRUE(provider->isReady());
    EXPECT_TRUE(provider->versionsForLayer("radar").empty());  // nothing configured was kept
}

// A service that turns to answering an error page keeps the layers read before for the tiles
// on the screen, but announces nothing: a facade made since (a restart onto another station)
// hears the error and is not handed the old session's lists as this answer.
TEST_F(TileServiceTest, UnreadableDocumentsAfterGoodOnesAnnounceNoLists) {
    auto provider = startProvider();
    loop().drain();
    const auto before = provider->versionsForLayer("radar");
    ASSERT_FALSE(before.empty());

    std::atomic<int> updates{0}, errors{0};
    auto updated = platform::observeNotification(platform::NotificationCenter::defaultCenter(), gDataProviderWasUpdated,
                                                 nullptr, [&] { ++updates; });
    auto failed = platform::observeNotification(platform::NotificationCenter::defaultCenter(), gTilvexServerError,
                                                nullptr, [&](const KZJTileServiceError&) { ++errors; });
    {
        std::lock_guard lock(mutex_);
        settingsBody_ = capabilityBody_ = "<html>Service temporarily unavailable</html>";
    }
    platform::LogCapture log;
    provider->reloadAllData();
    provider->waitUntilUpdatesFinished();
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(updates, 0);
    EXPECT_EQ(provider->versionsForLayer("radar"), before);
    EXPECT_TRUE(provider->isReady());
}

TEST_F(TileServiceTest, NestedLayerEntriesAreRefusedAndTheLastGoodLayersStay) {
    const std::string deepEntry =
        R"({"n": "radar", "v": )" + std::string(100'000, '[') + std::string(100'000, ']') + "}";
    auto provider = startProvider();
    loop().drain();
    const auto before = provider->versionsForLayer("radar");
    ASSERT_FALSE(before.empty());

    {
        std::lock_guard lock(mutex_);
        capabilityBody_ = R"({"uri": "x", "layers": [)" + deepEntry + "]}";
    }
    platform::LogCapture log;
    advance(KZJTilvex30DataProvider::kPollingInterval);
    provider->waitUntilUpdatesFinished();
    EXPECT_EQ(provider->versionsForLayer("radar"), before);
    EXPECT_TRUE(provider->isReady());
}

TEST_F(TileServiceTest, AnUnreadableHugeDocumentAddsOnlyABoundedEscapedExcerptToTheLog) {
    // Far past what any excerpt shows and past the shared memory cache; larger documents take
    // the same path and only cost the sanitized run time.
    constexpr std::size_t kSize = 8u << 20;
    struct Case {
        std::string start;
        char filler;
        std::string quoted;  // what the excerpt shows of the start
    };
    // Raw bytes refused at once; and a string that never ends, which the reader's own
    // message would quote whole.
    const Case cases[] = {{"\x01\xff{", ' ', "\\x01\\xff{"}, {R"({"uri": ")", 'x', R"({"uri": "xxx)"}};
    auto provider = startProvider();
    for (const auto& c : cases) {
        {
            std::lock_guard lock(mutex_);
            capabilityBody_ = c.start + std::string(kSize - c.start.size(), c.filler);
        }
        platform::LogCapture log;
        advance(KZJTilvex30DataProvider::kPollingInterval);
        provider->waitUntilUpdatesFinished();
        std::size_t logged = 0;
        for (const auto& line : log.lines()) {
            logged += line.size();
            for (unsigned char byte : line) ASSERT_TRUE(byte >= 0x20 && byte < 0x7f) << "a raw byte reached the log";
        }
        EXPECT_LT(logged, 4096u) << c.quoted;
        EXPECT_TRUE(log.contains("JSON parsing error (capability.json) at byte ")) << c.quoted;
        EXPECT_TRUE(log.contains("  errorString='" + c.quoted)) << c.quoted;
        EXPECT_TRUE(log.contains("... (" + std::to_string(kSize) + " bytes)'")) << c.quoted;
    }
}

TEST_F(TileServiceTest, DocumentsOfAMillionLayersAreRefusedInBoundedMemoryAndTheLastGoodLayersStay) {
    auto provider = startProvider();
    loop().drain();
    const auto before = provider->versionsForLayer("radar");
    ASSERT_FALSE(before.empty());

    millionLayers_ = true;
    platform::LogCapture log;
    long long grown = 0;
    {
        testing_support::ResidentPeak peak;
        provider->reloadAllData();
        provider->waitUntilUpdatesFinished();
        grown = peak.growth();
    }
    std::printf("a million layers: resident grew %lld MB\n", grown >> 20);
    RecordProperty("resident_growth_mb_million_layers", std::to_string(grown >> 20));
    EXPECT_LT(grown, 300LL << 20);
    std::string said;
    for (const auto& line : log.lines()) said += line.substr(0, 200) + "\n";
    EXPECT_TRUE(log.contains("settings.json lists more than 5000 entries: the layers read before are kept")) << said;
    EXPECT_TRUE(log.contains("capability.json lists more than 5000 entries: the layers read before are kept")) << said;
    EXPECT_EQ(provider->versionsForLayer("radar"), before);
    // Refused as the entry past the bound arrived: the rest of each document was never read
    // (what the server got out before the connection closed is at most its socket buffers).
    EXPECT_LT(settingsLayersServed_, kMillion);
    EXPECT_LT(capabilityLayersServed_, kMillion);
}

TEST_F(TileServiceTest, AReloadReturnsAtOnceWhileTheServiceTricklesItsSettings) {
    auto provider = startProvider();
    {
        std::lock_guard lock(holdMutex_);
        holdSettings_ = true;
    }
    provider->reloadAllData();  // what a facade's list request does on the main thread
    {
        std::unique_lock lock(holdMutex_);
        ASSERT_TRUE(holdChanged_.wait_for(lock, std::chrono::seconds(30), [&] { return heldRequests_ > 0; }));
        EXPECT_FALSE(settingsGaveUp_) << "the reload waited for the settings document";
    }
    releaseSettings();
    provider->waitUntilUpdatesFinished();
    EXPECT_TRUE(provider->isReady());
}

TEST_F(TileServiceTest, RefusedSettingsReportServerErrorAndAreAskedAgainLater) {
    std::optional<std::string> message;
    auto token =
        platform::observeNotification(platform::NotificationCenter::defaultCenter(), gTilvexServerError, nullptr,
                                      [&](const KZJTileServiceError& report) { message = report.message; });
    engine_test::AlertAnswers answers({"Quit"});  // would answer a network alert, were one shown
    for (int status : {401, 403, 404, 500}) {
        settingsStatus_ = status;
        message.reset();
        {
            std::lock_guard lock(mutex_);
            paths_.clear();
        }
        auto provider = startProvider();
        loop().drain();  // the scheduling hops to the main loop
        if (status == 401 || status == 403) {
            EXPECT_EQ(message, "Error obtaining KZJ Tilvex settings file! Are your credentials valid?") << status;
        } else {
            EXPECT_EQ(message, std::nullopt) << status;  // not a matter of credentials
        }
        EXPECT_TRUE(provider->isPollingScheduled()) << status;
        std::lock_guard lock(mutex_);
        EXPECT_EQ(paths_.size(), 1u) << "capability.json waits for usable settings";
    }
    EXPECT_TRUE(answers.shown().empty());
    EXPECT_EQ(exitStatus_, std::nullopt);

    auto data = manager_->requestTilvex30DataWithURL(server_.baseUrl() + "/missing", 5000);
    ASSERT_FALSE(data);
    EXPECT_EQ(data.error().domain, KZJConnectionManager::kStatusErrorDomain);
    EXPECT_EQ(data.error().code, 404);
}

TEST_F(TileServiceTest, ADocumentPastTheCapIsRefusedAsItArrives) {
    manager_->enable();
    for (const char* kind : {"endless", "bomb"}) {
        auto data = manager_->requestTilvex30DataWithURL(server_.baseUrl() + "/hostile/" + kind, 5000);
        ASSERT_FALSE(data) << kind;
        EXPECT_EQ(data.error().domain, platform::net::kErrorDomain) << kind;
        EXPECT_EQ(data.error().code, platform::net::kErrorBodyTooLarge) << kind;
    }
}

// The demo tile service stands in for the real one on the demo station: with a radar-site
// overlay configured, the provider keeps each demo site's radar layer (the radar-site
// documents' "Id") with its frames, and the layer's URL answers the site's metadata request.
// Without the overlay the layers are dropped, as settings.json does not list them.
TEST_F(TileServiceTest, TheDemoServicesRadarSiteLayersHaveFramesOnceTheRadarSiteOverlayIsConfigured) {
    demo::DemoService demoService(STATION_DEMO_DIR);
    demo::DemoTileService::install(demoService);
    ASSERT_TRUE(demoService.start());
    platform::net::Request request{demoService.baseUrl() + "/tilesvc/r1/en-US/m/map/capability.json"};
    request.setHeader("Referer", "tests");
    auto reply = platform::net::HttpClient::shared().sendSync(request);
    ASSERT_TRUE(reply.ok() && reply.value().status == 200);
    {
        std::lock_guard lock(mutex_);
        capabilityBody_ = reply.value().body;
    }
    auto provider = startProvider();
    for (const auto& site : demo::DemoRadarService::kSites)
        EXPECT_TRUE(provider->versionsForLayer(site.radarID).empty()) << site.radarID;

    auto sites = std::make_shared<KZJOverlay>();
    sites->setOverlayID(kRadarSitesDataType);
    sites->setDataProviderConfig(tileServiceConfig(gTilvex30LayerIdKey, "0150"));
    lists_->overlays.push_back(sites);
    settings_->publishSnapshot();
    provider->reloadAllData();
    provider->waitUntilUpdatesFinished();  // the reload fetches off the calling thread
    auto get = [](const std::string& url) { return platform::net::HttpClient::shared().sendSync({url}); };
    for (const auto& site : demo::DemoRadarService::kSites) {
        const auto versions = provider->versionsForLayer(site.radarID);
        ASSERT_FALSE(versions.empty()) << site.radarID;
        const auto url =
            provider->urlForLayer(site.radarID, KZJTilePosition::zeroPosition(), versions.back()).valueOr(std::nullopt);
        ASSERT_TRUE(url) << site.radarID;
        const auto scans = RadarMetaDataSource::metaDataForRadarWithSite(site.radarSite, *url, get);
        ASSERT_TRUE(scans) << site.radarID << ": " << scans.error().description;
        EXPECT_EQ(scans->size(), 5u) << site.radarID;
    }
    demoService.stop();
}

// The registry answers only the two provider types, and is itself never ready: a consumer
// that asked it instead of a provider would have no data, not the wrong data.
TEST_F(TileServiceTest, TheRegistryAnswersTypesOneAndTwoAndIsNeverReady) {
    manager_->enable();
    KZJCache cache(tempDir_ / "tiles", tempDir_ / "data");
    platform::net::HttpClient http(nullptr);
    KZJDataProvider registry(*settings_, *manager_, cache, http);
    for (int type : {0, 3, -1, -2147483647 - 1}) EXPECT_FALSE(registry.providerForType(type)) << type;
    const auto tiles = registry.providerForType(KZJDataProvider::kTileService);
    ASSERT_TRUE(tiles);
    EXPECT_EQ(tiles, registry.tilvex30DataProvider());
    EXPECT_EQ(registry.providerForType(KZJDataProvider::kTrafficService), registry.inrixDataProvider());
    registry.tilvex30DataProvider()->waitUntilUpdatesFinished();
    EXPECT_TRUE(tiles->isReady());
    EXPECT_TRUE(registry.inrixDataProvider()->isReady());
    EXPECT_FALSE(registry.isReady()) << "ready providers do not make the registry ready";
}

// Tile loads and facades may hold the tile provider after the registry, the connection
// manager and the settings of its engine context have gone (a restart onto another station,
// the app's exit). An update blocked in a fetch then ends with its registry: it must not
// return into the freed manager once the service answers, nor queue anything afterwards.
TEST_F(TileServiceTest, AProviderHeldPastItsRegistryEndsItsFetchBeforeTheManagerGoes) {
    manager_->enable();
    {
        std::lock_guard lock(holdMutex_);
        holdSettings_ = true;
    }
    KZJCache cache(tempDir_ / "tiles", tempDir_ / "data");
    auto registry = std::make_unique<KZJDataProvider>(*settings_, *manager_, cache, http_);
    const auto provider = registry->tilvex30DataProvider();
    {
        std::unique_lock lock(holdMutex_);
        ASSERT_TRUE(holdChanged_.wait_for(lock, std::chrono::seconds(30), [&] { return heldRequests_ > 0; }));
    }
    // The context's order: the registry, then the connection manager.
    registry.reset();
    manager_.reset();
    releaseSettings();
    provider->waitUntilUpdatesFinished();
    provider->reloadAllData();
    provider->waitUntilUpdatesFinished();
    provider->updateCapabilityJSONInBackground();
    provider->waitUntilUpdatesFinished();
    EXPECT_FALSE(provider->isReady());
    EXPECT_FALSE(provider->isPollingScheduled());
    std::lock_guard lock(mutex_);
    // The held request is recorded once let go, perhaps after the provider gave up on it.
    EXPECT_LE(paths_.size(), 1u) << "the stopped provider asked the service again";
}

/// An app whose maps are made over its own provider registry; its launch starts the tile
/// provider's first update.
class RegistryApp : public platform::ui::ApplicationDelegate {
public:
    RegistryApp(KZJSettings& settings, KZJConnectionManager& connection, KZJCache& cache,
                platform::net::HttpClient& http)
        : registry_(settings, connection, cache, http) {}
    bool applicationDidFinishLaunchingWithOptions(platform::ui::Application&, const nlohmann::json&) override {
        registry_.tilvex30DataProvider();
        return true;
    }

private:
    KZJDataProvider registry_;
};

// A test's app is held by the application alone once its fixture has gone (the shuffled CI
// run that ended a device under a tile provider's update). The device's end lets the app go
// before any facility ends: the update waiting for the service ends with its registry, and
// the network activity it showed ends on the intents it began on, not on freed ones.
TEST_F(TileServiceTest, AnAppsTileUpdateEndsBeforeItsDevicesIntentsDo) {
    manager_->enable();
    {
        std::lock_guard lock(holdMutex_);
        holdSettings_ = true;
    }
    KZJCache cache(tempDir_ / "tiles", tempDir_ / "data");
    auto indicator = std::make_shared<std::vector<bool>>();
    {
        platform::Device::Installed device;
        // Made first, as at an app's start: the intents are made after it and end before it.
        auto& application = platform::ui::Application::shared();
        platform::ui::SystemIntents::shared().setObserver([indicator](const platform::ui::Intent& intent) {
            if (intent.kind == "networkActivityIndicator") indicator->push_back(intent.details.value("visible", false));
        });
        application.launch(std::make_shared<RegistryApp>(*settings_, *manager_, cache, http_));
        std::unique_lock lock(holdMutex_);
        ASSERT_TRUE(holdChanged_.wait_for(lock, std::chrono::seconds(30), [&] { return heldRequests_ > 0; }));
    }
    releaseSettings();
    EXPECT_EQ(*indicator, (std::vector<bool>{true, false}));
}

/// A provider that counts the documents it kept.
class CountingTileProvider : public KZJTilvex30DataProvider {
public:
    using KZJTilvex30DataProvider::KZJTilvex30DataProvider;
    std::atomic<int> settingsKept{0}, capabilitiesKept{0};

protected:
    void reportParsedSettings() override { ++settingsKept; }
    void reportParsedCapability() override { ++capabilitiesKept; }
};

// The report hooks follow each kept document, and only those.
TEST_F(TileServiceTest, EachKeptDocumentIsReportedOnce) {
    manager_->enable();
    auto provider = std::make_shared<CountingTileProvider>(*settings_, *manager_);
    provider->start();
    provider->waitUntilUpdatesFinished();
    EXPECT_EQ(provider->settingsKept, 1);
    EXPECT_EQ(provider->capabilitiesKept, 1);
    {
        std::lock_guard lock(mutex_);
        settingsBody_ = "{ not json";
        capabilityBody_ = R"({"uri": "x"})";  // no layers
    }
    provider->reloadAllData();
    provider->waitUntilUpdatesFinished();
    EXPECT_EQ(provider->settingsKept, 1) << "an unreadable settings document keeps nothing";
    EXPECT_EQ(provider->capabilitiesKept, 1) << "a capability document without layers keeps nothing";
    {
        std::lock_guard lock(mutex_);
        settingsBody_.clear();
        capabilityBody_.clear();
    }
    provider->reloadAllData();
    provider->waitUntilUpdatesFinished();
    EXPECT_EQ(provider->settingsKept, 2);
    EXPECT_EQ(provider->capabilitiesKept, 2);
}

// Frames of one layer by the loop limit and the model runs: the limit is tested after a frame
// is taken, a tie keeps the earlier run, and a run of past frames only is never chosen.
TEST(TileServiceFramesTest, FrameLimitTiedRunsAndPastRuns) {
    const platform::Date now{std::chrono::seconds(1767225600)};  // 2026-01-01 00:00:00 UTC
    const std::string nowStamp = "20260101000000";
    auto frames = [](std::vector<std::string> stamps) {
        platform::Json list = platform::Json::array();
        for (const auto& stamp : stamps) list.push_back({{"c", "c" + stamp.substr(8)}, {"t", stamp}});
        return list;
    };
    auto run = [&](const char* name, std::vector<std::string> stamps) {
        return platform::Json{{"t", name}, {"v", frames(std::move(stamps))}};
    };
    // Newest first, as the service lists them.
    const auto observed = platform::Json{
        {"n", "radar"},
        {"v", frames({"20251231235500", "20251231235000", "20251231234500", "20251231234000", "20251231233500"})}};
    const auto runA = run("A", {"20260101030000", "20260101020000", "20260101010000"});
    const auto runB = run("B", {"20260101060000", "20260101050000", "20260101040000"});
    const auto runB4 = run("B", {"20260101070000", "20260101060000", "20260101050000", "20260101040000"});
    const auto past = run("P", {"20251231230000", nowStamp});
    struct Case {
        const char* what;
        platform::Json layer;
        int limit;
        std::vector<std::string> versions;
        std::optional<std::string> timeStamp;
    } cases[] = {
        {"observed, limit 3", observed, 3, {"20251231234500", "20251231235000", "20251231235500"}, "0"},
        {"observed, limit 0", observed, 0, {"20251231235500"}, "0"},
        {"tied runs", {{"m", {runA, runB}}}, 12, {"20260101010000", "20260101020000", "20260101030000"}, "A"},
        {"more future frames",
         {{"m", {runA, runB4}}},
         12,
         {"20260101040000", "20260101050000", "20260101060000", "20260101070000"},
         "B"},
        {"tie at the limit", {{"m", {runA, runB4}}}, 2, {"20260101010000", "20260101020000"}, "A"},
        {"limit 0", {{"m", {past, runB, runA}}}, 0, {"20260101040000"}, "B"},
        {"all runs past", {{"m", {past, past}}}, 12, {}, std::nullopt},
        {"no runs", {{"m", platform::Json::array()}}, 12, {}, std::nullopt},
    };
    for (const auto& c : cases) {
        platform::LogCapture log;
        KZJTilvex30DataSource source(c.layer, c.limit, "en-US", now);
        std::vector<std::string> versions;
        for (const auto& frame : source.validTimes()) versions.push_back(frame.timeStamp().value_or("?"));
        EXPECT_EQ(versions, c.versions) << c.what;
        EXPECT_EQ(source.timeStamp(), c.timeStamp) << c.what;
        EXPECT_EQ(log.contains("Searching algorithm for best future model run FAILED"), c.versions.empty()) << c.what;
    }
}

// The traffic service has no feature request by data type and zoom: asking is a programming
// error, which stops the engine with its assertion.
using TrafficProviderAbstractTest = testing_support::MainLoopTest;

TEST_F(TrafficProviderAbstractTest, FeatureDataByZoomIsAProgrammingError) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    KZJSettings settings;
    platform::net::HttpClient http(nullptr);
    KZJInrixDataProvider provider(settings, settings.defaults(), http);
    EXPECT_DEATH(provider.getGeoDataURLForDataTypeZoom(17, 8),
                 "ABORT: Method -\\[KZJInrixDataProvider getGeoDataURLForDataType:zoom:\\] not implemented");
}

TEST_F(TileServiceTest, RequestConstructorPolicy) {
    KZJCache cache(tempDir_ / "tiles", tempDir_ / "data");
    EXPECT_EQ(manager_->maxNumberOfLoopingTiles(), 0);  // no status before the first check
    manager_->enable();
    EXPECT_EQ(manager_->maxNumberOfLoopingTiles(), 3);
    for (auto [version, tries] :
         std::vector<std::pair<const char*, int>>{{"1.9", 0}, {"2.0", 5}, {"3.0", 1}, {"4.0", 0}}) {
        ASSERT_TRUE(settings_->parseConfig(std::string("<Tilvex><Version>") + version + "</Version></Tilvex>", false));
        EXPECT_EQ(ConnectionDelegate(*settings_, cache).downloadTileDataTryCount(), tries) << version;
    }
    EXPECT_EQ(ConnectionDelegate(*settings_, cache).zxyURL(3, 2, 1, "tiles{1}/{0}", "png", 2), "tiles2/3/2/1.png");

    // The token and tile-map requests go to the host of the settings the constructor was
    // made over, not to the process's.
    ASSERT_TRUE(settings_->parseConfig(
        "<Configuration><LayerTilesURL>http://own.test</LayerTilesURL><MemberID>m1</MemberID></Configuration>", false));
    ConnectionDelegate own(*settings_, cache);
    EXPECT_EQ(own.makeRequestForTokenString().rfind("http://own.test/en-us/", 0), 0u)
        << own.makeRequestForTokenString();
    EXPECT_EQ(own.makeRequestForTilesMapString("t1").rfind("http://own.test/en-us/", 0), 0u);
}

}  // namespace
