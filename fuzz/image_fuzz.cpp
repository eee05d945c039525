// Downloaded pictures (articles, ads, sponsor logos, tiles): checked and decoded.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "QuietLog.hpp"
#include "engine/connectivity/TileImageCheck.hpp"
#include "platform/ui/Image.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    (void)platform::ui::Image::fromData(bytes);
    // The path shown pictures take: scaled while decoding, then resampled.
    (void)platform::ui::Image::fromDataForDisplay(bytes, {64, 48});
    // The tile cache's check, which reads a kept tile's size from its header.
    (void)engine::wellFormedTileImageSize(bytes);
    return 0;
}
