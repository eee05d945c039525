/*
 * Tests the HTTP cache from two sides: through a client talking to a loopback server that numbers
 * its answers, and directly with replies built by hand. A repeated number in a body means that the
 * cache answered, a higher one that the server did. The direct tests open further caches on a
 * folder under the test's temporary directory, to look at the disk layer, the size limits and the
 * order in which entries are pushed out.
 */
#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>

#include <gtest/gtest.h>

#include "Fetch.hpp"
#include "platform/foundation/Date.hpp"
#include "platform/net/HttpClient.hpp"
#include "platform/net/UrlCache.hpp"
#include "support/LoopbackServer.hpp"
#include "support/MainLoopTest.hpp"

using namespace platform::net;
using net_testing::fetch;

class UrlCacheTest : public testing_support::MainLoopTest {
protected:
    void SetUp() override {
        MainLoopTest::SetUp();
        // Counts the server's answers; the query's "cc" becomes the reply's Cache-Control.
        server_.server.Get("/count", [this](const httplib::Request& req, httplib::Response& res) {
            if (req.has_param("cc")) res.set_header("Cache-Control", req.get_param_value("cc"));
            res.set_content("answer " + std::to_string(++answers_), "text/plain");
        });
        server_.start();
        cacheDir_ = tempDir_ / "URLCache";
        // The fixture keeps no pointer of its own to the cache, so resetting the client drops the
        // fixture's hold on it before a test opens the folder again.
        client_ = std::make_unique<HttpClient>(std::make_shared<UrlCache>(1u << 20, 1u << 20, cacheDir_));
    }

    void TearDown() override {
        client_.reset();
        server_.stop();
        MainLoopTest::TearDown();
    }

    // The directive is part of the URL, so two calls with the same text ask for the same cache
    // entry and calls with different text do not. It is escaped because it can hold spaces, commas
    // and equals signs.
    Request get(const std::string& cacheControl, CachePolicy policy = CachePolicy::UseProtocolCachePolicy) {
        Request request;
        request.url = server_.baseUrl() + "/count?cc=" + escapeUnreserved(cacheControl);
        request.cachePolicy = policy;
        return request;
    }

    // Builds a reply without a server, with a body of known size that can be weighed against the
    // cache's limits.
    static Response okReply(std::size_t bodySize, std::string cacheControl = "max-age=60") {
        Response response;
        response.status = 200;
        response.headers = {{"Cache-Control", std::move(cacheControl)}};
        response.body = std::string(bodySize, 'b');
        return response;
    }

    testing_support::LoopbackServer server_;
    std::atomic<int> answers_{0};
    std::filesystem::path cacheDir_;
    std::unique_ptr<HttpClient> client_;
};

TEST_F(UrlCacheTest, PolicyAndCacheControlDecideWhoAnswersTheSecondRequest) {
    // The count is the number of server answers after two equal requests: 1 means that the second
    // came from the cache, 2 that both reached the server.
    struct Case {
        std::string cacheControl;
        CachePolicy policy;
        int serverAnswers;
    } cases[] = {
        {"max-age=60", CachePolicy::UseProtocolCachePolicy, 1},
        {"public, MAX-AGE=60", CachePolicy::UseProtocolCachePolicy, 1},
        {"", CachePolicy::UseProtocolCachePolicy, 2},
        {"no-cache, max-age=60", CachePolicy::UseProtocolCachePolicy, 2},
        {"no-store", CachePolicy::UseProtocolCachePolicy, 2},
        {"", CachePolicy::ReturnCacheDataElseLoad, 1},
        {"no-store", CachePolicy::ReturnCacheDataElseLoad, 2},
        {"max-age=60", CachePolicy::ReloadIgnoringLocalCacheData, 2},
    };
    for (const auto& c : cases) {
        // Several cases share a URL, so a reply left from an earlier case would answer the first
        // request of a later one.
        client_->urlCache()->removeAllCachedResponses();
        answers_ = 0;
        auto first = fetch(*client_, get(c.cacheControl, c.policy));
        auto second = fetch(*client_, get(c.cacheControl, c.policy));
        EXPECT_EQ(answers_, c.serverAnswers) << c.cacheControl << " policy " << static_cast<int>(c.policy);
        EXPECT_EQ(first->body, "answer 1");
        // With one server answer the second body repeats "answer 1"; with two it is "answer 2".
        EXPECT_EQ(second->body, "answer " + std::to_string(c.serverAnswers));
        EXPECT_EQ(second->status, 200);
        // This is a third request. If the cache answers, the body equals the second one; otherwise
        // the server is asked again and says "answer 3". It comes after the count was checked
        // because it may raise it.
        EXPECT_EQ(client_->sendSync(get(c.cacheControl, c.policy))->body == second->body, c.serverAnswers == 1)
            << "sync requests consult the same cache";
    }
}

TEST_F(UrlCacheTest, FreshReplyGoesStaleAfterMaxAge) {
    ASSERT_TRUE(fetch(*client_, get("max-age=60")));
    // At 59 seconds the reply is still inside its 60. The two seconds added below make it 61, and
    // the server is asked again.
    advance(59);
    EXPECT_EQ(fetch(*client_, get("max-age=60"))->body, "answer 1");
    advance(2);
    EXPECT_EQ(fetch(*client_, get("max-age=60"))->body, "answer 2");
    EXPECT_EQ(fetch(*client_, get("max-age=60"))->body, "answer 2");  // the new reply is fresh again
}

TEST_F(UrlCacheTest, DiskLayerSurvivesANewCacheAndNamesFilesByDigest) {
    auto request = get("max-age=600");
    ASSERT_TRUE(fetch(*client_, request));
    // Releases the client and its hold on the cache, so that what is found next has to come from
    // the folder.
    client_.reset();
    // What a write cut short by a crash leaves goes when the folder is next opened.
    std::ofstream(cacheDir_ / (std::string(40, 'a') + ".cache.tmp-12345-0")) << "partial";

    UrlCache reopened(1u << 20, 1u << 20, cacheDir_);
    auto entry = reopened.cachedResponse(request.url);
    // The new cache starts with nothing in memory, so this entry was read from its file.
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->response.body, "answer 1");
    // The server sent the name as "Cache-Control": header lookup ignores case after the trip
    // through the disk too.
    EXPECT_EQ(entry->response.header("cache-control").value_or(""), "max-age=600");
    EXPECT_TRUE(entry->isFresh(platform::now()));
    EXPECT_GT(reopened.currentDiskUsage(), 0u);

    int files = 0;
    for (const auto& item : std::filesystem::directory_iterator(cacheDir_)) {
        ++files;
        auto name = item.path().filename().string();
        // Forty lower-case hex digits and the six characters of ".cache" make 46. The first
        // character outside the hex set must therefore be the dot, at index 40.
        EXPECT_EQ(name.size(), 46u) << name;
        EXPECT_TRUE(name.ends_with(".cache")) << name;
        EXPECT_EQ(name.find_first_not_of("0123456789abcdef"), 40u) << name;
    }
    // A single file means that the unfinished one written above was cleared away.
    EXPECT_EQ(files, 1);
}

TEST_F(UrlCacheTest, DamagedDiskEntryIsAMissAndIsRemoved) {
    const std::string url = "http://127.0.0.1/doc";
    {
        // A memory limit of zero makes the lookups go to the disk. The block closes this cache
        // before its file is overwritten.
        UrlCache cache(0, 1u << 20, cacheDir_);
        ASSERT_TRUE(cache.storeCachedResponse(url, okReply(100)));
    }
    auto file = std::filesystem::directory_iterator(cacheDir_)->path();
    // Three kinds of damage: a first line that is not JSON, a JSON object holding nothing but the
    // URL, and an empty file.
    for (std::string damage :
         {std::string("not json\nbody"), std::string("{\"url\":\"http://127.0.0.1/doc\"}\n"), std::string()}) {
        // The lookup of the round before removed the file, so this creates it again. The temporary
        // stream closes at the end of the statement, and the content is written out before the
        // next cache opens the folder.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << damage;
        UrlCache cache(0, 1u << 20, cacheDir_);
        EXPECT_FALSE(cache.cachedResponse(url)) << damage;
        EXPECT_FALSE(std::filesystem::exists(file));
        EXPECT_EQ(cache.currentDiskUsage(), 0u);
    }
}

TEST_F(UrlCacheTest, LimitsPushOutTheLeastRecentlyUsedAndRefuseOversizedReplies) {
    UrlCache cache(20'000, 30'000, cacheDir_);
    auto url = [](int i) { return "http://127.0.0.1/item/" + std::to_string(i); };
    // The 25 bodies come to 22,500 bytes, more than memory may hold, so the oldest entry can no
    // longer be there and the lookup below is answered from disk.
    for (int i = 0; i < 25; ++i) ASSERT_TRUE(cache.storeCachedResponse(url(i), okReply(900)));
    ASSERT_TRUE(cache.cachedResponse(url(0)));  // now the most recently used
    // Ten more bring the bodies to 31,500 bytes, over the disk limit too, so something must leave
    // the disk. Entry 0 was just used, which makes entry 1 the oldest.
    for (int i = 25; i < 35; ++i) ASSERT_TRUE(cache.storeCachedResponse(url(i), okReply(900)));
    EXPECT_LE(cache.currentMemoryUsage(), 20'000u);
    EXPECT_LE(cache.currentDiskUsage(), 30'000u);
    EXPECT_TRUE(cache.cachedResponse(url(34)));
    EXPECT_TRUE(cache.cachedResponse(url(0)));
    EXPECT_FALSE(cache.cachedResponse(url(1)));

    // A twentieth is 1,000 bytes for memory and 1,500 for disk. A body of 2,000 passes both, while
    // the 900 used above fits.
    EXPECT_FALSE(cache.storeCachedResponse(url(200), okReply(2'000)));  // over a twentieth of both limits
    EXPECT_FALSE(cache.cachedResponse(url(200)));

    // Small enough to fit, so what refuses this one is its status, and the next one its no-store.
    auto notFound = okReply(10);
    notFound.status = 404;
    EXPECT_FALSE(cache.storeCachedResponse(url(201), notFound));
    EXPECT_FALSE(cache.storeCachedResponse(url(202), okReply(10, "private, no-store")));
}

TEST_F(UrlCacheTest, ShrinkingTheMemoryLimitDropsMemoryEntriesButKeepsDiskOnes) {
    UrlCache cache(20'000, 30'000, cacheDir_);
    const std::string url = "http://127.0.0.1/item/kept";
    ASSERT_TRUE(cache.storeCachedResponse(url, okReply(900)));
    ASSERT_GT(cache.currentMemoryUsage(), 0u);

    // Lowering the limit takes effect at once, without waiting for the next store.
    cache.setMemoryCapacity(0);
    EXPECT_EQ(cache.memoryCapacity(), 0u);
    EXPECT_EQ(cache.currentMemoryUsage(), 0u);
    EXPECT_TRUE(cache.cachedResponse(url));  // from disk, not taken back into memory
    EXPECT_EQ(cache.currentMemoryUsage(), 0u);

    cache.setMemoryCapacity(20'000);
    // Raising the limit does not bring the entry back by itself; this lookup reads it from disk
    // and puts it into memory again.
    EXPECT_TRUE(cache.cachedResponse(url));
    EXPECT_GT(cache.currentMemoryUsage(), 0u);
}
