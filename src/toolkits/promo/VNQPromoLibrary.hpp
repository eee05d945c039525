#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Result.hpp"
#include "toolkits/promo/VNQPromoConfiguration.hpp"

namespace promo {

class VNQAnalyticsService;
class VNQDataStore;

/// The toolkit's entry point for promotions: with its client key set it fetches the active
/// promotion configurations from "/v2/(CLIENTKEY)/apikey/activeConfigs/configuration" on the
/// toolkit's REST service (information key "VNQServiceURL") and keeps them by promotion key.
/// Creating it fixes the installation's application id and user-device id (kept in the
/// store's user defaults) and queues the "appinitialize" (first run) and "appopen" usage
/// events.
///
/// Main thread; each fetch reports to its own completion on the main thread.
class VNQPromoLibrary {
public:
    static constexpr const char* kClientKeySetNotification =
        "com.vandrel.mobile.ios.vandrelmobilesdk.VNQPromoLibraryClientKeySet";
    static constexpr const char* kServiceAddressKey = "VNQServiceURL";
    static constexpr const char* kAppIDDefaultsKey = "VNQPromoLibrary_AppID";
    static constexpr const char* kUserDeviceDefaultsKey = "VNQPromoLibrary_UserDevice";

    using FetchCompletion = std::function<void(platform::Result<std::vector<std::string>>)>;
    using Configurations = std::map<std::string, VNQPromoConfigurationPtr>;

    /// The library the host's assembly installed (`VNQInstalled`).
    static VNQPromoLibrary& sharedLibrary();
    /// A library keeping the installation's ids in `store` and its user defaults (with none,
    /// the ids are made afresh in every run) and reporting its lifecycle events to
    /// `analytics`; both must outlive it.
    VNQPromoLibrary(VNQDataStore& store, VNQAnalyticsService& analytics);
    VNQPromoLibrary(const VNQPromoLibrary&) = delete;
    VNQPromoLibrary& operator=(const VNQPromoLibrary&) = delete;

    std::string clientKey() const;
    /// Stores the key (also in the store) and posts `kClientKeySetNotification`.
    void setClientKey(std::string key);
    bool debug() const;
    void setDebug(bool debug);
    static double version() { return 2.0; }

    void fetchPromotionConfigurations(FetchCompletion completion);
    VNQPromoConfigurationPtr promotionConfigurationForKey(const std::string& key) const;
    std::vector<std::string> promoKeys() const;
    /// Opens the promotion's page in the system browser when it is meant to open there.
    void launchPromotionForKey(const std::string& key) const;
    /// "No Client Key Set" while the store has no client key.
    std::optional<platform::Error> requiredValuesError() const;

    /// Reads a configuration set: the configurations and their keys in the order read. A
    /// body that is not a JSON object is an empty set. `appUUID`: the installation's id the
    /// configurations' pages are told (none: the store has none yet).
    static std::pair<Configurations, std::vector<std::string>> parsePromotionConfigurations(
        const std::string& body, const std::optional<std::string>& appUUID);

private:
    VNQDataStore& store_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    mutable std::mutex mutex_;
    std::string clientKey_;
    bool debug_ = false;
    Configurations configurations_;
    std::vector<std::string> keys_;
};

}  // namespace promo
