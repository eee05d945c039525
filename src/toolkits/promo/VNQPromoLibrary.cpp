#include "toolkits/promo/VNQPromoLibrary.hpp"

#include <nlohmann/json.hpp>

#include <memory>

#include "platform/foundation/Bundle.hpp"
#include "platform/foundation/Device.hpp"
#include "platform/foundation/Json.hpp"
#include "platform/foundation/Log.hpp"
#include "platform/foundation/NotificationCenter.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/foundation/UserDefaults.hpp"
#include "platform/net/HttpClient.hpp"
#include "platform/ui/SystemIntents.hpp"
#include "toolkits/promo/VNQAnalyticsService.hpp"
#include "toolkits/promo/VNQDataStore.hpp"
#include "toolkits/promo/VNQString.hpp"

namespace promo {

namespace {

constexpr double kLibraryTimeoutSeconds = 10;
constexpr const char* kInvalidResponse = "Invalid response received from promotion configuration retrieval.";

// The id kept under `key` in `defaults`, or `make()` stored there; answers whether it was
// made now.
bool keptOrMade(platform::UserDefaults* defaults, const char* key, const std::function<std::string()>& make,
                std::string& value) {
    if (auto kept = defaults ? defaults->stringForKey(key) : std::nullopt; kept && !kept->empty()) {
        value = *kept;
        return false;
    }
    value = make();
    if (defaults) {
        defaults->setObject(key, value);
        (void)defaults->synchronize();
    }
    return true;
}

}  // namespace

VNQPromoLibrary& VNQPromoLibrary::sharedLibrary() {
    static VNQPromoLibrary* library = new VNQPromoLibrary(VNQAnalyticsService::sharedService());
    return *library;
}

VNQPromoLibrary::VNQPromoLibrary(VNQAnalyticsService& analytics) {
    auto& store = VNQDataStore::sharedStore();
    std::string appID;
    keptOrMade(
        analytics.defaults(), kAppIDDefaultsKey,
        [] { return platform::Bundle::main().infoString("CFBundleIdentifier"); }, appID);
    store.setAppID(appID);
    std::string uuid;
    const bool firstRun = keptOrMade(
        analytics.defaults(), kUserDeviceDefaultsKey, [] { return platform::Device::current().machineId(); }, uuid);
    store.setUuid(uuid);
    if (firstRun) analytics.queueEvent("appinitialize");
    analytics.queueEvent("appopen");
}

std::string VNQPromoLibrary::clientKey() const {
    std::lock_guard lock(mutex_);
    return clientKey_;
}

void VNQPromoLibrary::setClientKey(std::string key) {
    {
        std::lock_guard lock(mutex_);
        clientKey_ = key;
    }
    VNQDataStore::sharedStore().setClientKey(std::move(key));
    platform::NotificationCenter::defaultCenter().post(kClientKeySetNotification, this);
}

bool VNQPromoLibrary::debug() const {
    std::lock_guard lock(mutex_);
    return debug_;
}

void VNQPromoLibrary::setDebug(bool debug) {
    {
        std::lock_guard lock(mutex_);
        debug_ = debug;
    }
    VNQDataStore::sharedStore().setDebug(debug);
}

std::optional<platform::Error> VNQPromoLibrary::requiredValuesError() {
    if (VNQDataStore::sharedStore().clientKey().empty())
        return VNQDataStore::customErrorWithMessage("No Client Key Set");
    return std::nullopt;
}

std::pair<VNQPromoLibrary::Configurations, std::vector<std::string>> VNQPromoLibrary::parsePromotionConfigurations(
    const std::string& body) {
    std::pair<Configurations, std::vector<std::string>> set;
    auto parsed = platform::json::parse(body);
    if (!parsed || !parsed->is_object()) return set;
    for (const auto& [key, value] : parsed->items()) {
        set.first[key] = VNQPromoConfiguration::promoConfigurationWithKey(key, value);
        set.second.push_back(key);
    }
    return set;
}

void VNQPromoLibrary::fetchPromotionConfigurations(FetchCompletion completion) {
    auto report = [completion](platform::Result<std::vector<std::string>> result) {
        platform::dispatchMain([completion, result = std::move(result)] {
            if (completion) completion(result);
        });
    };
    if (auto error = requiredValuesError()) {
        report(*error);
        return;
    }
    const std::string key = VNQDataStore::sharedStore().clientKey();
    platform::net::Request request;
    request.url = platform::Bundle::main().infoString(kServiceAddressKey) + "/v2/(" + VNQString::encodedString(key) +
                  ")/apikey/activeConfigs/configuration";
    request.setHeader("Content-Type", "application/json");
    request.setHeader("Accept", "application/json");
    request.setHeader("X-Public-Key", key);
    request.timeoutSeconds = kLibraryTimeoutSeconds;
    request.cachePolicy = platform::net::CachePolicy::ReloadIgnoringLocalCacheData;
    const bool logging = debug();
    platform::net::HttpClient::shared().send(
        std::move(request),
        [this, report, logging](platform::net::Reply reply) {
            if (reply && !reply->isSuccess()) {
                if (logging)
                    platform::log("Error fetching promotion configurations. Status code: " +
                                  std::to_string(reply->status));
                report(VNQDataStore::customErrorWithMessage(kInvalidResponse));
                return;
            }
            if (!reply || reply->body.empty()) {
                // An empty answer is a failure too, reported as an invalid response.
                auto error = reply ? VNQDataStore::customErrorWithMessage(kInvalidResponse) : reply.error();
                if (logging) platform::log("Error fetching promotion configurations: " + error.description);
                report(error);
                return;
            }
            auto set = parsePromotionConfigurations(reply->body);
            auto keys = set.second;
            {
                std::lock_guard lock(mutex_);
                configurations_ = std::move(set.first);
                keys_ = std::move(set.second);
            }
            report(std::move(keys));
        },
        &VNQDataStore::sharedStore().operationQueue());
}

VNQPromoConfigurationPtr VNQPromoLibrary::promotionConfigurationForKey(const std::string& key) const {
    std::lock_guard lock(mutex_);
    auto it = configurations_.find(key);
    return it == configurations_.end() ? nullptr : it->second;
}

std::vector<std::string> VNQPromoLibrary::promoKeys() const {
    std::lock_guard lock(mutex_);
    return keys_;
}

void VNQPromoLibrary::launchPromotionForKey(const std::string& key) const {
    auto configuration = promotionConfigurationForKey(key);
    if (configuration && configuration->openInNativeBrowser())
        platform::ui::SystemIntents::shared().openURL(configuration->endpointURL());
}

}  // namespace promo
