#include "engine/mapview/KZJLoadTileOperation.hpp"

#include "engine/connectivity/KZJCache.hpp"
#include "engine/connectivity/KZJConnectionManager.hpp"
#include "engine/connectivity/TileLoader.hpp"
#include "engine/context/KZJEngineContext.hpp"
#include "engine/mapview/KZJTileImageClipping.hpp"
#include "engine/mapview/TileOutcome.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/net/HttpClient.hpp"

namespace engine {

KZJLoadTileOperation::Environment KZJLoadTileOperation::Environment::forContext(
    const std::shared_ptr<KZJEngineContext>& context) {
    auto loader = std::make_shared<const TileLoader>(context->cache(), context->http(),
                                                     context->connectionManager().dataRequestDelegate());
    return {std::move(loader), context, &context->cache()};
}

KZJLoadTileOperation::Environment KZJLoadTileOperation::Environment::forParts(
    KZJCache& cache, platform::net::HttpClient& http, std::shared_ptr<ConnectionManagerRequestConstructor> hooks) {
    return {std::make_shared<const TileLoader>(cache, http, std::move(hooks)), nullptr, &cache};
}

KZJLoadTileOperation::KZJLoadTileOperation(KZJTileDownloadList requestData,
                                           std::shared_ptr<KZJTilesLoadingProtocol> delegate, TileRequest object,
                                           Environment environment)
    : requestData_(std::move(requestData)),
      delegate_(std::move(delegate)),
      object_(std::move(object)),
      environment_(std::move(environment)) {}

// An operation ends on a worker, and its delegate may be the map's tiles data source (or
// hold it), whose drawers are views; the engine context waits for its own workers when it
// goes. Neither may be destroyed here should their owners have let go meanwhile.
KZJLoadTileOperation::~KZJLoadTileOperation() {
    platform::releaseOnMain(std::move(delegate_));
    platform::releaseOnMain(std::move(environment_.context));
}

bool KZJLoadTileOperation::isContainTilePosition(const KZJTilePosition& position) const {
    for (const auto& [folder, entry] : requestData_) {
        if (entry.position == position) return true;
    }
    return false;
}

void KZJLoadTileOperation::cancel() {
    platform::Operation::cancel();
    if (!isExecuting() && !isFinished()) {
        notify(platform::Error{kTileLoaderErrorDomain, kTileErrorCancelled, "The tile request was dropped."});
    }
}

platform::Result<void> KZJLoadTileOperation::load(const std::string& folder, const KZJTileDownload& entry) const {
    if (!environment_.loader) {
        return platform::Error{kTileLoaderErrorDomain, kTileErrorNoAddress, "No tile loader."};
    }
    const bool parent = entry.position.Z < object_.position.Z;
    // An over-zoomed tile cut before is kept as any tile is: neither its parent is loaded nor
    // the cut made again.
    if (parent && environment_.cache && entry.version &&
        environment_.cache->isTileWithName(folder, object_.position, entry.version))
        return {};
    auto loaded = environment_.loader->loadTile(folder, entry.position, entry.version, entry.url);
    if (!loaded || !parent) return loaded;
    // The entry is the parent of an over-zoomed tile: the requested tile is cut out of it.
    if (!environment_.cache || !entry.version) {
        return platform::Error{kTileLoaderErrorDomain, kTileErrorNotKept, "The over-zoomed tile could not be kept."};
    }
    return KZJTileImageClipping::cutIntoCache(*environment_.cache, folder, *entry.version, entry.position,
                                              object_.position);
}

void KZJLoadTileOperation::main() {
    if (isCancelled()) return;
    platform::Result<void> tile;
    for (const auto& [folder, entry] : requestData_) {
        // Every entry is tried, whatever the others did: tiles that arrive stay in the cache.
        // The first failure is the request's reason.
        auto loaded = load(folder, entry);
        if (!loaded && tile) tile = loaded.error();
    }
    if (tile && isCancelled()) {
        tile = platform::Error{kTileLoaderErrorDomain, kTileErrorCancelled, "The tile request was cancelled."};
    }
    notify(std::move(tile));
}

void KZJLoadTileOperation::notify(platform::Result<void> tile) {
    if (reported_.exchange(true) || !delegate_) return;
    // The delegate is held by the posted outcome, which the main loop runs and destroys.
    platform::dispatchMain([delegate = delegate_, outcome = TileOutcome{object_, std::move(tile)}] {
        delegate->loadingDidFinish(outcome);
    });
}

}  // namespace engine
