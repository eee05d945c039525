#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/foundation/geometry/KZJTilePosition.hpp"
#include "engine/mapview/TileRequest.hpp"

namespace engine {

/// A set of tiles, or map of tiles to the requests that asked for them, keyed by position
/// with the frame left out: one key stands for the tile in every frame. A plain value: an
/// owner that shares it between threads keeps it under its own lock.
class KZJTileHash {
public:
    /// (Z << 56) | ((X & 0x0FFFFFFF) << 28) | (Y & 0x0FFFFFFF), Z's lowest 8 bits.
    static std::uint64_t keyForTileWithPosition(const KZJTilePosition& position);
    /// The key of the tile a request asks for.
    static std::uint64_t keyForRequest(const TileRequest& request) { return keyForTileWithPosition(request.position); }

    void addTileWithPosition(const KZJTilePosition& position);
    void addObject(TileRequest object, const KZJTilePosition& position);
    bool checkTileWithPosition(const KZJTilePosition& position) const;
    /// The request stored for the tile; none when absent or a plain member.
    std::optional<TileRequest> getObjectWithPosition(const KZJTilePosition& position) const;
    std::optional<TileRequest> objectForKey(std::uint64_t key) const;
    std::vector<std::uint64_t> allKeys() const;
    void removeTileWithPosition(const KZJTilePosition& position);
    std::size_t count() const;
    void clear();

private:
    // A plain member (a tile in the set) holds no request.
    std::unordered_map<std::uint64_t, std::optional<TileRequest>> hash_;
};

}  // namespace engine
