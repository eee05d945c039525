/*
 * Exercises the tile cache on a real folder tree: what it agrees to store, what it treats as
 * missing, and what its cleaning passes may delete. Every fixture test gets a fresh temporary
 * folder with the cache's tile and data folders as siblings inside it, so a file elsewhere in that
 * folder counts as outside the cache. Tests either go through the cache's own calls or put files
 * in place directly, which lets them plant content the cache would refuse to write. Results are
 * then judged twice, by the cache's answers and by what is left on disk. The last test drives the
 * same cache as the store behind an HTTP loader.
 */
#include "engine/connectivity/KZJCache.hpp"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <system_error>
#include <utility>

#include <gtest/gtest.h>

#include "engine/connectivity/TileImageCheck.hpp"
#include "engine/context/KZJEngineContext.hpp"
#include "engine/foundation/settings/KZJSettings.hpp"
#include "platform/foundation/Device.hpp"
#include "platform/foundation/Error.hpp"
#include "platform/foundation/NotificationCenter.hpp"
#include "platform/net/ResourceLoader.hpp"
#include "platform/ui/Image.hpp"
#include "support/LoopbackServer.hpp"
#include "support/MainLoopTest.hpp"
#include "support/PaddedPng.hpp"
#include "support/RemoveFolder.hpp"

namespace fs = std::filesystem;
using engine::KZJCache;
using engine::KZJTilePosition;
using testing_support::fixturePath;
using testing_support::readFile;

namespace {

// Holds one cache per test along with the bytes of a sound PNG tile. Tests derive their damaged,
// oversized or forged images from those bytes, so a refusal can be put down to the one thing
// changed.
class KZJCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = testing_support::makeTempDir("kzjcache");
        cache_ = std::make_unique<KZJCache>(dir_ / "cachedTiles", dir_ / "cachedData");
        png_ = readFile(fixturePath("engine/tile.png"));
    }
    // The cache goes before its folder does, so it is not left working on paths that are being
    // removed.
    void TearDown() override {
        cache_.reset();
        testing_support::removeFolder(dir_);
    }
    // Puts the sound tile at any path without asking the cache, making missing parent folders on
    // the way. Tests use it for names and places that the cache's own save would not produce, such
    // as a version of "abc" or a folder outside the cache.
    void touch(const fs::path& path) {
        fs::create_directories(path.parent_path());
        std::ofstream(path) << png_;
    }

    fs::path dir_;
    std::unique_ptr<KZJCache> cache_;
    std::string png_;
};

// Builds the smallest JPEG the image check has to judge, with or without its closing marker. The
// segments contain zero bytes, so their lengths (13 and 10) are passed explicitly; built from a
// plain literal, each string would end at its first zero. Change a segment and its count must
// change with it.
std::string minimalJpeg(bool withEnd) {
    std::string j = "\xFF\xD8";
    j += std::string("\xFF\xC0\x00\x0B\x08\x00\x10\x00\x20\x01\x01\x11\x00", 13);  // 32 x 16, one component
    j += std::string("\xFF\xDA\x00\x08\x01\x01\x00\x00\x3F\x00", 10);
    j += "scan-data";
    if (withEnd) j += "\xFF\xD9";
    return j;
}

TEST_F(KZJCacheTest, StoresAndReadsTilesByLayerPositionAndVersion) {
    // The fields run x, y, zoom: {10, 12, 5, 0} becomes Z5-X10-Y12 in the file name below. The
    // fourth value does not appear in the name.
    KZJTilePosition position{10, 12, 5, 0};
    cache_->createFolderForLayer("radar");
    ASSERT_TRUE(cache_->setTileWithName("radar", position, "300", png_));

    EXPECT_TRUE(fs::exists(dir_ / "cachedTiles/radar/Z5-X10-Y12-V300.png"));
    EXPECT_TRUE(cache_->isTileWithName("radar", position, "300"));
    EXPECT_EQ(cache_->tileWithName("radar", position, "300"), png_);
    // The version is part of a tile's identity: a neighbouring version, or none at all, must not
    // be answered with the tile of version 300.
    EXPECT_FALSE(cache_->isTileWithName("radar", position, "301"));
    EXPECT_FALSE(cache_->isTileWithName("radar", position, std::nullopt));
    // No stray temporary files are left next to the tile.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "cachedTiles/radar"), fs::directory_iterator()), 1);
}

TEST_F(KZJCacheTest, RefusesWhatIsNotACompleteImageOrASafeName) {
    KZJTilePosition position{1, 2, 3, 0};
    cache_->createFolderForLayer("radar");
    // Each case breaks one condition and keeps the rest valid: the data in the first four, then
    // the version, then the layer. "nofolder" is a harmless name whose folder was never created,
    // so it pins down that saving a tile does not create the layer folder; createFolderForLayer
    // has to come first.
    struct Case {
        std::string layer;
        std::optional<std::string> version;
        std::string data;
    } cases[] = {
        {"radar", "1", "<html>502 Bad Gateway</html>"},
        {"radar", "1", png_.substr(0, png_.size() - 5)},  // truncated
        {"radar", "1", ""},
        {"radar", "1", minimalJpeg(false)},
        {"radar", std::nullopt, png_},
        {"radar", "../../x", png_},
        {"radar", "1/2", png_},
        {"../radar", "1", png_},
        {"nofolder", "1", png_},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(cache_->setTileWithName(c.layer, position, c.version, c.data))
            << c.layer << " " << c.version.value_or("(none)") << " " << c.data.size();
    }
    // Checks the disk as well as the return values: a refused save may leave neither a tile nor a
    // partly written file behind.
    EXPECT_TRUE(fs::is_empty(dir_ / "cachedTiles/radar"));
    // The same JPEG with its end marker is accepted, which shows that the refusal above was due to
    // the missing end and not to the format.
    EXPECT_TRUE(cache_->setTileWithName("radar", position, "1", minimalJpeg(true)));
}

TEST_F(KZJCacheTest, ImageCheckRefusesForgedDimensions) {
    std::string huge = png_;
    // In a PNG the 8-byte signature, the 4-byte chunk length and the 4-byte chunk type come first,
    // so the width starts at byte 16, high byte first. Setting that byte to 0x7F gives a width of
    // at least 0x7F000000, about 2.1 billion pixels.
    huge[16] = '\x7F';  // width far beyond any tile
    EXPECT_FALSE(engine::isWellFormedTileImage(huge));
    EXPECT_FALSE(engine::wellFormedTileImageSize(huge));
    EXPECT_TRUE(engine::isWellFormedTileImage(png_));
    const auto size = engine::wellFormedTileImageSize(png_);
    // The size read by the check has to agree with what the platform's decoder makes of the same
    // bytes. A failed decode becomes null and stops the test at the assertion, before the pointer
    // is used.
    auto decoded = platform::ui::Image::fromData(png_).valueOr(nullptr);
    ASSERT_TRUE(size && decoded);
    EXPECT_EQ(static_cast<int>(size->width), decoded->pixelWidth());
    EXPECT_EQ(static_cast<int>(size->height), decoded->pixelHeight());
}

// A kept tile that cannot be read is no tile: it counts as missing (so it is fetched again,
// where it was counted as kept and its frame stayed blank) and is removed. A sound one stays.
TEST_F(KZJCacheTest, AKeptTileThatCannotBeReadIsMissingAndRemoved) {
    std::string huge = png_;
    // Overwrites width and height together, bytes 16 to 23: 0x7530 is 30000. The length 8 is
    // explicit because the literal starts with zero bytes.
    huge.replace(16, 8, std::string("\x00\x00\x75\x30\x00\x00\x75\x30", 8));  // 30000 x 30000
    // Each entry makes its own kind of bad tile at the path it is given. The path must be free
    // when it runs: create_directory, for one, would not replace a file left there by the case
    // before.
    const std::pair<const char*, std::function<void(const fs::path&)>> cases[] = {
        {"random bytes", [](const fs::path& p) { std::ofstream(p) << "\x13\x37 not an image at all \xFF"; }},
        {"cut short", [&](const fs::path& p) { std::ofstream(p) << png_.substr(0, png_.size() / 2); }},
        {"empty", [](const fs::path& p) { std::ofstream{p}; }},
        {"sparse 1 GB",
         [](const fs::path& p) {
             // Braces make this a temporary that creates an empty file; written with parentheses,
             // the statement would be read as a declaration of p. The file is then extended
             // without writing data, so the gigabyte is its length and not bytes the test has to
             // write.
             std::ofstream{p};
             fs::resize_file(p, std::uintmax_t{1} << 30);
         }},
        {"30000 x 30000", [&](const fs::path& p) { std::ofstream(p) << huge; }},
        {"folder", [](const fs::path& p) { fs::create_directory(p); }},
    };
    fs::create_directories(dir_ / "cachedTiles/sat");
    for (const auto& [what, damage] : cases) {
        KZJTilePosition position{0, 0, 1, 0};
        const fs::path file = dir_ / "cachedTiles/sat/Z1-X0-Y0-V7.png";
        damage(file);
        EXPECT_FALSE(cache_->isTileWithName("sat", position, "7")) << what;
        EXPECT_FALSE(fs::exists(file)) << what;
        // The damage is done a second time because the lookup above has already removed the file.
        // Both lookups are thus shown to reject and remove a bad tile on their own, without
        // relying on the other having run.
        damage(file);
        EXPECT_EQ(cache_->tileWithName("sat", position, "7"), std::nullopt) << what;
        EXPECT_FALSE(fs::exists(file)) << what;
    }
    // A sound tile at the very same path is found and survives both lookups, so the removals above
    // came from the content and not from the name or place.
    touch(dir_ / "cachedTiles/sat/Z1-X0-Y0-V7.png");
    EXPECT_TRUE(cache_->isTileWithName("sat", {0, 0, 1, 0}, "7"));
    EXPECT_EQ(cache_->tileWithName("sat", {0, 0, 1, 0}, "7"), png_);
}

TEST_F(KZJCacheTest, SweepDeletesTilesOlderThanTheLoopComparingNumbers) {
    fs::path layer = dir_ / "cachedTiles/radar";
    // The versions are picked so that text order would give wrong answers: as text "1000" sorts
    // before "300", yet it is the newer tile and must stay. "Vabc" has no number to compare and
    // the .jpg is not a tile name, so the sweep has to leave both alone.
    for (const char* name : {"Z5-X10-Y12-V255.png", "Z5-X10-Y12-V300.png", "Z5-X10-Y12-V305.png",
                             "Z5-X10-Y12-V1000.png", "Z5-X10-Y12-Vabc.png", "Z5-X10-Y12-V1.jpg"}) {
        touch(layer / name);
    }
    touch(dir_ / "cachedTiles/sat/Z1-X1-Y1-V9.png");
    touch(dir_ / "cachedTiles/sat/Z1-X1-Y1-V10.png");

    // Layers and versions pair up by position: radar is swept against 300 and sat against 10. In
    // sat, V9 must go and V10 stay, again the reverse of text order.
    cache_->sanityForLayers({"radar", "sat"}, {"300", "10"});
    cache_->waitUntilSweepsFinished();
    cache_->clearExpiredTiles();  // the pass queued with the sweep may have run before it

    std::set<std::string> left;
    for (const auto& entry : fs::recursive_directory_iterator(dir_ / "cachedTiles")) {
        if (entry.is_regular_file()) left.insert(entry.path().filename().string());
    }
    // Of the eight files only radar's V255 and sat's V9 are gone. A tile whose version equals the
    // loop's oldest, such as V300, is kept.
    EXPECT_EQ(left, (std::set<std::string>{"Z5-X10-Y12-V300.png", "Z5-X10-Y12-V305.png", "Z5-X10-Y12-V1000.png",
                                           "Z5-X10-Y12-Vabc.png", "Z5-X10-Y12-V1.jpg", "Z1-X1-Y1-V10.png"}));
    EXPECT_TRUE(cache_->expiredTiles().empty());
    // One layer with two versions cannot be paired, so the sweep is refused.
    EXPECT_FALSE(cache_->sweep({"radar"}, {"1", "2"}));
}

// The sweep, the clearing and the room made for a save delete only regular files of the
// cache's own folders: a layer folder that is a symbolic link to a folder outside, and links
// within a layer folder, are followed by none of them. With "0039" linked to an outside
// folder, the sweep deleted a tile-named file there.
TEST_F(KZJCacheTest, NoDeletionFollowsALinkOutOfTheCache) {
    const auto outside = dir_ / "outside";
    const std::vector<fs::path> outsideFiles = {outside / "Z5-X10-Y12-V1.png", outside / "deeper/Z5-X10-Y12-V2.png",
                                                dir_ / "lone-Z5-X10-Y12-V3.png"};
    for (const auto& file : outsideFiles) touch(file);
    fs::create_directories(dir_ / "cachedTiles/radar");
    // Here the layer folder itself is the link, so a sweep that simply listed "0039" would meet
    // the outside V1 tile, which is older than 300.
    fs::create_directory_symlink(outside, dir_ / "cachedTiles/0039");
    // Both links carry valid tile names with versions below 300. Being links is the only thing
    // that spares them.
    fs::create_directory_symlink(outside / "deeper", dir_ / "cachedTiles/radar/Z5-X10-Y12-V4.png");
    fs::create_symlink(outsideFiles[2], dir_ / "cachedTiles/radar/Z5-X10-Y12-V5.png");
    // The control: an ordinary old tile in the same folder. Without it the test would also pass if
    // the sweep had done nothing.
    touch(dir_ / "cachedTiles/radar/Z5-X10-Y12-V6.png");

    cache_->sanityForLayers({"0039", "radar"}, {"300", "300"});
    cache_->waitUntilSweepsFinished();
    cache_->clearExpiredTiles();
    for (const auto& file : outsideFiles) EXPECT_TRUE(fs::is_regular_file(file)) << file;
    EXPECT_TRUE(fs::is_symlink(dir_ / "cachedTiles/radar/Z5-X10-Y12-V4.png"));
    EXPECT_TRUE(fs::is_symlink(dir_ / "cachedTiles/radar/Z5-X10-Y12-V5.png"));
    EXPECT_FALSE(fs::exists(dir_ / "cachedTiles/radar/Z5-X10-Y12-V6.png")) << "the cache's own old tile goes";

    // A tile marked, then its folder replaced by a link to a folder holding a file of its name.
    touch(dir_ / "cachedTiles/sat/Z1-X1-Y1-V9.png");
    // sweep only marks tiles; clearExpiredTiles deletes them later. The folder is swapped between
    // the two steps, so a check made while marking is not enough: the deletion itself has to
    // notice that the path now leads out of the cache.
    cache_->sweep({"sat"}, {"10"});
    ASSERT_EQ(cache_->expiredTiles().size(), 1u);
    std::error_code removed;
    fs::remove_all(dir_ / "cachedTiles/sat", removed);
    ASSERT_FALSE(removed) << removed.message();
    touch(outside / "Z1-X1-Y1-V9.png");
    fs::create_directory_symlink(outside, dir_ / "cachedTiles/sat");
    cache_->clearExpiredTiles();
    EXPECT_TRUE(fs::is_regular_file(outside / "Z1-X1-Y1-V9.png"));

    // Removing everything is tried with all the links still in place: two linked layer folders,
    // "0039" and "sat", and the two links inside radar.
    cache_->removeAllTiles();
    for (const auto& file : outsideFiles) EXPECT_TRUE(fs::is_regular_file(file)) << file;
    EXPECT_TRUE(fs::is_regular_file(outside / "Z1-X1-Y1-V9.png"));
}

TEST_F(KZJCacheTest, VersionOrderAndFileNames) {
    // A negative result means the first version is the older one. Digits compare by value, so 9
    // comes before 10 and leading zeros do not count; versions may be 14-digit timestamps, too
    // large for a 32-bit integer. Versions that are not numbers still get an order, with "b" after
    // "a".
    EXPECT_LT(KZJCache::compareVersions("9", "10"), 0);
    EXPECT_LT(KZJCache::compareVersions("0009", "10"), 0);
    EXPECT_EQ(KZJCache::compareVersions("20260101000000", "20260101000000"), 0);
    EXPECT_GT(KZJCache::compareVersions("b", "a"), 0);
    EXPECT_EQ(KZJCache::getTimeByFileName("Z5-X10-Y12-V300.png"), "300");
    EXPECT_EQ(KZJCache::getTimeByFileName("Z5-X10-Y12-Vabc.png"), std::nullopt);
    // The whole name has to be one tile name; two of them run together do not count, though the
    // end looks right.
    EXPECT_FALSE(KZJCache::isValidTileFileName("Z1-X1-Y1-V1-Z2-X2-Y2-V2.png"));
}

TEST_F(KZJCacheTest, DataFilesAndFolders) {
    EXPECT_TRUE(cache_->saveDataToFile("map", "tiles.axd"));
    EXPECT_EQ(cache_->loadDataFromFile("tiles.axd"), "map");
    EXPECT_TRUE(cache_->hasDataInFile("tiles.axd"));
    // saveDataToFile takes a name within the data folder and refuses one that climbs out of it.
    // saveData below takes a full path instead and makes the missing parent folders.
    EXPECT_FALSE(cache_->saveDataToFile("x", "../escape"));
    EXPECT_TRUE(cache_->saveData("deep", dir_ / "a/b/c.bin"));
    EXPECT_EQ(KZJCache::getDataForFilePath(dir_ / "a/b/c.bin"), "deep");

    cache_->createFolderForLayer("");
    cache_->removeFolderForLayer("");
    EXPECT_FALSE(fs::exists(dir_ / "cachedTiles"));
    // The data folder goes even though tiles.axd is still in it.
    cache_->removeAllDirs();
    EXPECT_FALSE(fs::exists(dir_ / "cachedData"));
}

// A tile file is kept up to the cache's bound, by the cache's own call and by the loader
// chain's store, and read back; a complete image one byte larger is neither written nor, found
// in a tile's place, read.
TEST_F(KZJCacheTest, TilesAreKeptAndReadUpToTheirBoundOnly) {
    cache_->createFolderForLayer("radar");
    auto store = cache_->tileStore();
    const KZJTilePosition kept{1, 1, 4, 0};
    const KZJTilePosition refused{2, 2, 4, 0};
    const auto atBound = testing_support::PaddedPng(png_, KZJCache::kMaxTileFileBytes).bytes();
    const auto past = testing_support::PaddedPng(png_, KZJCache::kMaxTileFileBytes + 1).bytes();
    // Both padded images pass the image check, so when the larger one is refused below, its size
    // is the only possible reason.
    ASSERT_TRUE(engine::isWellFormedTileImage(atBound));
    ASSERT_TRUE(engine::isWellFormedTileImage(past));

    // The two ways of writing a tile run through the same checks. Each has its own version, so
    // that the second cannot pass on a file the first one left.
    const struct {
        const char* name;
        std::string version;
        std::function<bool(const KZJTilePosition&, const std::string& version, const std::string& bytes)> write;
    } writers[] = {
        {"the cache's call", "1",
         [&](const KZJTilePosition& position, const std::string& version, const std::string& bytes) {
             return cache_->setTileWithName("radar", position, version, bytes);
         }},
        {"the loader chain's store", "2",
         [&](const KZJTilePosition& position, const std::string& version, const std::string& bytes) {
             // The loader chain hands the store a whole response rather than bytes, so the tile is
             // wrapped in a successful one. The key carries layer, position and version, which is
             // why the tile can be read back below by the cache's own call.
             platform::net::Response response;
             response.status = 200;
             response.body = bytes;
             return store->storeCachedResponse(*KZJCache::tileKey("radar", position, version), response);
         }},
    };
    for (const auto& [name, version, write] : writers) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(write(kept, version, atBound));
        EXPECT_TRUE(cache_->tileWithName("radar", kept, version) == atBound);  // not printed: 8 MB
        EXPECT_FALSE(write(refused, version, past));
        EXPECT_FALSE(cache_->isTileWithName("radar", refused, version));
    }

    // One found in a tile's place is no tile: it is missing, and goes so that it is fetched again.
    const auto foundPast = dir_ / "cachedTiles/radar" / KZJCache::getFileNameByTilePosition(refused, "3");
    // Written directly, since the cache would refuse to save it.
    std::ofstream(foundPast, std::ios::binary) << past;
    EXPECT_FALSE(cache_->tileWithName("radar", refused, "3").has_value());
    EXPECT_FALSE(cache_->isTileWithName("radar", refused, "3"));
    EXPECT_FALSE(fs::exists(foundPast));
    EXPECT_FALSE(store->cachedResponse(*KZJCache::tileKey("radar", refused, "3")));
}

// A data file (the tile service's tile map) is read up to the cache's bound; one larger is
// not read, whichever call asks, nor written.
TEST_F(KZJCacheTest, DataFilesAreReadUpToTheirBoundOnly) {
    ASSERT_TRUE(cache_->saveDataToFile("<tiles/>", "tiles.axd"));
    const auto file = dir_ / "cachedData/tiles.axd";
    // Sparse: the test costs no disk.
    fs::resize_file(file, KZJCache::kMaxDataFileBytes);
    // The file was written with the 8 bytes of "<tiles/>" and then stretched to the bound, so the
    // read has to return exactly that many bytes, with the original text at the start.
    const auto atBound = cache_->loadDataFromFile("tiles.axd");
    ASSERT_TRUE(atBound);
    EXPECT_EQ(atBound->size(), KZJCache::kMaxDataFileBytes);
    EXPECT_EQ(atBound->rfind("<tiles/>", 0), 0u);

    fs::resize_file(file, KZJCache::kMaxDataFileBytes + 1);
    EXPECT_FALSE(cache_->loadDataFromFile("tiles.axd").has_value());
    EXPECT_FALSE(KZJCache::getDataForFilePath(file).has_value());
    // hasDataInFile tells only that a file is there. It stays true for a file too large to load,
    // so it does not promise that loadDataFromFile will return anything.
    EXPECT_TRUE(cache_->hasDataInFile("tiles.axd"));

    EXPECT_FALSE(cache_->saveDataToFile(std::string(KZJCache::kMaxDataFileBytes + 1, ' '), "tiles.axd"));
    // The size is still the one set by the resize above, so the refused save did not touch the
    // existing file.
    EXPECT_EQ(fs::file_size(file), KZJCache::kMaxDataFileBytes + 1) << "the file was replaced";
}

// The engine's cache lives in the device's caches folder (the runner's data folder), made
// owner-only: never at a fixed path of the shared temporary folder, which another user of
// the machine could make first and fill.
TEST_F(KZJCacheTest, AnEnginesCacheLivesOwnerOnlyInTheDevicesCachesFolder) {
    // This must come before the engine is created, because the engine's cache paths below follow
    // from the device's caches folder.
    platform::Device::current().setCachesDirectory(dir_ / "data" / "Caches");
    {
        auto engine = engine::KZJEngineContext::create({});
        auto& cache = engine->cache();
        EXPECT_EQ(cache.cachePath(), dir_ / "data/Caches/cachedTiles");
        EXPECT_EQ(cache.cacheDataPath(), dir_ / "data/Caches/cachedData");
        cache.createFolderForLayer("radar");
        // The parents are checked too: neither existed before the engine was made. Masking with
        // perms::all compares just the owner, group and other bits, which must come to 0700.
        for (const auto& folder : {dir_ / "data", dir_ / "data/Caches", cache.cachePath(), cache.cachePath() / "radar",
                                   cache.cacheDataPath()})
            EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all) << folder;
    }
}

// The room a failed save of the user's data asks for: every tile goes, the layer folders stay
// so tiles are kept again as they come.
TEST_F(KZJCacheTest, RemovingAllTilesKeepsTheLayerFolders) {
    const KZJTilePosition position{1, 1, 1, 0};
    for (const char* layer : {"radar", "satellite"}) {
        cache_->createFolderForLayer(layer);
        ASSERT_TRUE(cache_->setTileWithName(layer, position, "100", png_));
    }
    cache_->removeAllTiles();
    for (const char* layer : {"radar", "satellite"}) {
        EXPECT_TRUE(fs::is_directory(dir_ / "cachedTiles" / layer)) << layer;
        EXPECT_TRUE(fs::is_empty(dir_ / "cachedTiles" / layer)) << layer;
    }
    // Saving works without another createFolderForLayer. As a save into a missing layer folder is
    // refused, this is what keeping the folders is for.
    EXPECT_TRUE(cache_->setTileWithName("radar", position, "101", png_));
}

TEST_F(KZJCacheTest, TransparencyChangeEmptiesOnlyAMultiLayerFolder) {
    touch(dir_ / "cachedTiles/radar-sat/Z1-X1-Y1-V1.png");
    touch(dir_ / "cachedTiles/radar/Z1-X1-Y1-V1.png");
    std::optional<KZJCache::ActiveLayer> active = KZJCache::ActiveLayer{"radar", 1};
    // Two distinct objects, because the address of the settings is what identifies the sender of a
    // notification.
    const engine::KZJSettings settings, otherEngines;
    // The query captures active by reference, so assigning to it below changes what the cache
    // learns at the next notification.
    cache_->setActiveLayerQuery(settings, [&] { return active; });
    auto& center = platform::NotificationCenter::defaultCenter();

    center.post("ChangeTileTransparencyNotificationName", &settings);
    EXPECT_TRUE(fs::exists(dir_ / "cachedTiles/radar/Z1-X1-Y1-V1.png"));

    // Now the active layer is one that should be emptied, but the first two notifications come
    // from other settings and from no sender. Only the third, sent with this cache's settings, may
    // empty the folder, and the folder itself stays.
    active = KZJCache::ActiveLayer{"radar-sat", 2};
    for (const auto* sender : {static_cast<const void*>(&otherEngines), static_cast<const void*>(nullptr)})
        center.post("ChangeTileTransparencyNotificationName", sender);
    EXPECT_TRUE(fs::exists(dir_ / "cachedTiles/radar-sat/Z1-X1-Y1-V1.png")) << "another engine's change";
    center.post("ChangeTileTransparencyNotificationName", &settings);
    EXPECT_TRUE(fs::is_directory(dir_ / "cachedTiles/radar-sat"));
    EXPECT_TRUE(fs::is_empty(dir_ / "cachedTiles/radar-sat"));
}

TEST_F(KZJCacheTest, TilesLoadThroughTheChainIntoTheLayerFolders) {
    // Atomic because the handler counts on the server's thread while the test reads the count on
    // its own.
    std::atomic<int> asked{0};
    testing_support::LoopbackServer server;
    server.server.Get(R"(/tiles/(\w+)\.png)", [&](const httplib::Request& request, httplib::Response& response) {
        ++asked;
        auto which = request.matches[1].str();
        if (which == "missing") {
            response.status = 404;
            response.set_content(png_, "image/png");  // an error status, whatever its body
        } else {
            // "cut" comes with a success status and half an image, so the status check lets it
            // pass and only the image check can stop it. "missing" is the opposite: a sound image
            // under a 404.
            response.set_content(which == "cut" ? png_.substr(0, png_.size() / 2) : png_, "image/png");
        }
    });
    server.start();
    platform::net::HttpClient client(nullptr);  // the engine's requests bypass the URL cache
    platform::net::ResourceLoader loader(client, cache_->tileStore());
    // Turns a response into tile bytes or an error, status first and image second, so that each of
    // the two bad replies fails at a different step.
    auto tileCheck = [](const platform::net::Response& response) -> platform::Result<std::string> {
        auto reply = platform::net::ResourceLoader::requireSuccess(response);
        if (!reply) return reply.error();
        if (!engine::isWellFormedTileImage(response.body)) return platform::Error{"test", 1, "not a tile"};
        return response.body;
    };
    cache_->createFolderForLayer("radar");
    // The tile's place on disk comes from the key passed with the request and not from the URL, so
    // different URLs can be fetched for the same position.
    auto fetch = [&](const std::string& which, const KZJTilePosition& position) {
        platform::net::Request request;
        request.url = server.baseUrl() + "/tiles/" + which + ".png";
        return loader.loadSync<std::string>(request, tileCheck, *KZJCache::tileKey("radar", position, "300"));
    };

    KZJTilePosition position{10, 12, 5, 0};
    for (int ask = 0; ask < 2; ++ask) {
        auto tile = fetch("good", position);
        ASSERT_TRUE(tile);
        EXPECT_EQ(*tile, png_);
    }
    // Two asks but one request at the server: the first reply was written as the tile's file and
    // the second ask never reached the network.
    EXPECT_EQ(asked, 1) << "the second ask is answered from the tile's file";
    EXPECT_EQ(cache_->tileWithName("radar", position, "300"), png_);

    // Neither bad reply may leave a tile behind, or later asks would be answered from it instead
    // of being fetched again.
    for (const char* bad : {"cut", "missing"}) {
        KZJTilePosition other{1, 2, 3, 0};
        EXPECT_FALSE(fetch(bad, other)) << bad;
        EXPECT_FALSE(cache_->isTileWithName("radar", other, "300")) << bad;
    }
    // There is no key for an unsafe layer name or for a tile without a version, so callers must
    // check the result before dereferencing it.
    EXPECT_FALSE(KZJCache::tileKey("../radar", position, "300"));
    EXPECT_FALSE(KZJCache::tileKey("radar", position, std::nullopt));
    server.stop();
}

}  // namespace
