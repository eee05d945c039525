#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/mapview/KZJLoadTileOperation.hpp"
#include "engine/mapview/KZJOperationStack.hpp"
#include "engine/mapview/KZJTileHash.hpp"
#include "engine/mapview/KZJTilesLoadingProtocol.hpp"
#include "engine/mapview/TileRequest.hpp"
#include "engine/services/KZJTilePosition.hpp"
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
/// Every request reports exactly one outcome to its drawer: a request that queues nothing
/// fails at once, a request whose tile needs both a direct and an over-zoom download is
/// told once when both have ended, and a failed over-zoom download closes its waiting tile.
///
/// The map's tile workers ask it for tiles, the download outcomes arrive on the tile
/// loader's callback workers and the timeline is merged on the providers' threads, so its
/// state (timeline, drawer, waiting tiles) sits under one plain lock. The lock is held only
/// around that state: never while calling a provider, the cache, a delegate or the
/// notification centre. The `…Locked` helpers expect it held.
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

    // Requests and over-zoom.
    /// Queues the downloads the request's tile (its position, frame included) needs.
    void loadImagesForTileWithPosition(const TileRequest& request);
    std::vector<KZJTilePosition> getTileChildPositionsFor(const KZJTilePosition& parent) const;
    void performClippingTile(const KZJTilePosition& parent, const KZJLayer& sublayer, const std::string& version);
    void removeParentTileFromHash(const TileRequest& request);

    // Over-zoom downloads report here.
    void loadingDidSucceed(const TileRequest& request) override;
    void loadingDidFail(const TileRequest& request) override;
    void loadingDidCancel(const TileRequest& request) override;

    std::shared_ptr<KZJTilesLoadingProtocol> drawerDelegate() const;
    void setDrawerDelegate(std::weak_ptr<KZJTilesLoadingProtocol> delegate);
    const std::shared_ptr<KZJMultiLayer>& currentLayer() const { return currentLayer_; }
    KZJCache& cache() const { return *environment_.cache; }
    const std::shared_ptr<KZJOperationStack>& requests() const { return requests_; }
    /// Blocks until the queued downloads have run and their outcomes (and cuts) are done;
    /// whoever owns the cache waits so before letting it go.
    void waitUntilRequestsFinished() const;
    /// Copies of the over-zoom bookkeeping, for tests.
    KZJTileHash childTilesWaitingForUpdate() const;
    KZJTileHash parentTilesAreLoadedNow() const;

private:
    /// Who hears about a request: the drawer current at report time (none), a fixed
    /// receiver, or nobody (a null receiver: the request was answered otherwise).
    using Reporter = std::optional<std::shared_ptr<KZJTilesLoadingProtocol>>;
    /// One over-zoomed request, answered once: by the first cut of its parent or by the end
    /// of its own parent download, whichever comes first.
    struct RequestState {
        TileRequest request;
        Reporter reporter;
        std::atomic<bool> answered{false};
    };
    class OverZoomRequest;

    KZJTilesDataSource(std::shared_ptr<KZJMultiLayer> layer, Environment environment);
    void start();
    std::vector<std::shared_ptr<KZJLayer>> providedSublayers() const;
    void overZoomEnded(const TileRequest& request, bool cancelled);
    void report(const Reporter& reporter, const TileRequest& request, int outcome);
    void answer(const std::shared_ptr<RequestState>& state, int outcome, const TileRequest& told);
    std::optional<std::string> versionForLayerLocked(const std::string& layerId, std::size_t loopIndex) const;
    std::vector<KZJTilePosition> childPositionsLocked(const KZJTilePosition& parent) const;

    // Set before the data source is shared, then only read.
    Environment environment_;
    std::shared_ptr<KZJOperationStack> requests_;
    std::shared_ptr<KZJMultiLayer> currentLayer_;
    platform::ObserverToken providerObserver_;

    mutable std::mutex mutex_;
    // Under mutex_.
    KZJTileHash parentTilesAreLoadedNow_;
    KZJTileHash childTilesWaitingForUpdate_;
    std::unordered_map<std::uint64_t, std::shared_ptr<RequestState>> childStates_;
    std::weak_ptr<KZJTilesLoadingProtocol> drawerDelegate_;
    std::vector<std::string> mrlTimeStemps_;
    std::map<std::string, std::vector<std::string>> sublayersTimeStemps_;
    // Merges run on several threads; a merge publishes only if no later-started one has.
    std::uint64_t mergesStarted_ = 0;
    std::uint64_t mergePublished_ = 0;
};

}  // namespace engine
