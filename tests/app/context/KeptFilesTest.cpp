#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/connectivity/KZJCache.hpp"
#include "engine/foundation/settings/KZJSettings.hpp"
#include "engine/foundation/settings/KZJSponsorLogo.hpp"
#include "platform/analytics/ServiceRecord.hpp"
#include "platform/foundation/Device.hpp"
#include "platform/foundation/Digest.hpp"
#include "platform/foundation/Log.hpp"
#include "platform/foundation/UserDefaults.hpp"
#include "platform/net/UrlCache.hpp"
#include "platform/push/DeviceToken.hpp"
#include "platform/ui/Screen.hpp"
#include "support/MainLoopTest.hpp"
#include "support/RemoveFolder.hpp"
#include "support/ResidentMemory.hpp"

namespace {

namespace fs = std::filesystem;

struct Folders {
    fs::path data;
    fs::path caches;
};

// What stands in a kept file's place.
enum class Kind { Kept, Missing, Empty, Fifo, Folder, LinkToFifo, Gigabyte };

struct Standing {
    Kind kind;
    const char* name;
};
constexpr Standing kStandings[] = {
    {Kind::Kept, "the file the app keeps"},
    {Kind::Missing, "nothing"},
    {Kind::Empty, "an empty file"},
    {Kind::Fifo, "a FIFO"},
    {Kind::Folder, "a folder"},
    {Kind::LinkToFifo, "a symbolic link to a FIFO elsewhere"},
    {Kind::Gigabyte, "the kept file run on by a gigabyte of zeros"},
};

// Whether the part took what the file holds: the value the app keeps there, read back (or,
// for a record the app appends to, the record written to a regular file in the file's place).
using Take = std::function<bool()>;

// One file the app keeps in its data or caches folder: where it lies, what the app keeps
// there, and the part that reads it, made over the folders before the file is planted.
struct KeptFile {
    const char* name;
    std::function<fs::path(const Folders&)> path;
    std::string content;
    std::function<Take(const Folders&, const fs::path& file)> reader;
    // Written to, never read: a regular file of any size takes the record, and one that is
    // missing is made.
    bool appended = false;
    // Made anew when it cannot be taken: what stood in its place is moved aside, and the file
    // is written there, so the next launch takes it.
    bool made = false;
};

constexpr char kMachineId[] = "0f1e2d3c-4b5a-4978-8695-a4b3c2d1e0f9";
constexpr char kCachedUrl[] = "http://127.0.0.1:9/ws/v2/articles";
constexpr char kCachedBody[] = "[{\"article_id\":\"1\"}]";

std::string tokenBytes() {
    std::string bytes;
    for (int i = 0; i < static_cast<int>(platform::push::DeviceToken::kLength); ++i) bytes += static_cast<char>(i);
    return bytes;
}

std::string hexOf(const std::string& bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    for (unsigned char byte : bytes) text += {digits[byte >> 4], digits[byte & 15]};
    return text;
}

void writeFile(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

const engine::KZJTilePosition kTile{10, 12, 5, 0};

std::vector<KeptFile> keptFiles() {
    const auto tile = testing_support::readFile(testing_support::fixturePath("engine/tile.png"));
    // The entry the URL cache writes for a reply: its record line, then the body.
    std::string cacheEntry;
    {
        const auto folder = testing_support::makeTempDir("url-cache-entry");
        platform::net::Response reply;
        reply.url = kCachedUrl;
        reply.status = 200;
        reply.body = kCachedBody;
        platform::net::UrlCache(0, 1 << 20, folder).storeCachedResponse(kCachedUrl, reply);
        cacheEntry = testing_support::readFile(folder / (platform::sha1Hex(kCachedUrl) + ".cache"));
        testing_support::removeFolder(folder);
    }
    const auto engineCache = [](const Folders& folders) {
        auto cache = std::make_shared<engine::KZJCache>(folders.caches / "cachedTiles", folders.caches / "cachedData");
        cache->createFolderForLayer("radar");
        return cache;
    };
    return {
        {"the user defaults", [](const Folders& f) { return f.data / "UserDefaults.json"; }, "{\"kept\":true}",
         [](const Folders&, const fs::path& file) -> Take {
             return [file] { return platform::UserDefaults(file).boolForKey("kept"); };
         }},
        {"the machine id", [](const Folders& f) { return f.data / "MachineId"; }, std::string(kMachineId) + "\n",
         [](const Folders&, const fs::path&) -> Take {
             return [] { return platform::Device::current().machineId() == kMachineId; };
         },
         false, true},
        {"the push device token", [](const Folders& f) { return f.data / "push-device-token"; },
         hexOf(tokenBytes()) + "\n",
         [](const Folders&, const fs::path& file) -> Take {
             return [file] { return platform::push::DeviceToken::loadOrCreate(file).valueOr({}) == tokenBytes(); };
         },
         false, true},
        {"a service's records", [](const Folders& f) { return f.data / "analytics.jsonl"; }, "{\"call\":\"start\"}\n",
         [](const Folders&, const fs::path& file) -> Take {
             return [file] {
                 std::error_code error;
                 const auto sizeOf = [&] {
                     return fs::is_regular_file(fs::symlink_status(file, error)) ? fs::file_size(file, error) : 0;
                 };
                 const auto before = sizeOf();
                 platform::analytics::ServiceRecord("analytics.jsonl").append("table");
                 return sizeOf() > before;
             };
         },
         true},
        {"a URL cache entry",
         [](const Folders& f) { return f.caches / "URLCache" / (platform::sha1Hex(kCachedUrl) + ".cache"); },
         cacheEntry,
         [cacheEntry](const Folders& f, const fs::path& file) -> Take {
             // A cache that found the entry when it started: the file changed since.
             fs::create_directories(file.parent_path());
             writeFile(file, cacheEntry);
             auto cache = std::make_shared<platform::net::UrlCache>(0, std::size_t{20} << 20, f.caches / "URLCache");
             return [cache] {
                 const auto entry = cache->cachedResponse(kCachedUrl);
                 return entry && entry->response.body == kCachedBody;
             };
         }},
        {"a cached tile",
         [](const Folders& f) {
             return f.caches / "cachedTiles" / "radar" / engine::KZJCache::getFileNameByTilePosition(kTile, "1");
         },
         tile,
         [engineCache, tile](const Folders& f, const fs::path&) -> Take {
             return [cache = engineCache(f), tile] { return cache->tileWithName("radar", kTile, "1") == tile; };
         }},
        {"the tile service's tile map", [](const Folders& f) { return f.caches / "cachedData" / "tiles.axd"; },
         "<tiles/>",
         [engineCache](const Folders& f, const fs::path&) -> Take {
             return [cache = engineCache(f)] { return cache->loadDataFromFile("tiles.axd") == "<tiles/>"; };
         }},
        {"the sponsor logo", [](const Folders& f) { return f.data / "Preferences" / "SponsorLogoPortrait.image"; },
         tile,
         [](const Folders& f, const fs::path&) -> Take {
             auto settings = std::make_shared<engine::KZJSettings>();
             settings->setPreferencesPath(f.data / "Preferences");
             return [settings] { return engine::KZJSponsorLogo(*settings).getSponsorLogoImage() != nullptr; };
         }},
        {"the override configuration", [](const Folders& f) { return f.data / "Preferences" / "member-key-1.0.xml"; },
         "<C><SiteCode>S1</SiteCode></C>",
         [](const Folders&, const fs::path& file) -> Take {
             auto settings = std::make_shared<engine::KZJSettings>();
             return [settings, file] { return settings->parseConfigFile(file, true).ok(); };
         }},
    };
}

// Puts `kind` in the file's place; false when it cannot be made.
bool plant(Kind kind, const fs::path& file, const std::string& content, const fs::path& fifoElsewhere) {
    std::error_code ignored;
    fs::remove(file, ignored);
    fs::create_directories(file.parent_path());
    switch (kind) {
        case Kind::Kept:
            writeFile(file, content);
            break;
        case Kind::Missing:
            break;
        case Kind::Empty:
            writeFile(file, {});
            break;
        case Kind::Fifo:
            return ::mkfifo(file.c_str(), 0600) == 0;
        case Kind::Folder:
            fs::create_directory(file);
            break;
        case Kind::LinkToFifo:
            fs::create_symlink(fifoElsewhere, file);
            break;
        case Kind::Gigabyte:
            // Without a line end, which a reader of the first line would stop at; sparse, so
            // the test costs no disk.
            writeFile(file, content.ends_with('\n') ? content.substr(0, content.size() - 1) : content);
            fs::resize_file(file, std::uintmax_t{1} << 30);
            break;
    }
    return true;
}

class KeptFilesTest : public testing_support::MainLoopTest {};

// Every file the app reads from its data and caches folders, with each thing that may stand
// in its place: the part that reads it takes the file the app keeps there, and nothing from
// anything else. A FIFO held the reading thread for ever (the launch, the traffic screen,
// the radar loop on the main thread), a folder in a tile's place aborted the app, and a
// gigabyte file was read whole, more than once over. Memory is judged by what the reader
// holds at its peak; a reader that waits shows as the test's time-out.
TEST_F(KeptFilesTest, EachFileIsTakenOnlyWhenARegularFileOfASizeTheAppWrites) {
    platform::ui::Screen::main().setBounds({0, 0, 320, 568});
    const auto elsewhere = tempDir_ / "elsewhere";
    fs::create_directories(elsewhere);
    ASSERT_EQ(::mkfifo((elsewhere / "fifo").c_str(), 0600), 0);
    int number = 0;
    for (const auto& kept : keptFiles()) {
        for (const auto& [kind, standing] : kStandings) {
            SCOPED_TRACE(std::string(kept.name) + ": " + standing + " in its place");
            const auto root = tempDir_ / std::to_string(number++);
            const Folders folders{root / "data", root / "caches"};
            fs::create_directories(folders.data);
            fs::create_directories(folders.caches);
            auto& device = platform::Device::current();
            device.setDataDirectory(folders.data);
            device.setCachesDirectory(folders.caches);
            const auto file = kept.path(folders);
            const auto take = kept.reader(folders, file);
            ASSERT_TRUE(plant(kind, file, kept.content, elsewhere / "fifo"));
            const platform::LogCapture quiet;
            bool taken = false;
            long long grown = 0;
            {
                testing_support::ResidentPeak peak;
                taken = take();
                grown = peak.growth();
            }
            const bool regular = kind != Kind::Fifo && kind != Kind::Folder && kind != Kind::LinkToFifo;
            EXPECT_EQ(taken, kind == Kind::Kept || (kept.appended && regular));
            EXPECT_LT(grown, 64LL << 20) << "bytes held at the peak";
            if (kept.made) {
                // A folder in the push token's place left the device with no token at every launch.
                EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file))) << "the file is made in its place";
                auto aside = file;
                aside += ".corrupt";
                EXPECT_EQ(fs::exists(fs::symlink_status(aside)), kind != Kind::Kept && kind != Kind::Missing)
                    << "what stood there is moved aside";
            }
            testing_support::removeFolder(root);
        }
    }
}

}  // namespace
