#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/foundation/Error.hpp"
#include "platform/foundation/OperationQueue.hpp"
#include "platform/net/HttpClient.hpp"

namespace platform {
class UserDefaults;
}

namespace promo {

/// What every service of the toolkit shares: the installation's ids and keys, the debug
/// switch, the one queue on which toolkit requests complete, the device-model names and the
/// toolkit's own errors. The host's assembly makes one and hands it to every service it
/// makes. The fields are set on the main thread and read by request code on the queue's
/// threads, so each is read and written under one lock.
class VNQDataStore {
public:
    static constexpr const char* kErrorDomain = "com.vandrel.mobile.ios.vandrelmobilesdk";
    static constexpr long kErrorCode = 1161400;

    /// The store the host's assembly installed (`VNQInstalled`).
    static VNQDataStore& sharedStore();

    /// A store whose requests go through `http` and whose services keep what lasts (the
    /// installation's ids, the device token, the unsent usage events) in `defaults` (none:
    /// nothing outlives the process). Both must outlive the store.
    VNQDataStore(platform::net::HttpClient& http, platform::UserDefaults* defaults);
    /// Ends the requests still under way and waits until none of their completions can run.
    ~VNQDataStore();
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
    /// Where the services keep what lasts; none: nothing outlives the process.
    platform::UserDefaults* defaults() const { return defaults_; }

    /// Every toolkit request completes on this queue, never on the main thread.
    platform::OperationQueue& operationQueue() { return operationQueue_; }
    /// Sends a toolkit request; its completion runs on `operationQueue()`.
    void send(platform::net::Request request, platform::net::Completion completion);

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

private:
    class RequestTicket;
    std::string get(const std::string& field) const;
    void set(std::string& field, std::string value);
    void requestEnded();

    platform::net::HttpClient& http_;
    platform::UserDefaults* const defaults_;
    mutable std::mutex mutex_;
    std::string uuid_, appID_, deviceToken_, clientKey_, pushKey_;
    bool debug_ = false;
    std::condition_variable requestsEnded_;
    int requestsUnderWay_ = 0;
    const std::shared_ptr<std::atomic<bool>> cancelled_ = std::make_shared<std::atomic<bool>>(false);
    platform::OperationQueue operationQueue_;
};

}  // namespace promo
