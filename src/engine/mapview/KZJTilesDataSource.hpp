#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/foundation/geometry/KZJTilePosition.hpp"
#include "engine/mapview/KZJLoadTileOperation.hpp"
#include "engine/mapview/KZJOperationStack.hpp"
#include "engine/mapview/KZJTilesLoadingProtocol.hpp"
#include "engine/mapview/TileRequest.hpp"
#include "platform/foundation/Error.hpp"
#include "platform/foundation/NotificationCenter.hpp"

namespace platform::ui {
class Image;
}

namespace engine {

class KZJCache;
class KZJDataProviderProtocol;
class KZJLayer;
class KZJMultiLayer;
class KZJSettings;

/// Serves the raster tiles of one displayed layer (one or more sublayers, each with its own
/// provider and frames): the merged frame timeline, time labels, look-ups and composite
/// tiles in the tile cache, and tile requests with over-zoom (a tile deeper than a
/// sublayer's highest zoom is cut out of its parent tile).
///
/// Requests are made and answered on the main thread: a drawer asks with a `TileRequest`,
/// the source takes what the load needs then (per sublayer the tile or its over-zoom parent,
/// the frame's version and the address) into one operation on its LIFO request stack, and
/// the operation posts one `TileOutcome` to the main loop, which the source passes to the
/// drawer of the moment. A request for a tile whose load waits or runs with the same inputs
/// joins that load and hears its outcome, so a tile is loaded, and an over-zoomed tile cut,
/// once however many requests share it. A request that loads nothing fails at once, also
/// through the main loop.
///
/// The map's tile workers read the cache through it and the timeline is merged on the
/// providers' threads, so the timeline sits under one plain lock, held only around it:
/// never while calling a provider, the cache, a delegate or the notification centre.
class KZJTilesDataSource : public KZJTilesLoadingProtocol, public std::enable_shared_from_this<KZJTilesDataSource> {
public:
    /// The engine parts a data source uses: an engine context's (`forContext`, read when the
    /// source is made).
    struct Environment {
        KZJCache* cache = nullptr;
        std::function<std::shared_ptr<KZJDataProviderProtocol>(int type)> providerForType;
        /// "ConcurrentTileLoads"; below 1 means 15.
        int concurrentTileLoads = 0;
        KZJLoadTileOperation::Environment download;
        /// The engine's settings, which the source's notifications carry; null: it posts none.
        const KZJSettings* settings = nullptr;
        static Environment forContext(const std::shared_ptr<KZJEngineContext>& context);
    };

    /// None without a layer or a cache.
    static std::shared_ptr<KZJTilesDataSource> create(std::shared_ptr<KZJMultiLayer> layer, Environment environment);
    ~KZJTilesDataSource() override;

    // Timeline.
    std::size_t loopsCount() const;
    /// "HH:mm" of the frame's version (a "yyyyMMddHHmmss" stamp); none for a short version.
    std::optional<std::string> timeForIndex(std::size_t index) const;
    std::optional<std::string> getVersionForLayer(const KZJLayer& sublayer, std::size_t loopIndex) const;
    /// The layer's own version of a frame (the merged timeline's entry).
    std::optional<std::string> versionForLoopIndex(std::size_t loopIndex) const;
    std::vector<std::string> mrlTimeStemps() const;
    std::map<std::string, std::vector<std::string>> sublayersTimeStemps() const;
    void mergeTimeStemps();
    static void cropSublayersTimes(std::map<std::string, std::vector<std::string>>& times, std::size_t count);

    // Providers.
    int getMaxZoomForLayer(const KZJLayer& sublayer) const;
    std::shared_ptr<KZJDataProviderProtocol> dataProviderForLayer(const KZJLayer& sublayer) const;
    bool supportsZoomLevel(int zoom) const;

    // Tiles in the cache.
    bool isImageForTileWithPosition(const KZJTilePosition& position) const;
    std::shared_ptr<platform::ui::Image> imageForTileWithPosition(const KZJTilePosition& position) const;
    std::shared_ptr<platform::ui::Image> imageForLayer(const KZJLayer& sublayer, const KZJTilePosition& position) const;
    bool isAllImagesForTileWithPosition(const KZJTilePosition& position) const;
    /// Whether some sublayer's own tile of the position's frame is cached.
    bool isAnyImageForTileWithPosition(const KZJTilePosition& position) const;
    /// Composites the sublayers' cached tiles (the first on top, each at its opacity) into
    /// the layer's own tile.
    void mergeTilesForTileWithPosition(const KZJTilePosition& position);

    // Requests; main thread.
    /// Queues the load the request's tile (its position, frame included) needs.
    void loadImagesForTileWithPosition(const TileRequest& request);

    // The source's loads report here, and it tells its drawer.
    void loadingDidSucceed(const TileRequest& request) override;
    void loadingDidFail(const TileRequest& request, const platform::Error& error) override;
    void loadingDidCancel(const TileRequest& request) override;

    std::shared_ptr<KZJTilesLoadingProtocol> drawerDelegate() const;
    void setDrawerDelegate(std::weak_ptr<KZJTilesLoadingProtocol> delegate);
    const std::shared_ptr<KZJMultiLayer>& currentLayer() const { return currentLayer_; }
    KZJCache& cache() const { return *environment_.cache; }
    const std::shared_ptr<KZJOperationStack>& requests() const { return requests_; }
    /// Blocks until the queued loads (and their cuts) have run; whoever owns the cache waits
    /// so before letting it go. Their outcomes wait in the main loop.
    void waitUntilRequestsFinished() const;

private:
    KZJTilesDataSource(std::shared_ptr<KZJMultiLayer> layer, Environment environment);
    void start();
    std::vector<std::shared_ptr<KZJLayer>> providedSublayers() const;
    class SharedLoad;
    /// Queues the load of the request's tile, or joins the load of it that waits or runs.
    void load(const TileRequest& request, KZJTileDownloadList downloads);
    std::optional<std::string> versionForLayerLocked(const std::string& layerId, std::size_t loopIndex) const;

    // Set before the data source is shared, then only read.
    Environment environment_;
    std::shared_ptr<KZJOperationStack> requests_;
    std::shared_ptr<KZJMultiLayer> currentLayer_;
    platform::ObserverToken providerObserver_;

    // Main thread.
    std::weak_ptr<KZJTilesLoadingProtocol> drawerDelegate_;
    /// Loads that wait or run, by the tile they load (frame included), with their requests.
    /// Each is owned by its operation and its posted outcome, and holds the source: an
    /// outcome dropped unheard (a main loop that ends first) lets both go.
    std::unordered_map<KZJTilePosition, std::weak_ptr<SharedLoad>> loads_;

    mutable std::mutex mutex_;
    // Under mutex_.
    std::vector<std::string> mrlTimeStemps_;
    std::map<std::string, std::vector<std::string>> sublayersTimeStemps_;
    // Merges run on several threads; a merge publishes only if no later-started one has.
    std::uint64_t mergesStarted_ = 0;
    std::uint64_t mergePublished_ = 0;
};

}  // namespace engine
