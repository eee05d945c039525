#pragma once

#include "engine/mapview/TileRequest.hpp"

namespace engine {

/// Outcome of a tile request, told with the request its drawer made. Callbacks arrive on
/// background threads; the optional ones do nothing by default.
class KZJTilesLoadingProtocol {
public:
    virtual ~KZJTilesLoadingProtocol() = default;
    virtual void loadingDidSucceed(const TileRequest& request) = 0;
    virtual void loadingDidFail(const TileRequest&) {}
    virtual void loadingDidCancel(const TileRequest&) {}
};

}  // namespace engine
