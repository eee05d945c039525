/*
 * Runs a load in up to three steps: look the key up in the cache chain, send the request if
 * nothing there answers it, and let the chain settle the reply against any stale copy. Only a
 * verdict travels back through these steps; the parsed value is left behind by the check that the
 * loading templates supply. The asynchronous path defers all of this to a queue or the main run
 * loop, while the synchronous one does it on the calling thread.
 */
#include "platform/net/ResourceLoader.hpp"

#include <nlohmann/json.hpp>

#include "platform/foundation/OperationQueue.hpp"
#include "platform/foundation/RunLoop.hpp"

namespace platform::net {

namespace {

/// The request that goes out: the chain keeps the reply, so the client must not.
Request forNetwork(Request request) {
    request.cachePolicy = CachePolicy::ReloadIgnoringLocalCacheData;
    return request;
}

}  // namespace

ResourceLoader::ResourceLoader(HttpClient& client, std::shared_ptr<ResourceStore> store)
    : client_(client), chain_(std::move(store)) {}

platform::Result<Response> ResourceLoader::requireSuccess(const Response& response) {
    if (response.status < 200 || response.status >= 300) {
        return platform::Error{kLoaderErrorDomain, kLoaderErrorHTTPStatus,
                               "The server answered with status " + std::to_string(response.status) + ".",
                               nlohmann::json{{"status", response.status}}};
    }
    return response;
}

void ResourceLoader::load(Request request, Completion<Response> completion, platform::OperationQueue* queue,
                          std::string key) {
    // `Response` is spelled out because the type cannot be deduced from a plain function passed as
    // the parser.
    load<Response>(std::move(request), requireSuccess, std::move(completion), queue, std::move(key));
}

void ResourceLoader::fetch(Request request, ReplyCheck check, Verdict done, platform::OperationQueue* queue,
                           std::string key) {
    // Must come before the capture below, which moves `request` and its URL away.
    if (key.empty()) key = request.url;
    // The chain is copied and the client held by pointer, so pending work does not use the loader
    // itself, but the client and `queue` must still exist when it runs.
    auto work = [client = &client_, chain = chain_, request = std::move(request), check = std::move(check),
                 done = std::move(done), queue, key = std::move(key)]() mutable {
        auto found = chain.lookup(key, request, check);
        // An empty success carries no reply, so the check must already have accepted the cached
        // one and stored its parsed value.
        if (found.answer) return done({});
        auto settle = [chain, request, stale = std::move(found.stale), check, done, key](Reply reply) mutable {
            done(chain.settle(key, request, std::move(stale), std::move(reply), check).verdict);
        };
        // Only the outgoing copy has its cache policy changed; the look-up and the settling see
        // the caller's own.
        client->send(forNetwork(request), std::move(settle), queue);
    };
    if (queue) {
        queue->addOperation(std::move(work));
    } else {
        platform::dispatchMain(std::move(work));
    }
}

platform::Result<void> ResourceLoader::fetchSync(Request request, const ReplyCheck& check, std::string key) {
    if (key.empty()) key = request.url;
    auto found = chain_.lookup(key, request, check);
    if (found.answer) return {};
    auto reply = client_.sendSync(forNetwork(request));
    return chain_.settle(key, request, std::move(found.stale), std::move(reply), check).verdict;
}

}  // namespace platform::net
