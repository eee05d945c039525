/*
 * Drives a resource loader and an HTTP client that share one cache against a loopback server, to
 * see which replies are kept, revalidated, refetched or dropped. The "/doc" route hands out
 * validators and answers 304 when they come back, while "/queued" plays a prepared list of
 * replies. Both count what they send, so a test can tell from the counters or from the body
 * whether the server was asked. Moving the loop's clock ages the kept replies past their max-age.
 */
#include "platform/net/ResourceLoader.hpp"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "Fetch.hpp"
#include "platform/foundation/Error.hpp"
#include "platform/foundation/Json.hpp"
#include "platform/foundation/OperationQueue.hpp"
#include "platform/net/HttpClient.hpp"
#include "platform/net/UrlCache.hpp"
#include "support/LoopbackServer.hpp"
#include "support/MainLoopTest.hpp"

using namespace platform::net;
using net_testing::fetch;

namespace {

constexpr const char* kOneYear = "max-age=31536000";

// The status is judged before the body: a 500 whose body is valid JSON still gives the loader's
// error. A successful reply with an unreadable body gives the "test" error, which tells the two
// failures apart.
platform::Result<nlohmann::json> parseJson(const Response& response) {
    auto reply = ResourceLoader::requireSuccess(response);
    if (!reply) return reply.error();
    if (auto value = platform::json::parse(response.body)) return std::move(*value);
    return platform::Error{"test", 1, "not JSON"};
}

class ResourceLoaderTest : public testing_support::MainLoopTest {
protected:
    void SetUp() override {
        MainLoopTest::SetUp();
        // "/doc" answers 304 to a request whose validators match what the query asks it to
        // send: "etag" and "modified" as given.
        server_.server.Get("/doc", [this](const httplib::Request& req, httplib::Response& res) {
            auto etag = req.get_param_value("etag");
            auto modified = req.get_param_value("modified");
            if (!etag.empty()) res.set_header("ETag", etag);
            if (!modified.empty()) res.set_header("Last-Modified", modified);
            res.set_header("Cache-Control", "max-age=60");
            // The emptiness checks matter because an absent request header reads as an empty
            // string. Without them a query with no validators would compare empty with empty and
            // be answered 304.
            bool matches = (!etag.empty() && req.get_header_value("If-None-Match") == etag) ||
                           (!modified.empty() && req.get_header_value("If-Modified-Since") == modified);
            if (matches) {
                ++notModified_;
                res.status = 304;
                // This header is sent with a 304 alone, so finding it on a completed reply proves
                // that the headers of the check were merged into the kept one.
                res.set_header("X-Checked", std::to_string(notModified_.load()));
                return;
            }
            res.set_content("full " + std::to_string(++full_), "text/plain");
        });
        // Answers the bodies the test queued, in order (the last one for ever).
        server_.server.Get("/queued", [this](const httplib::Request&, httplib::Response& res) {
            std::lock_guard lock(mutex_);
            // The counter serves as the index before it is raised. With three replies queued the
            // fourth ask has index 3, which is capped to 2 and repeats the last one. The queue
            // must be filled before the first ask, since size() - 1 wraps round when it is empty.
            auto [status, body] = queue_[std::min<std::size_t>(full_++, queue_.size() - 1)];
            res.status = status;
            // Errors and broken bodies claim a year of freshness too, so when one is not kept the
            // reason is its status or its parse, not its age.
            res.set_header("Cache-Control", kOneYear);
            res.set_content(body, "application/json");
        });
        server_.start();
        // The client and the loader get the same store, so a reply kept through one can be found
        // through the other. The limits are 1 MiB for memory and 1 MiB for disk.
        store_ = std::make_shared<UrlCache>(1u << 20, 1u << 20, tempDir_ / "URLCache");
        client_ = std::make_unique<HttpClient>(store_);
        loader_ = std::make_unique<ResourceLoader>(*client_, store_);
    }

    // The loader was built on a reference to the client, so it goes first. The server stops after
    // both, while its handlers can still reach the fixture's counters and queue.
    void TearDown() override {
        loader_.reset();
        client_.reset();
        server_.stop();
        MainLoopTest::TearDown();
    }

    // The lock is needed because the "/queued" handler reads the queue on a server thread.
    void serveInTurn(std::vector<std::pair<int, std::string>> replies) {
        std::lock_guard lock(mutex_);
        queue_ = std::move(replies);
    }

    // Starts an asynchronous load and runs the main loop until its completion has come, so that a
    // test can use the result like a return value. The completion writes to this call's locals by
    // reference.
    template <class T>
    platform::Result<T> load(const std::string& path, ResourceLoader::Parser<T> parse,
                             platform::OperationQueue* queue = nullptr) {
        std::optional<platform::Result<T>> result;
        // With a queue the completion runs on its worker: the flag hands the result over.
        std::atomic<bool> done{false};
        Request request;
        request.url = server_.baseUrl() + path;
        loader_->load<T>(
            request, std::move(parse),
            [&](platform::Result<T> r) {
                result.emplace(std::move(r));
                // Set after the result is in place: a thread that reads true from the atomic flag
                // also sees the finished result.
                done = true;
            },
            queue);
        // Holds for a reply answered from the store as well: the completion comes after load has
        // returned, so callers need not expect to be re-entered.
        EXPECT_FALSE(done) << "never inside load";
        EXPECT_TRUE(runUntil([&] { return done.load(); }));
        // If the wait ended with no completion, an error is returned instead of reading an empty
        // optional.
        if (!result) return platform::Error{"test", 0, "no completion"};
        return std::move(*result);
    }

    testing_support::LoopbackServer server_;
    // Atomic because the handlers raise the counters on server threads while the test thread reads
    // and resets them. For "/queued" this one is also the position in the list.
    std::atomic<int> full_{0};
    std::atomic<int> notModified_{0};
    std::mutex mutex_;
    std::vector<std::pair<int, std::string>> queue_;
    std::shared_ptr<UrlCache> store_;
    std::unique_ptr<HttpClient> client_;
    std::unique_ptr<ResourceLoader> loader_;
};

TEST_F(ResourceLoaderTest, StaleRepliesAreRevalidatedWithTheirValidators) {
    // In the queries %22 is an encoded double quote and %20 a space, so the server sees the tag
    // with its quotes and the date in its usual HTTP form. The last case sends no validator, which
    // leaves nothing to revalidate with.
    struct Case {
        std::string query;
        bool revalidates;
    } cases[] = {
        {"?etag=%22v1%22", true},
        {"?modified=Sat,%2012%20Dec%202026%2010:00:00%20GMT", true},
        {"?etag=%22v1%22&modified=Sat,%2012%20Dec%202026%2010:00:00%20GMT", true},
        {"", false},
    };
    for (const auto& c : cases) {
        // Emptying the store and zeroing both counters makes the cases independent, so the first
        // body is "full 1" in each round.
        store_->removeAllCachedResponses();
        full_ = 0;
        notModified_ = 0;
        Request request;
        request.url = server_.baseUrl() + "/doc" + c.query;
        EXPECT_EQ(fetch(*client_, request)->body, "full 1");
        // One second past the max-age of 60, so the kept reply is stale and the server must be
        // asked.
        advance(61);
        auto second = fetch(*client_, request);
        ASSERT_TRUE(second) << c.query;
        EXPECT_EQ(second->status, 200) << c.query << ": a 304 completes the kept reply";
        // A 304 carries no body and leaves the full count at 1, so the kept "full 1" is given out
        // again. Without validators the server sends the whole reply a second time, "full 2".
        EXPECT_EQ(second->body, c.revalidates ? "full 1" : "full 2") << c.query;
        EXPECT_EQ(notModified_, c.revalidates ? 1 : 0) << c.query;
        if (c.revalidates) {
            EXPECT_EQ(second->header("X-Checked").value_or(""), "1") << "the new headers are kept";
        }

        advance(30);  // fresh again after the check: nobody is asked
        auto third = loader_->loadSync<Response>(request, ResourceLoader::requireSuccess);
        ASSERT_TRUE(third) << c.query;
        EXPECT_EQ(third->body, second->body) << c.query;
        // One full reply and one 304, or two full replies: the sum is 2 either way, so a third
        // trip to the server would show.
        EXPECT_EQ(full_ + notModified_, 2) << c.query;
    }
}

TEST_F(ResourceLoaderTest, NeitherErrorsNorRejectedRepliesAreKept) {
    // A server error, then a body the caller cannot parse (a truncated reply that claims a
    // year of freshness), then a good one: each ask goes to the server until one parses,
    // which is then kept.
    serveInTurn({{500, "{}"}, {200, "[{\"article_id\": "}, {200, "[1, 2]"}});
    auto first = load<nlohmann::json>("/queued", parseJson);
    ASSERT_FALSE(first);
    EXPECT_EQ(first.error().domain, kLoaderErrorDomain);
    // The HTTP status travels in the error's user info.
    EXPECT_EQ(first.error().userInfo.json().value("status", 0), 500);
    auto second = load<nlohmann::json>("/queued", parseJson);
    ASSERT_FALSE(second);
    EXPECT_EQ(second.error().description, "not JSON");
    EXPECT_FALSE(store_->cachedResponse(server_.baseUrl() + "/queued"));
    // The first round is the third request to the server and its reply parses, so it is kept. The
    // second round is answered from the store, which leaves the count at 3.
    for (int ask = 0; ask < 2; ++ask) {
        auto good = load<nlohmann::json>("/queued", parseJson);
        ASSERT_TRUE(good);
        EXPECT_EQ(*good, nlohmann::json({1, 2}));
    }
    EXPECT_EQ(full_, 3) << "the good reply is kept; the bad ones were not";
}

TEST_F(ResourceLoaderTest, AKeptReplyThatNoLongerParsesIsRemovedAndFetchedAgain) {
    // A truncated reply kept with a year's freshness (by an older run, or by a plain GET of
    // the HTTP client that does not parse) answers no parsing caller.
    serveInTurn({{200, "[{\"article_id\": "}, {200, "[3]"}});
    Request request;
    request.url = server_.baseUrl() + "/queued";
    // A plain fetch does not parse, so the truncated body enters the store with its year of
    // freshness.
    EXPECT_EQ(fetch(*client_, request)->body, "[{\"article_id\": ");
    ASSERT_TRUE(store_->cachedResponse(request.url));

    std::thread::id parsedOn;
    platform::OperationQueue workers("loader-test");
    auto parsed = load<nlohmann::json>(
        "/queued",
        [&](const Response& response) {
            // The parser may run more than once, on the kept reply and on the fetched one, so this
            // holds the thread of the last parse.
            parsedOn = std::this_thread::get_id();
            return parseJson(response);
        },
        &workers);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(*parsed, nlohmann::json({3}));
    EXPECT_NE(parsedOn, std::this_thread::get_id()) << "the parse runs on the given queue";
    // One request for the plain fetch and one after the kept reply failed to parse.
    EXPECT_EQ(full_, 2);
    EXPECT_EQ(fetch(*client_, request)->body, "[3]") << "the good reply replaced the bad one";
}

TEST_F(ResourceLoaderTest, TransportFailuresLeaveTheKeptReply) {
    Request request;
    request.url = server_.baseUrl() + "/doc?etag=%22v1%22";
    ASSERT_TRUE(loader_->loadSync<Response>(request, ResourceLoader::requireSuccess));
    // With the server gone and the reply 61 seconds old, the loader has to revalidate and cannot
    // connect.
    server_.stop();
    advance(61);
    auto failed = loader_->loadSync<Response>(request, ResourceLoader::requireSuccess);
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().domain, kErrorDomain);
    EXPECT_EQ(failed.error().code, kErrorCannotConnect);
    // This policy accepts a kept reply whatever its age. The server is still down, so a success
    // here shows that the failed check did not remove the entry.
    request.cachePolicy = CachePolicy::ReturnCacheDataElseLoad;
    auto kept = loader_->loadSync<Response>(request, ResourceLoader::requireSuccess);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->body, "full 1");
}

}  // namespace
