#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/services/KZJTilePosition.hpp"

namespace engine {

/// A thread-safe set or map of tiles keyed by position, the frame left out: one key stands
/// for the tile in every frame. Callers that need a test and an action as one step hold
/// `mutex()` around them (it is recursive, so the hash's own calls nest inside).
class KZJTileHash {
public:
    /// (Z << 56) | ((X & 0x0FFFFFFF) << 28) | (Y & 0x0FFFFFFF), Z's lowest 8 bits.
    static std::uint64_t keyForTileWithPosition(const KZJTilePosition& position);

    void addTileWithPosition(const KZJTilePosition& position);
    void addObject(nlohmann::json object, const KZJTilePosition& position);
    bool checkTileWithPosition(const KZJTilePosition& position) const;
    std::optional<nlohmann::json> getObjectWithPosition(const KZJTilePosition& position) const;
    std::optional<nlohmann::json> objectForKey(std::uint64_t key) const;
    std::vector<std::uint64_t> allKeys() const;
    void removeTileWithPosition(const KZJTilePosition& position);
    std::size_t count() const;
    void clear();

    std::recursive_mutex& mutex() const { return mutex_; }

private:
    mutable std::recursive_mutex mutex_;
    std::unordered_map<std::uint64_t, nlohmann::json> hash_;
};

}  // namespace engine
