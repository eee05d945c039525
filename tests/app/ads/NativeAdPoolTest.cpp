/*
 * Exercises the pool of native ads against a loopback server, along with the rule for how many ads
 * a list needs. Creating a pool sends its requests at once; the tests then run the main loop until
 * its counters settle, and compare them with the number of requests the server recorded. Moving
 * the test's clock brings on retries and expiry without real waiting.
 */
#include <gtest/gtest.h>

#include <mutex>

#include "app/AppTest.hpp"
#include "app/ads/AdManager.hpp"
#include "app/ads/ContentItem.hpp"
#include "app/controller/newsfeed/GeminiUtil.hpp"
#include "platform/ads/BannerCreative.hpp"
#include "platform/ads/NativeAdsService.hpp"
#include "platform/foundation/Bundle.hpp"
#include "platform/net/HttpClient.hpp"
#include "support/LoopbackServer.hpp"

namespace {

// An ad server on loopback serving one native-ads document and counting its requests.
class NativeAdPoolTest : public app_test::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        server_.server.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
            // The handler runs on a server thread while the test reads the recorded requests on
            // its own, so both sides take this lock.
            std::lock_guard lock(mutex_);
            targets_.push_back(request.target);
            keyHeaders_.push_back(request.get_header_value(platform::ads::NativeAdsService::kKeyHeader));
            response.status = status_;
            response.set_header("Connection", "close");
            response.set_content(body_, "application/json");
        });
        server_.start();
        // The /ads suffix shows up again at the front of the request target checked below. The key
        // on the next line contains a space, so the test can tell its escaped form in the path
        // from its raw form in the header.
        platform::Bundle::main().setInfoOverride(platform::ads::kAdServerInfoKey, server_.baseUrl() + "/ads");
        platform::ads::NativeAdsService::shared().startWithKey("demo key");
    }
    void TearDown() override {
        // The handler uses members declared after server_, which are destroyed before it, so
        // serving has to end here.
        server_.stop();
        AppTest::TearDown();
    }
    std::size_t requests() {
        std::lock_guard lock(mutex_);
        return targets_.size();
    }

    testing_support::LoopbackServer server_;
    std::mutex mutex_;
    int status_ = 200;
    // The first ad is complete; the second has only a headline and no ttl, which brings out the
    // defaults.
    std::string body_ = R"({"ads":[
        {"id":"n1","ttl":600,"click":"https://example.com/1","assets":[
            {"name":"headline","value":"Fresh &amp; local"},{"name":"callToAction","value":"Shop"},
            {"name":"source","value":"Corner Bakery"},{"name":"summary","value":"Bread daily"}]},
        {"id":"n2","assets":[{"name":"headline","value":"Second"}]}]})";
    std::vector<std::string> targets_;
    std::vector<std::string> keyHeaders_;
};

TEST_F(NativeAdPoolTest, FillsToFiveAndHandsOutOldestReadyAdsTopingUpFirst) {
    auto pool = app::AdManager::create("QZX News 7");
    EXPECT_EQ(pool->adSpaceName(), "qzx news 7 iOS Default Page");
    EXPECT_EQ(pool->adsFetchingCount(), 5u);
    EXPECT_EQ(pool->getAdIfAvailableForViewController({}), nullptr);
    // Asking an empty pool returns null and starts nothing more, as five fetches are already under
    // way.
    EXPECT_EQ(pool->adsFetchingCount(), 5u);

    ASSERT_TRUE(runUntil([&] { return pool->adsReadyCount() == 5; }));
    EXPECT_EQ(requests(), 5u);
    {
        std::lock_guard lock(mutex_);
        EXPECT_EQ(targets_[0], "/ads/native/demo%20key.json?space=qzx%20news%207%20iOS%20Default%20Page");
        EXPECT_EQ(keyHeaders_[0], "demo key");
    }
    auto first = pool->getAdIfAvailableForViewController({});
    auto second = pool->getAdIfAvailableForViewController({});
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(first->delegate().expired());
    // Topping up comes before handing out. The first call finds five ready, fetches none and
    // leaves four; the second finds four, starts one fetch and leaves three. Topping up afterwards
    // would show two fetches here.
    EXPECT_EQ(pool->adsReadyCount(), 3u);
    EXPECT_EQ(pool->adsFetchingCount(), 1u);

    // Which of the two ads comes out first is left open, so the test picks by ID. The headline
    // keeps its entity as served, and the ad without a call to action gets "More".
    auto item = app::ContentItem::initWithAd(first->adID() == "n1" ? first : second, context()->images());
    EXPECT_EQ(item->headline(), "Fresh &amp; local");
    EXPECT_EQ(item->callToAction(), "Shop");
    EXPECT_EQ(item->source(), "Corner Bakery");
    EXPECT_EQ(item->caption(), "Bread daily");
    auto plain = app::ContentItem::initWithAd(first->adID() == "n1" ? second : first, context()->images());
    EXPECT_EQ(plain->callToAction(), "More");
}

TEST_F(NativeAdPoolTest, FailedFetchesAreDroppedAndRetriedFourSecondsLater) {
    // Set before the pool exists, because create already sends the requests.
    status_ = 404;
    auto pool = app::AdManager::create("QZX");
    ASSERT_TRUE(runUntil([&] { return pool->adsFetchingCount() == 0; }));
    EXPECT_EQ(requests(), 5u);
    // 3.9 seconds stays just short of the four-second delay, and a further 0.2 makes 4.1 and
    // passes it.
    advance(3.9);
    EXPECT_EQ(pool->adsFetchingCount(), 0u);
    advance(0.2);
    // The five retries go out; how many are still in flight depends on how fast loopback
    // answers, so the server's count tells.
    EXPECT_TRUE(runUntil([&] { return requests() == 10u; }));
    EXPECT_TRUE(runUntil([&] { return pool->adsFetchingCount() == 0; }));
    // Still ten once the retries have failed, so a failed retry waits again instead of going out
    // at once.
    EXPECT_EQ(requests(), 10u);
}

TEST_F(NativeAdPoolTest, ExpiredAdsAreNeverHandedOut) {
    auto pool = app::AdManager::create("QZX");
    // Waiting for five ready ads first means the null below comes from expiry and not from an
    // empty pool. The 3601 seconds must outlast the ad without a ttl as well.
    ASSERT_TRUE(runUntil([&] { return pool->adsReadyCount() == 5; }));
    advance(3601);
    EXPECT_EQ(pool->getAdIfAvailableForViewController({}), nullptr);
}

TEST(GeminiUtilTest, AdsRequiredForContentAmount) {
    // The pairs sit on both sides of each step: the first ad is due at 6 items and another after
    // every four more, at 10 and 14.
    const std::pair<std::size_t, std::size_t> cases[] = {{0, 0}, {5, 0}, {6, 1}, {9, 1}, {10, 2}, {13, 2}, {14, 3}};
    for (auto [count, ads] : cases) EXPECT_EQ(app::GeminiUtil::numAdsRequiredForContentAmount(count), ads) << count;
}

}  // namespace
