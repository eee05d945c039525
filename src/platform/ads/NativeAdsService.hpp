#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/analytics/ServiceRecord.hpp"

namespace platform::ads {

/// The native-ads service: started once with the station's native-ad key, it names the ad
/// server that native ads are fetched from (the information key "AdServerURL", shared with
/// the banner client) and records fetches, impressions, clicks and the app's usage events
/// in "nativeads.jsonl" in the data directory. The key goes to the server in a request
/// header and is never recorded. Safe from any thread.
class NativeAdsService {
public:
    static NativeAdsService& shared();

    void startWithKey(std::string key);
    bool isStarted() const;
    std::string key() const;
    /// The ad-reply address for `adSpaceName`: `{server}/native/{key}.json?space={name}`,
    /// the key escaped as one path segment. Nothing before the start or without an http(s)
    /// server.
    std::optional<std::string> adRequestURL(const std::string& adSpaceName) const;

    /// The entry of the server's list the next fetched ad takes: successive fetches take
    /// successive entries, so a pool filled at once shows different ads.
    std::uint64_t takePick() { return nextPick_++; }

    /// Usage events of the app (name and string parameters).
    void logEvent(const std::string& name, const nlohmann::json& parameters = nlohmann::json::object());

    platform::analytics::ServiceRecord& record() { return record_; }

    static constexpr const char* kKeyHeader = "X-Native-Ads-Key";

private:
    NativeAdsService() = default;

    mutable std::mutex mutex_;
    platform::analytics::ServiceRecord record_{"nativeads.jsonl"};
    std::optional<std::string> key_;
    std::atomic<std::uint64_t> nextPick_{0};
};

}  // namespace platform::ads
