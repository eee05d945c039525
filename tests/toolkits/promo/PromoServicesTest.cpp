/*
 * Checks the toolkit's form posts, promotion configurations and usage events against loopback
 * servers, mainly the demo service, by comparing what was sent with what came back. The fixture
 * keeps one store over a defaults file, and the analytics and library objects a test makes are
 * built on a store, so they go before it does. A test starts a request with a callback that fills
 * a variable, then runs the main loop until it is filled. Two bundle overrides name the server,
 * and changing them midway takes a service down or brings it back.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "PromoTestSupport.hpp"
#include "cli/demo/DemoPromoService.hpp"
#include "cli/demo/DemoService.hpp"
#include "platform/foundation/Bundle.hpp"
#include "platform/foundation/NotificationCenter.hpp"
#include "platform/foundation/UserDefaults.hpp"
#include "platform/net/HttpClient.hpp"
#include "platform/ui/SystemIntents.hpp"
#include "support/LoopbackServer.hpp"
#include "support/MainLoopTest.hpp"
#include "toolkits/promo/VNQAnalyticsService.hpp"
#include "toolkits/promo/VNQDataStore.hpp"
#include "toolkits/promo/VNQPromoConfiguration.hpp"
#include "toolkits/promo/VNQPromoLibrary.hpp"
#include "toolkits/promo/VNQString.hpp"
#include "toolkits/promo/VNQStudioWebService.hpp"

using promo::VNQAnalyticsService;
using promo::VNQDataStore;
using promo::VNQPromoLibrary;
using promo::VNQStudioWebService;

namespace {

/// The toolkit's back ends on the demo service; the toolkit's objects the tests make keep
/// what lasts in a user-defaults file of the test's own.
class PromoServicesTest : public testing_support::MainLoopTest {
protected:
    void SetUp() override {
        MainLoopTest::SetUp();
        restart();
        demo::DemoPromoService::install(demo_);
        ASSERT_TRUE(demo_.start());
        pointAt(demo_.baseUrl());
    }
    void TearDown() override {
        // The toolkit goes while the base class's loop and defaults_ are still there: its record
        // ends the requests it has open, and it was handed a plain pointer to defaults_.
        toolkit_.reset();
        MainLoopTest::TearDown();
    }
    static void pointAt(const std::string& base) {
        platform::Bundle::main().setInfoOverride(VNQStudioWebService::kAddressKey, base);
        platform::Bundle::main().setInfoOverride(VNQPromoLibrary::kServiceAddressKey, base);
    }
    /// The toolkit made afresh over the test's store, read afresh from its file, as the next
    /// run of the app finds them.
    void restart() {
        // The old toolkit has to go before defaults_, whose address it was given.
        toolkit_.reset();
        // On the first call, from SetUp, there is nothing to write yet. Later calls must write the
        // file before the new object reads it, or a test would lose what the last run kept.
        if (defaults_) {
            ASSERT_TRUE(defaults_->synchronize());
        }
        defaults_.reset();
        defaults_ = std::make_unique<platform::UserDefaults>(tempDir_ / "toolkit-defaults.json");
        toolkit_ = std::make_unique<promo_test::PromoToolkit>(defaults_.get());
    }
    VNQDataStore& store() { return toolkit_->store; }
    // Asks the demo service directly, past the toolkit, for the events it took in. No reply gives
    // a null JSON value, whose size() is 0, so a caller's check of the size fails.
    nlohmann::json receivedEvents() {
        auto client = testing_support::loopbackClient(demo_.port());
        auto reply = client.Get("/promo/events");
        return reply ? nlohmann::json::parse(reply->body) : nlohmann::json();
    }

    // Members are destroyed from the last to the first, so the toolkit goes before the defaults it
    // points at, and both before the server.
    demo::DemoService demo_{testing_support::sourcePath("demo")};
    std::unique_ptr<platform::UserDefaults> defaults_;
    std::unique_ptr<promo_test::PromoToolkit> toolkit_;
};

TEST_F(PromoServicesTest, TheFormBodyIsTheGoldenOneAndRepliesComeBackByMethod) {
    // Declared before the server, whose handler writes to them, so they outlive it. The handler
    // fills them before its reply leaves, so they are settled once the post has reported.
    std::string body, type;
    testing_support::LoopbackServer server;
    server.server.Post("/internal/webservice/push.php", [&](const httplib::Request& req, httplib::Response& res) {
        body = req.body;
        type = req.get_header_value("Content-Type");
        res.set_content(R"({"result": 1, "method": "other"})", "application/json");
    });
    // The service adds the same path to the base address it is given, so a prefix in the base
    // picks the reply: a 404 here, an empty success below.
    server.server.Post("/fail/internal/webservice/push.php",
                       [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
    server.server.Post("/empty/internal/webservice/push.php",
                       [](const httplib::Request&, httplib::Response& res) { res.set_content("", "text/plain"); });
    server.start();

    auto post = [&](const std::string& base, const promo::FormFields& fields) {
        pointAt(base);
        std::optional<platform::Result<nlohmann::json>> result;
        toolkit_->studio.postWithData(fields, [&](auto r) { result = std::move(r); });
        EXPECT_TRUE(runUntil([&] { return result.has_value(); }));
        return *result;
    };
    auto ok = post(server.baseUrl(), {{"method", "subscribe"},
                                      {"deviceToken", "ab cd"},
                                      {"clientKey", "push key/1"},
                                      {"appId", "com.example.app"},
                                      {"platform", "apple"},
                                      {"deviceMake", "Apple"},
                                      {"deviceModel", "iPad 2 (WiFi)"}});
    // The whole body is compared, so the golden file fixes the escaping of the spaces, the slash
    // and the parentheses as well as the order of the fields.
    EXPECT_EQ(body, testing_support::readFile(testing_support::fixturePath("toolkits/promo/subscribe_form.golden")));
    EXPECT_EQ(type, "application/x-www-form-urlencoded");
    ASSERT_TRUE(ok);
    EXPECT_EQ(*ok, nlohmann::json({{"result", 1}, {"method", "subscribe"}})) << "the request's method wins";

    auto notFound = post(server.baseUrl() + "/fail", {{"method", "unsubscribe"}});
    ASSERT_FALSE(notFound);
    EXPECT_EQ(notFound.error().description, "Invalid response status: 404");
    EXPECT_EQ(notFound.error().userInfo.json().value("method", ""), "unsubscribe");
    auto empty = post(server.baseUrl() + "/empty", {{"method", "unsubscribe"}});
    ASSERT_FALSE(empty);
    EXPECT_EQ(empty.error().description, "Error parsing data.");
    // Nothing listens on this port, so there is no HTTP status at all; it is reported as status 0,
    // in the same words as the 404.
    auto refused =
        post("http://127.0.0.1:" + std::to_string(testing_support::unusedLoopbackPort()), {{"method", "recordAction"}});
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().description, "Invalid response status: 0");
    EXPECT_EQ(refused.error().code, VNQDataStore::kErrorCode);
}

TEST_F(PromoServicesTest, ConfigurationsAreFetchedReadAndOpened) {
    VNQAnalyticsService analytics(store());
    VNQPromoLibrary library(store(), analytics);
    // Two layers: the optional says whether the callback has run, the result inside it whether the
    // fetch succeeded, so *keys is the result and **keys the list.
    std::optional<platform::Result<std::vector<std::string>>> keys;
    library.fetchPromotionConfigurations([&](auto r) { keys = std::move(r); });
    ASSERT_TRUE(runUntil([&] { return keys.has_value(); }));
    ASSERT_FALSE(*keys);
    EXPECT_EQ(keys->error().description, "No Client Key Set");

    library.setClientKey(demo::DemoPromoService::kClientKey);
    // Emptied again, or runUntil would return at once on the earlier error.
    keys.reset();
    library.fetchPromotionConfigurations([&](auto r) { keys = std::move(r); });
    ASSERT_TRUE(runUntil([&] { return keys.has_value(); }));
    ASSERT_TRUE(*keys);
    EXPECT_EQ(**keys, (std::vector<std::string>{"spring-festival", "station-survey"}));
    auto spring = library.promotionConfigurationForKey("spring-festival");
    ASSERT_TRUE(spring);
    ASSERT_FALSE(store().uuid().empty());
    EXPECT_EQ(spring->endpointURL(), demo_.baseUrl() +
                                         "/promo/pages/spring.html?utm_source=Station%20News&utm_medium=interstitial"
                                         "&utm_campaign=Spring%20Festival&utm_content=spring-festival&app_uuid=" +
                                         promo::VNQString::encodedString(store().uuid()));
    EXPECT_FALSE(spring->openInNativeBrowser());
    ASSERT_TRUE(spring->launchDate() && spring->endDate()) << "both read through the second format";
    // Noon UTC on 1 March 2026; the end below is 2,678,400 s later, 31 days of 86,400 s, so noon
    // on 1 April.
    EXPECT_DOUBLE_EQ(platform::secondsSince1970(*spring->launchDate()), 1772366400);
    EXPECT_DOUBLE_EQ(platform::secondsSince1970(*spring->endDate()), 1775044800);
    auto survey = library.promotionConfigurationForKey("station-survey");
    ASSERT_TRUE(survey);
    // This page's address has a query of its own, so the tracking parameters join it with & and
    // not ?.
    EXPECT_NE(survey->endpointURL().find("/survey.html?from=app&utm_source="), std::string::npos);

    // Only a configuration that asks for the native browser reaches the system as an openURL
    // intent: spring-festival does not ask and an unknown key is ignored, so the list stays empty
    // until station-survey.
    library.launchPromotionForKey("spring-festival");
    library.launchPromotionForKey("missing");
    EXPECT_TRUE(platform::ui::SystemIntents::shared().intentsOfKind("openURL").empty());
    library.launchPromotionForKey("station-survey");
    EXPECT_EQ(platform::ui::SystemIntents::shared().intentsOfKind("openURL").size(), 1u);

    // A failed fetch keeps the set.
    pointAt("http://127.0.0.1:" + std::to_string(testing_support::unusedLoopbackPort()));
    keys.reset();
    library.fetchPromotionConfigurations([&](auto r) { keys = std::move(r); });
    ASSERT_TRUE(runUntil([&] { return keys.has_value(); }));
    EXPECT_FALSE(*keys);
    EXPECT_EQ(library.promoKeys().size(), 2u);
}

TEST_F(PromoServicesTest, LettingTheToolkitGoWhileARequestIsUnderWayEndsItAndReportsNothing) {
    std::atomic<bool> arrived{false}, released{false};
    testing_support::LoopbackServer stalled;
    stalled.server.Get(R"(/v2/.+/apikey/activeConfigs/configuration)",
                       [&](const httplib::Request&, httplib::Response& response) {
                           arrived = true;
                           // The limit matters when the assertion below fails: the test then
                           // returns without setting released, and the handler would otherwise
                           // wait forever.
                           const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
                           while (!released && std::chrono::steady_clock::now() < deadline)
                               std::this_thread::sleep_for(std::chrono::milliseconds(5));
                           response.set_content("{}", "application/json");
                       });
    stalled.start();
    pointAt(stalled.baseUrl());
    // The client outlives the toolkit, as the process's client does.
    platform::net::HttpClient http(nullptr);
    // Made by hand because the fixture's toolkit owns its client, and the two would go together.
    // No defaults are handed over, so nothing is kept.
    auto store = std::make_unique<VNQDataStore>(http, nullptr);
    auto analytics = std::make_unique<VNQAnalyticsService>(*store);
    auto library = std::make_unique<VNQPromoLibrary>(*store, *analytics);
    library->setClientKey(demo::DemoPromoService::kClientKey);
    bool reported = false;
    library->fetchPromotionConfigurations([&](auto) { reported = true; });
    ASSERT_TRUE(runUntil([&] { return arrived.load(); }));

    // The record ends the request still waiting for its answer, so no completion reaches its
    // queue after it is gone.
    library.reset();
    analytics.reset();
    store.reset();
    // Only now may the server answer, when the store is gone. advance(1) then gives a stray
    // completion time to run; without it the check could pass too early.
    released = true;
    advance(1);
    EXPECT_FALSE(reported);
}

TEST(PromoConfiguration, FieldsFlagsAndTrackingParameters) {
    using promo::VNQPromoConfiguration;
    // True and 1 open the browser as values or as text, but "yes" does not, though a push
    // preference's flagValue takes it as on.
    struct Case {
        nlohmann::json open;
        bool opens;
    } cases[] = {{"true", true}, {1, true},      {true, true},    {"1", true},
                 {"yes", false}, {false, false}, {nullptr, false}};
    for (const auto& c : cases)
        EXPECT_EQ(
            VNQPromoConfiguration("k", {{"details", {{"openInNativeBrowser", c.open}}}}, "u").openInNativeBrowser(),
            c.opens)
            << c.open;
    // utm_medium comes from configType, which is missing here, so utm_campaign, utm_content and
    // app_uuid are left out too, though the key and the id are known.
    VNQPromoConfiguration untyped("key", {{"details", {{"endpointUrl", "https://p.example/x"}}}}, "u");
    EXPECT_EQ(untyped.endpointURL(), "https://p.example/x?utm_source=Station%20News")
        << "building stops at the first absent value";
    EXPECT_EQ(VNQPromoConfiguration("k", nlohmann::json::array(), "u").endpointURL(), "");
    // The installation's id ends the five parameters; a store without one sends four.
    const nlohmann::json complete = {{"configType", "banner"},
                                     {"details", {{"endpointUrl", "https://p.example/x?a=1"}, {"promoTitle", "T"}}}};
    EXPECT_EQ(VNQPromoConfiguration("k", complete, "D3A9-01").endpointURL(),
              "https://p.example/x?a=1&utm_source=Station%20News&utm_medium=banner&utm_campaign=T&utm_content=k"
              "&app_uuid=D3A9-01");
    EXPECT_EQ(VNQPromoConfiguration("k", complete, std::nullopt).endpointURL(),
              "https://p.example/x?a=1&utm_source=Station%20News&utm_medium=banner&utm_campaign=T&utm_content=k");
    // Only the format is shared: the launch date still reads, and "soon" alone comes out empty.
    VNQPromoConfiguration dated("k", {{"lifecycle", {{"launchDate", "2015-03-01T12:00:00Z"}, {"endDate", "soon"}}}},
                                "u");
    EXPECT_TRUE(dated.launchDate()) << "one unreadable date sends both through the second format";
    EXPECT_FALSE(dated.endDate());
}

TEST(PromoConfiguration, DescriptionGivesEveryFieldTheAssetsAndTheDates) {
    // The asset addresses are written large first but described icon first, since a JSON object
    // here keeps its keys sorted.
    const nlohmann::json full = {
        {"configType", "banner"},
        {"details",
         {{"displayUrl", "https://d.example"},
          {"promoTitle", "T"},
          {"endpointUrl", "https://p.example/x"},
          {"openInNativeBrowser", true}}},
        {"appearance", {{"assetUrls", {{"large", "https://a.example/l.png"}, {"icon", "https://a.example/i.png"}}}}},
        {"lifecycle", {{"launchDate", "2015-03-01T12:00:00Z"}, {"endDate", "2015-04-01 12:00:00"}}}};
    // With no data, absent fields read (null), while the address is empty text: without an
    // endpoint, the id "u" has nothing to be added to.
    const struct {
        nlohmann::json data;
        const char* text;
    } cases[] = {
        {full,
         "VandrelPromoConfiguration: {configType: banner, configKey: k, promoTitle: T, displayURL: https://d.example, "
         "endpointURL: https://p.example/x?utm_source=Station%20News&utm_medium=banner&utm_campaign=T&utm_content=k"
         "&app_uuid=u, assetURLs: {icon = https://a.example/i.png, large = https://a.example/l.png}, "
         "openInNativeBrowser: 1, launchDate: 2015-03-01 12:00:00 +0000, endDate: 2015-04-01 12:00:00 +0000}"},
        {nlohmann::json::object(),
         "VandrelPromoConfiguration: {configType: (null), configKey: k, promoTitle: (null), displayURL: (null), "
         "endpointURL: , assetURLs: {}, openInNativeBrowser: 0, launchDate: (null), endDate: (null)}"},
    };
    for (const auto& c : cases) EXPECT_EQ(promo::VNQPromoConfiguration("k", c.data, "u").description(), c.text);
}

TEST_F(PromoServicesTest, UsageEventsWaitForTheKeyRetryOnTheScheduleAndSurviveARestart) {
    auto analytics = std::make_unique<VNQAnalyticsService>(store());
    auto library = std::make_unique<VNQPromoLibrary>(store(), *analytics);
    ASSERT_EQ(analytics->queuedEvents().size(), 2u);
    EXPECT_EQ(analytics->queuedEvents()[0]["event"], "appinitialize");
    EXPECT_EQ(analytics->queuedEvents()[1]["event"], "appopen");
    EXPECT_FALSE(analytics->isSending()) << "nothing goes out without a client key";

    // The service is down: the first event stays, retried after 5, 10 and 15 s.
    pointAt("http://127.0.0.1:" + std::to_string(testing_support::unusedLoopbackPort()));
    library->setClientKey(demo::DemoPromoService::kClientKey);
    // A refused connection can fail within the same advance that sent it, so each try is
    // seen by the failure it adds.
    for (int attempt = 1; attempt <= 3; ++attempt) {
        ASSERT_TRUE(
            runUntil([&] { return !analytics->isSending() && analytics->currentFailedQueueAttempt() == attempt; }));
        // The interval is looked up by the failures so far: after the first it is entry 1, 5 s, so
        // 4.5 s pass with nothing sent and the last 0.5 s brings the next try.
        const double delay = VNQAnalyticsService::failedQueueTimeIntervals()[static_cast<std::size_t>(attempt)];
        advance(delay - 0.5);
        EXPECT_FALSE(analytics->isSending()) << "attempt " << attempt;
        EXPECT_EQ(analytics->currentFailedQueueAttempt(), attempt) << "no try before the delay";
        advance(0.5);
    }
    // The first try and three retries make four failures.
    ASSERT_TRUE(runUntil([&] { return !analytics->isSending() && analytics->currentFailedQueueAttempt() == 4; }));
    EXPECT_EQ(analytics->queuedEvents().size(), 2u) << "a failed event is never dropped";

    // A restart finds both events and, on the first run no more, only "appopen" is added:
    // the queue and the installation's ids are in the store the services were handed. The
    // host sets the client key in every run.
    library.reset();
    analytics.reset();
    // Both services are gone by now: they were built on the store that restart() destroys.
    restart();
    for (const char* key : {VNQAnalyticsService::kQueueDefaultsKey, VNQPromoLibrary::kAppIDDefaultsKey,
                            VNQPromoLibrary::kUserDeviceDefaultsKey}) {
        EXPECT_TRUE(defaults_->hasKey(key)) << key;
    }
    pointAt(demo_.baseUrl());
    analytics = std::make_unique<VNQAnalyticsService>(store());
    library = std::make_unique<VNQPromoLibrary>(store(), *analytics);
    ASSERT_EQ(analytics->queuedEvents().size(), 3u);
    EXPECT_EQ(analytics->queuedEvents()[2]["event"], "appopen");
    library->setClientKey(demo::DemoPromoService::kClientKey);

    std::vector<VNQAnalyticsService::TrackedEvent> announced;
    // In place before the loop runs again, so that the announcements of the three waiting events
    // are all seen.
    auto observer = platform::observeNotification(
        platform::NotificationCenter::defaultCenter(), VNQAnalyticsService::kTrackedNotification, analytics.get(),
        [&](const VNQAnalyticsService::TrackedEvent& event) { announced.push_back(event); });
    // The name in the data is appopen, the event's own is shared. The service records it as
    // shared, but it is left out of the announcements, so 4 events arrive and 3 are announced.
    analytics->queueEvent("shared", {{"eventName", "appopen"}, {"screen", "a b"}});
    ASSERT_TRUE(runUntil([&] { return analytics->queuedEvents().empty() && !analytics->isSending(); }));
    auto received = receivedEvents();
    ASSERT_EQ(received.size(), 4u);
    EXPECT_EQ(received[0]["event"], "appinitialize");
    EXPECT_EQ(received[3]["event"], "shared");
    EXPECT_EQ(received[3]["screen"], "a b");
    for (const char* field : {"time", "device_uuid", "device_model", "device_platform",
                              "device_platform_version_number", "sdk_version_number", "app_name"})
        EXPECT_TRUE(received[3].contains(field)) << field;
    EXPECT_EQ(received[3]["sdk_version_number"], "2.0");
    ASSERT_EQ(announced.size(), 3u) << "the event named appopen by its data is not announced";
    // The unannounced event was queued last, so announced[i] matches received[i] for 0 to 2.
    for (std::size_t i = 0; i < announced.size(); ++i) {
        EXPECT_EQ(announced[i].event, received[i]["event"]) << i;
        ASSERT_TRUE(announced[i].data.is_object()) << i;
        for (const auto& [field, value] : announced[i].data.items()) EXPECT_EQ(received[i][field], value) << i << field;
        EXPECT_EQ(announced[i].data.size(), received[i].size()) << i << ": the fields sent, no more";
    }

    library.reset();
    analytics.reset();
    restart();
    // Making a library is what queues appopen; analytics alone shows only what was kept, so the
    // queue can be empty.
    VNQAnalyticsService restarted(store());
    EXPECT_TRUE(restarted.queuedEvents().empty()) << "sent events are gone from the kept queue";
}

}  // namespace
