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
        // What the player will be handed, or the loader will follow, is always a web address.
        if (!platform::media::isWebURL(ad->isWrapper() ? ad->wrapperAdTagURI : ad->mediaFileURL)) __builtin_trap();
        for (const auto& [event, url] : ad->tracking)
            if (!platform::media::isWebURL(url)) __builtin_trap();
        for (const auto& url : ad->errors)
            if (!platform::media::isWebURL(platform::media::vastErrorURL(url, 303))) __builtin_trap();
    }
    return 0;
}
