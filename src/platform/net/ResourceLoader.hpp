#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Result.hpp"
#include "platform/net/CacheChain.hpp"
#include "platform/net/HttpClient.hpp"

namespace platform {
class OperationQueue;
}

namespace platform::net {

/// Error domain of replies that arrived but are not the resource (an HTTP error status).
inline constexpr const char* kLoaderErrorDomain = "platform.net.loader";
enum LoaderErrorCode : long {
    /// `userInfo["status"]` holds the status.
    kLoaderErrorHTTPStatus = 1,
};

/// The one way resources are fetched and kept: the store's layers (memory, then disk), then
/// the network through an `HttpClient`, with revalidation of stale replies and the caller's
/// parse as the check (`CacheChain`). A reply the parse rejects is never kept; a kept reply
/// it rejects is removed and fetched afresh. Each user brings its own policy: the store (the
/// URL cache's rules, the tile cache's naming and expiry), the key, the parse (JSON, image
/// decoding, tile checks) and the queue the parse runs on.
///
/// The store's look-up, the parse and the completion all run on the main run loop, or on
/// `queue` when one is given (which must outlive the load); never inside `load`.
class ResourceLoader {
public:
    template <class T>
    using Parser = std::function<platform::Result<T>(const Response&)>;
    template <class T>
    using Completion = std::function<void(platform::Result<T>)>;

    /// `client` must outlive the loader and its loads. A null `store` keeps nothing.
    ResourceLoader(HttpClient& client, std::shared_ptr<ResourceStore> store);

    /// Fetches `request` and hands `parse`'s result to `completion`. `parse` sees each reply
    /// the chain considers, HTTP error statuses included, so it decides what counts as a
    /// failure; a transport failure goes to `completion` as it is. `key` names the entry in
    /// the store; empty means the request's URL.
    template <class T>
    void load(Request request, Parser<T> parse, Completion<T> completion, platform::OperationQueue* queue = nullptr,
              std::string key = {}) {
        auto parsed = std::make_shared<std::optional<T>>();
        ReplyCheck check = [parse = std::move(parse), parsed](const Response& response) -> platform::Result<void> {
            auto result = parse(response);
            if (!result) return result.error();
            *parsed = std::move(result).value();
            return {};
        };
        fetch(
            std::move(request), std::move(check),
            [parsed, completion = std::move(completion)](platform::Result<void> verdict) {
                if (!verdict) return completion(verdict.error());
                completion(std::move(**parsed));
            },
            queue, std::move(key));
    }

    /// The same for the reply itself: a 2xx reply, else the transport's or the status's error.
    void load(Request request, Completion<Response> completion, platform::OperationQueue* queue = nullptr,
              std::string key = {});

    /// Blocks the calling thread until the parsed result is there (the look-up, the parse
    /// and the transfer all run on it).
    template <class T>
    platform::Result<T> loadSync(Request request, const Parser<T>& parse, std::string key = {}) {
        std::optional<T> parsed;
        auto verdict = fetchSync(
            std::move(request),
            [&](const Response& response) -> platform::Result<void> {
                auto result = parse(response);
                if (!result) return result.error();
                parsed = std::move(result).value();
                return {};
            },
            std::move(key));
        if (!verdict) return verdict.error();
        return std::move(*parsed);
    }

    /// A 2xx reply as it is, else a `kLoaderErrorHTTPStatus`.
    static platform::Result<Response> requireSuccess(const Response& response);

    const CacheChain& chain() const { return chain_; }

private:
    using Verdict = std::function<void(platform::Result<void>)>;
    void fetch(Request request, ReplyCheck check, Verdict done, platform::OperationQueue* queue, std::string key);
    platform::Result<void> fetchSync(Request request, const ReplyCheck& check, std::string key);

    HttpClient& client_;
    CacheChain chain_;
};

}  // namespace platform::net
