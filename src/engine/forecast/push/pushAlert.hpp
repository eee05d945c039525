#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/foundation/OperationQueue.hpp"
#include "platform/foundation/Result.hpp"

namespace platform::net {
class HttpClient;
}

namespace engine {

class KZJSettings;

/// Registers a device's push token for weather alerts near a location with the push-alert
/// service the station configuration names ("PushRegisterURL", "PushUnregisterURL",
/// "SiteCode"), and removes registrations. Each request is a multipart form POST on a
/// serial queue; the registered token and location id are kept in the engine settings once
/// the service has accepted every registration of a call.
///
/// Alert types are a mask: 1 sends type id "2", 2 sends "3", 4 sends "5". Calls are made
/// on the main thread.
class pushAlert {
public:
    using Completion = std::function<void(platform::Result<void>)>;

    /// `settings` (its engine's, which hold the service addresses and keep the registered
    /// token) must outlive the client; `http` is the same engine's client the requests go on.
    pushAlert(KZJSettings& settings, std::shared_ptr<platform::net::HttpClient> http);
    ~pushAlert();
    pushAlert(const pushAlert&) = delete;
    pushAlert& operator=(const pushAlert&) = delete;

    /// Mask 1, no frequency, no radius.
    platform::Result<void> registerPushNotificationWithLocation(const std::string& token,
                                                                const nlohmann::json& location,
                                                                Completion completion = {});
    /// Queues one registration per type of the mask, unless this token is already
    /// registered for this location. An error when the token, the location's "Id", the
    /// service address or any alert type is missing (nothing is sent then). `completion`
    /// runs on the main run loop once the requests are answered: success when the service
    /// accepted all of them, after the token and location id are stored.
    platform::Result<void> registerPushNotificationWithLocationForTypesWithFrequencyWithRadius(
        const std::string& token, const nlohmann::json& location, unsigned types, int frequency, float radius,
        Completion completion = {});
    /// Mask 1.
    void unregisterPushNotification(const std::optional<std::string>& token);
    /// Queues one unregistration per type of the mask, then forgets the stored token and
    /// location.
    void unregisterPushNotificationForTypes(const std::optional<std::string>& token, unsigned types);
    /// Whether this token is the stored one and the location's "Id" the stored location (a
    /// location without "Id" counts as the same).
    bool alreadyRegisteredWithLocation(const std::string& token, const nlohmann::json& location) const;

    /// CR LF, "--", the boundary, CR LF.
    static std::string formBoundary();
    /// One form part without a line end after its value.
    static std::string formField(const std::string& name, const std::string& value);
    /// The token bytes as one run of lower-case hexadecimal digits.
    static std::string addressText(const std::string& token);
    static std::string registrationBody(const std::string& typeId, const nlohmann::json& location, int frequency,
                                        float radius, const std::string& token);
    static std::string unregistrationBody(const std::string& typeId, const std::optional<std::string>& token);

    /// Blocks until every queued request has run (for an orderly end and for tests).
    void waitUntilAllOperationsAreFinished() { postOperations_.waitUntilAllOperationsAreFinished(); }

private:
    std::shared_ptr<platform::Operation> registerPushNotificationForType(const std::string& token,
                                                                         const nlohmann::json& location,
                                                                         const std::string& typeId, int frequency,
                                                                         float radius);
    void unregisterPushNotificationForType(const std::optional<std::string>& token, const std::string& typeId);
    std::string serviceURL(const std::string& base) const;

    KZJSettings& settings_;
    std::shared_ptr<platform::net::HttpClient> http_;
    platform::OperationQueue postOperations_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace engine
