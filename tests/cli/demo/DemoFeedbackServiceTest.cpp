/*
 * Checks two parts of the demo web service over a real loopback connection: the store for user
 * feedback and the app look-up. The service has to be started before its port is asked for, and
 * the client is made from that port. The feedback routes are installed first; the look-up test
 * installs nothing, as the service answers that path itself.
 */
#include "StationPaths.hpp"
#include "cli/demo/DemoFeedbackService.hpp"

#include <gtest/gtest.h>
#include <httplib.h>

#include <nlohmann/json.hpp>

#include "cli/demo/DemoService.hpp"
#include "support/LoopbackServer.hpp"

namespace {

TEST(DemoFeedbackService, KeepsWellFormedFeedbackAndRefusesTheRest) {
    demo::DemoService service(STATION_DEMO_DIR);
    demo::DemoFeedbackService::install(service);
    ASSERT_TRUE(service.start());
    auto client = testing_support::loopbackClient(service.port());
    // A content type with a charset is still JSON and is accepted. The others each break one rule:
    // a wrong type around a good body, no feedback text, an array in place of an object, and JSON
    // that is cut short.
    struct Case {
        const char* body;
        const char* type;
        int status;
    } cases[] = {
        {R"({"feedback":"Great radar","rating":80})", "application/json; charset=utf-8", 201},
        {R"({"feedback":"x"})", "text/plain", 400},
        {R"({"rating":80})", "application/json", 400},
        {R"([{"feedback":"x"}])", "application/json", 400},
        {R"({"feedback":)", "application/json", 400},
    };
    for (const auto& c : cases) {
        auto reply = client.Put("/feedback/create", c.body, c.type);
        ASSERT_TRUE(reply) << c.body;
        EXPECT_EQ(reply->status, c.status) << c.body;
    }
    const auto received = demo::DemoFeedbackService::received(service);
    // Five requests were sent and one is held, so a refused body leaves no trace. The route below
    // must list the same single entry.
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0]["feedback"], "Great radar");
    auto listed = client.Get("/feedback/received");
    ASSERT_TRUE(listed);
    EXPECT_EQ(nlohmann::json::parse(listed->body).size(), 1u);
    service.stop();
}

TEST(DemoFeedbackService, TheAppStoreLookUpAnswersPerAppId) {
    demo::DemoService service(STATION_DEMO_DIR);
    ASSERT_TRUE(service.start());
    auto client = testing_support::loopbackClient(service.port());
    // A null name stands for a look-up that finds no app: an unknown id, an id that decodes to a
    // relative path, or no id. Each still gets a JSON reply, with an empty result list.
    struct Case {
        const char* path;
        const char* name;
    } cases[] = {
        {"/appstore/lookup?id=100000002", "QZX Traffic"},
        {"/appstore/lookup?id=100000003", "Prairie Lantern Radio"},
        {"/appstore/lookup?id=999", nullptr},
        {"/appstore/lookup?id=..%2F..%2Fws", nullptr},
        {"/appstore/lookup", nullptr},
    };
    for (const auto& c : cases) {
        auto reply = client.Get(c.path);
        ASSERT_TRUE(reply) << c.path;
        const auto body = nlohmann::json::parse(reply->body);
        if (!c.name) {
            EXPECT_TRUE(body["results"].empty()) << c.path;
            continue;
        }
        ASSERT_EQ(body["results"].size(), 1u) << c.path;
        EXPECT_EQ(body["results"][0]["trackName"], c.name);
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix. The artwork address has to carry the base URL of this running service, port
        // included, for a client to fetch the picture from it.
        EXPECT_EQ(body["results"][0]["artworkUrl60"].get<std::string>().rfind(service.baseUrl(), 0), 0u);
    }
    service.stop();
}

}  // namespace
