// A geocoding service's reply read into places.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

#include "QuietLog.hpp"
#include "platform/location/ServiceGeocoder.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto places = platform::location::parseGeocoderReply(std::string_view(reinterpret_cast<const char*>(data), size));
    // A reply that cannot be read yields no places and skips the loop; otherwise each address
    // dictionary is built and dropped, only to run its code.
    if (places) {
        for (const auto& place : *places) (void)place.addressDictionary();
    }
    return 0;
}
