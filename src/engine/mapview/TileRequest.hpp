#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "engine/foundation/geometry/KZJTilePosition.hpp"
#include "engine/mapview/KZJMapArea.hpp"

namespace engine {

/// One sublayer's tile of a load: the version, the tile URL and the position to store under.
/// A position above the requested tile's zoom is its parent, from which the requested tile is
/// cut (over-zoom).
struct KZJTileDownload {
    std::optional<std::string> version;
    std::optional<std::string> url;
    KZJTilePosition position;

    friend bool operator==(const KZJTileDownload&, const KZJTileDownload&) = default;
};
/// Sublayer cache folder name -> its tile.
using KZJTileDownloadList = std::map<std::string, KZJTileDownload>;

/// A request for one tile of one frame, made on the main thread by the drawer that asks (the
/// overlay view for one draw request of the map, the looping controller for one tile of a
/// frame). It travels unchanged through the data source and the load, and comes back to the
/// drawer in its outcome (`TileOutcome`), so the drawer can tell its own requests apart and
/// find what to redraw.
struct TileRequest {
    /// The tile asked for, frame included.
    KZJTilePosition position;
    /// The map's draw request that asked for the tile; none for a bare tile of a frame.
    std::optional<KZJMapArea> mapArea;

    /// A draw request of the map for the tile at `position` (its frame chosen by the drawer).
    static TileRequest forMapArea(const KZJMapArea& area, const KZJTilePosition& position) { return {position, area}; }
    static TileRequest forTile(const KZJTilePosition& position) { return {position, std::nullopt}; }

    friend bool operator==(const TileRequest&, const TileRequest&) = default;
};

}  // namespace engine

template <>
struct std::hash<engine::KZJTilePosition> {
    std::size_t operator()(const engine::KZJTilePosition& position) const noexcept;
};

template <>
struct std::hash<engine::TileRequest> {
    std::size_t operator()(const engine::TileRequest& request) const noexcept;
};
