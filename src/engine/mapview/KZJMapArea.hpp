#pragma once

#include <cstdint>

#include <nlohmann/json_fwd.hpp>

#include "engine/foundation/geometry/KZJTilePosition.hpp"
#include "platform/map/MapGeometry.hpp"

namespace engine {

/// A piece of the map and a zoom value: either the map framework's zoom scale of one tile's
/// draw request, or a whole zoom level (the visible rect at the current zoom). Works out
/// which tiles cover it.
struct KZJMapArea {
    platform::map::MapRect mapRect = platform::map::kMapRectNull;
    float zoomScale = 0;

    KZJMapArea() = default;
    KZJMapArea(const platform::map::MapRect& rect, float zoom) : mapRect(rect), zoomScale(zoom) {}

    /// A dictionary without "mapRect.origin.x" gives all zeros; other keys missing read as 0.
    static KZJMapArea initFromDictionary(const nlohmann::json& dictionary);
    nlohmann::json toDictionary() const;

    /// Tiles per row at the zoom level held (the zoom value truncated).
    std::uint32_t countInWorldLine() const;
    /// One tile's width in map points.
    double widthInWorld() const;
    /// Top-left and bottom-right tiles, rows counted from the north; both ends inclusive, so
    /// a right or bottom edge on a tile border takes the next column or row.
    KZJTilePosition getTopLeftTilePosition() const;
    KZJTilePosition getBottomRightTilePosition() const;
    /// The tile of an area that is one tile of a draw request, row counted from the south.
    KZJTilePosition positionInTheWorld() const;

    friend bool operator==(const KZJMapArea&, const KZJMapArea&) = default;
};

inline constexpr char kMapRectOriginXKey[] = "mapRect.origin.x";
inline constexpr char kMapRectOriginYKey[] = "mapRect.origin.y";
inline constexpr char kMapRectWidthKey[] = "mapRect.size.width";
inline constexpr char kMapRectHeightKey[] = "mapRect.size.height";
inline constexpr char kMapAreaZoomScaleKey[] = "zoomScale";

}  // namespace engine
