// A radar site's two documents: the scan (JSON, read into a polar image) and the metadata
// list of its tilts (XML).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "QuietLog.hpp"
#include "engine/radar/RadarDataParser.hpp"
#include "engine/radar/RadarMetaDataSource.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (auto scan = engine::RadarDataParser::parseJSONData(bytes)) {
        const auto& image = (*scan)->textureImageData;
        if (image.imageData.size() != static_cast<std::size_t>(image.width) * image.height * 4) __builtin_trap();
    }
    (void)engine::RadarMetaDataSource::parseMetaData(bytes);
    return 0;
}
