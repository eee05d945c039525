#pragma once

#include <optional>
#include <string>

#include "platform/foundation/Date.hpp"
#include "platform/net/HttpClient.hpp"

namespace platform::net {

/// A reply kept by a store, with what decides whether it may still be used as is.
struct CachedUrlResponse {
    Response response;
    platform::Date storedAt;
    /// Cache-Control max-age of the reply; none when it gave none (or said no-cache).
    std::optional<double> maxAgeSeconds;

    /// Young enough to answer without asking the server.
    bool isFresh(platform::Date now) const;
};

/// What a reply's Cache-Control header asks of caches.
struct CacheControl {
    bool noStore = false;
    bool noCache = false;
    /// Reset when no-cache is given: such a reply is kept but never fresh.
    std::optional<double> maxAge;

    static CacheControl of(const Response& response);
};

/// Where the loader chain keeps replies by key: a memory layer, a disk layer or both, with
/// the keeper's own rules of what it accepts, how it names entries and when they expire.
/// Implementations are thread-safe; a reply they refuse is simply not kept.
class ResourceStore {
public:
    virtual ~ResourceStore() = default;

    virtual std::optional<CachedUrlResponse> cachedResponse(const std::string& key) = 0;
    /// Keeps `response` under `key` when the store's rules allow it; answers whether it did.
    virtual bool storeCachedResponse(const std::string& key, const Response& response) = 0;
    virtual void removeCachedResponse(const std::string& key) = 0;
};

}  // namespace platform::net
