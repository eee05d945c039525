// Any JSON text the services or a push can send: parsed, printed and copied.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

#include "QuietLog.hpp"
#include "platform/foundation/Json.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto value = platform::json::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!value) return 0;
    auto copy = *value;
    (void)copy.dump();
    return 0;
}
