#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "engine/connectivity/ConnectionManagerRequestConstructor.hpp"
#include "engine/connectivity/ModalAlertBox.hpp"
#include "engine/connectivity/tileToken.hpp"
#include "platform/foundation/Error.hpp"
#include "platform/foundation/NotificationCenter.hpp"
#include "platform/foundation/OperationQueue.hpp"
#include "platform/foundation/Result.hpp"
#include "platform/net/HttpClient.hpp"
#include "platform/net/Reachability.hpp"

namespace engine {

class KZJSettings;

/// The engine's gateway to the network: the start-up probe of the weather services, the
/// reachability watch, and the engine's synchronous requests (20 s, bypassing the local URL
/// cache) on the calling thread.
///
/// A request gives the body of a 2xx reply or an error. Only a transport failure (no reply
/// at all, domain `platform::net::kErrorDomain`) is a network failure: with error reporting
/// it shows the quit/retry alert and repeats for as long as the user answers retry. A reply
/// with an HTTP error status goes straight back to the caller as an error of domain
/// `kStatusErrorDomain` (code the status, user info "status" and "url"): the server was
/// reached, so asking the user about the network would be wrong, and its body is never data.
class KZJConnectionManager {
public:
    using Data = platform::Result<std::string>;
    using Reply = platform::Result<platform::net::Response>;

    /// The manager's own refusals.
    static constexpr const char* kErrorDomain = "engine.connectivity";
    enum ErrorCode : long {
        /// The manager is not enabled (no network at start-up, or offline mode).
        kErrorConnectionOff = 1,
        /// No request constructor is installed, or it does not authorize the request.
        kErrorNotAuthorized = 2,
        /// The configuration has no tile-service section to address.
        kErrorNoTileService = 3,
    };
    /// HTTP error statuses; the code is the status.
    static constexpr const char* kStatusErrorDomain = "engine.http";
    /// A reply's HTTP error status as an error of `kStatusErrorDomain`. Its address is in the
    /// user info only, not in the description, which is logged: an address may hold a token.
    static platform::Error statusError(const platform::net::Response& response);
    /// The body of a 2xx reply; otherwise the transport error or the `statusError`. Every
    /// engine client reads a reply through it (or through the manager's requests).
    static Data bodyOfSuccess(Reply reply);

    /// Answers of "retry" that offline-mode support gives without asking the user stop here,
    /// so a dead network cannot repeat a request forever.
    static constexpr int kMaxSilentRequestAttempts = 5;
    static constexpr double kProbeTimeout = 5.0;

    /// A manager reading `settings` and asking through `http`, both of which must outlive it.
    KZJConnectionManager(const KZJSettings& settings, platform::net::HttpClient& http);
    /// Waits for a start-up check still running on the manager's queue.
    ~KZJConnectionManager();
    KZJConnectionManager(const KZJConnectionManager&) = delete;
    KZJConnectionManager& operator=(const KZJConnectionManager&) = delete;

    void enable();
    /// The start-up check on the calling thread, or on the manager's own queue.
    void enableAsynchronously(bool asynchronously);
    /// Whether a start-up begun by `enableAsynchronously(true)` is still queued or running. Once
    /// it has ended, its "on" notice may still wait on the main loop.
    bool isStartingUp() const { return startupQueue_.operationCount() > 0; }
    /// The start-up check; once per manager. It takes the manager's lock only to read and
    /// write its state, never across the probe or an alert, so the main thread may call into
    /// the manager while a worker's check waits on it.
    void initializeReachability();
    /// Whether the weather services answer at all: any HTTP reply counts, only a transport
    /// failure does not.
    bool isConnectionAvailable();
    void fastConnectionCheckingSucceeded();
    void goOffline();
    void setIsOfflineMode(bool offline);
    bool isConnectionReachable() const;
    void reachabilityChanged(const platform::net::ReachabilityChange& change);
    void configureForNetworkStatus(platform::net::NetworkStatus status);

    int displayNetworkAlert(bool withRetry);
    int displayNetworkOnlineAlert(bool withRetry);
    int displayNetworkOfflineAlert();
    /// The manager's network alert, one for every facade over its engine context: requests
    /// that fail together wait for one answer.
    ModalAlertBox& alertBox() { return alertBox_; }

    /// Whether a transport error is an outage that the Quit/Retry alert is for; a reply
    /// refused for its size or redirects, a broken reply, or a request that cannot be sent,
    /// is not.
    static bool isNetworkFailure(const platform::Error& error);
    Data requestData(const std::string& url);
    Data requestDataWithErrorReporting(const std::string& url, bool errorReporting);
    /// `requestData` for a reply the engine reads only a little of: past `maxBodyBytes` it is
    /// refused as it arrives (a failed request, not the network alert) instead of being read
    /// up to the general cap, which a slow link may not finish within the time-out.
    Data requestDataWithLimit(const std::string& url, std::size_t maxBodyBytes);
    /// The whole 2xx reply (status, headers, body) rather than the body alone.
    Reply requestDataWithErrorReportingReturningResponse(const std::string& url, bool errorReporting);
    /// `kErrorConnectionOff` at once while the manager is not enabled.
    Data requestDataWithURLRequestWithErrorReporting(const platform::net::Request& request, bool errorReporting);
    Reply requestDataWithURLRequestWithErrorReportingReturningResponse(const platform::net::Request& request,
                                                                       bool errorReporting);

    /// Largest tile-service document read (decoded): the settings and capability lists of
    /// their 5000 entries at most come to a few megabytes. Under the general 64 MB cap an
    /// endless or compressed-bomb capability list held the app at 200 MB.
    static constexpr std::size_t kMaxTilvexDocumentBytes = std::size_t{16} << 20;

    /// A tile-service GET with the Referer header; no alert, no retry. `kErrorConnectionOff`
    /// while the manager is off. A JSON list of more than `maxListEntries` values ends the
    /// download as it arrives, with `platform::json::listTooLongError`; a document past
    /// `kMaxTilvexDocumentBytes` with `platform::net::kErrorBodyTooLarge`. Setting `cancelled`
    /// ends the fetch early with `platform::net::kErrorCancelled`: its owner is going away.
    Data requestTilvex30DataWithURL(const std::string& url, std::size_t maxListEntries,
                                    std::shared_ptr<const std::atomic<bool>> cancelled = nullptr);
    /// Domain/Release/Culture/MemberID/MapID/<name>; nothing without a tile-service section.
    std::optional<std::string> makeRequestForJSONResource(const std::string& name) const;
    std::optional<std::string> makeRequestForSettingsJSON() const;
    std::optional<std::string> makeRequestForCapabilityJSON() const;
    Data requestSettingsJSONWithError(std::size_t maxListEntries,
                                      std::shared_ptr<const std::atomic<bool>> cancelled = nullptr);
    Data requestCapabilityJSONWithError(std::size_t maxListEntries,
                                        std::shared_ptr<const std::atomic<bool>> cancelled = nullptr);

    /// Loop frames for the current network kind ("CELL" or "WIFI"); 0 while unreachable.
    int maxNumberOfLoopingTiles() const;

    bool isAuthorized();
    void successfullyAuthorized();
    std::optional<std::string> makeRequestForTokenString();
    std::optional<std::string> makeRequestForFeaturesString();
    std::optional<std::string> makeRequestForTilesMapString();
    /// The token-based service's documents; offline, the copies kept from the last run.
    Data requestFeaturesData();
    Data requestTilesData();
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
    /// Sends the request; with error reporting, a transport failure asks the user and
    /// repeats on retry. `anyStatus` takes any HTTP reply as an answer (the probe).
    Reply send(const platform::net::Request& request, bool errorReporting, bool anyStatus);
    // The start-up check and its parts, given the services address read on the caller's thread.
    void initializeReachability(const std::string& services);
    bool isConnectionAvailable(const std::string& services);
    std::shared_ptr<platform::net::Reachability> createReachability(const std::string& services);
    Data tokenRequest(bool features);

    const KZJSettings& settings_;
    platform::net::HttpClient& http_;
    /// Guards the members below it; never held across a request, an alert, a look-up or a
    /// notification.
    mutable std::mutex mutex_;
    bool startingUp_ = false;
    std::shared_ptr<platform::net::Reachability> reachability_;
    platform::ObserverToken reachabilityObserver_;
    std::atomic<bool> isEnabled_{false};
    std::atomic<bool> isOfflineMode_{false};
    std::atomic<bool> offlineModeSupported_{false};
    std::atomic<platform::net::NetworkStatus> currentReachabilityStatus_{platform::net::NotReachable};
    std::shared_ptr<ConnectionManagerRequestConstructor> dataRequestDelegate_;
    tileToken token_;
    ModalAlertBox alertBox_;
    /// Runs `enableAsynchronously(true)`'s check; the destructor waits for it.
    platform::OperationQueue startupQueue_{"engine connection start-up", 1};
};

}  // namespace engine
