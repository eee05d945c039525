#pragma once

#include <functional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/foundation/Error.hpp"

namespace platform {

/// A push service as the running app sees it: registration for notification types and for
/// remote notifications, and the handlers that receive the device token, a failure or a
/// payload. The app object talks to one through this interface, so the view layer never
/// depends on how pushes are delivered (`platform::push::PushCenter` is the one we have).
class RemoteNotificationService {
public:
    using RegistrationHandler = std::function<void(const std::string& tokenBytes)>;
    using FailureHandler = std::function<void(const platform::Error&)>;
    using PayloadHandler = std::function<void(const nlohmann::json& payload)>;

    virtual ~RemoteNotificationService() = default;

    virtual void setRegistrationHandlers(RegistrationHandler registered, FailureHandler failed) = 0;
    virtual void setPayloadHandler(PayloadHandler handler) = 0;
    virtual void registerUserNotificationSettings(unsigned types) = 0;
    virtual void registerForRemoteNotifications() = 0;
    virtual void registerForRemoteNotificationTypes(unsigned types) = 0;
    virtual bool isRegisteredForRemoteNotifications() const = 0;
    virtual void cancelAllLocalNotifications() = 0;
};

}  // namespace platform
