/*
 * Drives a TileLoader against an HTTP server on loopback and checks the result it returns, the
 * number of requests that reached the server, the lines it logged and what the KZJCache holds
 * afterwards. A test steers the server through fixture fields (how many requests fail, which body
 * is sent), makes a loader with a chosen attempt count and loads a tile. The handlers run on the
 * server's threads, so the request counters are atomic and the recorded cookies have a mutex;
 * body_ has neither and is set only between loads.
 */
#include "engine/connectivity/TileLoader.hpp"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <vector>

#include <gtest/gtest.h>

#include "cli/demo/DemoHostileReplies.hpp"
#include "engine/connectivity/KZJCache.hpp"
#include "platform/foundation/Log.hpp"
#include "platform/net/HttpClient.hpp"
#include "support/LoopbackServer.hpp"
#include "support/MainLoopTest.hpp"
#include "support/RemoveFolder.hpp"
#include "support/TableTileProvider.hpp"

namespace fs = std::filesystem;
using engine::KZJCache;
using engine::KZJTilePosition;
using engine::TileLoader;

namespace {

// Hooks of a tile service that wants its session cookie on every tile request.
class CookieHooks : public testing_support::TryHooks {
public:
    using TryHooks::TryHooks;
    // Changes the copy it was handed and returns it. The /tile/ handler records the header of each
    // request, which shows the retry test that repeated attempts carry the cookie as well.
    platform::net::Request addCookieToRequest(platform::net::Request request) override {
        request.setHeader("Cookie", "session=tiles");
        return request;
    }
};

class TileLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = testing_support::makeTempDir("tileloader");
        cache_ = std::make_unique<KZJCache>(dir_ / "tiles", dir_ / "data");
        cache_->createFolderForLayer("radar");
        png_ = testing_support::readFile(testing_support::fixturePath("engine/tile.png"));
        // /tile/<name>.png: the first `failures` requests get `failureStatus`, then `body`.
        server_.server.Get(R"(/tile/\w+\.png)", [this](const httplib::Request& request, httplib::Response& response) {
            // The value before the increment is the zero-based number of this request: with
            // failures_ at 2, requests 0 and 1 fail and request 2 gets the image.
            const int index = requests_++;
            {
                std::lock_guard lock(mutex_);
                cookies_.push_back(request.get_header_value("Cookie"));
            }
            if (index < failures_) {
                response.status = failureStatus_;
                return;
            }
            // An empty body_ stands for the fixture image, so a test that sets nothing gets a
            // valid tile.
            response.set_content(body_.empty() ? png_ : body_, "image/png");
        });
        // /hostile/<kind>.png: replies no tile service should send.
        server_.server.Get(
            R"(/hostile/(\w+)\.png)", [this](const httplib::Request& request, httplib::Response& response) {
                ++requests_;
                const std::string kind = request.matches[1];
                if (kind == "endless") return demo::serveHostileReply(response, demo::HostileReply::Endless);
                // Decoded, four tile caps of zeros: a reply without the cap reads it whole.
                if (kind == "bomb") {
                    demo::HostileShape shape;
                    shape.bombDecodedBytes = 4 * engine::kMaxTileBytes;
                    return demo::serveHostileReply(response, demo::HostileReply::GzipBomb, {}, shape);
                }
                // Any other kind, such as "declared", gets a plain body of a PNG signature and
                // kMaxTileBytes zeros, eight bytes past the cap.
                response.set_content(png_.substr(0, 8) + std::string(engine::kMaxTileBytes, '\0'), "image/png");
            });
        server_.start();
    }
    void TearDown() override {
        // The server goes first: its handlers use the fixture's fields, and the cache must be gone
        // before its folder is removed.
        server_.stop();
        cache_.reset();
        testing_support::removeFolder(dir_);
    }
    // The attempt count travels in the hooks, not in the loader's own arguments.
    TileLoader loader(int tries) { return TileLoader(*cache_, client_, std::make_shared<CookieHooks>(tries, *cache_)); }
    std::string url(const std::string& name = "a") const { return server_.baseUrl() + "/tile/" + name + ".png"; }
    // Counts lines, not occurrences: a line holding the text twice adds one.
    static int count(const platform::LogCapture& log, const std::string& text) {
        int n = 0;
        for (const auto& line : log.lines()) n += line.find(text) != std::string::npos;
        return n;
    }

    fs::path dir_;
    std::unique_ptr<KZJCache> cache_;
    platform::net::HttpClient client_{nullptr};  // the engine's requests bypass the URL cache
    testing_support::LoopbackServer server_;
    std::string png_;
    std::string body_;
    std::atomic<int> requests_{0};
    std::atomic<int> failures_{0};
    std::atomic<int> failureStatus_{503};
    std::mutex mutex_;
    std::vector<std::string> cookies_;
    // Column 10, row 12 and zoom 5, as the kept file's name Z5-X10-Y12-V300.png shows; the fourth
    // number does not appear in that name.
    const KZJTilePosition position_{10, 12, 5, 3};
};

TEST_F(TileLoaderTest, ATileServedIsKeptAndThenAnsweredFromTheStoreEvenOffline) {
    auto tiles = loader(1);
    ASSERT_TRUE(tiles.loadTile("radar", position_, "300", url()));
    EXPECT_EQ(requests_, 1);
    EXPECT_EQ(cache_->tileWithName("radar", position_, "300"), png_);
    EXPECT_TRUE(fs::exists(dir_ / "tiles/radar/Z5-X10-Y12-V300.png"));

    // Loaded again while the server still answers: requests_ staying at 1 shows that the store is
    // preferred, not merely a fallback when offline.
    ASSERT_TRUE(tiles.loadTile("radar", position_, "300", url()));
    server_.stop();
    platform::LogCapture log;
    EXPECT_TRUE(tiles.loadTile("radar", position_, "300", url()));
    EXPECT_TRUE(tiles.loadTile("radar", position_, "300", std::nullopt)) << "a kept tile needs no address";
    EXPECT_EQ(requests_, 1);
    EXPECT_TRUE(log.lines().empty());

    // A tile not kept while the service is unreachable: the transport's error, every attempt made.
    auto offline = loader(3).loadTile("radar", {11, 12, 5, 3}, "300", url());
    // Column 11 was never loaded, so the store cannot answer and all three attempts go to the
    // stopped server.
    ASSERT_FALSE(offline);
    EXPECT_EQ(offline.error().domain, platform::net::kErrorDomain);
    EXPECT_EQ(count(log, "TILE LOADER: Can't load tile from"), 3);
    EXPECT_EQ(count(log, "TILE LOADER: performed 3 attempts"), 1);
    EXPECT_FALSE(cache_->isTileWithName("radar", {11, 12, 5, 3}, "300"));
}

TEST_F(TileLoaderTest, ATileThatFailsIsAskedForAgainUpToTheAttemptCount) {
    struct Case {
        int tries, failures;
        bool loaded;
        int requests;
    };
    // With 5 tries and 2 failures the third request succeeds, so 3 are made; with 5 failures all 5
    // are used up. A try count of 0 still makes one request.
    for (const Case c : {Case{5, 2, true, 3}, Case{5, 5, false, 5}, Case{0, 1, false, 1}, Case{1, 0, true, 1}}) {
        SCOPED_TRACE(testing::Message() << c.tries << " tries, " << c.failures << " failures");
        requests_ = 0;
        failures_ = c.failures;
        cookies_.clear();
        // Drops the tile a previous case kept, which would otherwise answer without a request. The
        // folder is made again at once because a tile without its layer folder cannot be kept.
        cache_->removeFolderForLayer("radar");
        cache_->createFolderForLayer("radar");
        platform::LogCapture log;
        auto result = loader(c.tries).loadTile("radar", position_, "300", url() + "?token=s3cret");
        EXPECT_EQ(static_cast<bool>(result), c.loaded);
        EXPECT_EQ(requests_, c.requests);
        EXPECT_EQ(cache_->isTileWithName("radar", position_, "300"), c.loaded);
        // A 503 is logged per failed attempt: min(2, 3) = 2 for the first case, min(5, 5) = 5 for
        // the second.
        EXPECT_EQ(count(log, "Response Code=503"), std::min(c.failures, c.requests));
        // The summary of attempts is expected only when there was more than one.
        EXPECT_EQ(count(log, "TILE LOADER: performed"), c.requests > 1 ? 1 : 0);
        EXPECT_EQ(count(log, "TILE LOADER FAILED: Cancelled updating tile for LOD: 5"), c.loaded ? 0 : 1);
        EXPECT_EQ(count(log, "s3cret"), 0) << "a tile address's query never reaches the log";
        if (!c.loaded) {
            EXPECT_EQ(result.error().domain, engine::kTileLoaderErrorDomain);
            EXPECT_EQ(result.error().code, engine::kTileErrorHTTPStatus);
            EXPECT_EQ(result.error().userInfo.json().value("status", 0), 503);
        }
        std::lock_guard lock(mutex_);
        EXPECT_EQ(cookies_, std::vector<std::string>(static_cast<std::size_t>(c.requests), "session=tiles"));
    }
}

// The replies have a success status, so it is the content that gets refused. The last two bodies
// begin with a valid PNG signature, so checking the first bytes alone would let them through.
TEST_F(TileLoaderTest, ABodyThatIsNoImageIsRefusedAtOnceAndNeverKept) {
    const std::pair<const char*, std::string> bodies[] = {
        {"an error page", "<html>maintenance</html>"},
        {"a cut image", png_.substr(0, png_.size() / 2)},
        {"an image signature alone", png_.substr(0, 8)},
    };
    for (const auto& [name, body] : bodies) {
        SCOPED_TRACE(name);
        requests_ = 0;
        body_ = body;
        platform::LogCapture log;
        auto result = loader(5).loadTile("radar", position_, "300", url());
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error().code, engine::kTileErrorNotAnImage);
        EXPECT_EQ(requests_, 1) << "another attempt would fetch the same body";
        // The per-attempt failure line stays out; only the final cancellation is logged.
        EXPECT_EQ(count(log, "Can't load tile"), 0);
        EXPECT_EQ(count(log, "TILE LOADER FAILED: Cancelled updating tile"), 1);
        EXPECT_FALSE(cache_->isTileWithName("radar", position_, "300"));
    }
}

TEST_F(TileLoaderTest, AReplyPastTheTileCapIsRefusedAsItArrivesAndNotAskedForAgain) {
    for (const char* kind : {"endless", "bomb", "declared"}) {
        SCOPED_TRACE(kind);
        requests_ = 0;
        platform::LogCapture log;
        auto result = loader(5).loadTile("radar", position_, "300", server_.baseUrl() + "/hostile/" + kind + ".png");
        ASSERT_FALSE(result);
        // The error keeps the HTTP client's domain rather than kTileLoaderErrorDomain: the
        // transfer itself was stopped, before there was a body to judge as an image.
        EXPECT_EQ(result.error().domain, platform::net::kErrorDomain);
        EXPECT_EQ(result.error().code, platform::net::kErrorBodyTooLarge);
        EXPECT_EQ(requests_, 1) << "another attempt would fetch the same refusal";
        EXPECT_EQ(count(log, "TILE LOADER FAILED: Cancelled updating tile"), 1);
        EXPECT_FALSE(cache_->isTileWithName("radar", position_, "300"));
    }
}

TEST_F(TileLoaderTest, ABrokenKeptTileIsFetchedAgainAndReplaced) {
    { std::ofstream(dir_ / "tiles/radar/Z5-X10-Y12-V300.png", std::ios::binary) << png_.substr(0, 100); }
    // The store holds the first 100 bytes of the image under this tile's file name. A loader that
    // went by the file's presence alone would make no request and leave the fragment in place.
    ASSERT_TRUE(loader(1).loadTile("radar", position_, "300", url()));
    EXPECT_EQ(requests_, 1);
    EXPECT_EQ(cache_->tileWithName("radar", position_, "300"), png_);
}

TEST_F(TileLoaderTest, TilesWithoutAUsableNameOrAFolderToGoInFail) {
    struct Case {
        const char* name;
        std::string folder;
        std::optional<std::string> version, address;
        long code;
        int requests;
    };
    // The first four cases are refused before anything is sent, hence 0 requests. The last has a
    // usable name and address, so its tile is fetched once and fails only when it is to be stored.
    const Case cases[] = {
        {"no version", "radar", std::nullopt, url(), engine::kTileErrorNoAddress, 0},
        {"no address", "radar", "300", std::nullopt, engine::kTileErrorNoAddress, 0},
        {"a folder naming another place", "../radar", "300", url(), engine::kTileErrorNoAddress, 0},
        {"a version naming another place", "radar", "../300", url(), engine::kTileErrorNoAddress, 0},
        {"a layer folder not made", "satellite", "300", url(), engine::kTileErrorNotKept, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        requests_ = 0;
        platform::LogCapture log;
        auto result = loader(1).loadTile(c.folder, position_, c.version, c.address);
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error().code, c.code);
        EXPECT_EQ(requests_, c.requests);
        EXPECT_EQ(count(log, "TILE LOADER FAILED: no url"), c.code == engine::kTileErrorNoAddress ? 1 : 0);
        EXPECT_EQ(count(log, "TILE LOADER FAILED: Cancelled updating tile for LOD: 5"), 1);
    }
    // From inside the tiles folder "../radar" would lead to this path. The next check shows that
    // the loader does not create a missing layer folder by itself.
    EXPECT_FALSE(fs::exists(dir_ / "radar"));
    EXPECT_FALSE(fs::exists(dir_ / "tiles/satellite"));
}

}  // namespace
