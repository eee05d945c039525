#pragma once

#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/analytics/ServiceRecord.hpp"
#include "platform/foundation/Error.hpp"
#include "platform/foundation/RemoteNotificationService.hpp"
#include "platform/foundation/Result.hpp"

namespace platform::push {

/// Notification types an app may register for (badge, sound, alert).
enum UserNotificationType : unsigned {
    UserNotificationTypeNone = 0,
    UserNotificationTypeBadge = 1,
    UserNotificationTypeSound = 2,
    UserNotificationTypeAlert = 4,
};

/// Push notifications on a machine without a push service: registration hands the
/// device's kept token (see `DeviceToken`) to the registration handler, and payloads are
/// delivered by whoever drives the app (the app runner reads them from JSON files).
/// Handlers always run on the main run loop, never inside the call that caused them.
/// Registrations and deliveries are recorded in "push.jsonl"; the token never is.
class PushCenter : public platform::RemoteNotificationService {
public:
    static PushCenter& shared();

    /// Where the token is kept: "push-device-token" in the services' data directory.
    static std::filesystem::path tokenPath();

    void setRegistrationHandlers(RegistrationHandler registered, FailureHandler failed) override;
    /// Payloads delivered before a handler is set wait for it.
    void setPayloadHandler(PayloadHandler handler) override;

    void registerUserNotificationSettings(unsigned types) override;
    unsigned userNotificationTypes() const;
    /// Hands the token to the registration handler, or an error to the failure handler
    /// when the token cannot be kept.
    void registerForRemoteNotifications() override;
    /// The older form: notification types and remote registration at once.
    void registerForRemoteNotificationTypes(unsigned types) override;
    bool isRegisteredForRemoteNotifications() const override;

    void cancelAllLocalNotifications() override;

    /// Delivers a payload (an object with "aps" and "data") to the payload handler.
    void deliver(nlohmann::json payload);
    /// Reads a payload file: a JSON object, or why the file holds none.
    static platform::Result<nlohmann::json> readPayloadFile(const std::filesystem::path& file);

private:
    PushCenter() = default;
    void flushPending();

    mutable std::mutex mutex_;
    platform::analytics::ServiceRecord record_{"push.jsonl"};
    RegistrationHandler registered_;
    FailureHandler failed_;
    PayloadHandler payloadHandler_;
    std::deque<nlohmann::json> pending_;
    unsigned types_ = UserNotificationTypeNone;
    bool registeredForRemote_ = false;
};

}  // namespace platform::push
