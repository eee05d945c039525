#pragma once

#include "engine/mapview/TileOutcome.hpp"
#include "engine/mapview/TileRequest.hpp"
#include "platform/foundation/Error.hpp"

namespace engine {

/// Outcome of a tile request, told on the main thread with the request its drawer made. The
/// optional calls do nothing by default.
class KZJTilesLoadingProtocol {
public:
    virtual ~KZJTilesLoadingProtocol() = default;
    virtual void loadingDidSucceed(const TileRequest& request) = 0;
    /// `error` says why the tile is not in the cache.
    virtual void loadingDidFail(const TileRequest&, const platform::Error&) {}
    virtual void loadingDidCancel(const TileRequest&) {}

    /// Tells an outcome through the call it stands for.
    void loadingDidFinish(const TileOutcome& outcome) {
        if (outcome.tile)
            loadingDidSucceed(outcome.request);
        else if (outcome.isCancelled())
            loadingDidCancel(outcome.request);
        else
            loadingDidFail(outcome.request, outcome.tile.error());
    }
};

}  // namespace engine
