#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "engine/connectivity/ConnectionManagerRequestConstructor.hpp"
#include "engine/connectivity/tileToken.hpp"
#include "platform/foundation/Error.hpp"
#include "platform/foundation/NotificationCenter.hpp"
#include "platform/net/HttpClient.hpp"
#include "platform/net/Reachability.hpp"

namespace engine {

class KZJSettings;

/// The engine's gateway to the network: the start-up probe of the weather services, the
/// reachability watch, and the engine's synchronous requests (20 s, bypassing the local URL
/// cache) on the calling thread. A request with error reporting that fails shows the
/// quit/retry alert and repeats on retry, at most `kMaxRequestAttempts` times. An HTTP
/// status outside 2xx is a failure like a transport error: its body is never data.
class KZJConnectionManager {
public:
    static constexpr int kMaxRequestAttempts = 5;
    static constexpr double kProbeTimeout = 5.0;

    static KZJConnectionManager& sharedConnectionManager();
    /// A manager reading `settings`, which must outlive it (tests make their own).
    explicit KZJConnectionManager(const KZJSettings& settings);
    ~KZJConnectionManager();
    KZJConnectionManager(const KZJConnectionManager&) = delete;
    KZJConnectionManager& operator=(const KZJConnectionManager&) = delete;

    void enable();
    void enableAsynchronously(bool asynchronously);
    void initializeReachability();
    bool isConnectionAvailable();
    void fastConnectionCheckingSucceeded();
    void goOffline();
    void setIsOfflineMode(bool offline);
    bool isConnectionReachable() const;
    void reachabilityChanged(const platform::Notification& notification);
    void configureForNetworkStatus(platform::net::NetworkStatus status);

    int displayNetworkAlert(bool withRetry);
    int displayNetworkOnlineAlert(bool withRetry);
    int displayNetworkOfflineAlert();

    std::optional<std::string> requestData(const std::string& url);
    std::optional<std::string> requestDataWithErrorReporting(const std::string& url, bool errorReporting);
    std::optional<std::string> requestDataWithErrorReportingReturningResponse(const std::string& url,
                                                                              bool errorReporting,
                                                                              platform::net::Response* response);
    /// Nothing at once while the manager is not enabled.
    std::optional<std::string> requestDataWithURLRequestWithErrorReporting(const platform::net::Request& request,
                                                                           bool errorReporting);
    std::optional<std::string> requestDataWithURLRequestWithErrorReportingReturningResponse(
        const platform::net::Request& request, bool errorReporting, platform::net::Response* response);

    /// A tile-service GET with the Referer header; no alert, no retry. Nothing (and no
    /// error) while the manager is off; an error for transport failures and non-2xx replies.
    std::optional<std::string> requestTilvex30DataWithURL(const std::string& url,
                                                          std::optional<platform::Error>* error);
    /// Domain/Release/Culture/MemberID/MapID/<name>; nothing without a tile-service section.
    std::optional<std::string> makeRequestForJSONResource(const std::string& name) const;
    std::optional<std::string> makeRequestForSettingsJSON() const;
    std::optional<std::string> makeRequestForCapabilityJSON() const;
    std::optional<std::string> requestSettingsJSONWithError(std::optional<platform::Error>* error);
    std::optional<std::string> requestCapabilityJSONWithError(std::optional<platform::Error>* error);

    /// Loop frames for the current network kind ("CELL" or "WIFI"); 0 while unreachable.
    int maxNumberOfLoopingTiles() const;

    bool isAuthorized();
    void successfullyAuthorized();
    std::optional<std::string> makeRequestForTokenString();
    std::optional<std::string> makeRequestForFeaturesString();
    std::optional<std::string> makeRequestForTilesMapString();
    std::optional<std::string> requestFeaturesData();
    std::optional<std::string> requestTilesData();
    tileToken& token() { return token_; }

    bool isEnabled() const { return isEnabled_; }
    bool isOfflineMode() const { return isOfflineMode_; }
    bool offlineModeSupported() const { return offlineModeSupported_; }
    void setOfflineModeSupported(bool supported) { offlineModeSupported_ = supported; }
    std::shared_ptr<ConnectionManagerRequestConstructor> dataRequestDelegate() const;
    void setDataRequestDelegate(std::shared_ptr<ConnectionManagerRequestConstructor> delegate);
    platform::net::NetworkStatus currentReachabilityStatus() const { return currentReachabilityStatus_; }

    /// The probe's address when the configuration has no ServicesURL.
    static std::string builtInServicesURL();

private:
    void createReachability();
    std::optional<std::string> tokenRequest(bool features);

    const KZJSettings& settings_;
    mutable std::recursive_mutex mutex_;
    std::shared_ptr<platform::net::Reachability> reachability_;
    platform::ObserverToken reachabilityObserver_;
    std::atomic<bool> isEnabled_{false};
    std::atomic<bool> isOfflineMode_{false};
    std::atomic<bool> offlineModeSupported_{false};
    std::atomic<platform::net::NetworkStatus> currentReachabilityStatus_{platform::net::NotReachable};
    std::shared_ptr<ConnectionManagerRequestConstructor> dataRequestDelegate_;
    tileToken token_;
};

}  // namespace engine
