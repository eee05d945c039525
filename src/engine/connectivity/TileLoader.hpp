#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "engine/foundation/geometry/KZJTilePosition.hpp"
#include "platform/foundation/Result.hpp"
#include "platform/net/ResourceLoader.hpp"

namespace engine {

class ConnectionManagerRequestConstructor;
class KZJCache;

/// Error domain of tile loads; transport failures keep the platform's own.
inline constexpr const char* kTileLoaderErrorDomain = "engine.tiles";
/// Largest tile reply read, compressed or not: a 256-pixel tile is tens of kilobytes and a
/// 512-pixel tile of the densest imagery under one megabyte. About twenty tiles load at
/// once, so under the general 64 MB cap a service whose replies never end (or a gzip bomb)
/// held over a gigabyte before each refusal.
inline constexpr std::size_t kMaxTileBytes = std::size_t{2} << 20;

enum TileLoaderErrorCode : long {
    /// The tile has no address, no version, or a folder or version that cannot name a file.
    kTileErrorNoAddress = 1,
    /// The service answered with a status other than 200 (`userInfo["status"]`).
    kTileErrorHTTPStatus = 2,
    /// A 200 reply that is not a complete image: never kept, and not asked for again.
    kTileErrorNotAnImage = 3,
    /// The tile arrived but the cache could not keep it (its layer folder is gone, or the
    /// write failed).
    kTileErrorNotKept = 4,
    /// The request was dropped before it ran (the request stack overflowed or was emptied).
    kTileErrorCancelled = 5,
    /// A sublayer's data provider is not ready, so its tile cannot be named yet.
    kTileErrorNoProvider = 6,
};

/// The engine's one way to have a tile in the tile cache: the loader chain over the cache's
/// tile store (`KZJCache::tileStore`), so a kept tile answers without the network (offline
/// too), only complete images are kept or served, and the store names and writes the file.
/// Around the chain it keeps the tile service's rules from the connection manager's request
/// hooks: their cookie on every request, their attempt count for a tile that does not
/// arrive (a reply that is no image, or larger than `kMaxTileBytes`, is final), 20 s per
/// attempt, and the tile loader's log lines (addresses without their query, which may carry
/// a token).
///
/// Loads block the calling thread (a worker of a tile request stack); one loader serves
/// many workers at once.
class TileLoader {
public:
    /// `cache` and `http` must outlive the loader; without hooks a tile gets one attempt
    /// and no cookie.
    TileLoader(KZJCache& cache, platform::net::HttpClient& http,
               std::shared_ptr<ConnectionManagerRequestConstructor> hooks);

    /// Makes sure the tile of `position` and `version` is in the layer folder `folder`,
    /// fetching it from `url` when it is not.
    platform::Result<void> loadTile(const std::string& folder, const KZJTilePosition& position,
                                    const std::optional<std::string>& version,
                                    const std::optional<std::string>& url) const;

    /// Attempts per missing tile: the hooks' `downloadTileDataTryCount`, at least one.
    int attemptCount() const;

private:
    platform::Result<void> fetch(const std::string& folder, const KZJTilePosition& position, const std::string& version,
                                 const std::string& url, const std::string& key) const;

    KZJCache& cache_;
    std::shared_ptr<ConnectionManagerRequestConstructor> hooks_;
    mutable platform::net::ResourceLoader loader_;
};

}  // namespace engine
