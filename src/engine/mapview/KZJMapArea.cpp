/*
 * Turns a map rect and its zoom value into tile numbers, and writes both to a JSON dictionary and
 * reads them back. The corner methods divide the rect's edges by the tile width that the zoom
 * level gives, while positionInTheWorld takes the rect itself as one tile and flips its row.
 */
#include "engine/mapview/KZJMapArea.hpp"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/foundation/util/KZJUtil.hpp"

namespace engine {
namespace {

double doubleAt(const nlohmann::json& dictionary, const char* key) {
    auto it = dictionary.find(key);
    return it != dictionary.end() && it->is_number() ? it->get<double>() : 0.0;
}

std::int32_t floorToInt(double value) {
    // Rounds down rather than toward zero, so -0.5 gives -1 and not 0. NaN and infinity give 0,
    // because casting them to an integer is undefined.
    return std::isfinite(value) ? static_cast<std::int32_t>(std::floor(value)) : 0;
}

}  // namespace

KZJMapArea KZJMapArea::initFromDictionary(const nlohmann::json& dictionary) {
    if (!dictionary.is_object() || !dictionary.contains(kMapRectOriginXKey)) return {{{0, 0}, {0, 0}}, 0};
    return {{{doubleAt(dictionary, kMapRectOriginXKey), doubleAt(dictionary, kMapRectOriginYKey)},
             {doubleAt(dictionary, kMapRectWidthKey), doubleAt(dictionary, kMapRectHeightKey)}},
            static_cast<float>(doubleAt(dictionary, kMapAreaZoomScaleKey))};
}

nlohmann::json KZJMapArea::toDictionary() const {
    return {{kMapRectOriginXKey, mapRect.origin.x},
            {kMapRectOriginYKey, mapRect.origin.y},
            {kMapRectWidthKey, mapRect.size.width},
            {kMapRectHeightKey, mapRect.size.height},
            {kMapAreaZoomScaleKey, static_cast<double>(zoomScale)}};
}

std::uint32_t KZJMapArea::countInWorldLine() const {
    // A zoom of 0 or less, of 32 or more, or NaN counts as level 0. A zoom of 5.7 counts as level
    // 5, which is 32 tiles.
    const float zoom = zoomScale > 0 && zoomScale < 32 ? zoomScale : 0;
    return KZJUtil::pow2(static_cast<unsigned>(zoom));
}

double KZJMapArea::widthInWorld() const {
    return platform::map::kMapSizeWorldSide / countInWorldLine();
}

KZJTilePosition KZJMapArea::getTopLeftTilePosition() const {
    const double w = widthInWorld();
    return {floorToInt(mapRect.origin.x / w), floorToInt(mapRect.origin.y / w), static_cast<std::int32_t>(zoomScale),
            0};
}

KZJTilePosition KZJMapArea::getBottomRightTilePosition() const {
    const double w = widthInWorld();
    return {floorToInt(mapRect.maxX() / w), floorToInt(mapRect.maxY() / w), static_cast<std::int32_t>(zoomScale), 0};
}

KZJTilePosition KZJMapArea::positionInTheWorld() const {
    const double width = mapRect.size.width, height = mapRect.size.height;
    if (!(width > 0) || !(height > 0) || !(zoomScale > 0)) return {};
    // A height of a quarter of the world makes 4 rows, so an origin y of 0 gives row 3. A zoom
    // scale of 0.25 gives level 20 - 2 = 18.
    const double rows = std::trunc(platform::map::kMapSizeWorldSide / height);
    const auto x = static_cast<std::int32_t>(std::trunc(mapRect.origin.x / width));
    const auto y = static_cast<std::int32_t>(std::trunc(rows - mapRect.origin.y / height - 1));
    const auto z = static_cast<std::int32_t>(std::trunc(20 - std::log2(1 / static_cast<double>(zoomScale))));
    return {x, y, z, 0};
}

}  // namespace engine
