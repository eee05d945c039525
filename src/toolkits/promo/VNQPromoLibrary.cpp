/*
 * Sets up the installation's ids, holds the client key and keeps the last promotion set fetched. A
 * fetch checks the store's key, sends the request through the store, parses the answer on the
 * store's queue and then moves to the main thread to replace the kept set and report its keys.
 * Lookups and launches read that set, so they find nothing until a fetch has succeeded. A weak
 * reference to a flag the library owns tells late callbacks whether the library still exists.
 */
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
#include "toolkits/promo/VNQInstalled.hpp"
#include "toolkits/promo/VNQString.hpp"

namespace promo {

namespace {

constexpr double kLibraryTimeoutSeconds = 10;
// Also the text customErrorWithMessage looks up in the localization table, so a change here needs
// the same change to the table's key.
constexpr const char* kInvalidResponse = "Invalid response received from promotion configuration retrieval.";

// The id kept under `key` in `defaults`, or `make()` stored there; answers whether it was
// made now.
bool keptOrMade(platform::UserDefaults* defaults, const char* key, const std::function<std::string()>& make,
                std::string& value) {
    // An empty stored id counts as missing and is made again. Without defaults nothing can be
    // found, so the answer is true in every run.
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
    return VNQInstalled<VNQPromoLibrary>::object("VNQPromoLibrary::sharedLibrary");
}

VNQPromoLibrary::VNQPromoLibrary(VNQDataStore& store, VNQAnalyticsService& analytics) : store_(store) {
    std::string appID;
    keptOrMade(
        store_.defaults(), kAppIDDefaultsKey, [] { return platform::Bundle::main().infoString("CFBundleIdentifier"); },
        appID);
    store_.setAppID(appID);
    std::string uuid;
    // Only the device id decides what a first run is; the application id's answer is ignored. Both
    // ids are in the store before the first event is queued.
    const bool firstRun = keptOrMade(
        store_.defaults(), kUserDeviceDefaultsKey, [] { return platform::Device::current().machineId(); }, uuid);
    store_.setUuid(uuid);
    // Queued ahead of appopen because the queue is sent oldest first.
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
        // The lock ends with this block: an observer calling clientKey() from within the post
        // would otherwise block on the mutex this thread holds.
        clientKey_ = key;
    }
    // Set before the post, so an observer that reads the key from the store finds the new one.
    store_.setClientKey(std::move(key));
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
    store_.setDebug(debug);
}

// Asks the store and not this object's own copy, so a key set directly in the store is enough.
std::optional<platform::Error> VNQPromoLibrary::requiredValuesError() const {
    if (store_.clientKey().empty()) return VNQDataStore::customErrorWithMessage("No Client Key Set");
    return std::nullopt;
}

std::pair<VNQPromoLibrary::Configurations, std::vector<std::string>> VNQPromoLibrary::parsePromotionConfigurations(
    const std::string& body, const std::optional<std::string>& appUUID) {
    std::pair<Configurations, std::vector<std::string>> set;
    auto parsed = platform::json::parse(body);
    if (!parsed || !parsed->is_object()) return set;
    for (const auto& [key, value] : parsed->items()) {
        set.first[key] = VNQPromoConfiguration::promoConfigurationWithKey(key, value, appUUID);
        set.second.push_back(key);
    }
    return set;
}

void VNQPromoLibrary::fetchPromotionConfigurations(FetchCompletion completion) {
    // Nothing is reported once the library is gone.
    auto report = [completion, alive = std::weak_ptr<bool>(alive_)](platform::Result<std::vector<std::string>> result) {
        platform::dispatchMain([completion, alive, result = std::move(result)] {
            if (alive.lock() && completion) completion(result);
        });
    };
    // A missing key is reported through the same main-thread path as other failures, and no
    // request is sent.
    if (auto error = requiredValuesError()) {
        report(*error);
        return;
    }
    // One copy serves both the address and the header, so they agree even if the key changes
    // meanwhile.
    const std::string key = store_.clientKey();
    platform::net::Request request;
    // The parentheses are part of the path: the key abc gives
    // /v2/(abc)/apikey/activeConfigs/configuration. Only the address takes the encoded key; the
    // header gets it raw.
    request.url = platform::Bundle::main().infoString(kServiceAddressKey) + "/v2/(" + VNQString::encodedString(key) +
                  ")/apikey/activeConfigs/configuration";
    request.setHeader("Content-Type", "application/json");
    request.setHeader("Accept", "application/json");
    request.setHeader("X-Public-Key", key);
    request.timeoutSeconds = kLibraryTimeoutSeconds;
    request.cachePolicy = platform::net::CachePolicy::ReloadIgnoringLocalCacheData;
    // The debug switch and the id are read now because the completion runs on a queue thread,
    // where the library may already be gone. Until it is back on the main thread it uses only
    // these copies and static functions, not the library's members.
    const bool logging = debug();
    const std::string uuid = store_.uuid();
    // An empty string would count as a present value and add a blank app_uuid parameter, so it is
    // turned into none.
    const auto appUUID = uuid.empty() ? std::nullopt : std::optional<std::string>(uuid);
    store_.send(std::move(request), [this, report, logging, appUUID,
                                     alive = std::weak_ptr<bool>(alive_)](platform::net::Reply reply) {
        // Comes first so that an error status is reported as an invalid response whether or not it
        // has a body. A request that got no answer falls through to the next check and reports its
        // own error.
        if (reply && !reply->isSuccess()) {
            if (logging)
                platform::log("Error fetching promotion configurations. Status code: " + std::to_string(reply->status));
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
        // Parsed here to keep that work off the main thread; the shared pointer lets the task
        // below carry the set without copying it.
        auto set = std::make_shared<std::pair<Configurations, std::vector<std::string>>>(
            parsePromotionConfigurations(reply->body, appUUID));
        // The set is the library's once on the main thread, where the library is let go.
        platform::dispatchMain([this, set, alive, report] {
            // Must come before any use of this. A failed fetch does not get here, so the previous
            // set stays in place.
            if (!alive.lock()) return;
            {
                std::lock_guard lock(mutex_);
                // Both members change under one lock, so the keys and the configurations a reader
                // sees belong to the same fetch. The new set replaces the old one whole, with no
                // merging.
                configurations_ = set->first;
                keys_ = set->second;
            }
            report(set->second);
        });
    });
}

// The returned pointer shares ownership, so a configuration stays usable after a later fetch has
// replaced the set.
VNQPromoConfigurationPtr VNQPromoLibrary::promotionConfigurationForKey(const std::string& key) const {
    std::lock_guard lock(mutex_);
    auto it = configurations_.find(key);
    return it == configurations_.end() ? nullptr : it->second;
}

std::vector<std::string> VNQPromoLibrary::promoKeys() const {
    std::lock_guard lock(mutex_);
    return keys_;
}

// Does nothing for an unknown key or a promotion not marked for the system browser. The address is
// built at this moment, so parameters appended to the shared configuration since the fetch are
// included.
void VNQPromoLibrary::launchPromotionForKey(const std::string& key) const {
    auto configuration = promotionConfigurationForKey(key);
    if (configuration && configuration->openInNativeBrowser())
        platform::ui::SystemIntents::shared().openURL(configuration->endpointURL());
}

}  // namespace promo
