/*
 * Tests tile loading from end to end, with a real cache in a temporary folder, a table-driven
 * provider and a loopback tile server. The first fixture drives the data source, which lines up
 * the versions of its sublayers, queues loads, cuts over-zoomed tiles out of their parents and
 * merges sublayers into composites. The second builds single load operations directly to check
 * retries, cache hits, cancellation and the release of the delegate. Outcomes reach the recorder
 * through the main loop, so a test has to wait on it before checking events or the files left in
 * the cache.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>
#include <optional>
#include <thread>

#include "TileTestSupport.hpp"
#include "engine/connectivity/KZJCache.hpp"
#include "engine/connectivity/TileLoader.hpp"
#include "engine/mapview/KZJLoadTileOperation.hpp"
#include "engine/mapview/KZJMapArea.hpp"
#include "engine/mapview/KZJTileImageClipping.hpp"
#include "engine/mapview/KZJTilesDataSource.hpp"
#include "platform/foundation/Log.hpp"
#include "platform/foundation/NotificationCenter.hpp"
#include "platform/foundation/OperationQueue.hpp"
#include "platform/net/HttpClient.hpp"
#include "platform/ui/Color.hpp"
#include "support/MainLoopTest.hpp"

namespace fs = std::filesystem;
using engine::KZJTilePosition;
using engine::KZJTilesDataSource;
using engine::TileRequest;
using tile_test::Recorder;
using tile_test::TableProvider;

namespace {

class TilesDataSourceTest : public testing_support::MainLoopTest {
protected:
    void SetUp() override {
        // The base fixture is set up first and torn down last, so the cache, whose folders lie in
        // tempDir_, exists only in between.
        MainLoopTest::SetUp();
        cache_ = std::make_unique<engine::KZJCache>(tempDir_ / "tiles", tempDir_ / "data");
        provider_ = std::make_shared<TableProvider>();
        provider_->base = server_.base();
    }
    void TearDown() override {
        // Sweeps are waited for before the cache is destroyed, and the cache goes before the base
        // fixture is torn down.
        cache_->waitUntilSweepsFinished();
        cache_.reset();
        MainLoopTest::TearDown();
    }
    KZJTilesDataSource::Environment environment(int tries = 1) {
        KZJTilesDataSource::Environment env;
        // This is a plain pointer and the fixture keeps ownership, so a source must not touch the
        // cache once TearDown has reset it.
        env.cache = cache_.get();
        // The same provider answers for every type. The source shares it with the fixture, so a
        // test can change versions, zoom limits or readiness after the source has been made.
        env.providerForType = [provider = provider_](int) { return provider; };
        env.concurrentTileLoads = 4;
        env.download = engine::KZJLoadTileOperation::Environment::forParts(
            *cache_, platform::net::HttpClient::shared(), std::make_shared<tile_test::TryHooks>(tries, *cache_));
        return env;
    }
    std::shared_ptr<KZJTilesDataSource> make(std::vector<std::shared_ptr<engine::KZJLayer>> layers) {
        auto source = KZJTilesDataSource::create(tile_test::multiLayer(std::move(layers)), environment());
        // Attaches the recorder that is current now; a test that replaces recorder_ later has to
        // set the delegate again.
        source->setDrawerDelegate(recorder_);
        return source;
    }

    tile_test::TileServer server_;
    std::unique_ptr<engine::KZJCache> cache_;
    std::shared_ptr<TableProvider> provider_;
    std::shared_ptr<Recorder> recorder_ = std::make_shared<Recorder>();
};

TEST_F(TilesDataSourceTest, TimelineMergeOfSublayerVersions) {
    struct Case {
        std::vector<std::string> a, b, merged, alignedA, alignedB;
    };
    // The merged timeline keeps the newest times of both lists, as many as the longer list has.
    // Each sublayer then shows its latest version not newer than each time. In the second row 1 to
    // 5 shrink to 3, 4, 5; A has nothing at 4 and repeats 3, while B shows 2, 4, 4. In the third
    // row B starts at 35, so it has no entry for 20 and 30 and its list is shorter.
    const Case cases[] = {
        {{"a", "b", "c"}, {}, {"a", "b", "c"}, {"a", "b", "c"}, {}},
        {{"1", "3", "5"}, {"2", "4"}, {"3", "4", "5"}, {"3", "3", "5"}, {"2", "4", "4"}},
        {{"10", "20", "30", "40"}, {"35"}, {"20", "30", "35", "40"}, {"20", "30", "30", "40"}, {"35", "35"}},
    };
    for (const auto& c : cases) {
        provider_->versions = {{"A", c.a}, {"B", c.b}};
        auto source = make({tile_test::sublayer("A"), tile_test::sublayer("B")});
        EXPECT_EQ(source->mrlTimeStemps(), c.merged);
        auto lists = source->sublayersTimeStemps();
        EXPECT_EQ(lists["A"], c.alignedA);
        EXPECT_EQ(lists["B"], c.alignedB);
    }
    // B = [35] aligned to the newest end: no version for frames 0 and 1.
    auto b = tile_test::sublayer("B");
    // The provider still holds the versions of the table's last row, so this source has four
    // frames and B has two entries.
    auto source = make({tile_test::sublayer("A"), b});
    EXPECT_FALSE(source->getVersionForLayer(*b, 1));
    // A short list is matched from its end: with four frames and two entries, frame 2 reads entry
    // 2 - (4 - 2) = 0. Frame 9 lies past the timeline and has no version.
    EXPECT_EQ(source->getVersionForLayer(*b, 2), "35");
    EXPECT_FALSE(source->getVersionForLayer(*b, 9));
}

TEST_F(TilesDataSourceTest, TimeLabelsAndProvidersThatAreNotReady) {
    // The label is cut from the hour and minute digits of a 14-digit stamp, those at offsets 8 to
    // 11: 0935 becomes 09:35, with no time zone shift.
    provider_->versions = {{"A", {"20151211093500", "12345678901"}}};
    auto source = make({tile_test::sublayer("A")});
    EXPECT_EQ(source->timeForIndex(0), "09:35");
    EXPECT_FALSE(source->timeForIndex(1));  // 11 characters
    EXPECT_FALSE(source->timeForIndex(2));

    provider_->ready = false;
    auto idle = make({tile_test::sublayer("A")});
    EXPECT_EQ(idle->loopsCount(), 0u);
    // With no provider data there are no frames and no known zoom limit, so even zoom 30 is
    // accepted.
    EXPECT_TRUE(idle->supportsZoomLevel(30));
    provider_->ready = true;
    // The source made while the provider was not ready is not rebuilt; the notification makes it
    // read the provider again and pick up both versions.
    platform::postNotification(platform::NotificationCenter::defaultCenter(), engine::gDataProviderWasUpdated);
    EXPECT_EQ(idle->loopsCount(), 2u);
}

TEST_F(TilesDataSourceTest, OverZoomCutsTheChildOutOfAQuadrantColouredParent) {
    server_.png = tile_test::quadrantPng();
    provider_->versions = {{"A", {"1", "2", "3", "4"}}};
    provider_->maxZoom = {{"A", 10}};
    auto a = tile_test::sublayer("A");
    auto source = make({a});
    // Children of parent (75, 50, 10): rows count from the south, so (300, 203) is in the
    // parent's north-west corner and (303, 200) in its south-east one.
    const KZJTilePosition northWest{300, 203, 12, 3}, southEast{303, 200, 12, 3};
    source->loadImagesForTileWithPosition(TileRequest::forTile(northWest));
    source->loadImagesForTileWithPosition(TileRequest::forTile(southEast));
    ASSERT_TRUE(recorder_->waitFor(2));
    source->waitUntilRequestsFinished();
    for (const auto& event : recorder_->events()) EXPECT_EQ(event.kind, "succeed");
    // The server's handlers append to this list on their own threads, so it is read under their
    // mutex.
    std::lock_guard lock(server_.pathsMutex);
    EXPECT_EQ(server_.paths.front(), "/tile/A/4/10/75/50.png");  // frame 3's version, the parent

    auto nw = source->imageForLayer(*a, northWest);
    auto se = source->imageForLayer(*a, southEast);
    ASSERT_TRUE(nw && se);
    // Two levels down, a child covers 64 of the parent's 256 pixels each way, which lies wholly
    // inside one 128-pixel quadrant. Its centre therefore shows that quadrant's pure colour.
    const int mid = nw->pixelWidth() / 2;
    EXPECT_EQ(nw->pixel(mid, mid), platform::ui::Color::rgba(1, 0, 0));
    EXPECT_EQ(se->pixel(mid, mid), platform::ui::Color::rgba(1, 1, 0));
    // The parent's request did not come back to the drawer: only the tiles it asked for.
    EXPECT_EQ(recorder_->events().size(), 2u);
}

TEST_F(TilesDataSourceTest, EveryRequestHearsExactlyOneOutcome) {
    provider_->versions = {{"A", {"1"}}, {"B", {"1"}}};
    provider_->maxZoom = {{"A", 10}, {"B", 20}};
    auto source = make({tile_test::sublayer("A"), tile_test::sublayer("B")});

    // A direct tile and an over-zoomed one in the same request: told once.
    const KZJTilePosition tile{300, 200, 12, 0};
    // At zoom 12, sublayer A is past its limit of 10 and needs its parent, while B loads the tile
    // itself. That makes two downloads behind a single outcome.
    source->loadImagesForTileWithPosition(TileRequest::forTile(tile));
    ASSERT_TRUE(recorder_->waitFor(1));
    source->waitUntilRequestsFinished();
    EXPECT_TRUE(source->isAllImagesForTileWithPosition(tile));

    // A frame no sublayer has a version for queues nothing: it fails at once.
    const KZJTilePosition none{300, 200, 12, 5};
    source->loadImagesForTileWithPosition(TileRequest::forTile(none));
    ASSERT_TRUE(recorder_->waitFor(2));

    // A provider that is not ready fails the request once, on the spot.
    provider_->ready = false;
    // Uses a request with a map area, so the check below shows that the drawer gets its whole
    // request back and not just the tile position.
    const auto drawn = TileRequest::forMapArea({{{0, 0}, {256, 256}}, 3}, {1, 1, 3, 0});
    source->loadImagesForTileWithPosition(drawn);
    ASSERT_TRUE(recorder_->waitFor(3));
    source->waitUntilRequestsFinished();
    auto events = recorder_->events();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].kind, "succeed");
    EXPECT_EQ(events[1].kind, "fail");
    EXPECT_EQ(events[2].kind, "fail");
    EXPECT_EQ(events[2].request, drawn);
    // Both downloads belong to the first request; the two failing ones never reached the server.
    EXPECT_EQ(server_.requests, 2);
}

// Requests that share a tile share its load: the map redraws and the loop asks again while a
// tile loads, and each request had its own load, which fetched the parent again and cut the
// tile again. A tile cut before is not cut again, from whatever parent the cache holds now.
TEST_F(TilesDataSourceTest, ATileIsLoadedAndCutOnceHoweverManyRequestsShareIt) {
    server_.png = tile_test::quadrantPng();
    provider_->versions = {{"A", {"1"}}};
    provider_->maxZoom = {{"A", 10}};
    auto a = tile_test::sublayer("A");
    auto source = make({a});
    const KZJTilePosition parent{75, 50, 10, 0}, northWest{300, 203, 12, 0};
    // The first and third requests are equal, but the second carries a map area and differs from
    // them. Sharing one load among all three must therefore go by tile position, not by request
    // equality.
    const TileRequest requests[] = {TileRequest::forTile(northWest),
                                    TileRequest::forMapArea({{{0, 0}, {256, 256}}, 12}, northWest),
                                    TileRequest::forTile(northWest)};
    // Holding the answer keeps the first load in flight while the other requests come in;
    // otherwise it could finish early and the later ones would simply find the tile in the cache.
    server_.hold();
    for (const auto& request : requests) source->loadImagesForTileWithPosition(request);
    ASSERT_TRUE(runUntil([&] { return server_.requests == 1; }));
    const auto& stack = source->requests();
    // Running and waiting operations are added up, so a second load would show whether or not a
    // worker had already taken it.
    EXPECT_EQ(stack->concurrentOperations() + stack->operations().size(), 1u) << "one load for the three requests";
    server_.release();
    ASSERT_TRUE(recorder_->waitFor(3));
    source->waitUntilRequestsFinished();
    auto events = recorder_->events();
    ASSERT_EQ(events.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        // The requests sharing a load are told in the order in which they were made.
        EXPECT_EQ(events[i].kind, "succeed") << i;
        EXPECT_EQ(events[i].request, requests[i]) << i;
    }
    EXPECT_EQ(server_.requests, 1);

    // Another parent in the cache now: a cut would make the tile blue.
    ASSERT_TRUE(cache_->setTileWithName("A", parent, "1", tile_test::solidPng(0, 0, 1)));
    source->loadImagesForTileWithPosition(requests[0]);
    ASSERT_TRUE(recorder_->waitFor(4));
    source->waitUntilRequestsFinished();
    EXPECT_EQ(recorder_->events().back().kind, "succeed");
    auto tile = source->imageForLayer(*a, northWest);
    ASSERT_TRUE(tile);
    EXPECT_EQ(tile->pixel(128, 128), platform::ui::Color::rgba(1, 0, 0)) << "cut again";
    EXPECT_EQ(server_.requests, 1);
}

// A failed request tells its drawer why, on the main thread, whatever went wrong: the
// service's status for a direct tile and for an over-zoomed tile's parent alike.
TEST_F(TilesDataSourceTest, AFailureTellsItsReasonOnTheMainThread) {
    // Each row sets up one way to fail. A maxZoom of 20 loads the zoom 12 tile directly and 10
    // goes through its parent; frame 7 has no version because the timeline holds one frame.
    struct Case {
        const char* name;
        int status;
        const char* body;
        bool ready;
        int maxZoom;
        std::uint32_t frame;
        long code;
    };
    const Case cases[] = {
        {"service error", 404, "", true, 20, 0, engine::kTileErrorHTTPStatus},
        {"service error for the parent", 500, "", true, 10, 0, engine::kTileErrorHTTPStatus},
        {"not an image", 200, "<html>maintenance</html>", true, 20, 0, engine::kTileErrorNotAnImage},
        {"provider not ready", 200, "", false, 20, 0, engine::kTileErrorNoProvider},
        {"no version for the frame", 200, "", true, 20, 7, engine::kTileErrorNoAddress},
    };
    provider_->versions = {{"A", {"1"}}};
    std::int32_t column = 300;
    for (const auto& c : cases) {
        server_.status = c.status;
        server_.body = c.body;
        // The provider is ready while the source is made and takes the row's state only
        // afterwards, so the source knows its timeline and the failure arises in the load itself.
        provider_->ready = true;
        provider_->maxZoom = {{"A", c.maxZoom}};
        auto source = make({tile_test::sublayer("A")});
        provider_->ready = c.ready;
        // A fresh recorder for each row means that event 0 belongs to this row and not to an
        // earlier one.
        recorder_ = std::make_shared<Recorder>();
        source->setDrawerDelegate(recorder_);
        // The column moves on with each row, so no row asks for a tile that an earlier one has
        // already tried.
        const auto request = TileRequest::forTile({column++, 200, 12, c.frame});
        source->loadImagesForTileWithPosition(request);
        ASSERT_TRUE(recorder_->waitFor(1)) << c.name;
        source->waitUntilRequestsFinished();
        const auto event = recorder_->events().at(0);
        EXPECT_EQ(event.kind, "fail") << c.name;
        EXPECT_EQ(event.request, request) << c.name << ": the drawer's own request comes back";
        EXPECT_EQ(event.thread, std::this_thread::get_id()) << c.name;
        ASSERT_TRUE(event.error) << c.name;
        EXPECT_EQ(event.error->domain, engine::kTileLoaderErrorDomain) << c.name;
        EXPECT_EQ(event.error->code, c.code) << c.name;
        if (c.code == engine::kTileErrorHTTPStatus) {
            // The default of 0 matches none of the expected statuses, so an error that lacks its
            // status fails the check instead of throwing.
            EXPECT_EQ(event.error->userInfo.json().value("status", 0), c.status) << c.name;
        }
    }
}

TEST_F(TilesDataSourceTest, CompositeOfSublayersLaysTheFirstOnTop) {
    provider_->versions = {{"A", {"1"}}, {"B", {"1"}}};
    auto a = tile_test::sublayer("A"), b = tile_test::sublayer("B", 40);
    auto source = make({a, b});
    const KZJTilePosition tile{1, 1, 2, 0};
    // The tiles are written straight into the cache, so the merge can be tested without any
    // download.
    ASSERT_TRUE(cache_->setTileWithName("A", tile, "1", tile_test::solidPng(1, 0, 0, 0.5)));
    ASSERT_TRUE(cache_->setTileWithName("B", tile, "1", tile_test::solidPng(0, 0, 1)));
    source->mergeTilesForTileWithPosition(tile);
    auto composite = source->imageForTileWithPosition(tile);
    ASSERT_TRUE(composite);
    const auto c = composite->pixel(10, 10);
    // Blue at 0.6 under red at 0.5.
    EXPECT_NEAR(c.a, 0.8, 0.02);
    // Pixels come back with plain colour, so each channel is multiplied by alpha before comparing.
    // B's transparency of 40 leaves it 0.6 opaque; under red at 0.5 the alpha is 0.5 + 0.6 * 0.5 =
    // 0.8 and blue contributes 0.6 * 0.5 = 0.3.
    EXPECT_NEAR(c.r * c.a, 0.5, 0.02);
    EXPECT_NEAR(c.b * c.a, 0.3, 0.02);
}

// A tile of some sublayers is "any" but not "all"; a deeper tile is cut out of the
// composite of a lower zoom level without being stored.
TEST_F(TilesDataSourceTest, CutsADeeperTileOutOfACachedComposite) {
    provider_->versions = {{"A", {"1"}}, {"B", {"1"}}};
    auto source = make({tile_test::sublayer("A"), tile_test::sublayer("B")});
    const KZJTilePosition parent{75, 50, 10, 0}, northWest{300, 203, 12, 0}, southEast{303, 200, 12, 0};
    EXPECT_FALSE(source->isAnyImageForTileWithPosition(parent));
    // Only B gets a tile. This is what separates the "any" check from the "all" check, which stays
    // false because A has none.
    ASSERT_TRUE(cache_->setTileWithName("B", parent, "1", tile_test::quadrantPng()));
    EXPECT_TRUE(source->isAnyImageForTileWithPosition(parent));
    EXPECT_FALSE(source->isAllImagesForTileWithPosition(parent));
    EXPECT_FALSE(source->isAnyImageForTileWithPosition({75, 50, 10, 1}));  // no version for that frame

    engine::KZJTileImageClipping clipping(source);
    // No composite yet: the caller is told, not handed an empty image.
    const auto missing = clipping.clippedImageFromSrcTilePos(parent, northWest);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().description, "Tile dataSource warning! No image for clipping!");
    // Merging does not need every sublayer: A has no tile here, and a composite of B alone is
    // stored.
    source->mergeTilesForTileWithPosition(parent);
    ASSERT_TRUE(source->isImageForTileWithPosition(parent));
    auto nw = clipping.clippedImageFromSrcTilePos(parent, northWest).valueOr(nullptr);
    auto se = clipping.clippedImageFromSrcTilePos(parent, southEast).valueOr(nullptr);
    ASSERT_TRUE(nw && se);
    EXPECT_EQ(nw->pixelWidth(), 256);
    EXPECT_EQ(nw->pixel(128, 128), platform::ui::Color::rgba(1, 0, 0));
    EXPECT_EQ(se->pixel(128, 128), platform::ui::Color::rgba(1, 1, 0));
    // Twenty levels down, a part far smaller than one of the parent's pixels: that pixel's colour.
    const KZJTilePosition deep{75 << 20, (51 << 20) - 1, 30, 0};
    auto deepest = clipping.clippedImageFromSrcTilePos(parent, deep).valueOr(nullptr);
    ASSERT_TRUE(deepest);
    EXPECT_EQ(deepest->pixel(128, 128), platform::ui::Color::rgba(1, 0, 0));
    EXPECT_FALSE(source->isImageForTileWithPosition(northWest));
    // The result has two layers: an error means that there is no composite, while a success
    // holding null means that the target does not lie below the source tile.
    const auto notBelow = clipping.clippedImageFromSrcTilePos(parent, parent);
    ASSERT_TRUE(notBelow) << "the composite is there";
    EXPECT_FALSE(*notBelow) << "but nothing of it is cut out for a tile that is not below it";
}

// Runs load operations on their own, without a data source. The recorder is handed to the
// operation when it is built, so a test that wants a new one must replace recorder_ before calling
// operation().
class LoadTileOperationTest : public TilesDataSourceTest {
protected:
    std::shared_ptr<engine::KZJLoadTileOperation> operation(int tries, engine::KZJTileDownloadList list) {
        return std::make_shared<engine::KZJLoadTileOperation>(
            std::move(list), recorder_, TileRequest::forTile({1, 1, 2, 0}),
            engine::KZJLoadTileOperation::Environment::forParts(*cache_, platform::net::HttpClient::shared(),
                                                                std::make_shared<tile_test::TryHooks>(tries, *cache_)));
    }
    engine::KZJTileDownloadList one(std::optional<std::string> version = "1") {
        // The layer's folder is created along with the list, so calling this again after the
        // folder was removed puts it back.
        cache_->createFolderForLayer("A");
        return {{"A", {version, server_.base() + "/tile/A/1/2/1/1.png", {1, 1, 2, 0}}}};
    }
    // Counts the lines that contain the text, not its occurrences, so a line that has it twice
    // adds one.
    int count(const platform::LogCapture& log, const std::string& text) {
        int n = 0;
        for (const auto& line : log.lines()) n += line.find(text) != std::string::npos;
        return n;
    }
};

TEST_F(LoadTileOperationTest, RetriesAgainstALoopbackServiceUpToTheAttemptCount) {
    struct Case {
        int tries, requests, performedLines;
    };
    // Five tries make five requests and one summary line. A count of 0 still makes a single
    // request, but writes no summary.
    for (const Case c : {Case{5, 5, 1}, Case{0, 1, 0}}) {
        server_.status = 404;
        server_.requests = 0;
        platform::LogCapture log;
        auto recorder = std::make_shared<Recorder>();
        recorder_ = recorder;
        // A traffic tile's query carries the service's token, which never reaches the log.
        auto list = one();
        *list["A"].url += "?token=s3cret";
        auto op = operation(c.tries, list);
        op->start();
        ASSERT_TRUE(recorder->waitFor(1));
        // The outcome is reported after the last attempt, so once the wait returns the number of
        // requests is final.
        EXPECT_EQ(server_.requests, c.requests);
        EXPECT_EQ(count(log, "TILE LOADER: Can't load tile from"), c.requests);
        EXPECT_EQ(count(log, "s3cret"), 0);
        EXPECT_EQ(count(log, "TILE LOADER: performed 5 attempts"), c.performedLines);
        EXPECT_EQ(count(log, "TILE LOADER FAILED: Cancelled updating tile for LOD: 2"), 1);
        EXPECT_EQ(recorder->events()[0].kind, "fail");
    }
}

TEST_F(LoadTileOperationTest, CachedTilesAreNotFetchedAndRefusedBodiesFailWithoutRetry) {
    auto list = one();
    // Layer, position and version all match the entry in the list, which is what lets the
    // operation succeed without a request.
    ASSERT_TRUE(cache_->setTileWithName("A", {1, 1, 2, 0}, "1", server_.png));
    operation(5, list)->start();
    ASSERT_TRUE(recorder_->waitFor(1));
    EXPECT_EQ(server_.requests, 0);
    EXPECT_EQ(recorder_->events()[0].kind, "succeed");

    // An HTML page answered with 200 is no tile: not kept, one request, a failure.
    cache_->removeFolderForLayer("A");
    // The cached tile has just been removed, or the operation would succeed from the cache again.
    // Five tries are allowed but only one request follows: unlike an error status, a refused body
    // is not tried again.
    server_.body = "<html>maintenance</html>";
    operation(5, one())->start();
    ASSERT_TRUE(recorder_->waitFor(2));
    EXPECT_EQ(server_.requests, 1);
    EXPECT_EQ(recorder_->events()[1].kind, "fail");
    EXPECT_FALSE(cache_->isTileWithName("A", {1, 1, 2, 0}, "1"));
}

TEST_F(LoadTileOperationTest, MissingVersionFailsWhileOtherEntriesStillLoad) {
    platform::LogCapture log;
    // The entry still has an address; the missing version alone makes it fail, and the log reports
    // it as having no url.
    auto list = one(std::nullopt);
    cache_->createFolderForLayer("B");
    list["B"] = {"1", server_.base() + "/tile/B/1/2/1/1.png", {1, 1, 2, 0}};
    operation(1, list)->start();
    // The operation gives one outcome for its whole list. One failing entry makes it a failure,
    // even though B's tile was loaded and stays in the cache.
    ASSERT_TRUE(recorder_->waitFor(1));
    EXPECT_EQ(recorder_->events()[0].kind, "fail");
    EXPECT_EQ(count(log, "TILE LOADER FAILED: no url"), 1);
    EXPECT_TRUE(cache_->isTileWithName("B", {1, 1, 2, 0}, "1"));
}

TEST_F(LoadTileOperationTest, KnowsTheTilesItCarries) {
    auto op = operation(1, one());
    EXPECT_TRUE(op->isContainTilePosition({1, 1, 2, 0}));
    EXPECT_FALSE(op->isContainTilePosition({1, 1, 2, 1}));  // every field counts, the frame too
    EXPECT_FALSE(op->isContainTilePosition({1, 2, 2, 0}));
}

TEST_F(LoadTileOperationTest, ACancelledOperationReportsOnceAndNeverRuns) {
    auto op = operation(1, one());
    op->cancel();
    op->cancel();
    // Starting an operation that is already cancelled must end it without doing the work; the
    // request count at the end confirms this.
    op->start();
    ASSERT_TRUE(recorder_->waitFor(1));
    op->cancel();  // after it finished: nothing more
    // This wait is meant to run out: the 0.2 seconds give a second outcome the chance to arrive if
    // there were one.
    EXPECT_FALSE(recorder_->waitFor(2, 0.2));
    EXPECT_EQ(recorder_->events()[0].kind, "cancel");
    EXPECT_EQ(server_.requests, 0);
}

// A delegate may be a map's tiles data source, whose drawers are views: whatever thread the
// operation ends on, its references to it are dropped on the main thread.
TEST_F(LoadTileOperationTest, ItsDelegateIsReleasedOnTheMainThread) {
    // Shared by the test and the delegate, so it outlives the delegate and can still say on which
    // thread that was destroyed.
    struct Note {
        std::mutex mutex;
        bool heard = false;
        std::optional<std::thread::id> destroyedOn;
    };
    class Noting : public engine::KZJTilesLoadingProtocol {
    public:
        explicit Noting(std::shared_ptr<Note> note) : note_(std::move(note)) {}
        ~Noting() override {
            std::lock_guard lock(note_->mutex);
            note_->destroyedOn = std::this_thread::get_id();
        }
        void loadingDidSucceed(const TileRequest&) override {
            std::lock_guard lock(note_->mutex);
            note_->heard = true;
        }

    private:
        std::shared_ptr<Note> note_;
    };
    auto note = std::make_shared<Note>();
    // The queue runs the operation away from the main thread, which is the case where its last
    // reference could be dropped on a worker.
    platform::OperationQueue queue("tile test", 1);
    const auto environment = engine::KZJLoadTileOperation::Environment::forParts(
        *cache_, platform::net::HttpClient::shared(), std::make_shared<tile_test::TryHooks>(1, *cache_));
    // The test keeps no reference to the operation or its delegate, so the delegate's destruction
    // depends only on when the queue and the operation let go of them.
    queue.addOperation(std::make_shared<engine::KZJLoadTileOperation>(one(), std::make_shared<Noting>(note),
                                                                      TileRequest::forTile({1, 1, 2, 0}), environment));
    queue.waitUntilAllOperationsAreFinished();
    const auto destroyedOn = [&] {
        std::lock_guard lock(note->mutex);
        return note->destroyedOn;
    };
    // The queue being finished is not enough: the release is handed to the main thread, so the
    // loop has to run before the destructor is seen.
    ASSERT_TRUE(runUntil([&] { return destroyedOn().has_value(); }));
    EXPECT_EQ(*destroyedOn(), std::this_thread::get_id());
    // The lock is taken only after the waiting is over, because the delegate's destructor needs
    // the same mutex.
    std::lock_guard lock(note->mutex);
    EXPECT_TRUE(note->heard);
}

}  // namespace
