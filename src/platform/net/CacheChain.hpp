#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Result.hpp"
#include "platform/net/HttpClient.hpp"
#include "platform/net/ResourceStore.hpp"

namespace platform::net {

/// A caller's check of a reply. It runs before a reply from the network is kept and before
/// a kept reply is served, so nothing it rejects is ever answered from a store.
using ReplyCheck = std::function<platform::Result<void>(const Response&)>;

/// The cache steps of the loader chain, around one network exchange: `lookup` before it,
/// `settle` after it. `HttpClient` and `ResourceLoader` both run their cached GETs through
/// these steps, so the rules live in one place:
///
/// - `ReloadIgnoringLocalCacheData`, and any method but GET, neither read nor keep.
/// - `ReturnCacheDataElseLoad`: any kept reply answers. `UseProtocolCachePolicy`: a fresh
///   one answers; a stale one with an ETag or a Last-Modified date makes the request
///   conditional (If-None-Match, If-Modified-Since), and a 304 then completes it: the kept
///   body with the new headers, kept again with a fresh age.
/// - What the store keeps is up to the store (an error or an HTTP error status never is);
///   a reply the check rejects is never kept, and a kept one it rejects is removed.
///
/// Copies share the store. A null store caches nothing.
class CacheChain {
public:
    explicit CacheChain(std::shared_ptr<ResourceStore> store);

    struct Lookup {
        /// The kept reply that answers the request, already accepted by the check.
        std::optional<Response> answer;
        /// The stale entry the request was made conditional on, for `settle`.
        std::optional<CachedUrlResponse> stale;
    };
    /// Consults the store for `key`; may add validators to `request`.
    Lookup lookup(const std::string& key, Request& request, const ReplyCheck& check) const;

    struct Settled {
        Reply response;
        /// The check's verdict on `response` (success when there is no check); the transport
        /// error when no reply arrived.
        platform::Result<void> verdict;
    };
    /// Turns the network's `reply` to `request` into the caller's reply and keeps it when it
    /// may be kept.
    Settled settle(const std::string& key, const Request& request, std::optional<CachedUrlResponse> stale, Reply reply,
                   const ReplyCheck& check) const;

    const std::shared_ptr<ResourceStore>& store() const { return store_; }

private:
    bool applies(const Request& request) const;

    std::shared_ptr<ResourceStore> store_;
};

}  // namespace platform::net
