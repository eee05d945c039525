#pragma once

#include <string>

namespace platform::ui {
class Image;
}

namespace engine {

/// PNG bytes of a tile the engine makes itself (cut-out and composite tiles), written with
/// the fastest compression: such tiles are made while the user looks at the map, read back
/// once or twice and swept with their frame, so speed counts more than size. Empty when the
/// image cannot be encoded.
std::string encodeTilePng(const platform::ui::Image& image);

}  // namespace engine
