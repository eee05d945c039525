// The video-ads service's VAST reader: any reply of an ad server.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "QuietLog.hpp"
#include "platform/media/VastDocument.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto ad = platform::media::parseVast(text);
    if (ad) {
        // What the player will be handed is always a web address.
        if (!platform::media::isWebURL(ad->mediaFileURL)) __builtin_trap();
        for (const auto& [event, url] : ad->tracking)
            if (!platform::media::isWebURL(url)) __builtin_trap();
    }
    return 0;
}
