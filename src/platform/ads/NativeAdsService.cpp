/*
 * Holds the native-ad key, builds the address each ad is requested from, and logs usage.
 * startWithKey has to come first, since adRequestURL yields nothing until a key is set. The mutex
 * guards only key_, and each accessor takes it for itself.
 */
#include "platform/ads/NativeAdsService.hpp"

#include "platform/ads/BannerCreative.hpp"
#include "platform/foundation/Bundle.hpp"
#include "platform/foundation/Device.hpp"
#include "platform/net/HttpClient.hpp"

namespace platform::ads {

NativeAdsService& NativeAdsService::shared() {
    return Device::current().facility<NativeAdsService>(
        [] { return std::unique_ptr<NativeAdsService>(new NativeAdsService); });
}

// The lock is released before key() is called, because std::mutex is not recursive and key() locks
// it again. The log gets only whether the key is non-empty.
void NativeAdsService::startWithKey(std::string key) {
    {
        std::lock_guard lock(mutex_);
        key_ = std::move(key);
    }
    record_.append("start", {{"keyConfigured", !this->key().empty()}});
}

// An empty key still counts as started, as only its presence is tested.
bool NativeAdsService::isStarted() const {
    std::lock_guard lock(mutex_);
    return key_.has_value();
}

std::string NativeAdsService::key() const {
    std::lock_guard lock(mutex_);
    return key_.value_or(std::string());
}

std::optional<std::string> NativeAdsService::adRequestURL(const std::string& adSpaceName) const {
    if (!isStarted()) return std::nullopt;
    std::string server = platform::Bundle::main().infoString(kAdServerInfoKey);
    if (!isWebURL(server)) return std::nullopt;
    while (!server.empty() && server.back() == '/') server.pop_back();
    // An empty key still names a segment, so the address keeps its shape.
    std::string segment = key().empty() ? std::string("default") : platform::net::escapeUnreserved(key());
    // Escaping keeps the key to one path segment: "a/b" becomes "a%2Fb".
    return server + "/native/" + segment + ".json?space=" + platform::net::escapeUnreserved(adSpaceName);
}

// Parameters that are not a JSON object are logged as an empty object.
void NativeAdsService::logEvent(const std::string& name, const nlohmann::json& parameters) {
    record_.append("event",
                   {{"name", name}, {"parameters", parameters.is_object() ? parameters : nlohmann::json::object()}});
}

}  // namespace platform::ads
