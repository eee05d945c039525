/*
 * Keeps map tiles as files in one folder per layer under a tiles root, and other data files under
 * a second root. Layer, version and data file names become part of a path only after isPlainName()
 * accepts them, and a tile's bytes are checked as an image both before they are written and after
 * they are read. Outdated tiles go in two steps: sweep() lists the files whose version is older
 * than their layer's, and clearExpiredTiles() checks each listed path again and deletes it.
 * folderMutex_ guards the making and removing of tile folders, expiredMutex_ the list, and
 * queryMutex_ the active-layer query and the map view.
 */
#include "engine/connectivity/KZJCache.hpp"

#include <atomic>
#include <cstdio>
#include <limits>
#include <thread>
#include <utility>

#include <sys/stat.h>

#include "engine/connectivity/TileImageCheck.hpp"
#include "engine/foundation/geometry/KZJMapSettingsProtocol.hpp"
#include "engine/foundation/layers/KZJMultiLayer.hpp"
#include "engine/foundation/settings/KZJSettings.hpp"
#include "engine/foundation/util/KZJConstants.hpp"
#include "platform/foundation/AtomicFile.hpp"
#include "platform/foundation/Log.hpp"
#include "platform/foundation/RegularFile.hpp"
#include "platform/ui/Image.hpp"

namespace engine {
namespace fs = std::filesystem;

namespace {

// Owner-only: another user of the machine must not read or fill the cache.
void createDirectory(const fs::path& path) {
    // A failure is logged and not returned, so callers go on and learn of it from the write that
    // follows.
    auto created = platform::createOwnerOnlyFolders(path);
    if (!created)
        platform::log("create directory " + path.string() + " failed with error " + created.error().description);
}

// A kept file, or nothing when it cannot be read: anything but a regular file in its place (a
// FIFO would hold the reading thread for ever) and a file larger than the cache keeps are
// misses, as a missing one is.
std::optional<std::string> readKeptFile(const fs::path& path, std::size_t maxBytes) {
    auto bytes = platform::readRegularFile(path, maxBytes);
    if (!bytes) return std::nullopt;
    return std::move(*bytes);
}

// What is kept is what a read takes back.
bool isTileToKeep(std::string_view bytes) {
    // The size is tested first, so an oversized body is refused before its contents are examined.
    return bytes.size() <= KZJCache::kMaxTileFileBytes && isWellFormedTileImage(bytes);
}

// Empty text is not a number, which sends compareVersions() to its plain text comparison.
bool isDecimal(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// The end of a "Z<digits>-X<digits>-Y<digits>-V<digits>" match starting at `at`, or 0.
std::size_t tileNameMatchAt(std::string_view text, std::size_t at) {
    // For "Z3-X4-Y5-V67.png" from 0 the result is 12, the place of the dot. The shortest match has
    // 11 characters, so 0 can stand for no match.
    static constexpr char letters[] = {'Z', 'X', 'Y', 'V'};
    for (int part = 0; part < 4; ++part) {
        if (part > 0) {
            if (at >= text.size() || text[at] != '-') return 0;
            ++at;
        }
        if (at >= text.size() || text[at] != letters[part]) return 0;
        // Steps over the letter and marks where its digits should start; if the scan below does
        // not move on from there, the number is missing and the match fails.
        std::size_t digits = ++at;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
        if (at == digits) return 0;
    }
    return at;
}

// A folder in its own right, no symbolic link to one: what the cache deletes lies in its
// folders, and a link there (a user's, or one planted) leads out of them.
bool isFolderInPlace(const fs::path& path) {
    // symlink_status() looks at the link itself where is_directory(path) would follow it. A path
    // that is missing or cannot be examined counts as no folder.
    std::error_code error;
    return fs::is_directory(fs::symlink_status(path, error));
}

bool isRegularFileInPlace(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(fs::symlink_status(path, error));
}

/// The tile cache as the loader chain's store. Keys are "<layer>/<tile file name>"; anything
/// else is not a tile of this cache and is neither read nor written.
class TileStore : public platform::net::ResourceStore {
public:
    explicit TileStore(KZJCache& cache) : cache_(cache) {}

    std::optional<platform::net::CachedUrlResponse> cachedResponse(const std::string& key) override {
        auto path = pathFor(key);
        if (!path) return std::nullopt;
        auto bytes = readKeptFile(*path, KZJCache::kMaxTileFileBytes);
        if (!bytes || !isWellFormedTileImage(*bytes)) return std::nullopt;
        platform::net::CachedUrlResponse entry;
        // Only the body is kept on disk, so the status is supplied here; it is the one status
        // storeCachedResponse() accepts.
        entry.response.status = 200;
        entry.response.body = std::move(*bytes);
        // The time of this read, not the time the file was written.
        entry.storedAt = platform::now();
        // Age never makes a tile stale: the version is part of the key, so a newer tile is looked
        // up under another name.
        entry.maxAgeSeconds = std::numeric_limits<double>::infinity();
        return entry;
    }

    bool storeCachedResponse(const std::string& key, const platform::net::Response& response) override {
        auto path = pathFor(key);
        if (!path || response.status != 200 || !isTileToKeep(response.body)) return false;
        std::error_code error;
        // The layer's folder is not made here. Until createFolderForLayer() has made it, tiles of
        // that layer are refused.
        if (!fs::is_directory(path->parent_path(), error)) return false;
        return platform::writeFileAtomically(*path, response.body).ok();
    }

    void removeCachedResponse(const std::string& key) override {
        if (auto path = pathFor(key)) {
            std::error_code ignored;
            fs::remove(*path, ignored);
        }
    }

private:
    // "roads/Z3-X4-Y5-V6.png" gives the folder "roads" and the file after the slash. The split is
    // at the first slash; a second one would stay in the file part, where isPlainName() refuses
    // it.
    std::optional<fs::path> pathFor(std::string_view key) const {
        auto slash = key.find('/');
        if (slash == std::string_view::npos) return std::nullopt;
        auto layer = key.substr(0, slash);
        auto file = key.substr(slash + 1);
        if (!KZJCache::isPlainName(layer) || !KZJCache::isPlainName(file) || !file.ends_with(".png")) {
            return std::nullopt;
        }
        return cache_.cachePath() / std::string(layer) / std::string(file);
    }

    KZJCache& cache_;
};

}  // namespace

// Only the data folder is made here; layer folders come from createFolderForLayer().
KZJCache::KZJCache(fs::path tilesRoot, fs::path dataRoot)
    : tilesRoot_(std::move(tilesRoot)), dataRoot_(std::move(dataRoot)) {
    createDirectory(dataRoot_);
}

KZJCache::~KZJCache() {
    // The observer goes first, so that no later notification starts work on a cache that is going
    // away. The wait then lets the queued operations finish, since they hold a plain pointer to
    // this object.
    transparencyObserver_.reset();
    sweepQueue_.waitUntilAllOperationsAreFinished();
}

// A slash is not among the allowed characters, so an accepted name stays a single path component.
// Two dots in a row are refused anywhere, in "a..b" as well.
bool KZJCache::isPlainName(std::string_view text) {
    if (text.empty() || text.find("..") != std::string_view::npos) return false;
    for (char c : text) {
        bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
                  c == '-';
        if (!ok) return false;
    }
    return true;
}

int KZJCache::compareVersions(std::string_view a, std::string_view b) {
    // "0012" against "9" becomes "12" against "9", and the longer number is the greater. At equal
    // length, text order is number order. If either side is not all digits, both are compared as
    // text, so "10" comes before "9a".
    if (isDecimal(a) && isDecimal(b)) {
        // Compared digit by digit after leading zeros, so no length of number overflows.
        auto strip = [](std::string_view s) {
            std::size_t first = s.find_first_not_of('0');
            // A number of zeros only becomes empty text, so "0" and "000" compare as equal.
            return first == std::string_view::npos ? std::string_view{} : s.substr(first);
        };
        a = strip(a);
        b = strip(b);
        if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    }
    int order = a.compare(b);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

// Z 3, X 4, Y 5 and version "17" give "Z3-X4-Y5-V17.png". The sweep reads the version back out of
// this name, so the format must stay in step with tileNameMatchAt() and getTimeByFileName().
// Without a version the name is empty, which tileKey() and tilePath() rule out beforehand.
std::string KZJCache::getFileNameByTilePosition(const KZJTilePosition& position,
                                                const std::optional<std::string>& version) {
    if (!version) return {};
    std::string name = "Z";
    name += std::to_string(position.Z);
    name += "-X";
    name += std::to_string(position.X);
    name += "-Y";
    name += std::to_string(position.Y);
    name += "-V";
    name += *version;
    name += ".png";
    return name;
}

// The store holds a plain reference to this cache, so the cache must outlive it, however long the
// shared pointer is kept.
std::shared_ptr<platform::net::ResourceStore> KZJCache::tileStore() {
    return std::make_shared<TileStore>(*this);
}

// The form TileStore takes apart again: the layer, one slash, then the tile's file name.
std::optional<std::string> KZJCache::tileKey(std::string_view name, const KZJTilePosition& position,
                                             const std::optional<std::string>& version) {
    if (!version || !isPlainName(name) || !isPlainName(*version)) return std::nullopt;
    return std::string(name) + "/" + getFileNameByTilePosition(position, version);
}

std::optional<fs::path> KZJCache::layerPath(std::string_view name) const {
    if (!isPlainName(name)) return std::nullopt;
    return tilesRoot_ / std::string(name);
}

std::optional<fs::path> KZJCache::tilePath(std::string_view name, const KZJTilePosition& position,
                                           const std::optional<std::string>& version) const {
    if (!version || !isPlainName(*version)) return std::nullopt;
    auto folder = layerPath(name);
    if (!folder) return std::nullopt;
    return *folder / getFileNameByTilePosition(position, version);
}

std::optional<fs::path> KZJCache::dataFilePath(std::string_view fileName) const {
    if (!isPlainName(fileName)) return std::nullopt;
    return dataRoot_ / std::string(fileName);
}

bool KZJCache::isTileWithName(std::string_view name, const KZJTilePosition& position,
                              const std::optional<std::string>& version) const {
    return tileWithName(name, position, version).has_value();
}

namespace {

// Which file a name stands for now: a tile written meanwhile is renamed into place, a new file.
std::optional<std::pair<dev_t, ino_t>> fileIdentity(const fs::path& path) {
    // lstat() describes a link itself and not what it points to. Device and inode number together
    // tell one file from another.
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) return std::nullopt;
    return std::make_pair(status.st_dev, status.st_ino);
}

}  // namespace

std::optional<std::string> KZJCache::tileWithName(std::string_view name, const KZJTilePosition& position,
                                                  const std::optional<std::string>& version) const {
    auto path = tilePath(name, position, version);
    if (!path) return std::nullopt;
    // Taken before the read: taken after it, the identity could be that of a new tile just renamed
    // into place, and the good tile would be deleted for the old one's damage.
    const auto identity = fileIdentity(*path);
    if (!identity) return std::nullopt;
    auto bytes = platform::readRegularFile(*path, kMaxTileFileBytes);
    if (bytes && isWellFormedTileImage(*bytes)) return std::move(*bytes);
    // Whatever stands in a tile's place and cannot be read as one (damaged, cut short, empty, too
    // large, not a file) is removed, so the tile counts as missing and is fetched again: counted
    // as kept, its frame stayed blank for as long as it was in the loop. A tile written in its
    // place meanwhile is another file and stays.
    if (fileIdentity(*path) == identity) {
        std::error_code ignored;
        // Takes away a file, a link itself or an empty folder; a folder with something in it
        // stays.
        fs::remove(*path, ignored);
    }
    return std::nullopt;
}

bool KZJCache::setTileWithName(std::string_view name, const KZJTilePosition& position,
                               const std::optional<std::string>& version, std::string_view data) {
    auto path = tilePath(name, position, version);
    if (!path || !isTileToKeep(data)) return false;
    std::error_code error;
    // As in the loader's store, a missing layer folder means the tile is not kept; the folder is
    // not made on the way.
    if (!fs::is_directory(path->parent_path(), error)) return false;
    return platform::writeFileAtomically(*path, data).ok();
}

void KZJCache::createFolderForLayer(std::string_view name) {
    // An empty name is passed over without a word, while any other refused name is logged, without
    // being quoted.
    if (name.empty()) return;
    auto path = layerPath(name);
    if (!path) {
        platform::log("create directory refused for an unsafe layer name");
        return;
    }
    std::lock_guard lock(folderMutex_);
    createDirectory(*path);
}

void KZJCache::removeFolderForLayer(std::string_view name) {
    auto path = layerPath(name);
    if (!path) return;
    std::lock_guard lock(folderMutex_);
    std::error_code ignored;
    // If the layer's folder is a symbolic link, remove_all() removes the link and leaves the
    // folder it points to.
    fs::remove_all(*path, ignored);
}

// Both roots go, not only their contents. Layer folders return with createFolderForLayer() and the
// data folder with the next saveDataToFile(). The lock covers the tiles alone.
void KZJCache::removeAllDirs() {
    {
        std::lock_guard lock(folderMutex_);
        std::error_code ignored;
        fs::remove_all(tilesRoot_, ignored);
    }
    clearDataDirectory();
}

// Empties the layer folders but leaves them standing, unlike removeAllDirs(), so new tiles can be
// written at once: setTileWithName() needs the folder to be there.
void KZJCache::removeAllTiles() {
    std::lock_guard lock(folderMutex_);
    std::error_code error;
    if (!isFolderInPlace(tilesRoot_)) return;
    for (const auto& layer : fs::directory_iterator(tilesRoot_, error)) {
        // Removing below a linked layer folder would remove the files of the folder it names.
        if (!isFolderInPlace(layer.path())) continue;
        std::error_code inner;
        for (const auto& tile : fs::directory_iterator(layer.path(), inner)) {
            std::error_code ignored;
            fs::remove_all(tile.path(), ignored);
        }
    }
}

void KZJCache::clearDataDirectory() {
    std::error_code ignored;
    fs::remove_all(dataRoot_, ignored);
}

bool KZJCache::saveDataToFile(std::string_view data, std::string_view fileName) {
    auto path = dataFilePath(fileName);
    if (!path || data.size() > kMaxDataFileBytes) return false;
    // Made again before each save, because clearDataDirectory() removes the folder itself.
    createDirectory(dataRoot_);
    return platform::writeFileAtomically(*path, data).ok();
}

std::optional<std::string> KZJCache::loadDataFromFile(std::string_view fileName) const {
    auto path = dataFilePath(fileName);
    if (!path) return std::nullopt;
    return readKeptFile(*path, kMaxDataFileBytes);
}

bool KZJCache::hasDataInFile(std::string_view fileName) const {
    auto path = dataFilePath(fileName);
    std::error_code error;
    return path && fs::is_regular_file(*path, error);
}

std::optional<std::string> KZJCache::getDataForFilePath(const fs::path& path) {
    return readKeptFile(path, kMaxDataFileBytes);
}

// Takes a whole path, so no name check applies, and makes the parent folder where needed. The lock
// covers the making of the folder and is released before the write.
bool KZJCache::saveData(std::string_view data, const fs::path& path) {
    if (path.empty() || data.size() > kMaxDataFileBytes) return false;
    {
        std::lock_guard lock(folderMutex_);
        createDirectory(path.parent_path());
    }
    return platform::writeFileAtomically(path, data).ok();
}

// The pattern may stand anywhere in the name but must occur exactly once: "aZ1-X2-Y3-V4.png" is
// accepted, and a name holding two such groups is not. After a match the search goes on from its
// end, so matches do not overlap.
bool KZJCache::isValidTileFileName(std::string_view fileName) {
    int matches = 0;
    for (std::size_t at = 0; at < fileName.size();) {
        if (std::size_t end = tileNameMatchAt(fileName, at)) {
            ++matches;
            at = end;
        } else {
            ++at;
        }
    }
    return matches == 1;
}

std::optional<std::string> KZJCache::getTimeByFileName(std::string_view fileName) {
    if (!isValidTileFileName(fileName)) return std::nullopt;
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    // Runs one step past the last character, so that the final piece is added too.
    // "Z3-X4-Y5-V17.png" gives Z3, X4, Y5, V17 and png; the last but one, without its letter, is
    // the version "17".
    for (std::size_t i = 0; i <= fileName.size(); ++i) {
        if (i == fileName.size() || fileName[i] == '-' || fileName[i] == '.') {
            pieces.push_back(fileName.substr(start, i - start));
            start = i + 1;
        }
    }
    if (pieces.size() < 2) return std::nullopt;
    std::string_view piece = pieces[pieces.size() - 2];
    // substr(1) would throw on an empty piece.
    if (piece.empty()) return std::string{};
    return std::string(piece.substr(1));
}

// The two lists are paired by index: versions[i] is the current version of the layer names[i].
bool KZJCache::sweep(const std::vector<std::string>& names, const std::vector<std::string>& versions) {
    // A sweep that finds another one running returns false at once and does not wait. Lists of
    // different lengths are refused in the same way, since their pairs could not be told.
    std::unique_lock lock(sanityLock_, std::try_to_lock);
    if (!lock.owns_lock() || names.size() != versions.size()) return false;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Made even when there is nothing to sweep, so that a new layer has a folder to keep its
        // tiles in.
        createFolderForLayer(names[i]);
        auto folder = layerPath(names[i]);
        // The walk starts in a folder of the cache and, as it descends, follows no link.
        if (!folder || !isFolderInPlace(tilesRoot_) || !isFolderInPlace(*folder)) continue;
        std::error_code error;
        // Errors go into the code instead of being thrown; one ends the walk of this layer, and
        // the loop goes on with the next.
        for (auto it = fs::recursive_directory_iterator(*folder, error);
             !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
            const fs::path& entry = it->path();
            std::error_code typeError;
            if (entry.extension() != ".png" || !fs::is_regular_file(it->symlink_status(typeError))) continue;
            std::string fileName = entry.filename().string();
            auto version = getTimeByFileName(fileName);
            // With the current version "20", a file marked V17 is listed, while V20 and V21 stay.
            // A file whose name yields no version is left alone.
            if (version && compareVersions(versions[i], *version) > 0) {
                // Locked for each entry and not for the whole walk, so expiredTiles() can be
                // answered while a long sweep runs.
                std::lock_guard listLock(expiredMutex_);
                expiredTiles_.push_back(entry);
            }
        }
    }
    return true;
}

bool KZJCache::isTileFileInPlace(const fs::path& path) const {
    if (!isRegularFileInPlace(path)) return false;
    // For a tile in "roads" this is "roads", and the loop below checks the root and then that
    // folder. A path outside the root comes out empty or starting with "..", and is refused.
    const auto below = path.parent_path().lexically_relative(tilesRoot_);
    if (below.empty() || *below.begin() == "..") return false;
    auto folder = tilesRoot_;
    if (!isFolderInPlace(folder)) return false;
    for (const auto& part : below) {
        // A file directly in the root has "." as its relative folder, which adds no further folder
        // to check.
        if (part == ".") continue;
        folder /= part;
        if (!isFolderInPlace(folder)) return false;
    }
    return true;
}

void KZJCache::clearExpiredTiles() {
    // Held until the list is emptied, so a sweep cannot add a path between the loop and clear(),
    // which would drop it undeleted.
    std::lock_guard lock(expiredMutex_);
    for (const fs::path& path : expiredTiles_) {
        // Checked again as it is deleted: a folder on its way may have been replaced by a link
        // since the sweep.
        if (!isTileFileInPlace(path)) continue;
        std::error_code ignored;
        fs::remove(path, ignored);
    }
    // Paths that were skipped or could not be deleted leave the list too; a later sweep lists them
    // again if they are still outdated.
    expiredTiles_.clear();
}

void KZJCache::sanityForLayers(std::vector<std::string> names, std::vector<std::string> versions) {
    // The operation owns both lists, since it may run after this call has returned.
    sweepQueue_.addOperation(
        [this, names = std::move(names), versions = std::move(versions)] { sweep(names, versions); });
    // Queued after the sweep, because clearing deletes only what a sweep has already listed.
    startCacheClearingOperation();
}

void KZJCache::startCacheClearingOperation() {
    sweepQueue_.addOperation([this] { clearExpiredTiles(); });
}

void KZJCache::waitUntilSweepsFinished() {
    sweepQueue_.waitUntilAllOperationsAreFinished();
}

std::vector<fs::path> KZJCache::expiredTiles() const {
    std::lock_guard lock(expiredMutex_);
    return expiredTiles_;
}

void KZJCache::setActiveLayerQuery(const KZJSettings& settings, ActiveLayerQuery query) {
    {
        // The query is stored before the observer is added, so the first notification already
        // finds it.
        std::lock_guard lock(queryMutex_);
        activeLayerQuery_ = std::move(query);
    }
    // Assigning replaces the observer of an earlier call. Only notifications sent for this
    // settings object are heard.
    transparencyObserver_ = platform::NotificationCenter::defaultCenter().addObserver(
        gChangeTileTransparencyNotificationName, &settings,
        [this](const platform::Notification&) { transparencyWasChanged(); });
}

KZJCache::ActiveLayerQuery KZJCache::activeLayerQueryFor(const KZJSettings& settings) {
    // The query holds a reference to the settings, so they must outlive it and every copy of it.
    return [&settings]() -> std::optional<ActiveLayer> {
        auto layer = settings.mapLayerAtIndex(settings.activeLayer());
        if (!layer) return std::nullopt;
        return ActiveLayer{layer->cacheName(), layer->layers().size()};
    };
}

void KZJCache::transparencyWasChanged() {
    ActiveLayerQuery query;
    {
        std::lock_guard lock(queryMutex_);
        // Copied under the lock and called after its release: a query that asked for mapView()
        // would otherwise wait on the same mutex for ever.
        query = activeLayerQuery_;
    }
    if (!query) return;
    auto active = query();
    // A layer with one sublayer or none keeps its tiles when the transparency changes; only a
    // layer of two or more has its folder emptied.
    if (!active || active->sublayerCount <= 1) return;
    removeFolderForLayer(active->cacheName);
    // The folder must be back before new tiles arrive, since writing does not create it.
    createFolderForLayer(active->cacheName);
}

// Only a log line: no tile or file is given up here.
void KZJCache::didReceiveMemoryWarning() const {
    platform::log("===================== KZJCACHE MEMORY WARNING!!! =====================");
}

void KZJCache::loggingOnDemand() const {
    platform::log("************* DEBUG LOGGING ******************");
    platform::log(std::string(46, '*'));
}

}  // namespace engine

namespace engine {

// Null stands both for a tile that is not kept and for bytes that do not decode. The read goes
// through tileWithName(), so a damaged file is also removed on the way.
std::shared_ptr<platform::ui::Image> KZJCache::tileImageWithName(std::string_view name, const KZJTilePosition& position,
                                                                 const std::optional<std::string>& version) const {
    auto bytes = tileWithName(name, position, version);
    return bytes ? platform::ui::Image::fromData(*bytes).valueOr(nullptr) : nullptr;
}

void KZJCache::set_mapView(std::weak_ptr<KZJMapSettingsProtocol> mapView) {
    std::lock_guard lock(queryMutex_);
    // Held weakly, so the cache does not keep the map view alive.
    mapView_ = std::move(mapView);
}

std::shared_ptr<KZJMapSettingsProtocol> KZJCache::mapView() const {
    std::lock_guard lock(queryMutex_);
    // Gives the caller a share in the map for as long as it is used, or null once the map is gone.
    return mapView_.lock();
}

float KZJCache::mapSize() const {
    auto map = mapView();
    // The size is 0 without a map. The mutex is already released here, so the map may call back
    // into the cache.
    return map ? map->mapSize() : 0;
}

}  // namespace engine
