#pragma once

#include <string>

#include "engine/connectivity/TileLoader.hpp"
#include "engine/mapview/TileRequest.hpp"
#include "platform/foundation/Error.hpp"
#include "platform/foundation/Result.hpp"

namespace engine {

/// What one tile request's load hands back to the main loop: the request as its drawer made
/// it, and either the tile (every sublayer's tile of it is in the cache) or the error that
/// says why not (`kTileLoaderErrorDomain` codes, or the transport's own).
struct TileOutcome {
    TileRequest request;
    platform::Result<void> tile;

    static TileOutcome failed(TileRequest request, long code, std::string description) {
        return {std::move(request), platform::Error{kTileLoaderErrorDomain, code, std::move(description)}};
    }
    bool isCancelled() const {
        return !tile && tile.error().domain == kTileLoaderErrorDomain && tile.error().code == kTileErrorCancelled;
    }
};

}  // namespace engine
