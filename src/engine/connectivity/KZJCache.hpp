#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/foundation/geometry/KZJTilePosition.hpp"
#include "platform/foundation/NotificationCenter.hpp"
#include "platform/foundation/OperationQueue.hpp"
#include "platform/net/ResourceStore.hpp"

namespace platform::ui {
class Image;
}

namespace engine {

class KZJMapSettingsProtocol;
class KZJSettings;

/// The engine's tile cache on disk: one folder per layer cache name below the tiles root,
/// one file "Z<z>-X<x>-Y<y>-V<version>.png" per tile and frame version, plus small data
/// files by name below the data root. A background sweep marks the tiles of versions older
/// than a layer's loop and a clearing pass deletes them.
///
/// Layer names, versions and data-file names become file names, so they are refused unless
/// they are plain (`isPlainName`). Only complete PNG or JPEG images are stored as tiles, and
/// every file is written atomically, so a reader never sees half a tile.
class KZJCache {
public:
    /// The active layer's cache name and sublayer count, asked when the transparency changes.
    struct ActiveLayer {
        std::string cacheName;
        std::size_t sublayerCount = 0;
    };
    using ActiveLayerQuery = std::function<std::optional<ActiveLayer>()>;

    /// Largest tile file kept and read back. A downloaded tile is at most `kMaxTileBytes`
    /// (2 MB), and one the engine makes (a composite, a cut-out) is one tile's pixels written
    /// with the fastest compression: a 512-pixel tile of noise takes about 1 MB. A larger file
    /// is no tile of this cache: it is not kept, and one found in a tile's place is a miss.
    static constexpr std::size_t kMaxTileFileBytes = std::size_t{8} << 20;
    /// Largest data file kept and read back: the tile service's tile map, a document of at
    /// most `KZJConnectionManager::kMaxTilvexDocumentBytes`.
    static constexpr std::size_t kMaxDataFileBytes = std::size_t{16} << 20;

    KZJCache(std::filesystem::path tilesRoot, std::filesystem::path dataRoot);
    ~KZJCache();
    KZJCache(const KZJCache&) = delete;
    KZJCache& operator=(const KZJCache&) = delete;

    const std::filesystem::path& cachePath() const { return tilesRoot_; }
    const std::filesystem::path& cacheDataPath() const { return dataRoot_; }

    /// Whether the tile is kept: read as `tileWithName` reads it, so a tile that cannot be read
    /// counts as missing (and is fetched again), as it would draw nothing.
    bool isTileWithName(std::string_view name, const KZJTilePosition& position,
                        const std::optional<std::string>& version) const;
    /// The stored image bytes, or nothing when missing or not a complete image: anything but
    /// a regular file of at most `kMaxTileFileBytes` in the tile's place is a miss, read
    /// without waiting and without reading past that bound. What stands in a tile's place and
    /// cannot be read as one (damaged, cut short, empty, too large, not a file) is removed.
    std::optional<std::string> tileWithName(std::string_view name, const KZJTilePosition& position,
                                            const std::optional<std::string>& version) const;
    /// The stored tile decoded; none when missing or not a complete image.
    std::shared_ptr<platform::ui::Image> tileImageWithName(std::string_view name, const KZJTilePosition& position,
                                                           const std::optional<std::string>& version) const;
    /// Stores a tile into its layer's folder, which must exist. False (and nothing written)
    /// for a missing or unsafe name or version, bytes that are not a complete image, or a
    /// failed write.
    bool setTileWithName(std::string_view name, const KZJTilePosition& position,
                         const std::optional<std::string>& version, std::string_view data);
    /// The loader chain's store for tiles (`platform::net::ResourceLoader`), keyed by
    /// `tileKey`: tile downloads go memory-free straight to this cache's files, keep its
    /// naming, and expire by its sweep rather than by HTTP ages (a tile of a version never
    /// changes). Like `setTileWithName`, it keeps only complete images, into existing layer
    /// folders. Valid while the cache lives.
    std::shared_ptr<platform::net::ResourceStore> tileStore();
    /// "<layer>/<tile file name>", the key of a tile in `tileStore()`; nothing for a missing
    /// version or an unsafe name or version.
    static std::optional<std::string> tileKey(std::string_view name, const KZJTilePosition& position,
                                              const std::optional<std::string>& version);
    /// "Z%d-X%d-Y%d-V%s.png"; empty for a missing version.
    static std::string getFileNameByTilePosition(const KZJTilePosition& position,
                                                 const std::optional<std::string>& version);

    /// Layer folders are made owner-only, like the roots above them.
    void createFolderForLayer(std::string_view name);
    void removeFolderForLayer(std::string_view name);
    void removeAllDirs();
    /// Deletes every kept tile and leaves the layer folders, so tiles are kept again as they
    /// come: the room a failed save of the user's data asks for.
    void removeAllTiles();
    void clearDataDirectory();

    /// Data files, read and written whole: nothing is written past `kMaxDataFileBytes`, and a
    /// read finds nothing where anything but a regular file of at most that size stands.
    bool saveDataToFile(std::string_view data, std::string_view fileName);
    std::optional<std::string> loadDataFromFile(std::string_view fileName) const;
    bool hasDataInFile(std::string_view fileName) const;
    static std::optional<std::string> getDataForFilePath(const std::filesystem::path& path);
    /// Writes `data` to a full path, creating its folder first; nothing for an empty path.
    bool saveData(std::string_view data, const std::filesystem::path& path);

    /// Queues a sweep of each layer's tiles older than its threshold version (pairwise
    /// lists) and then a clearing pass, on the cache's background queue; returns at once.
    void sanityForLayers(std::vector<std::string> names, std::vector<std::string> versions);
    void startCacheClearingOperation();
    /// Blocks until the queued sweeps and clearing passes have run.
    void waitUntilSweepsFinished();
    std::vector<std::filesystem::path> expiredTiles() const;

    /// A transparency change posted from `settings` empties the folder of the active entry
    /// `query` names (an engine context's cache asks its settings, `activeLayerQueryFor`);
    /// without it a transparency change does nothing. `settings` must outlive the cache.
    void setActiveLayerQuery(const KZJSettings& settings, ActiveLayerQuery query);
    /// The settings' active entry (`mapLayerAtIndex` of `activeLayer`); `settings` must
    /// outlive the query.
    static ActiveLayerQuery activeLayerQueryFor(const KZJSettings& settings);
    /// A multi-layer's tiles are composites of its sublayers, so its folder is emptied.
    void transparencyWasChanged();

    /// The map whose tiles this cache serves (not owned); its world size in points, 0
    /// while there is none.
    void set_mapView(std::weak_ptr<KZJMapSettingsProtocol> mapView);
    std::shared_ptr<KZJMapSettingsProtocol> mapView() const;
    float mapSize() const;

    void didReceiveMemoryWarning() const;
    void loggingOnDemand() const;

    /// A tile file name holding exactly one "Z<digits>-X<digits>-Y<digits>-V<digits>".
    static bool isValidTileFileName(std::string_view fileName);
    /// The version text of a valid tile file name.
    static std::optional<std::string> getTimeByFileName(std::string_view fileName);
    /// Text that may become one file or folder name: [A-Za-z0-9._-] only, no "..".
    static bool isPlainName(std::string_view text);
    /// Orders two versions: as numbers when both are decimal digits, else as texts.
    static int compareVersions(std::string_view a, std::string_view b);

    /// One sweep run now on the calling thread; false when another sweep holds the lock or
    /// the lists differ in length. It marks only regular files in the layer's folder and the
    /// folders below it, and follows no symbolic link: a linked layer folder is not walked.
    bool sweep(const std::vector<std::string>& names, const std::vector<std::string>& versions);
    /// Deletes the marked tiles that are still regular files of the cache's own folders.
    void clearExpiredTiles();

private:
    /// A regular file below the tiles root with no symbolic link on its way.
    bool isTileFileInPlace(const std::filesystem::path& path) const;

    std::optional<std::filesystem::path> tilePath(std::string_view name, const KZJTilePosition& position,
                                                  const std::optional<std::string>& version) const;
    std::optional<std::filesystem::path> layerPath(std::string_view name) const;
    std::optional<std::filesystem::path> dataFilePath(std::string_view fileName) const;

    const std::filesystem::path tilesRoot_;
    const std::filesystem::path dataRoot_;

    mutable std::mutex expiredMutex_;
    std::vector<std::filesystem::path> expiredTiles_;
    std::mutex sanityLock_;
    std::mutex folderMutex_;
    mutable std::mutex queryMutex_;
    ActiveLayerQuery activeLayerQuery_;
    std::weak_ptr<KZJMapSettingsProtocol> mapView_;  // under queryMutex_
    platform::OperationQueue sweepQueue_{"KZJCache sweep", 2};
    platform::ObserverToken transparencyObserver_;
};

}  // namespace engine
