#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/foundation/Result.hpp"
#include "toolkits/promo/VNQPushPreferenceItem.hpp"

namespace promo {

class VNQDataStore;
class VNQStudioWebService;

/// The toolkit's client of the push back end: subscribes and unsubscribes the device, fetches
/// the push-preference tree ("/v2/(PUSHKEY)/configuration/pushPreferences" on the toolkit's
/// REST service) with the subscriber's own values, saves changed values, fetches a
/// notification's extra data and records what the user did with it. Form operations go
/// through `VNQStudioWebService`.
///
/// Main thread. Each call reports to its own completion on the main thread. The device token
/// is kept in the store and in its user defaults ("VNQPushNotificationService_DeviceToken");
/// it is never logged.
class VNQPushNotificationService {
public:
    static constexpr const char* kDeviceTokenDefaultsKey = "VNQPushNotificationService_DeviceToken";

    using Done = std::function<void(platform::Result<void>)>;
    using PreferencesDone = std::function<void(platform::Result<std::vector<VNQPushPreferenceItemPtr>>)>;
    using ResponseDone = std::function<void(platform::Result<nlohmann::json>)>;

    /// The service the host's assembly installed (`VNQInstalled`).
    static VNQPushNotificationService& sharedService();

    /// A service keeping the keys and the device token in `store` (the token also in its
    /// user defaults) and posting its forms through `studio`; both must outlive it.
    VNQPushNotificationService(VNQDataStore& store, VNQStudioWebService& studio);
    VNQPushNotificationService(const VNQPushNotificationService&) = delete;
    VNQPushNotificationService& operator=(const VNQPushNotificationService&) = delete;

    std::string pushKey() const { return pushKey_; }
    void setPushKey(std::string key);
    /// The store's token, else the kept one; "" when there is none.
    std::string deviceToken() const;
    bool userIsSubscribed() const { return !deviceToken().empty(); }

    void subscribeUserWithDeviceToken(const std::vector<std::uint8_t>& token, Done done);
    void unsubscribeUser(Done done);
    void fetchPushNotificationPreferences(PreferencesDone done);
    void savePushNotificationPreferences(Done done);
    void fetchAdditionalNotificationDataForPayloadID(const std::string& payloadID, ResponseDone done);
    void recordActionForPushNotificationID(const std::string& payloadID, const std::string& value,
                                           const std::string& action, ResponseDone done);

    /// The top-level preferences of the last fetch, in the document's order.
    const std::vector<VNQPushPreferenceItemPtr>& pushNotificationPreferences() const { return topLevel_; }
    /// Every node of the tree by id.
    const std::map<std::string, VNQPushPreferenceItemPtr>& singleLevelPushNotificationPreferences() const {
        return singleLevel_;
    }
    VNQPushPreferenceItemPtr pushPreferenceItemForKey(const std::string& id) const;
    void resetStoredDeviceToken();
    void resetPushNotificationPreferences();
    /// "No Client Key Set", "No Device Token Set" or "No Push Key Set", in that order.
    std::optional<platform::Error> requiredValuesError() const;

    /// Reads a preference document: every node by id, and the top-level ones (none when the
    /// document has no "pushPreferences").
    struct Tree {
        std::map<std::string, VNQPushPreferenceItemPtr> singleLevel;
        std::optional<std::vector<VNQPushPreferenceItemPtr>> topLevel;
    };
    static Tree readPreferenceDocument(const nlohmann::json& document);

private:
    void post(std::vector<std::pair<std::string, std::string>> fields,
              std::function<void(platform::Result<nlohmann::json>)> done);
    void fetchSubscriberPreferences(PreferencesDone done);

    VNQDataStore& store_;
    VNQStudioWebService& studio_;
    /// Replies that come back after the service is gone are dropped.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::string pushKey_;
    std::vector<VNQPushPreferenceItemPtr> topLevel_;
    std::map<std::string, VNQPushPreferenceItemPtr> singleLevel_;
};

}  // namespace promo
