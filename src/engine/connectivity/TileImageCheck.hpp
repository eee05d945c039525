#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

/// Tiles larger than this on either side are refused: no tile service sends them, and a
/// forged header must not make a decoder allocate gigabytes.
inline constexpr std::uint32_t kMaxTileImageSide = 4096;

/// Whether `bytes` hold a complete PNG or JPEG image of a sane size: the signature, the
/// dimensions header, and the whole chunk or segment structure up to the end marker are
/// checked, so a truncated download, an HTML error page or an empty body are refused.
/// Only such images are worth keeping as tiles.
bool isWellFormedTileImage(std::string_view bytes);

/// A tile image's size in pixels, as its header gives it.
struct TileImageSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};
/// The size of a well-formed tile image (`isWellFormedTileImage`), read without decoding it;
/// none for anything else.
std::optional<TileImageSize> wellFormedTileImageSize(std::string_view bytes);

}  // namespace engine
