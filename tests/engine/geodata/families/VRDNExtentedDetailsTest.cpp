/*
 * Checks how storm cell details are parsed, how their address is built and how a load reports its
 * result. The parsing tests hand text straight to parseData on an object without delegate or
 * client. The load tests run loadDetails on the global operation queue and keep the main loop
 * turning until a DetailsRecorder has counted a success or a failure, then compare the values or
 * the error. Network answers come from the fixture's services or from a loopback server that a
 * test starts itself.
 */
#include <gtest/gtest.h>

#include "../../EngineServicesFixture.hpp"
#include "cli/demo/DemoStormCellDetails.hpp"
#include "engine/connectivity/KZJConnectionManager.hpp"
#include "engine/foundation/settings/KZJSettings.hpp"
#include "engine/foundation/util/KZJConstants.hpp"
#include "engine/geodata/families/VRDNExtentedDetails.hpp"
#include "platform/foundation/Log.hpp"
#include "platform/foundation/OperationQueue.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "support/LoopbackServer.hpp"

namespace {

using namespace engine;

// Values are attributes of the root's first child. An attribute that is not a number, such as
// tp="x", reads as 0 without failing the document, and an unknown attribute is ignored. hp and ct
// stand on the second StormCell, so both stay 0 although the text contains 5 and 12.
TEST(VRDNExtentedDetailsTest, ValuesComeFromTheFirstChild) {
    VRDNExtentedDetails details("QZ1", nullptr, "http://unused", nullptr);
    ASSERT_TRUE(
        details.parseData("<StormCells><StormCell hs=\"7\" mh=\"1.75\" tp=\"x\" mc=\"1234.6\" unknown=\"9\"/>"
                          "<StormCell hp=\"5\" ct=\"12\"/></StormCells>"));
    EXPECT_EQ(details.hs(), 7);
    EXPECT_FLOAT_EQ(details.mh(), 1.75f);
    EXPECT_EQ(details.tp(), 0);
    EXPECT_FLOAT_EQ(details.mc(), 1234.6f);
    EXPECT_EQ(details.hp(), 0);
    EXPECT_EQ(details.ct(), 0);

    // A first child without values: success, all zero; the later child is not read.
    VRDNExtentedDetails empty("QZ1", nullptr, "http://unused", nullptr);
    EXPECT_TRUE(empty.parseData("<StormCells><Nothing/><StormCell hs=\"7\" ct=\"12\"/></StormCells>"));
    EXPECT_EQ(empty.hs(), 0);
    EXPECT_EQ(empty.ct(), 0);
    // A root without children is still a readable document, so it counts as success.
    EXPECT_TRUE(empty.parseData("<StormCells/>"));
}

TEST(VRDNExtentedDetailsTest, ErrorRootsAndBrokenDocumentsFail) {
    struct Case {
        const char* name;
        std::string data;
        // Null where no log line is expected; only the empty document uses it.
        const char* logged;
        long code;
    } cases[] = {
        {"error root", "<Error code=\"404\">no such cell</Error>",
         "Root element <Error> has not matched (expected <StormCells>)", VRDNExtentedDetails::kErrorWrongRoot},
        {"html page", "<html><body>Not found</body></html>", "Root element <html> has not matched",
         VRDNExtentedDetails::kErrorWrongRoot},
        {"not xml", "Service unavailable", "Root is nil for tag=StormCells", VRDNExtentedDetails::kErrorMalformed},
        {"truncated", "<StormCells><StormCell hs=\"7\"", "Root is nil for tag=StormCells",
         VRDNExtentedDetails::kErrorMalformed},
        {"empty", "", nullptr, VRDNExtentedDetails::kErrorNoData},
    };
    for (const auto& c : cases) {
        // A fresh capture for each case, so a message logged by an earlier case cannot satisfy
        // this one.
        platform::LogCapture log;
        VRDNExtentedDetails details("QZ1", nullptr, "http://unused", nullptr);
        const auto parsed = details.parseData(c.data);
        ASSERT_FALSE(parsed) << c.name;
        EXPECT_EQ(parsed.error().domain, VRDNExtentedDetails::kErrorDomain) << c.name;
        EXPECT_EQ(parsed.error().code, c.code) << c.name;
        EXPECT_FALSE(parsed.error().description.empty()) << c.name;
        if (c.logged) {
            EXPECT_TRUE(log.contains(c.logged)) << c.name;
        }
        // A failed parse leaves the values at zero, even for the truncated case, whose text holds
        // hs="7" before the cut.
        EXPECT_EQ(details.hs(), 0) << c.name;
    }
}

// The id is percent-encoded so that it cannot add path segments: in "../../admin" the slashes
// become %2F and the dots may stay, but ".." alone would itself be a parent step, so its dots are
// encoded too. An empty id gives an empty address instead of one with a blank segment.
TEST(VRDNExtentedDetailsTest, CellIdIsOnePathSegment) {
    struct Case {
        const char* id;
        const char* url;
    } cases[] = {
        {"QZ101", "https://svc/201303/en-us/ID/QZ101/stormcells.xml"},
        {"../../admin", "https://svc/201303/en-us/ID/..%2F..%2Fadmin/stormcells.xml"},
        {"..", "https://svc/201303/en-us/ID/%2E%2E/stormcells.xml"},
        {"a b?c#d", "https://svc/201303/en-us/ID/a%20b%3Fc%23d/stormcells.xml"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VRDNExtentedDetails::detailsURL("https://svc/201303/en-us/ID", c.id), c.url) << c.id;
}

/// Records the report and the thread it came on.
struct DetailsRecorder : VRDNExtentedDetailsDelegate {
    int successes = 0, failures = 0;
    std::optional<platform::Error> error;
    // Once a report comes on another thread this stays false, because each report is combined with
    // the earlier ones.
    bool onMain = true;
    void successfullyLoadedDetails() override {
        ++successes;
        onMain = onMain && platform::isMainThread();
    }
    void failedToLoadDetails(const platform::Error& failure) override {
        ++failures;
        error = failure;
        onMain = onMain && platform::isMainThread();
    }
};

class VRDNDetailsLoadTest : public engine_test::EngineServicesTest {
protected:
    std::shared_ptr<platform::net::HttpClient> http_ = std::make_shared<platform::net::HttpClient>(nullptr);
};

TEST_F(VRDNDetailsLoadTest, LoadsFromTheStormCellServiceAndReportsOnTheMainThread) {
    struct Case {
        const char* id;
        bool loaded;
    } cases[] = {{"QZ101", true}, {"KX999", false}};
    engine::KZJSettings settings;
    // Has to come before the service address is taken from the settings on the next line.
    ASSERT_TRUE(pointAtServices(settings));
    const auto service = KZJConstants::stormCellsServiceURL(settings.serviceAddresses());
    for (const auto& c : cases) {
        auto recorder = std::make_shared<DetailsRecorder>();
        auto details = std::make_shared<VRDNExtentedDetails>(c.id, recorder, service, http_);
        // The lambda holds its own shared pointer, so the details object lives until the operation
        // is done with it.
        platform::OperationQueue::global().addOperation([details] { details->loadDetails(); });
        ASSERT_TRUE(runUntil([&] { return recorder->successes + recorder->failures > 0; })) << c.id;
        // Exactly one report is expected: a loaded cell gives one success and no error, an unknown
        // one gives an error and no success.
        EXPECT_EQ(recorder->successes, c.loaded ? 1 : 0) << c.id;
        EXPECT_EQ(recorder->error.has_value(), !c.loaded) << c.id;
        EXPECT_TRUE(recorder->onMain);
        if (c.loaded) {
            // The demo's document for the id, value for value.
            VRDNExtentedDetails expected("QZ101", nullptr, "http://unused", nullptr);
            ASSERT_TRUE(expected.parseData(demo::DemoStormCellDetails::document("QZ101")));
            EXPECT_EQ(details->hs(), expected.hs());
            EXPECT_FLOAT_EQ(details->etop(), expected.etop());
            EXPECT_FLOAT_EQ(details->ct(), expected.ct());
            // Guards the comparisons above, which would also hold if both objects had read nothing
            // but zeros.
            EXPECT_GT(details->mc(), 0);
        }
    }
}

TEST_F(VRDNDetailsLoadTest, AnErrorStatusIsAFailureWhateverItsBody) {
    testing_support::LoopbackServer server;
    // The body is a valid details document, so only the status 500 can make this load fail.
    server.server.Get(R"(/cells/.*)", [](const httplib::Request&, httplib::Response& response) {
        response.status = 500;
        response.set_content(demo::DemoStormCellDetails::document("QZ101"), "text/xml");
    });
    server.start();
    auto recorder = std::make_shared<DetailsRecorder>();
    auto details = std::make_shared<VRDNExtentedDetails>("QZ101", recorder, server.baseUrl() + "/cells", http_);
    platform::OperationQueue::global().addOperation([details] { details->loadDetails(); });
    ASSERT_TRUE(runUntil([&] { return recorder->successes + recorder->failures > 0; }));
    ASSERT_TRUE(recorder->error);
    EXPECT_EQ(recorder->error->domain, KZJConnectionManager::kStatusErrorDomain);
    EXPECT_EQ(recorder->error->code, 500);
    EXPECT_FLOAT_EQ(details->mc(), 0.0f) << "the error page's values are not read";
}

}  // namespace
