#pragma once

#include <cmath>

#include "engine/foundation/util/KZJConstants.hpp"
#include "platform/map/MapView.hpp"

namespace engine {

/// The map's zoom level as the engine counts it: the world's width in screen points, as a
/// power of two of the tile size (256 points), rounded.
inline int geoMapZoomLevel(const platform::map::MapView& mapView) {
    const double width = mapView.visibleMapRect().size.width;
    if (width <= 0) return 0;
    const double worldPoints = mapView.frame().size.width * platform::map::kMapSizeWorldSide / width;
    if (!(worldPoints > 0)) return 0;
    return static_cast<int>(std::lround(std::log2(worldPoints / gTileSize)));
}

}  // namespace engine
