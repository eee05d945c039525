// The gazetteer table read as CSV, then searched by name and by position.
#include <cstddef>
#include <cstdint>
#include <string>

#include "QuietLog.hpp"
#include "platform/location/GazetteerGeocoder.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    auto places = platform::location::parseGazetteer(text);
    platform::location::GazetteerGeocoder geocoder(std::move(places));
    (void)geocoder.search(text.substr(0, 40));
    (void)geocoder.nearest({40.7, -74.0});
    return 0;
}
