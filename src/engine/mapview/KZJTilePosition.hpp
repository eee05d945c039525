#pragma once

#include <cstdint>
#include <string>

namespace engine {

/// One map tile: column, row counted from the south edge of the world, zoom level and
/// animation frame (an index into the layer's merged frame timeline).
struct KZJTilePosition {
    std::int32_t X = 0;
    std::int32_t Y = 0;
    std::int32_t Z = 0;
    std::uint32_t loopIndex = 0;

    /// The position of requests that are not tiles.
    static KZJTilePosition zeroPosition() { return {}; }

    friend bool operator==(const KZJTilePosition&, const KZJTilePosition&) = default;

    std::string description() const {
        return "Tile position = (" + std::to_string(X) + ", " + std::to_string(Y) + ") " + std::to_string(Z) +
               ", loop = " + std::to_string(loopIndex);
    }
};

}  // namespace engine
