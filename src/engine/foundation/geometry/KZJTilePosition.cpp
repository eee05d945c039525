/*
 * Converts a tile position to and from its JSON form and scales it to a lower zoom. Both
 * conversions share the same four keys, so what toDictionary writes, initFromDictionary reads back
 * unchanged.
 */
#include "engine/foundation/geometry/KZJTilePosition.hpp"

#include <nlohmann/json.hpp>

#include "engine/foundation/util/KZJUtil.hpp"

namespace engine {
namespace {

std::int64_t integerAt(const nlohmann::json& dictionary, const char* key) {
    auto it = dictionary.find(key);
    if (it == dictionary.end() || !it->is_number()) return 0;
    // Fractions are cut toward zero, so 3.9 reads as 3.
    return it->is_number_float() ? static_cast<std::int64_t>(it->get<double>()) : it->get<std::int64_t>();
}

}  // namespace

KZJTilePosition KZJTilePosition::initFromDictionary(const nlohmann::json& dictionary) {
    if (!dictionary.is_object() || !dictionary.contains(kTilePositionXKey)) return {};
    return {static_cast<std::int32_t>(integerAt(dictionary, kTilePositionXKey)),
            static_cast<std::int32_t>(integerAt(dictionary, kTilePositionYKey)),
            static_cast<std::int32_t>(integerAt(dictionary, kTilePositionZKey)),
            static_cast<std::uint32_t>(integerAt(dictionary, kTileLoopIndexKey))};
}

nlohmann::json KZJTilePosition::toDictionary() const {
    return {{kTilePositionXKey, X}, {kTilePositionYKey, Y}, {kTilePositionZKey, Z}, {kTileLoopIndexKey, loopIndex}};
}

void KZJTilePosition::updateToZoom(std::int32_t z) {
    // A negative zoom, or one at or above the current level, leaves the position untouched.
    if (z >= Z || z < 0) return;
    // Each zoom step halves column and row: going from X 13, Y 6 at zoom 5 to zoom 3 divides by 4
    // and gives X 3, Y 1.
    const std::uint32_t d = KZJUtil::pow2(static_cast<unsigned>(Z - z));
    X = static_cast<std::int32_t>(static_cast<std::uint32_t>(X) / d);
    Y = static_cast<std::int32_t>(static_cast<std::uint32_t>(Y) / d);
    Z = z;
}

}  // namespace engine
