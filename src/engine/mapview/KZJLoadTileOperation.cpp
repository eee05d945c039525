#include "engine/mapview/KZJLoadTileOperation.hpp"

#include "engine/connectivity/KZJCache.hpp"
#include "engine/connectivity/KZJConnectionManager.hpp"
#include "engine/connectivity/TileLoader.hpp"
#include "engine/datasources/KZJEngineContext.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/net/HttpClient.hpp"

namespace engine {

KZJLoadTileOperation::Environment KZJLoadTileOperation::Environment::forContext(
    const std::shared_ptr<KZJEngineContext>& context) {
    auto loader = std::make_shared<const TileLoader>(context->cache(), context->http(),
                                                     context->connectionManager().dataRequestDelegate());
    return {std::move(loader), context, context->tileOutcomes()};
}

KZJLoadTileOperation::Environment KZJLoadTileOperation::Environment::forParts(
    KZJCache& cache, platform::net::HttpClient& http, std::shared_ptr<ConnectionManagerRequestConstructor> hooks) {
    return {std::make_shared<const TileLoader>(cache, http, std::move(hooks)), nullptr,
            std::make_shared<platform::OperationQueue>("tile loading callbacks", 4)};
}

void KZJLoadTileOperation::Environment::waitUntilOutcomesDelivered() const {
    if (outcomes) outcomes->waitUntilAllOperationsAreFinished();
}

KZJLoadTileOperation::KZJLoadTileOperation(KZJTileDownloadList requestData,
                                           std::shared_ptr<KZJTilesLoadingProtocol> delegate, TileRequest object,
                                           Environment environment)
    : requestData_(std::move(requestData)),
      delegate_(std::move(delegate)),
      object_(std::move(object)),
      environment_(std::move(environment)) {}

// An operation ends on a worker, and its delegate may be the map's overlay view (or hold
// it), whose looping tiles are views; the engine context waits for its own workers when it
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
    if (!isExecuting() && !isFinished()) notify(Outcome::Cancel);
}

void KZJLoadTileOperation::main() {
    if (isCancelled()) return;
    bool allDone = true;
    for (const auto& [folder, entry] : requestData_) {
        // Every entry is tried, whatever the others did: tiles that arrive stay in the cache.
        const bool loaded =
            environment_.loader && environment_.loader->loadTile(folder, entry.position, entry.version, entry.url);
        if (!loaded) allDone = false;
    }
    notify(allDone && !isCancelled() ? Outcome::Success : Outcome::Failure);
}

void KZJLoadTileOperation::notify(Outcome outcome) {
    if (reported_.exchange(true) || !delegate_ || !environment_.outcomes) return;
    auto& outcomes = *environment_.outcomes;
    outcomes.addOperation([delegate = delegate_, object = object_, outcome, queue = environment_.outcomes]() mutable {
        switch (outcome) {
            case Outcome::Success:
                delegate->loadingDidSucceed(object);
                break;
            case Outcome::Failure:
                delegate->loadingDidFail(object);
                break;
            case Outcome::Cancel:
                delegate->loadingDidCancel(object);
                break;
        }
        platform::releaseOnMain(std::move(delegate));
        // This outcome may hold the queue's last reference, and a queue cannot end inside
        // its own job, which its end would wait for.
        platform::releaseOnMain(std::move(queue));
    });
}

}  // namespace engine
