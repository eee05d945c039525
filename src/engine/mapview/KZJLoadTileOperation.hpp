#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "engine/mapview/KZJTilesLoadingProtocol.hpp"
#include "engine/mapview/TileRequest.hpp"
#include "engine/services/KZJTilePosition.hpp"
#include "platform/foundation/OperationQueue.hpp"

namespace platform::net {
class HttpClient;
}

namespace engine {

class ConnectionManagerRequestConstructor;
class KZJCache;
class KZJEngineContext;
class TileLoader;

/// Has the tiles of one request loaded into the tile cache (blocking, on a worker of the
/// request stack) and then tells its delegate, once, whether all of them are there. The
/// tile loader does the loading: the cache first, the attempts, the checks and the log
/// lines.
class KZJLoadTileOperation : public platform::Operation {
public:
    /// How tiles are loaded: the tile loader over an engine context's tile cache, request
    /// hooks and HTTP client (`forContext`, which also keeps the context alive while an
    /// operation holds the environment). Without a loader every tile fails.
    struct Environment {
        std::shared_ptr<const TileLoader> loader;
        std::shared_ptr<const KZJEngineContext> context;
        /// Where the outcomes are told, off the download workers: the context's queue, or one
        /// of the environment's own. Each operation and each outcome it queues holds it, so
        /// it lasts until the last outcome has run, whoever lets go of the operation first.
        std::shared_ptr<platform::OperationQueue> outcomes;
        /// Blocks until every outcome told so far has been delivered (teardown and tests).
        void waitUntilOutcomesDelivered() const;
        static Environment forContext(const std::shared_ptr<KZJEngineContext>& context);
        /// A loader over parts the caller keeps alive (tests and benchmarks).
        static Environment forParts(KZJCache& cache, platform::net::HttpClient& http,
                                    std::shared_ptr<ConnectionManagerRequestConstructor> hooks);
    };

    KZJLoadTileOperation(KZJTileDownloadList requestData, std::shared_ptr<KZJTilesLoadingProtocol> delegate,
                         TileRequest object, Environment environment);
    ~KZJLoadTileOperation() override;

    /// Marks the operation cancelled; one that has not started reports `loadingDidCancel`
    /// now (on a background thread) and will not run.
    void cancel() override;

    const TileRequest& object() const { return object_; }
    /// Whether one of the operation's tiles is at that position (all four fields).
    bool isContainTilePosition(const KZJTilePosition& position) const;

protected:
    void main() override;

private:
    enum class Outcome { Success, Failure, Cancel };
    /// Reports on a background thread; only the first outcome of the operation is told.
    void notify(Outcome outcome);

    KZJTileDownloadList requestData_;
    std::shared_ptr<KZJTilesLoadingProtocol> delegate_;
    TileRequest object_;
    Environment environment_;
    std::atomic<bool> reported_{false};
};

}  // namespace engine
