// Any JSON text the services or a push can send: parsed, printed and copied; and watched for
// long lists as it arrives in pieces, which must refuse whatever the bounded parse refuses for
// its length and nothing the parse reads.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

#include "QuietLog.hpp"
#include "platform/foundation/Json.hpp"
#include "platform/foundation/JsonLimits.hpp"

namespace {

void checkListWatch(std::string_view text, std::size_t pieceSize) {
    constexpr std::size_t kBound = 4;
    platform::json::ListLengthWatch watch(kBound);
    for (std::size_t at = 0; at < text.size(); at += pieceSize) watch.accept(text.substr(at, pieceSize));
    const auto parsed = platform::json::parseBounded(text, kBound);
    const bool parseTooLong = !parsed && parsed.error().code == platform::json::kErrorTooManyElements;
    if (parsed && watch.tooLong()) __builtin_trap();
    if (parseTooLong && !watch.tooLong()) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    checkListWatch(text, size == 0 ? 1 : std::max<std::size_t>(1, data[0] % 8));
    auto value = platform::json::parse(text);
    if (!value) return 0;
    auto copy = *value;
    (void)copy.dump();
    return 0;
}
