#pragma once

#include <mutex>
#include <optional>
#include <string>

#include "platform/foundation/Error.hpp"
#include "platform/foundation/OperationQueue.hpp"

namespace platform {
class UserDefaults;
}

namespace promo {

/// What every service of the toolkit shares: the installation's ids and keys, the debug
/// switch, the one queue on which toolkit requests complete, the device-model names and the
/// toolkit's own errors. One per process. The fields are set on the main thread and read by
/// request code on the queue's threads, so each is read and written under one lock.
class VNQDataStore {
public:
    static constexpr const char* kErrorDomain = "com.vandrel.mobile.ios.vandrelmobilesdk";
    static constexpr long kErrorCode = 1161400;

    static VNQDataStore& sharedStore();

    VNQDataStore();
    VNQDataStore(const VNQDataStore&) = delete;
    VNQDataStore& operator=(const VNQDataStore&) = delete;

    std::string uuid() const { return get(uuid_); }
    void setUuid(std::string v) { set(uuid_, std::move(v)); }
    std::string appID() const { return get(appID_); }
    void setAppID(std::string v) { set(appID_, std::move(v)); }
    /// The push device token as plain hexadecimal text.
    std::string deviceToken() const { return get(deviceToken_); }
    void setDeviceToken(std::string v) { set(deviceToken_, std::move(v)); }
    std::string clientKey() const { return get(clientKey_); }
    void setClientKey(std::string v) { set(clientKey_, std::move(v)); }
    std::string pushKey() const { return get(pushKey_); }
    void setPushKey(std::string v) { set(pushKey_, std::move(v)); }
    bool debug() const;
    void setDebug(bool debug);
    /// The host app's user-defaults store, handed over with the rest of its configuration:
    /// the services the class accessors make keep the installation's ids, the device token
    /// and the unsent usage events there. None until the host hands its store over; the store
    /// must outlive those services.
    platform::UserDefaults* defaults() const;
    void setDefaults(platform::UserDefaults& defaults);

    /// Every toolkit request completes on this queue, never on the main thread.
    platform::OperationQueue& operationQueue() { return operationQueue_; }

    /// An error of the toolkit's domain and code whose description is `message` looked up
    /// in the app's default localization table (the message itself when the table has no
    /// entry); none: no description.
    static platform::Error customErrorWithMessage(const std::optional<std::string>& message);

    /// The machine's hardware model identifier.
    static std::string platform();
    /// The display name of `platform()` from the device-model table (the identifier itself
    /// when the table does not know it).
    static std::string platformString();
    static std::string deviceModel() { return platformString(); }
    /// The table's display name for one identifier.
    static std::string platformName(const std::string& identifier);

    /// Clears every field (between tests).
    void reset();

private:
    std::string get(const std::string& field) const;
    void set(std::string& field, std::string value);

    mutable std::mutex mutex_;
    std::string uuid_, appID_, deviceToken_, clientKey_, pushKey_;
    bool debug_ = false;
    platform::UserDefaults* defaults_ = nullptr;
    platform::OperationQueue operationQueue_;
};

}  // namespace promo
