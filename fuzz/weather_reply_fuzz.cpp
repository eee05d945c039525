// A weather reply, and each of its parts as user defaults keep them, read into the records
// the weather screens show.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

#include "app/rest/WeatherReply.hpp"
#include "platform/foundation/Json.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    auto reply = platform::json::parse(std::string_view(reinterpret_cast<const char*>(bytes), size));
    if (!reply) return 0;
    (void)app::weather_reply::read(*reply, 15, 360);
    (void)app::weather_reply::conditions(*reply);
    (void)app::weather_reply::days(*reply, 15);
    (void)app::weather_reply::hours(*reply, 360);
    return 0;
}
