#include "engine/mapview/KZJLoadTileOperation.hpp"

#include <algorithm>

#include "engine/connectivity/ConnectionManagerRequestConstructor.hpp"
#include "engine/connectivity/KZJCache.hpp"
#include "engine/connectivity/KZJConnectionManager.hpp"
#include "engine/datasources/KZJEngineContext.hpp"
#include "engine/services/KZJConstants.hpp"
#include "engine/services/KZJUtilString.hpp"
#include "platform/foundation/Log.hpp"
#include "platform/net/HttpClient.hpp"

namespace engine {
namespace {

// Outcome callbacks run off the download workers, never on the main thread.
platform::OperationQueue& callbackQueue() {
    static auto* queue = new platform::OperationQueue("tile loading callbacks", 4);  // lives for the process
    return *queue;
}

std::string orNull(const std::optional<std::string>& text) {
    return text ? *text : "(null)";
}

}  // namespace

KZJLoadTileOperation::Environment KZJLoadTileOperation::Environment::forContext(
    const std::shared_ptr<KZJEngineContext>& context) {
    return {&context->cache(), context->connectionManager().dataRequestDelegate(), &context->http(), context};
}

KZJLoadTileOperation::Environment KZJLoadTileOperation::Environment::defaults() {
    return forContext(KZJEngineContext::shared());
}

KZJLoadTileOperation::KZJLoadTileOperation(KZJTileDownloadList requestData,
                                           std::shared_ptr<KZJTilesLoadingProtocol> delegate, nlohmann::json object,
                                           Environment environment)
    : requestData_(std::move(requestData)),
      delegate_(std::move(delegate)),
      object_(std::move(object)),
      environment_(std::move(environment)) {}

void KZJLoadTileOperation::waitUntilOutcomesDelivered() {
    callbackQueue().waitUntilAllOperationsAreFinished();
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
        if (!loadEntry(folder, entry)) allDone = false;
    }
    notify(allDone && !isCancelled() ? Outcome::Success : Outcome::Failure);
}

bool KZJLoadTileOperation::loadEntry(const std::string& folder, const KZJTileDownload& entry) {
    KZJCache& cache = *environment_.cache;
    const std::string url = KZJUtilString::addressForLog(orNull(entry.url));
    auto cancelledLine = [&] {
        platform::log("TILE LOADER FAILED: Cancelled updating tile for LOD: " + std::to_string(entry.position.Z) +
                      ", URL: " + url);
    };
    if (cache.isTileWithName(folder, entry.position, entry.version)) return true;
    if (!entry.url || !entry.version || folder.empty()) {
        platform::log("TILE LOADER FAILED: no url = " + url + " or version = " + orNull(entry.version));
        cancelledLine();
        return false;
    }
    const int tries = std::max(1, environment_.hooks ? environment_.hooks->downloadTileDataTryCount() : 0);
    platform::net::Reply reply = platform::Error{};
    auto succeeded = [&reply] { return reply.ok() && reply->status == kHTTPResponseCodeOK; };
    int attempts = 0;
    while (attempts < tries) {
        ++attempts;
        platform::net::Request request;
        request.url = *entry.url;
        request.cachePolicy = platform::net::CachePolicy::ReloadIgnoringLocalCacheData;
        request.timeoutSeconds = gTimeoutURLConnection;
        if (environment_.hooks) request = environment_.hooks->addCookieToRequest(std::move(request));
        reply = environment_.http->sendSync(request);
        if (succeeded()) break;
        platform::log("TILE LOADER: Can't load tile from " + url +
                      ". Response Code=" + std::to_string(reply.ok() ? reply->status : 0) +
                      " error Description=" + (reply.ok() ? std::string("(null)") : reply.error().description));
    }
    if (attempts > 1) {
        platform::log("TILE LOADER: performed " + std::to_string(attempts) + " attempts of loading URL: " + url);
    }
    // A body the cache refuses (an error page, a truncated image) is a failed download: it
    // is not kept, and this request is over.
    if (succeeded() && cache.setTileWithName(folder, entry.position, entry.version, reply->body)) return true;
    cancelledLine();
    return false;
}

void KZJLoadTileOperation::notify(Outcome outcome) {
    if (reported_.exchange(true) || !delegate_) return;
    callbackQueue().addOperation([delegate = delegate_, object = object_, outcome] {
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
    });
}

}  // namespace engine
