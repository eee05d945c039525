#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json_fwd.hpp>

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

    /// The dictionary form that carries a tile through requests and callbacks; a dictionary
    /// without "object.position.x" gives all zeros, missing or non-number keys read as 0.
    static KZJTilePosition initFromDictionary(const nlohmann::json& dictionary);
    nlohmann::json toDictionary() const;

    /// Turns the position into its ancestor at zoom `z` (not above the current zoom); the
    /// frame stays. Rows and columns divide as unsigned numbers.
    void updateToZoom(std::int32_t z);

    friend bool operator==(const KZJTilePosition&, const KZJTilePosition&) = default;

    std::string description() const {
        return "Tile position = (" + std::to_string(X) + ", " + std::to_string(Y) + ") " + std::to_string(Z) +
               ", loop = " + std::to_string(loopIndex);
    }
};

inline constexpr char kTilePositionXKey[] = "object.position.x";
inline constexpr char kTilePositionYKey[] = "object.position.y";
inline constexpr char kTilePositionZKey[] = "object.position.z";
inline constexpr char kTileLoopIndexKey[] = "object.loopIndex";

}  // namespace engine
