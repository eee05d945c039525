// Downloaded pictures (articles, ads, sponsor logos, tiles): checked and decoded.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "QuietLog.hpp"
#include "platform/ui/Image.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)platform::ui::Image::fromData(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
