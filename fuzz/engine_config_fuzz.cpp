// An engine configuration document (built-in, bundled, station or override) read through
// the settings loader with every section it knows.
#include <cstddef>
#include <cstdint>
#include <string>

#include "QuietLog.hpp"
#include "engine/foundation/settings/KZJSettings.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::KZJSettings settings;
    (void)settings.parseConfig(std::string(reinterpret_cast<const char*>(data), size), false);
    (void)settings.layersArray().size();
    (void)settings.overlayArray().size();
    return 0;
}
