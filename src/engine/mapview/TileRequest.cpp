/*
 * Hashes tile positions and tile requests, so that both can be keys of unordered containers. A
 * request's hash starts from its position's and folds in either the five numbers of its map area
 * or a fixed 1. Each fold depends on the seed so far, so the order of the folds is part of the
 * result.
 */
#include "engine/mapview/TileRequest.hpp"

namespace {

// boost's hash_combine constant: spreads each part over the whole word.
void combine(std::size_t& seed, std::size_t value) {
    seed ^= value + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2);
}

template <class T>
std::size_t hashOf(const T& value) {
    return std::hash<T>{}(value);
}

}  // namespace

std::size_t std::hash<engine::KZJTilePosition>::operator()(const engine::KZJTilePosition& position) const noexcept {
    std::size_t seed = 0;
    combine(seed, hashOf(position.X));
    combine(seed, hashOf(position.Y));
    combine(seed, hashOf(position.Z));
    combine(seed, hashOf(position.loopIndex));
    return seed;
}

std::size_t std::hash<engine::TileRequest>::operator()(const engine::TileRequest& request) const noexcept {
    std::size_t seed = hashOf(request.position);
    if (request.mapArea) {
        // Equal areas hash alike: +0.0 and -0.0 compare equal, so both hash as 0.
        auto number = [](double value) { return value == 0 ? std::size_t{0} : hashOf(value); };
        const auto& rect = request.mapArea->mapRect;
        for (double value : {rect.origin.x, rect.origin.y, rect.size.width, rect.size.height,
                             static_cast<double>(request.mapArea->zoomScale)}) {
            combine(seed, number(value));
        }
    } else {
        // Without this step a bare tile's request would hash exactly like its position.
        combine(seed, 1);
    }
    return seed;
}
