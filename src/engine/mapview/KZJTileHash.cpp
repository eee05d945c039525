/*
 * Packs a tile position into one 64-bit key and stores it in a hash map, with or without a
 * request. Being present and having a request are separate facts, and no method locks.
 */
#include "engine/mapview/KZJTileHash.hpp"

namespace engine {

std::uint64_t KZJTileHash::keyForTileWithPosition(const KZJTilePosition& position) {
    // The fields take 8 + 28 + 28 bits and cannot overlap: Z=3, X=5, Y=2 gives (3 << 56) | (5 <<
    // 28) | 2. The mask confines a negative value to its field, so X=-1 becomes 0x0FFFFFFF.
    const auto z = static_cast<std::uint64_t>(static_cast<std::uint32_t>(position.Z) & 0xFF);
    const auto x = static_cast<std::uint64_t>(static_cast<std::uint32_t>(position.X) & 0x0FFFFFFF);
    const auto y = static_cast<std::uint64_t>(static_cast<std::uint32_t>(position.Y) & 0x0FFFFFFF);
    return (z << 56) | (x << 28) | y;
}

void KZJTileHash::addTileWithPosition(const KZJTilePosition& position) {
    const auto key = keyForTileWithPosition(position);
    // Overwrites: a request already stored for this tile is lost.
    hash_[key] = std::nullopt;
}

void KZJTileHash::addObject(TileRequest object, const KZJTilePosition& position) {
    const auto key = keyForTileWithPosition(position);
    hash_[key] = std::move(object);
}

bool KZJTileHash::checkTileWithPosition(const KZJTilePosition& position) const {
    const auto key = keyForTileWithPosition(position);
    return hash_.count(key) > 0;
}

std::optional<TileRequest> KZJTileHash::getObjectWithPosition(const KZJTilePosition& position) const {
    return objectForKey(keyForTileWithPosition(position));
}

std::optional<TileRequest> KZJTileHash::objectForKey(std::uint64_t key) const {
    auto it = hash_.find(key);
    // Empty for both an absent key and a plain member; `checkTileWithPosition` tells them apart.
    return it == hash_.end() ? std::nullopt : it->second;
}

std::vector<std::uint64_t> KZJTileHash::allKeys() const {
    std::vector<std::uint64_t> keys;
    keys.reserve(hash_.size());
    for (const auto& [key, object] : hash_) keys.push_back(key);
    return keys;
}

void KZJTileHash::removeTileWithPosition(const KZJTilePosition& position) {
    const auto key = keyForTileWithPosition(position);
    hash_.erase(key);
}

std::size_t KZJTileHash::count() const {
    return hash_.size();
}

void KZJTileHash::clear() {
    hash_.clear();
}

}  // namespace engine
