// The promotions toolkit's readers of outside input: push back-end replies, push-preference
// documents (the tree linked by ids), promotion configuration sets (fields, flags, dates,
// page addresses) and percent-decoding of page bridge commands.
#include <cstddef>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "QuietLog.hpp"
#include "platform/foundation/Json.hpp"
#include "toolkits/promo/VNQPromoLibrary.hpp"
#include "toolkits/promo/VNQPushNotificationService.hpp"
#include "toolkits/promo/VNQString.hpp"
#include "toolkits/promo/VNQStudioWebService.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    (void)promo::VNQStudioWebService::parseReturnData(text, "subscriberPreferences");
    auto set = promo::VNQPromoLibrary::parsePromotionConfigurations(text, "0A1B2C3D-uuid");
    for (const auto& [key, configuration] : set.first) (void)configuration->endpointURL();
    if (auto document = platform::json::parse(text)) {
        auto tree = promo::VNQPushNotificationService::readPreferenceDocument(*document);
        for (const auto& [id, node] : tree.singleLevel) (void)node->description();
    }
    (void)promo::VNQString::decodedString(text);
    return 0;
}
