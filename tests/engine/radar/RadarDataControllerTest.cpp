/*
 * Follows a radar scan from metadata XML to a finished download: the XML becomes a list sorted by
 * tilt, the controller picks an entry and requests its JSON, and a download operation reports the
 * outcome to its delegate. Local servers give the replies, and in the controller fixture the
 * handler threads and the test share those replies under one mutex. Failures travel as results
 * carrying a domain, a code and a text, which the tests compare. The download tests use queues of
 * one worker, so events come in a fixed order, and they depend on when references are dropped and
 * when the queue is suspended.
 */
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "StationPaths.hpp"
#include "cli/demo/DemoRadarService.hpp"
#include "cli/demo/DemoService.hpp"
#include "cli/demo/DemoTileService.hpp"
#include "engine/context/KZJEngineContext.hpp"
#include "engine/datasources/KZJDataProvider.hpp"
#include "engine/foundation/util/KZJUtilTime.hpp"
#include "engine/radar/KZJRadarDataDownloadOperation.hpp"
#include "engine/radar/RadarDataController.hpp"
#include "engine/radar/RadarDataParser.hpp"
#include "engine/radar/RadarMetaDataSource.hpp"
#include "engine/radar/RadarTestSupport.hpp"
#include "platform/foundation/Error.hpp"
#include "platform/foundation/Log.hpp"
#include "platform/foundation/OperationQueue.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/foundation/UnderlyingError.hpp"
#include "platform/net/HttpClient.hpp"
#include "support/LoopbackServer.hpp"
#include "support/MainLoopTest.hpp"

namespace {

using engine::RadarDataController;
using engine::RadarMetaDataObject;
using engine::RadarMetaDataSource;
using engine::RadarSite;

// Builds one entry with reflectivity on and no velocity element, so scans made with it differ only
// in elevation, tilt and time.
std::string scanEntry(int elevation, const char* tilt, const char* stamp = "20260101120000") {
    return std::string("<Scan><Elevation>") + std::to_string(elevation) + "</Elevation><Timestamp>" + stamp +
           "</Timestamp><Reflectivity>Y</Reflectivity><Tilt>" + tilt + "</Tilt></Scan>";
}

TEST(RadarMetaDataTest, EntriesWithAnElevationAreScansSortedByTilt) {
    // The entries are out of tilt order on purpose: 1.3, 0.5, 0.9 must come back as 0.5, 0.9, 1.3.
    // The Note has a tilt but no elevation and is dropped, while the tag name of an entry plays no
    // part, as both Scan and S are accepted.
    auto list = RadarMetaDataSource::parseMetaData(
        "<Any><Scan><Elevation> 3x</Elevation><Tilt>1.3</Tilt><Velocity>+007</Velocity></Scan>"
        "<Note><Tilt>0.1</Tilt></Note>"
        "<S><Elevation>1</Elevation><Timestamp>20260101120000</Timestamp><Reflectivity>true</Reflectivity>"
        "<Tilt>0.5</Tilt></S>"
        "<S><Elevation>abc</Elevation><Tilt>0.9</Tilt><Reflectivity> -0no</Reflectivity></S></Any>");
    ASSERT_TRUE(list);
    ASSERT_EQ(3u, list->size());
    EXPECT_EQ(1, (*list)[0].elevation);
    EXPECT_TRUE((*list)[0].reflectivityDataEnabled);
    EXPECT_FALSE((*list)[0].velocityDataEnabled);
    EXPECT_TRUE((*list)[0].timestamp);
    // The element being present is what makes an entry a scan; text that does not start with a
    // number counts as 0 instead of dropping the entry.
    EXPECT_EQ(0, (*list)[1].elevation);  // not a number
    EXPECT_FALSE((*list)[1].reflectivityDataEnabled);
    // Number reading skips the leading blank and stops at the first character that is not a digit,
    // so " 3x" gives 3.
    EXPECT_EQ(3, (*list)[2].elevation);
    EXPECT_TRUE((*list)[2].velocityDataEnabled);
    EXPECT_FALSE((*list)[2].timestamp);
    // Text that is not XML gives no list at all, whereas a readable document without scans gives
    // an empty one. Callers have to tell the two apart.
    EXPECT_FALSE(RadarMetaDataSource::parseMetaData("not xml"));
    EXPECT_TRUE(RadarMetaDataSource::parseMetaData("<Root><Tilt>1</Tilt></Root>")->empty());
}

// Each way a site's scan list can fail to arrive reaches the caller as its own error, whose
// text is the warning the caller logs; a refused connection also carries its cause.
TEST(RadarMetaDataTest, AFetchThatYieldsNoListIsAnErrorSayingWhy) {
    testing_support::LoopbackServer server;
    server.server.Get("/empty",
                      [](const httplib::Request&, httplib::Response& res) { res.set_content("", "text/xml"); });
    server.server.Get("/text", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("not a document", "text/xml");
    });
    server.server.Get("/scans", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("<Root>" + scanEntry(1, "0.5") + "</Root>", "text/xml");
    });
    server.start();
    platform::net::HttpClient client(nullptr);
    // The fetch is passed in as a function, so the parser's caller decides how the request is
    // sent; here it blocks until the reply or the failure is in.
    auto get = [&](const std::string& url) { return client.sendSync({url}); };

    struct Case {
        std::string url;
        long code;
        std::string text;
        // True where the error must wrap a lower one. An empty reply and a refused connection
        // share their code and text, so this field is what separates them.
        bool cause;
    };
    const Case cases[] = {
        {"", engine::kRadarMetaDataNoAddress,
         "WARNING! Empty URL string for requesting radar metadata for radarSite: KILX", false},
        {server.baseUrl() + "/empty", engine::kRadarMetaDataNoReply,
         "WARNING! Received empty response for radar metadata for radarSite: KILX", false},
        {"http://127.0.0.1:" + std::to_string(testing_support::unusedLoopbackPort()) + "/refused",
         engine::kRadarMetaDataNoReply, "WARNING! Received empty response for radar metadata for radarSite: KILX",
         true},
        {server.baseUrl() + "/text", engine::kRadarMetaDataNoRoot,
         "WARNING! Not found root tag in radar metadata for radarSite: KILX", false},
    };
    for (const auto& c : cases) {
        const auto list = RadarMetaDataSource::metaDataForRadarWithSite("KILX", c.url, get);
        // The ASSERT comes first because error() is read right after it, which needs a result that
        // holds an error.
        ASSERT_FALSE(list) << c.url;
        EXPECT_EQ(list.error().domain, engine::kRadarMetaDataErrorDomain) << c.url;
        EXPECT_EQ(list.error().code, c.code) << c.url;
        EXPECT_EQ(list.error().description, c.text) << c.url;
        EXPECT_EQ(platform::underlyingError(list.error()).has_value(), c.cause) << c.url;
    }
    // The same function and client succeed on a good document, which shows that the failures above
    // come from the replies and not from the setup.
    const auto scans = RadarMetaDataSource::metaDataForRadarWithSite("KILX", server.baseUrl() + "/scans", get);
    ASSERT_TRUE(scans);
    EXPECT_EQ(scans->size(), 1u);
}

TEST(RadarMetaDataTest, BooleanTextAndScanEquality) {
    // Leading blanks, a sign and zeros are passed over, and the next character decides. "-0001"
    // comes down to 1 and is true, "-0" has nothing left and is false, and " x1" is decided by the
    // x before the 1 is seen.
    for (const char* yes : {"Y", "yes", "  t", "-0001", "+9", "True"}) EXPECT_TRUE(RadarMetaDataSource::boolValue(yes));
    for (const char* no : {"", "N", "0", "false", "-0", " x1"}) EXPECT_FALSE(RadarMetaDataSource::boolValue(no));

    RadarMetaDataObject a;
    a.elevation = 2;
    a.tilt = 0.9f;
    RadarMetaDataObject b = a;
    // Even an exact copy is unequal while the time stamps are missing, so scans without a time
    // can't be matched with each other.
    EXPECT_FALSE(a.isEqualTo(b)) << "no time stamp";
    a.timestamp = b.timestamp = platform::Date(std::chrono::seconds(1000));
    EXPECT_TRUE(a.isEqualTo(b));
    // Tilts are compared with a tolerance, since they are floats read from text: a difference of
    // 0.0005 still matches and one of 0.002 does not.
    b.tilt = 0.9005f;
    EXPECT_TRUE(a.isEqualTo(b));
    b.tilt = 0.902f;
    EXPECT_FALSE(a.isEqualTo(b));
    // A data type that the object does not know reads as disabled.
    EXPECT_TRUE(a.isEnabledDataType(7) == false);
}

// A radar-site service whose metadata document the test sets, recording every request.
class RadarDataControllerTest : public testing_support::MainLoopTest {
protected:
    void SetUp() override {
        MainLoopTest::SetUp();
        // The route is registered before the server starts, and the handler captures the fixture,
        // so the server must be stopped before the fixture's members are destroyed.
        server_.server.Get(R"(/tilesvc/tile/.*)", [this](const httplib::Request& request, httplib::Response& response) {
            // Handlers run on the server's own threads while the test thread changes the replies
            // and reads the log, hence the lock around the whole body.
            std::lock_guard lock(mutex_);
            requests_.push_back(request.target);
            // Both kinds of request share one path and differ by this parameter. Metadata is
            // answered with the default status; scanStatus_ applies to scan requests alone.
            if (request.has_param("metadata")) {
                response.set_content(metadata_, "text/xml");
            } else {
                response.status = scanStatus_;
                response.set_content(scan_, "application/json");
            }
        });
        server_.start();
        provider_ = std::make_shared<radar_test::RadarLayerProvider>();
        provider_->base = server_.baseUrl();
        // Of the two versions the later one ends up in the request addresses the tests expect.
        provider_->versions["radar_kilx"] = {"20260101110000", "20260101120000"};
        controller_ = RadarDataController::create(radar_test::environmentFor(provider_));
        controller_->setRadarObject(RadarSite{"radar_kilx", "KILX", 1, {40.15, -89.34}});
    }
    void TearDown() override {
        controller_.reset();
        // Stopping here is required: members are destroyed in reverse order, so mutex_ and the
        // reply strings would go before server_, and a handler still running would use them after
        // their end.
        server_.stop();
        MainLoopTest::TearDown();
    }
    void setMetadata(std::string document) {
        std::lock_guard lock(mutex_);
        metadata_ = std::move(document);
    }
    void setScan(int status, std::string document) {
        std::lock_guard lock(mutex_);
        scanStatus_ = status;
        scan_ = std::move(document);
    }
    // Returns a copy made under the lock, so the caller can look through it while further requests
    // are being recorded.
    std::vector<std::string> requests() {
        std::lock_guard lock(mutex_);
        return requests_;
    }
    // Falls back to a default object's tilt when no scan is selected, so a test gets a failed
    // comparison instead of reading an empty optional.
    float currentTilt() { return controller_->currentMetaDataObject().value_or(RadarMetaDataObject{}).tilt; }

    testing_support::LoopbackServer server_;
    std::mutex mutex_;
    std::string metadata_;
    // An empty JSON object by default, which is a valid document, so a test that looks only at
    // request addresses needn't set a scan.
    std::string scan_ = "{}";
    int scanStatus_ = 200;
    std::vector<std::string> requests_;
    std::shared_ptr<radar_test::RadarLayerProvider> provider_;
    std::shared_ptr<RadarDataController> controller_;
};

TEST_F(RadarDataControllerTest, KeepsTheHighestTiltNotAboveTheOneShown) {
    setMetadata("<M>" + scanEntry(3, "1.3") + scanEntry(1, "0.5") + scanEntry(2, "0.9") + "</M>");
    ASSERT_TRUE(controller_->updateRadarMetaData());
    // With nothing shown before, the lowest tilt is chosen, although the document lists 1.3 first.
    EXPECT_FLOAT_EQ(0.5f, currentTilt());
    const auto first = requests().at(0);
    // Finding the text at position 0 makes this a prefix check; the value after "t=" is left open.
    EXPECT_EQ(0u, first.find("/tilesvc/tile/radar_kilx/0/20260101120000/0/0/0.png?c=120000&srv=a&metadata&t="))
        << first;

    // The list is sorted by tilt, so index 1 is the 0.9 scan, not the second entry of the
    // document.
    controller_->setNewCurrentMetaDataObject(controller_->radarMetaDataArray()->at(1));
    EXPECT_FLOAT_EQ(0.9f, currentTilt());
    ASSERT_TRUE(controller_->updateRadarMetaData());
    EXPECT_FLOAT_EQ(0.9f, currentTilt());

    // The 0.9 scan being shown is gone from the new list. Of 0.5 and 1.3 only 0.5 is not above
    // 0.9, so the view steps down, even though the higher tilt also exists.
    setMetadata("<M>" + scanEntry(1, "0.5") + scanEntry(3, "1.3") + "</M>");
    ASSERT_TRUE(controller_->updateRadarMetaData());
    EXPECT_FLOAT_EQ(0.5f, currentTilt());

    platform::LogCapture log;
    // An entry without an elevation is no scan, so this readable document yields an empty list,
    // which the update treats as a failure.
    setMetadata("<M><Scan><Tilt>2</Tilt></Scan></M>");
    EXPECT_FALSE(controller_->updateRadarMetaData());
    EXPECT_TRUE(log.contains("WARNING! No radar metadata objects for radarSite: KILX"));
    EXPECT_FLOAT_EQ(0.5f, currentTilt()) << "a failed read keeps the list and the scan";
    EXPECT_EQ(2u, controller_->radarMetaDataArray()->size());
}

TEST_F(RadarDataControllerTest, TheScanRequestNamesTheProductTheElevationAndTheScanTime) {
    setMetadata("<M>" + scanEntry(4, "0.5") + scanEntry(5, "0.9", "20260101113000") + "</M>");
    // No update is called first: the controller fetches the scan list itself when it has none,
    // then requests the scan, so the last recorded request is the scan's.
    ASSERT_TRUE(controller_->radarDataJSONForCurrentMetaDataObject());
    EXPECT_EQ("/tilesvc/tile/radar_kilx/0/20260101120000/0/0/0.png?c=120000&srv=a&type=REF&elv=4", requests().back());

    const auto older = controller_->radarMetaDataArray()->at(1);
    ASSERT_TRUE(controller_->radarDataJSONForMetaDataObject(older));
    // The time in the path follows the chosen scan, 11:30 here, while the "c" parameter keeps the
    // value it had for the newer one.
    EXPECT_EQ("/tilesvc/tile/radar_kilx/0/20260101113000/0/0/0.png?c=120000&srv=a&type=REF&elv=5", requests().back());
}

TEST_F(RadarDataControllerTest, WithoutScansNothingIsRequested) {
    setMetadata("<M><Entry><Tilt>0.5</Tilt></Entry></M>");
    platform::LogCapture log;
    const auto bytes = controller_->radarDataJSONForCurrentMetaDataObject();
    ASSERT_FALSE(bytes);
    EXPECT_EQ(bytes.error().domain, engine::kRadarScanErrorDomain);
    EXPECT_EQ(bytes.error().code, engine::kRadarScanNotFetched);
    EXPECT_EQ(bytes.error().description, "Radar scan not fetched: the site's scan list could not be read.");
    EXPECT_TRUE(log.contains("WARNING! No radar metadata objects for radarSite: KILX"));
    // The single request is the one for the metadata. Without a scan to name, the controller stops
    // before asking for scan data.
    EXPECT_EQ(1u, requests().size());
}

// Every way a scan can fail to arrive or to read reaches the caller as an error saying which.
TEST_F(RadarDataControllerTest, AScanThatCannotBeHadSaysWhy) {
    setMetadata("<M>" + scanEntry(4, "0.5") + "</M>");
    struct Case {
        const char* name;
        int status;
        std::string body;
        long code;
        std::string description;
    };
    // The first two cases fail in the fetch and the last two in the parsing. The last body is
    // valid JSON and gets past the parser, but holds no radials.
    const Case cases[] = {
        {"empty reply", 200, "", engine::kRadarScanNotFetched,
         "Radar scan not fetched: the reply was empty (HTTP 200)."},
        {"server error", 503, "", engine::kRadarScanNotFetched, "Radar scan not fetched: "},
        {"not JSON", 200, "<html>busy</html>", engine::kRadarScanBadJSON, "Radar scan refused: bad JSON ("},
        {"no radials", 200, "{\"Latitude\": 40}", engine::kRadarScanRefused, "Radar scan refused: no radials."},
    };
    platform::LogCapture log;
    for (const auto& c : cases) {
        setScan(c.status, c.body);
        const auto read =
            RadarDataController::parseRadarDataReply(controller_->radarDataJSONForCurrentMetaDataObject());
        ASSERT_FALSE(read) << c.name;
        EXPECT_EQ(read.error().domain, engine::kRadarScanErrorDomain) << c.name;
        EXPECT_EQ(read.error().code, c.code) << c.name;
        // rfind with position 0 tests for a prefix, because some descriptions end in detail that
        // varies, such as the JSON parser's own message.
        EXPECT_EQ(read.error().description.rfind(c.description, 0), 0u) << c.name << ": " << read.error().description;
    }

    // The same controller goes on to read a good scan after four failures, so a failed fetch or
    // parse leaves nothing behind that blocks the next one.
    setScan(200, testing_support::readFile(std::string(STATION_DEMO_DIR) + "/radar/KILX.json"));
    const auto read = RadarDataController::parseRadarDataReply(controller_->radarDataJSONForCurrentMetaDataObject());
    ASSERT_TRUE(read) << read.error().description;
    EXPECT_NEAR(40.15, (*read)->centerPoint.latitude, 0.01);
}

// Records what a download reports.
class DownloadRecorder : public engine::RadarDataDownloadProtocol {
public:
    void downloadStarted(const RadarSite&) override { add("started"); }
    void downloadFinished(const RadarSite& site, platform::Result<std::shared_ptr<engine::RadarData>> data) override {
        const std::string event =
            std::string("finished ") + site.radarSite + (data ? " with data" : ": " + data.error().description);
        {
            // The data is stored before the event is added, so a test woken by the event count
            // finds the matching data in place. The lock must end with this block: add() takes the
            // same mutex, which is not recursive, and would deadlock.
            std::lock_guard lock(mutex_);
            // A failed download replaces earlier data with null, so data() belongs to the latest
            // finish and not to the last success.
            data_ = data.valueOr(nullptr);
        }
        add(event);
    }
    void downloadCanceled(const RadarSite& site) override { add("canceled " + site.radarSite); }
    // The count is the total since the recorder was made, not the number of new events, so tests
    // sharing one recorder across downloads wait for 2, then 4, then 5. Returns false if the count
    // isn't reached within 60 seconds.
    bool waitFor(std::size_t count) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(60), [&] { return events_.size() >= count; });
    }
    std::vector<std::string> events() {
        std::lock_guard lock(mutex_);
        return events_;
    }
    std::shared_ptr<engine::RadarData> data() {
        std::lock_guard lock(mutex_);
        return data_;
    }

private:
    // Called from the worker thread. The event is added under the lock that waitFor() checks its
    // condition with, so a wake-up can't be missed.
    void add(std::string event) {
        std::lock_guard lock(mutex_);
        events_.push_back(std::move(event));
        changed_.notify_all();
    }
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> events_;
    std::shared_ptr<engine::RadarData> data_;
};

// A map of an engine context sweeps from that engine's providers, and from nothing once the
// engine is gone.
using RadarEnvironmentTest = testing_support::MainLoopTest;

TEST_F(RadarEnvironmentTest, AnEnginesSweepReadsItsOwnProvidersWhileTheEngineLives) {
    using engine::KZJDataProvider;
    auto context = engine::KZJEngineContext::create({tempDir_ / "tiles", tempDir_ / "data", {}, {}});
    auto other = engine::KZJEngineContext::create({tempDir_ / "other" / "tiles", tempDir_ / "other" / "data", {}, {}});
    const auto environment = RadarDataController::Environment::forContext(context);
    {
        // The inner block drops this provider before the context is reset below, so the test
        // itself holds no part of the engine past that point.
        const auto own = context->dataProvider().providerForType(KZJDataProvider::kTileService);
        ASSERT_TRUE(own);
        EXPECT_EQ(environment.providerForType(KZJDataProvider::kTileService), own);
        EXPECT_NE(environment.providerForType(KZJDataProvider::kTileService),
                  other->dataProvider().providerForType(KZJDataProvider::kTileService));
    }

    // The environment still exists here but must not keep the engine alive; after this its lookups
    // give nothing.
    context.reset();
    EXPECT_FALSE(environment.providerForType(KZJDataProvider::kTileService));
    // Nothing listens on this port, so a request that was really sent would fail with a connection
    // error. The text checked below shows that it was turned down earlier.
    const auto reply = environment.request("http://127.0.0.1:" + std::to_string(testing_support::unusedLoopbackPort()));
    ASSERT_FALSE(reply);
    EXPECT_EQ(reply.error().description, "the engine is gone");
}

// The sweep's manager owns views: when its owner lets go while a download's worker is
// telling it the result, the manager still goes on the main thread.
class ThreadRecordingDelegate : public engine::RadarDataDownloadProtocol {
public:
    ThreadRecordingDelegate(std::atomic<int>& destroyedOnMain, std::function<void()> onFinished)
        : destroyedOnMain_(destroyedOnMain), onFinished_(std::move(onFinished)) {}
    // Records the thread that runs the destructor: 1 for the main thread, 0 for another. The test
    // starts the value at -1, which therefore means not destroyed yet.
    ~ThreadRecordingDelegate() override { destroyedOnMain_ = platform::isMainThread() ? 1 : 0; }
    void downloadStarted(const RadarSite&) override {}
    void downloadFinished(const RadarSite&, platform::Result<std::shared_ptr<engine::RadarData>>) override {
        // Runs the test's callback on the worker in the middle of the report, which lets the test
        // hold the worker there.
        onFinished_();
    }
    void downloadCanceled(const RadarSite&) override {}

private:
    std::atomic<int>& destroyedOnMain_;
    std::function<void()> onFinished_;
};

TEST_F(RadarEnvironmentTest, ADelegateReleasedDuringItsResultGoesOnTheMainThread) {
    std::mutex mutex;
    std::condition_variable changed;
    // Both flags are guarded by the mutex: the worker sets inResult once it is inside the
    // callback, and the test sets released to let it go on.
    bool inResult = false, released = false;
    std::atomic<int> destroyedOnMain{-1};
    auto delegate = std::make_shared<ThreadRecordingDelegate>(destroyedOnMain, [&] {
        std::unique_lock lock(mutex);
        inResult = true;
        changed.notify_all();
        // Waiting gives up the mutex, so the main thread can take it, see inResult and drop its
        // reference while the worker is still inside the delegate.
        changed.wait(lock, [&] { return released; });
    });
    auto operation = std::make_shared<engine::KZJRadarDataDownloadOperation>(RadarSite{"radar_x", "KXXX", 1, {}});
    operation->setDelegate(delegate);
    // This environment has no provider and its request fails at once, so the download reaches
    // downloadFinished with an error and needs no server.
    operation->setRadarDataController(
        RadarDataController::create({[](int) { return nullptr; },
                                     [](const std::string&) -> platform::Result<platform::net::Response> {
                                         return platform::Error{"test", 1, "no service", {}};
                                     }}));
    platform::OperationQueue queue("radar download test", 1);
    queue.addOperation(operation);
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return inResult; });
        // The worker's reference is now what keeps the delegate alive, so its last release would
        // fall on the worker unless it is handed to the main thread.
        delegate.reset();  // the owner lets go while the worker holds the delegate
        released = true;
    }
    changed.notify_all();
    // This blocks the main thread without running its loop, so the check below has to pump the
    // loop for the handed-over release to take place.
    queue.waitUntilAllOperationsAreFinished();
    ASSERT_TRUE(runUntil([&] { return destroyedOnMain >= 0; }));
    EXPECT_EQ(destroyedOnMain, 1);
}

TEST(RadarDownloadTest, DownloadsADemoSitesScanOverTheDemoService) {
    demo::DemoService service(STATION_DEMO_DIR);
    // The tile routes are installed before start(), so they are in place when the first request
    // arrives.
    demo::DemoTileService::install(service);
    ASSERT_TRUE(service.start());
    auto provider = std::make_shared<radar_test::RadarLayerProvider>();
    provider->base = service.baseUrl();
    provider->versions["radar_klsx"] = {"20260101120000"};
    auto controller = RadarDataController::create(radar_test::environmentFor(provider));
    auto recorder = std::make_shared<DownloadRecorder>();

    platform::OperationQueue queue("radar downloads", 1);
    auto download = std::make_shared<engine::KZJRadarDataDownloadOperation>(RadarSite{"radar_klsx", "KLSX"});
    download->setDelegate(recorder);
    download->setRadarDataController(controller);
    queue.addOperation(download);
    // Two events make up one successful download: started, then finished.
    ASSERT_TRUE(recorder->waitFor(2));
    EXPECT_EQ((std::vector<std::string>{"started", "finished KLSX with data"}), recorder->events());
    ASSERT_TRUE(recorder->data());
    EXPECT_NEAR(38.6989, recorder->data()->centerPoint.latitude, 1e-6);
    // Downloading also left the controller with the scan list and its lowest tilt selected, so no
    // separate update is needed.
    EXPECT_FLOAT_EQ(0.5f, controller->currentMetaDataObject()->tilt);
    EXPECT_EQ(5u, controller->radarMetaDataArray()->size());

    // A site the service does not know: an empty reply, reported as a download with the reason.
    auto unknown = std::make_shared<engine::KZJRadarDataDownloadOperation>(RadarSite{"radar_kxyz", "KXYZ"});
    // The provider is given a version for this site too, so an address can be formed and the
    // failure comes from the service's reply.
    provider->versions["radar_kxyz"] = {"20260101120000"};
    unknown->setDelegate(recorder);
    unknown->setRadarDataController(controller);
    platform::LogCapture log;
    queue.addOperation(unknown);
    ASSERT_TRUE(recorder->waitFor(4));
    EXPECT_EQ("finished KXYZ: Radar scan not fetched: the site's scan list could not be read.",
              recorder->events().at(3));
    EXPECT_TRUE(log.contains("WARNING! Received empty response for radar metadata for radarSite: KXYZ"));

    // A cancelled download reports its cancellation and nothing else.
    queue.setSuspended(true);
    auto cancelled = std::make_shared<engine::KZJRadarDataDownloadOperation>(RadarSite{"radar_kilx", "KILX"});
    cancelled->setDelegate(recorder);
    cancelled->setRadarDataController(controller);
    queue.addOperation(cancelled);
    queue.cancelAllOperations();
    queue.setSuspended(false);
    ASSERT_TRUE(recorder->waitFor(5));
    // The queue is drained before the events are counted, so a stray event after the cancellation
    // would be seen.
    queue.waitUntilAllOperationsAreFinished();
    EXPECT_EQ("canceled KILX", recorder->events().at(4));
    EXPECT_EQ(5u, recorder->events().size());
    service.stop();
}

TEST(RadarDownloadTest, TheDemoMetadataListsFiveTiltsStampedWithTheNewestFrame) {
    // The document comes straight from the generator, with no service or network between it and
    // the parser.
    auto list = RadarMetaDataSource::parseMetaData(demo::DemoRadarService::metadataDocument("KILX", "20260101120000"));
    ASSERT_TRUE(list);
    ASSERT_EQ(5u, list->size());
    EXPECT_EQ(1, list->front().elevation);
    EXPECT_TRUE(list->front().isEnabledDataType(engine::kRadarDataTypeVelocity));
    // Formatting the parsed time in UTC must return the stamp that went in; a reader that took it
    // as local time would shift the hours on a machine in another zone.
    EXPECT_EQ("20260101120000", engine::KZJUtilTime::stringFromDateMaskTimeZone(
                                    *list->front().timestamp, "yyyyMMddHHmmss", platform::TimeZone::utc()));
}

}  // namespace
