/*
 * Checks the addresses KZJDataService builds for locations and forecasts, then sends real requests
 * to a server on loopback. The first fixture parses a configuration and compares address strings
 * without any network. The second points the same settings at the server and puts a connection
 * manager and a service over them; asynchronous replies travel through the main loop to a
 * recording delegate, so tests must run that loop until the replies they expect are there.
 */
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "app/util/Configuration.hpp"
#include "engine/connectivity/KZJConnectionManager.hpp"
#include "engine/datasources/KZJDataService.hpp"
#include "engine/foundation/settings/KZJSettings.hpp"
#include "engine/foundation/util/KZJConstants.hpp"
#include "platform/foundation/Device.hpp"
#include "platform/net/HttpClient.hpp"
#include "support/LoopbackServer.hpp"
#include "support/MainLoopTest.hpp"

namespace {

using namespace engine;

class DataServiceTest : public testing_support::MainLoopTest {
protected:
    void SetUp() override {
        MainLoopTest::SetUp();
        ASSERT_TRUE(
            settings_.parseConfig("<Configuration><ServicesURL>http://wx.test</ServicesURL><LocationServicesURL/>"
                                  "<XMLService><ServiceID>S1</ServiceID></XMLService></Configuration>",
                                  false));
        // Forecast addresses end in a locale taken from the device's languages, so the language is
        // fixed here; the language cases set their own.
        platform::Device::current().setPreferredLanguages({"en"});
    }
    KZJServiceAddresses addresses() const { return settings_.serviceAddresses(); }

    KZJSettings settings_;
};

TEST_F(DataServiceTest, LocationAddresses) {
    const std::string base = "http://wx.test/200904-01/S1/Locations/Cities/";
    // Two numbers in range become "42.5/-71.2", while 95 is no latitude and leaves the bare base.
    // Other text with a comma is turned round behind a fixed US, so "Paris, FR" gives US/FR/Paris.
    // Slashes and question marks are percent-encoded within their segment.
    struct Case {
        std::optional<std::string> query;
        std::string expected;
    } cases[] = {
        {std::nullopt, base},
        {"62701", base + "62701"},
        {"42.5, -71.2", base + "42.5/-71.2"},
        {"95, 10", base},  // out of range: nothing appended
        {"Paris, FR", base + "US/FR/Paris"},
        {"Boston, MA", base + "US/MA/Boston"},
        // Outside text cannot leave its path segment.
        {"../../admin", base + "..%2F..%2Fadmin"},
        {"x/y?z, MA", base + "US/MA/x%2Fy%3Fz"},
    };
    for (const auto& c : cases) EXPECT_EQ(KZJDataService::makeRequestForLocationID(c.query, addresses()), c.expected);
}

TEST_F(DataServiceTest, ForecastAddresses) {
    const std::string base = "http://wx.test/200904-01/S1/Weather/Report/USIL1104";
    // Both filters are given 5 days, but only filter 4 passes them on, with an encoded space after
    // the number. Without a filter the locale becomes the first parameter.
    EXPECT_EQ(KZJDataService::makeRequestForForecastWithLocationID("USIL1104", std::string("1"), 5, addresses()),
              base + "?filter=1&locale=en");
    EXPECT_EQ(KZJDataService::makeRequestForForecastWithLocationID("USIL1104", std::string("4"), 5, addresses()),
              base + "?filter=4&days=5%20&locale=en");
    EXPECT_EQ(KZJDataService::makeRequestForForecastWithLocationID("USIL1104", std::nullopt, 0, addresses()),
              base + "?locale=en");

    // The first supported language in the list wins: "fr" is passed over for "es". With none
    // supported, as for "de", the answer is "en".
    struct Case {
        std::vector<std::string> languages;
        std::string expected;
    } cases[] = {{{"fr", "es"}, "es"}, {{"de"}, "en"}, {{"es"}, "es"}};
    for (const auto& c : cases) {
        platform::Device::current().setPreferredLanguages(c.languages);
        EXPECT_EQ(KZJDataService::forecastLanguage(), c.expected) << c.languages.front();
    }
}

// Requests against a weather-data service on loopback, through a connection manager of
// the test's own.
class DataServiceRequestsTest : public DataServiceTest {
protected:
    struct Reply {
        platform::Result<std::string> data;
        std::string dataID;
        bool onMainThread;
    };
    // Keeps each reply with its identifier and whether it came on the main thread, so tests can
    // judge them after the fact.
    class Recorder : public KZJDataServiceDelegate {
    public:
        void receivedData(const platform::Result<std::string>& data, const std::string& dataID) override {
            replies.push_back({data, dataID, std::this_thread::get_id() == mainThread});
        }
        // Taken when the fixture is constructed, which happens on the thread that later runs the
        // test body and its loop.
        std::thread::id mainThread = std::this_thread::get_id();
        // Has no lock: it relies on deliveries arriving on the main thread, where the tests also
        // read it.
        std::vector<Reply> replies;
    };

    void SetUp() override {
        DataServiceTest::SetUp();
        server_.server.Get(R"(/200904-01/S1/Locations/Cities/(.*))", [](const httplib::Request& request,
                                                                        httplib::Response& response) {
            response.set_content(
                "<Cities><City Id=\"" + std::string(request.matches[1]) + "\" Name=\"Here\"/></Cities>", "text/xml");
        });
        server_.server.Get(R"(/200904-01/S1/Weather/Report/(.*))", [this](const httplib::Request& request,
                                                                          httplib::Response& response) {
            // Only the location "slow" is held; others are answered at once. The count goes up
            // before the wait, so waiting() tells how many requests are being held at that moment
            // or were before release.
            if (request.matches[1] == "slow") {
                std::unique_lock lock(mutex_);
                ++waiting_;
                // Waiting gives up the mutex, so further slow requests can enter and waiting() can
                // read the count. The 60-second limit keeps a handler from staying blocked for
                // good.
                released_.wait_for(lock, std::chrono::seconds(60), [&] { return release_; });
            }
            response.set_content("<WeatherReport days=\"" + request.get_param_value("days") + "\"/>", "text/xml");
        });
        server_.start();
        // Replaces only the services address; the S1 in the routes above comes from the
        // configuration the base fixture parsed.
        ASSERT_TRUE(settings_.parseConfig(
            "<Configuration><ServicesURL>" + server_.baseUrl() + "</ServicesURL></Configuration>", false));
        manager_ = std::make_unique<KZJConnectionManager>(settings_, http_);
        service_ = std::make_unique<KZJDataService>(*manager_, settings_);
        service_->setAsyncRequestDelegate(recorder_);
    }
    // The order matters. Held replies are released first, or waiting for the requests could last
    // until their time limit. Deliveries already posted are then run while the service exists, and
    // the service goes before the manager it was built on.
    void TearDown() override {
        releaseSlowReplies();
        service_->waitUntilAsyncRequestsFinished();
        loop().drain();  // deliveries already posted
        service_.reset();
        manager_.reset();
        server_.stop();
        DataServiceTest::TearDown();
    }
    void releaseSlowReplies() {
        std::lock_guard lock(mutex_);
        // Set under the mutex, so a handler between testing the flag and going to sleep cannot
        // miss the wake-up. It stays set, so later slow requests in the same test are not held.
        release_ = true;
        released_.notify_all();
    }
    int waiting() {
        std::lock_guard lock(mutex_);
        return waiting_;
    }

    testing_support::LoopbackServer server_;
    platform::net::HttpClient http_{nullptr};
    std::unique_ptr<KZJConnectionManager> manager_;
    std::unique_ptr<KZJDataService> service_;
    std::shared_ptr<Recorder> recorder_ = std::make_shared<Recorder>();
    std::mutex mutex_;
    std::condition_variable released_;
    bool release_ = false;
    int waiting_ = 0;
};

// A refusal takes the same way as a reply: through the delegate, on the main thread and with the
// caller's identifier, so the caller is not left waiting.
TEST_F(DataServiceRequestsTest, AnAsynchronousRequestWhileTheConnectionManagerIsOffGetsItsRefusal) {
    ASSERT_FALSE(manager_->isEnabled());
    service_->asyncRequestHourlyForecastDataWithLocation("USIL1104", "hourly");
    ASSERT_TRUE(runUntil([&] { return !recorder_->replies.empty(); }));
    ASSERT_FALSE(recorder_->replies[0].data);
    EXPECT_EQ(recorder_->replies[0].data.error().domain, KZJConnectionManager::kErrorDomain);
    EXPECT_EQ(recorder_->replies[0].data.error().code, KZJConnectionManager::kErrorConnectionOff);
    EXPECT_EQ(recorder_->replies[0].dataID, "hourly");
    EXPECT_TRUE(recorder_->replies[0].onMainThread);
}

TEST_F(DataServiceRequestsTest, SynchronousAndAsynchronousRequestsBringTheReplies) {
    manager_->enable();
    ASSERT_TRUE(manager_->isEnabled());
    auto city = service_->requestLocationID("Springfield, IL");
    ASSERT_TRUE(city);
    // The server echoes the path it was asked for, so the reply also proves that "Springfield, IL"
    // was sent as US/IL/Springfield.
    EXPECT_EQ(*city, "<Cities><City Id=\"US/IL/Springfield\" Name=\"Here\"/></Cities>");

    service_->asyncRequestDailyForecastDataWithLocation("USIL1104", 5, "daily");
    service_->asyncRequestCurrentConditionsWithLocation("USIL1104", 5, "now");
    // The two replies may come in either order, so they are told apart by identifier below.
    ASSERT_TRUE(runUntil([&] { return recorder_->replies.size() == 2; }));
    for (const auto& reply : recorder_->replies) {
        EXPECT_TRUE(reply.onMainThread);
        ASSERT_TRUE(reply.data) << reply.dataID;
        // The day count goes with the daily filter only, with its trailing space.
        EXPECT_EQ(*reply.data, reply.dataID == "daily" ? "<WeatherReport days=\"5 \"/>" : "<WeatherReport days=\"\"/>");
    }
}

// Replies that take their time (or a request waiting on the retry alert) hold up no
// other request: each runs on a queue of its own.
TEST_F(DataServiceRequestsTest, ASlowRequestHoldsUpNoOther) {
    manager_->enable();
    ASSERT_TRUE(manager_->isEnabled());
    constexpr int kSlow = 5;  // more than a pool of four workers would run at once
    for (int i = 0; i < kSlow; ++i) service_->asyncRequestHourlyForecastDataWithLocation("slow", "slow");
    // All five must be held at the server at the same time before the sixth request is sent; with
    // fewer running at once this would never come true.
    ASSERT_TRUE(runUntil([&] { return waiting() == kSlow; }));
    service_->asyncRequestHourlyForecastDataWithLocation("fast", "fast");
    ASSERT_TRUE(runUntil([&] { return !recorder_->replies.empty(); }));
    // The slow replies are still held, so the first one recorded has to be the fast one.
    EXPECT_EQ(recorder_->replies[0].dataID, "fast");
    releaseSlowReplies();
    // Once released, the five slow replies join the fast one, six in all: none was lost while it
    // was held.
    ASSERT_TRUE(runUntil([&] { return recorder_->replies.size() == kSlow + 1; }));
}

}  // namespace
