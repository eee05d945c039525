#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "engine/foundation/geometry/KZJTilePosition.hpp"
#include "engine/mapview/KZJTilesLoadingProtocol.hpp"
#include "engine/mapview/TileRequest.hpp"
#include "platform/foundation/OperationQueue.hpp"
#include "platform/foundation/Result.hpp"

namespace platform::net {
class HttpClient;
}

namespace engine {

class ConnectionManagerRequestConstructor;
class KZJCache;
class KZJEngineContext;
class TileLoader;

/// Has the tiles of one request in the tile cache (blocking, on a worker of the request
/// stack) and posts its one outcome to the main loop, where its delegate hears it. Its inputs
/// are values taken on the main thread when the request was queued: the request and, per
/// sublayer, the tile to load with its version and address. A tile above the request's zoom
/// is a parent: once it is in the cache, the requested tile is cut out of it here, off the
/// main thread. The tile loader does the loading: the cache first, the attempts, the checks
/// and the log lines.
class KZJLoadTileOperation : public platform::Operation {
public:
    /// How tiles are loaded: the tile loader over an engine context's tile cache, request
    /// hooks and HTTP client (`forContext`, which also keeps the context alive while an
    /// operation holds the environment). Without a loader every tile fails.
    struct Environment {
        std::shared_ptr<const TileLoader> loader;
        std::shared_ptr<const KZJEngineContext> context;
        /// Where over-zoomed tiles are cut and kept: the loader's cache.
        KZJCache* cache = nullptr;
        static Environment forContext(const std::shared_ptr<KZJEngineContext>& context);
        /// A loader over parts the caller keeps alive (tests and benchmarks).
        static Environment forParts(KZJCache& cache, platform::net::HttpClient& http,
                                    std::shared_ptr<ConnectionManagerRequestConstructor> hooks);
    };

    KZJLoadTileOperation(KZJTileDownloadList requestData, std::shared_ptr<KZJTilesLoadingProtocol> delegate,
                         TileRequest object, Environment environment);
    ~KZJLoadTileOperation() override;

    /// Marks the operation cancelled; one that has not started posts its cancelled outcome
    /// now and will not run.
    void cancel() override;

    const TileRequest& object() const { return object_; }
    /// Whether one of the operation's tiles is at that position (all four fields).
    bool isContainTilePosition(const KZJTilePosition& position) const;

protected:
    void main() override;

private:
    /// Loads one sublayer's tile, and cuts the requested tile out of it when it is a parent.
    platform::Result<void> load(const std::string& folder, const KZJTileDownload& entry) const;
    /// Posts the outcome to the main loop; only the first outcome of the operation is told.
    void notify(platform::Result<void> tile);

    const KZJTileDownloadList requestData_;
    std::shared_ptr<KZJTilesLoadingProtocol> delegate_;
    const TileRequest object_;
    Environment environment_;
    std::atomic<bool> reported_{false};
};

}  // namespace engine
