/*
 * Brings the engine's networking up and serves its blocking requests. Startup probes the services
 * address, records the network's kind, lets requests through if the probe got a reply, and leaves
 * a monitor running whose changes switch the manager on and off. Most requests go through `send`,
 * which reports and retries outages; the tile service's JSON documents go straight to the HTTP
 * client. Request results come back as a body or an error. The mutex covers the startup flag, the
 * monitor and the request constructor, and is released before anything blocks, alerts or notifies,
 * since those may lead back into the manager.
 */
#include "engine/connectivity/KZJConnectionManager.hpp"

#include <memory>
#include <string_view>
#include <utility>

#include "engine/foundation/localization/KZJLocalization.hpp"
#include "engine/foundation/settings/KZJSettings.hpp"
#include "engine/foundation/settings/TilvexSettings.hpp"
#include "engine/foundation/util/KZJConstants.hpp"
#include "platform/foundation/Bundle.hpp"
#include "platform/foundation/JsonLimits.hpp"
#include "platform/foundation/Log.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/foundation/UserDefaults.hpp"

namespace engine {
namespace net = platform::net;

namespace {

// A status that is neither of these two counts as unreachable, including one that is not yet
// known.
bool isReachable(net::NetworkStatus status) {
    return status == net::ReachableViaWiFi || status == net::ReachableViaWWAN;
}

// Read once in the constructor and written by `setIsOfflineMode`, so the mode survives a restart.
constexpr char kOfflineModeKey[] = "isOfflineMode";

/// Escapes what may not stand in a URL as it is (spaces, quotes, brackets, bytes outside
/// printable ASCII), keeping the separators of an address that is already put together.
std::string escapeForURL(std::string_view text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    // The bytes are taken as unsigned: a negative char would fail the range tests wrongly and
    // index `hex` below its start.
    for (unsigned char c : text) {
        // A percent sign counts as plain, so text that is already escaped is not escaped twice: "a
        // b%20c" becomes "a%20b%20c". A literal percent sign must therefore be escaped before it
        // gets here.
        bool plain = c > 0x20 && c < 0x7F && c != '"' && c != '<' && c != '>' && c != '\\' && c != '^' && c != '`' &&
                     c != '{' && c != '|' && c != '}';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            // The high four bits come first, then the low four: byte 0xC3 gives "%C3".
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

net::Request engineRequest(std::string url, double timeout) {
    net::Request request;
    request.url = std::move(url);
    request.timeoutSeconds = timeout;
    // The local cache is passed over because a cached reply would let the startup probe succeed
    // with no network at all.
    request.cachePolicy = net::CachePolicy::ReloadIgnoringLocalCacheData;
    return request;
}

// An error for a request that was not sent. Its domain keeps its codes apart from transport errors
// and from HTTP status errors.
platform::Error refusal(long code, std::string description) {
    return platform::Error{KZJConnectionManager::kErrorDomain, code, std::move(description), nlohmann::json::object()};
}

std::string hostOf(const std::string& url) {
    std::size_t start = url.find("://");
    start = start == std::string::npos ? 0 : start + 3;
    std::size_t end = url.find_first_of(":/?#", start);
    return url.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

}  // namespace

KZJConnectionManager::KZJConnectionManager(const KZJSettings& settings, net::HttpClient& http)
    : settings_(settings), http_(http), token_([this]() -> Data {
          // The token is fetched through a path that neither asks for a token nor tests
          // `isEnabled_`. Going through `tokenRequest` instead would ask `token_` for its text
          // while it is still fetching it.
          auto url = makeRequestForTokenString();
          if (!url) return refusal(kErrorNotAuthorized, "No request constructor is installed.");
          return requestDataWithErrorReporting(*url, true);
      }) {
    isOfflineMode_ = settings_.defaults().boolForKey(kOfflineModeKey);
}

KZJConnectionManager::~KZJConnectionManager() {
    // Startup tasks hold a bare `this`, so they must be finished before any member goes. Once they
    // are, no worker can still be setting the monitor, and it is read below without the lock. The
    // observer is dropped before the monitor stops, so no change is delivered to a manager being
    // destroyed.
    startupQueue_.cancelAllOperations();
    startupQueue_.waitUntilAllOperationsAreFinished();
    reachabilityObserver_.reset();
    if (reachability_) reachability_->stopNotifier();
}

std::string KZJConnectionManager::builtInServicesURL() {
    return platform::Bundle::main().infoString("EngineServicesURL", "http://127.0.0.1/");
}

void KZJConnectionManager::enable() {
    enableAsynchronously(false);
}

void KZJConnectionManager::enableAsynchronously(bool asynchronously) {
    // The settings' services address is read here, on the caller's thread: a worker never
    // reads the live settings, which the main thread may be parsing anew.
    std::string services = settings_.configValues().servicesURL;
    if (asynchronously) {
        // The address is captured by copy, because the local string is gone by the time the worker
        // runs.
        startupQueue_.addOperation([this, services] { initializeReachability(services); });
    } else {
        initializeReachability(services);
    }
}

void KZJConnectionManager::initializeReachability() {
    initializeReachability(settings_.configValues().servicesURL);
}

void KZJConnectionManager::initializeReachability(const std::string& services) {
    {
        std::lock_guard lock(mutex_);
        // `reachability_` stays null while the probe blocks, so `startingUp_` keeps a second
        // caller out in that time; afterwards the monitor itself does. Startup thus runs once per
        // manager, and a second caller returns at once without waiting for the first to finish.
        if (reachability_ || startingUp_) return;
        startingUp_ = true;
    }
    // The probe blocks on the network and its alert waits for the main thread, so the
    // lock stays free meanwhile: the main thread may call into the manager then.
    const bool available = isConnectionAvailable(services);
    if (!available) platform::log("Attention. No internet connection is available.");
    auto monitor = createReachability(services);
    const net::NetworkStatus status = monitor->currentReachabilityStatus();  // may wait for the resolver
    currentReachabilityStatus_ = status;
    // Only then on: what the manager lets through at once reads the network's kind (the
    // tile service's frames are counted by it), and on a slow device it was still unknown.
    if (available) fastConnectionCheckingSucceeded();
    // The answer is ignored, as there is no request to repeat here. With offline mode supported,
    // no box appears at all.
    if (!isReachable(status)) displayNetworkAlert(false);
    // Started after `createReachability` has registered the observer, so the first change already
    // has a listener.
    if (!monitor->startNotifier()) platform::log("Attention. Failed to schedule Reachability notifier");
    std::lock_guard lock(mutex_);
    startingUp_ = false;
}

std::shared_ptr<net::Reachability> KZJConnectionManager::createReachability(const std::string& services) {
    // Without a configured address the monitor watches the internet connection in general,
    // otherwise the way to the services host.
    auto monitor = services.empty() ? net::Reachability::reachabilityForInternetConnection()
                                    : net::Reachability::reachabilityWithHostName(hostOf(services));
    // Bound to this one monitor as sender, so the changes seen by another manager's monitor do not
    // reach this one.
    auto observer = platform::observeNotification(
        platform::NotificationCenter::defaultCenter(), net::kReachabilityChangedNotification, monitor.get(),
        [this](const net::ReachabilityChange& change) { reachabilityChanged(change); });
    std::lock_guard lock(mutex_);
    reachability_ = monitor;
    reachabilityObserver_ = std::move(observer);
    return monitor;
}

bool KZJConnectionManager::isConnectionAvailable() {
    return isConnectionAvailable(settings_.configValues().servicesURL);
}

bool KZJConnectionManager::isConnectionAvailable(const std::string& services) {
    std::string url = services.empty() ? builtInServicesURL() : services;
    auto request = engineRequest(escapeForURL(url), kProbeTimeout);
    // Any HTTP status passes, so a 404 or 500 from the services still proves that the network
    // works. Errors are reported, so without a network this call can wait on the alert and repeat
    // the probe for as long as the answer is to retry.
    return send(request, true, true).ok();
}

void KZJConnectionManager::fastConnectionCheckingSucceeded() {
    isEnabled_ = true;
    // A probe that succeeds also ends an offline mode kept from an earlier run.
    setIsOfflineMode(false);
    // Named as its sender: each engine context has a manager of its own, and what waits for
    // the network waits for its own.
    platform::dispatchMain([sender = static_cast<const void*>(this)] {
        // The sender is a bare address used for comparison and is not dereferenced here, so the
        // block may run after the manager is gone.
        platform::NotificationCenter::defaultCenter().post(platform::Notification{gConnectionManagerIsON, sender});
    });
}

void KZJConnectionManager::goOffline() {
    // Startup has to come first: a successful probe clears offline mode and would undo the setting
    // made below.
    initializeReachability();
    isEnabled_ = true;
    setIsOfflineMode(true);
}

void KZJConnectionManager::setIsOfflineMode(bool offline) {
    isOfflineMode_ = offline;
    settings_.defaults().setBool(kOfflineModeKey, offline);
}

bool KZJConnectionManager::isConnectionReachable() const {
    return isReachable(currentReachabilityStatus_);
}

void KZJConnectionManager::reachabilityChanged(const net::ReachabilityChange& change) {
    // The monitor is asked again because the network may have changed since the notification was
    // posted; the posted status serves when no monitor came with it.
    const auto status = change.monitor ? change.monitor->currentReachabilityStatus() : change.status;
    // A loss is not stored here. `configureForNetworkStatus` recognises it by the old value, and
    // storing it now would suppress the lost notification.
    if (status != net::NotReachable) currentReachabilityStatus_ = status;
    configureForNetworkStatus(status);
}

void KZJConnectionManager::configureForNetworkStatus(net::NetworkStatus status) {
    bool wasEnabled = isEnabled_;
    if (status == net::ReachableViaWWAN) {
        platform::log("Network status notifier: Reachable via WWAN");
    } else if (status == net::ReachableViaWiFi) {
        platform::log("Network status notifier: Reachable via WiFi");
    } else {
        platform::log("Network status notifier: Not Reachable");
    }
    isEnabled_ = isReachable(status);
    // Told once per loss, outside any lock: an observer may call back into the manager.
    if (status == net::NotReachable && currentReachabilityStatus_.exchange(net::NotReachable) != net::NotReachable) {
        // The exchange stores the loss and returns the previous status in one step. Going from
        // WiFi to unreachable posts once; a second unreachable report finds the loss already
        // stored and posts nothing.
        platform::NotificationCenter::defaultCenter().post(gConnectionWasLostNotification, this);
    }
    // Posted on the step from off to on, so a switch between WiFi and WWAN, where the manager
    // stays on, is silent.
    if (!wasEnabled && isEnabled_)
        platform::NotificationCenter::defaultCenter().post(gConnectionWasRestoredNotification, this);
}

int KZJConnectionManager::displayNetworkAlert(bool withRetry) {
    // Offline mode answers none, which makes `send` give up with its error. With the mode
    // supported but not active, the answer is retry without a box, and `send` limits how often
    // that is accepted. Without that support the user is asked.
    if (offlineModeSupported_ && isOfflineMode_) return ModalAlertBox::kNone;
    if (offlineModeSupported_) return ModalAlertBox::kRetry;
    return displayNetworkOnlineAlert(withRetry);
}

int KZJConnectionManager::displayNetworkOnlineAlert(bool withRetry) {
    alertBox_.setTitle(KZJLocalization::localizedString("network_error_header"));
    alertBox_.setMessage(KZJLocalization::localizedString("connection_failed_message"));
    return alertBox_.showModal(withRetry ? ModalAlertBox::kQuitAndRetry : ModalAlertBox::kQuitOnly);
}

int KZJConnectionManager::displayNetworkOfflineAlert() {
    alertBox_.setTitle(KZJLocalization::localizedString("network_error_header"));
    alertBox_.setMessage("Failed to connect to network. Would you like to switch into offline mode?");
    int answer = alertBox_.showModal(ModalAlertBox::kQuitAndOffline);
    if (answer == ModalAlertBox::kOfflineMode) {
        setIsOfflineMode(true);
        // `setIsOfflineMode` sets the default but does not flush it, so it is flushed before
        // `terminate` for the next start to find.
        settings_.defaults().synchronize();
        alertBox_.terminate();
    }
    return answer;
}

bool KZJConnectionManager::isNetworkFailure(const platform::Error& error) {
    // A reply refused for its size or its redirects, a reply the service sent broken, or a
    // request that cannot be sent, is no outage: asking the user to retry would fetch the
    // same refusal again.
    switch (error.code) {
        case net::kErrorBodyTooLarge:
        case net::kErrorBodyRefused:
        case net::kErrorTooManyRedirects:
        case net::kErrorBadReply:
        case net::kErrorBadURL:
        case net::kErrorBadRequest:
        case net::kErrorCancelled:
            // Codes are compared within the transport's own domain; the same number from another
            // domain still counts as an outage.
            return error.domain != net::kErrorDomain;
        default:
            return true;
    }
}

// The HTTP status doubles as the error code, so a caller can tell a 404 from a 500 by domain and
// code without parsing the text.
platform::Error KZJConnectionManager::statusError(const net::Response& response) {
    return platform::Error{kStatusErrorDomain,
                           response.status,
                           "HTTP status " + std::to_string(response.status),
                           {{"status", response.status}, {"url", response.url}}};
}

KZJConnectionManager::Data KZJConnectionManager::bodyOfSuccess(Reply reply) {
    if (!reply) return reply.error();
    // `send` has already turned a failed status into an error unless told otherwise; this test
    // serves replies that come straight from the HTTP client, as in `requestTilvex30DataWithURL`.
    if (!reply->isSuccess()) return statusError(reply.value());
    return std::move(reply).value().body;
}

KZJConnectionManager::Data KZJConnectionManager::requestData(const std::string& url) {
    return requestDataWithErrorReporting(url, true);
}

KZJConnectionManager::Data KZJConnectionManager::requestDataWithErrorReporting(const std::string& url,
                                                                               bool errorReporting) {
    return bodyOfSuccess(requestDataWithErrorReportingReturningResponse(url, errorReporting));
}

KZJConnectionManager::Data KZJConnectionManager::requestDataWithLimit(const std::string& url,
                                                                      std::size_t maxBodyBytes) {
    auto request = engineRequest(escapeForURL(url), gTimeoutURLConnection);
    // A body refused for its size is no outage to `isNetworkFailure`, so it comes back as an error
    // without an alert or another attempt.
    request.maxBodyBytes = maxBodyBytes;
    return bodyOfSuccess(send(request, true, false));
}

KZJConnectionManager::Reply KZJConnectionManager::requestDataWithErrorReportingReturningResponse(const std::string& url,
                                                                                                 bool errorReporting) {
    auto request = engineRequest(escapeForURL(url), gTimeoutURLConnection);
    return requestDataWithURLRequestWithErrorReportingReturningResponse(request, errorReporting);
}

KZJConnectionManager::Data KZJConnectionManager::requestDataWithURLRequestWithErrorReporting(
    const net::Request& request, bool errorReporting) {
    // The on/off test is made here and not in the variant that returns the whole reply, which
    // sends even while the manager is off. The request's URL is sent as given, without escaping.
    if (!isEnabled_) return refusal(kErrorConnectionOff, "The connection manager is off.");
    return bodyOfSuccess(requestDataWithURLRequestWithErrorReportingReturningResponse(request, errorReporting));
}

KZJConnectionManager::Reply KZJConnectionManager::requestDataWithURLRequestWithErrorReportingReturningResponse(
    const net::Request& request, bool errorReporting) {
    return send(request, errorReporting, false);
}

// Sends until there is a reply, an error that is no outage, or an answer other than retry. A
// failed HTTP status ends the loop at once, because the service did answer. With `anyStatus` the
// reply is handed back whatever its status; without `errorReporting` there is one attempt and no
// alert.
KZJConnectionManager::Reply KZJConnectionManager::send(const net::Request& request, bool errorReporting,
                                                       bool anyStatus) {
    for (int attempt = 1;; ++attempt) {
        // Logged for information; the attempt is made all the same.
        if (attempt > 1 && !isConnectionReachable()) platform::log("Connection is not reachable");
        auto reply = http_.sendSync(request);
        if (reply) {
            if (anyStatus || reply->isSuccess()) return reply;
            auto error = statusError(reply.value());
            platform::log("Error on data request: " + error.description);
            return error;
        }
        platform::log("Error on data request: " + reply.error().description);
        if (!errorReporting || !isNetworkFailure(reply.error())) return reply;
        // Offline-mode support answers "retry" without asking anyone; the user's own
        // answers are never counted.
        bool silent = offlineModeSupported_ && !isOfflineMode_;
        if (displayNetworkAlert(true) != ModalAlertBox::kRetry) return reply;
        // Attempts count from 1, so with a limit of 3 the third silent failure returns its error.
        // Without this bound an outage would keep the loop running, since the silent answer is
        // retry every time.
        if (silent && attempt >= kMaxSilentRequestAttempts) {
            platform::log("Giving up the request after " + std::to_string(attempt) + " attempts");
            return reply;
        }
    }
}

// Bypasses `send`, so a failure is returned without an alert or a retry. The URL must arrive
// escaped, as `makeRequestForJSONResource` builds it.
KZJConnectionManager::Data KZJConnectionManager::requestTilvex30DataWithURL(
    const std::string& url, std::size_t maxListEntries, std::shared_ptr<const std::atomic<bool>> cancelled) {
    if (!isEnabled_) {
        if (!isOfflineMode_) platform::log("requestTilvex30DataWithURL - connection manager is OFF.");
        return refusal(kErrorConnectionOff, "The connection manager is off.");
    }
    auto request = engineRequest(url, gTimeoutURLConnection);
    auto tilvex = settings_.tilvexSettings();
    request.setHeader("Referer", tilvex ? tilvex->domain() : std::string());
    request.maxBodyBytes = kMaxTilvexDocumentBytes;
    // A hostile service's million entries cost the bytes up to the bound, not a download of
    // tens of megabytes that the time-out may end before the refusal is ever reached.
    auto watch = std::make_shared<platform::json::ListLengthWatch>(maxListEntries);
    // The watch is shared between this callback and the test after the request, so what it saw of
    // the body is still known once the transfer has ended.
    request.bodyCheck = [watch](std::string_view piece) { return watch->accept(piece); };
    request.cancelled = std::move(cancelled);
    auto reply = http_.sendSync(request);
    // Tested before the reply, whose own error could tell that the body was refused but not that a
    // list was too long.
    if (watch->tooLong()) return platform::json::listTooLongError(maxListEntries);
    return bodyOfSuccess(std::move(reply));
}

std::optional<std::string> KZJConnectionManager::makeRequestForJSONResource(const std::string& name) const {
    auto tilvex = settings_.tilvexSettings();
    if (!tilvex) return std::nullopt;
    // Each configured id is one path segment: a value holding "/", "?" or "#" must not
    // change which resource of the service is asked for.
    std::string url = tilvex->domain();
    for (const std::string* segment :
         {&tilvex->releaseVersion(), &tilvex->culture(), &tilvex->memberID(), &tilvex->mapID(), &name}) {
        url += '/';
        url += net::escapeUnreserved(*segment);
    }
    return url;
}

std::optional<std::string> KZJConnectionManager::makeRequestForSettingsJSON() const {
    return makeRequestForJSONResource("settings.json");
}

std::optional<std::string> KZJConnectionManager::makeRequestForCapabilityJSON() const {
    return makeRequestForJSONResource("capability.json");
}

KZJConnectionManager::Data KZJConnectionManager::requestSettingsJSONWithError(
    std::size_t maxListEntries, std::shared_ptr<const std::atomic<bool>> cancelled) {
    auto url = makeRequestForSettingsJSON();
    // A missing tile service has a code of its own, so a caller can tell it from a failed
    // download.
    if (!url) return refusal(kErrorNoTileService, "The configuration has no tile service.");
    return requestTilvex30DataWithURL(*url, maxListEntries, std::move(cancelled));
}

KZJConnectionManager::Data KZJConnectionManager::requestCapabilityJSONWithError(
    std::size_t maxListEntries, std::shared_ptr<const std::atomic<bool>> cancelled) {
    auto url = makeRequestForCapabilityJSON();
    if (!url) return refusal(kErrorNoTileService, "The configuration has no tile service.");
    return requestTilvex30DataWithURL(*url, maxListEntries, std::move(cancelled));
}

int KZJConnectionManager::maxNumberOfLoopingTiles() const {
    // Copied once, so both comparisons see the same status even if the monitor changes it in
    // between.
    const net::NetworkStatus status = currentReachabilityStatus_;
    const char* key = status == net::ReachableViaWWAN ? "CELL" : status == net::ReachableViaWiFi ? "WIFI" : nullptr;
    if (!key) {
        platform::log("Network UNREACHABLE. (status = " + std::to_string(status) + ")");
        return 0;
    }
    auto it = settings_.configValues().loopCounts.find(key);
    if (it == settings_.configValues().loopCounts.end()) return 0;
    // Leading digits count: "12" gives 12, and text without a number gives 0, the same as a
    // missing entry.
    return static_cast<int>(std::strtol(it->second.c_str(), nullptr, 10));
}

std::shared_ptr<ConnectionManagerRequestConstructor> KZJConnectionManager::dataRequestDelegate() const {
    // The pointer is copied under the lock and used after it is released, so a request constructor
    // replaced meanwhile stays alive until its caller is done, and its methods may call back into
    // the manager.
    std::lock_guard lock(mutex_);
    return dataRequestDelegate_;
}

void KZJConnectionManager::setDataRequestDelegate(std::shared_ptr<ConnectionManagerRequestConstructor> delegate) {
    std::lock_guard lock(mutex_);
    dataRequestDelegate_ = std::move(delegate);
}

bool KZJConnectionManager::isAuthorized() {
    auto delegate = dataRequestDelegate();
    return delegate && delegate->isAuthorized();
}

void KZJConnectionManager::successfullyAuthorized() {
    if (auto delegate = dataRequestDelegate()) delegate->setIsAuthorized(true);
}

std::optional<std::string> KZJConnectionManager::makeRequestForTokenString() {
    auto delegate = dataRequestDelegate();
    if (!delegate) return std::nullopt;
    return delegate->makeRequestForTokenString();
}

std::optional<std::string> KZJConnectionManager::makeRequestForFeaturesString() {
    auto delegate = dataRequestDelegate();
    if (!delegate) return std::nullopt;
    // Asking for the token may run the fetch set up in the constructor, so this call can block on
    // the network.
    return delegate->makeRequestForFeaturesString(token_.tokenString());
}

std::optional<std::string> KZJConnectionManager::makeRequestForTilesMapString() {
    auto delegate = dataRequestDelegate();
    if (!delegate) return std::nullopt;
    return delegate->makeRequestForTilesMapString(token_.tokenString());
}

KZJConnectionManager::Data KZJConnectionManager::requestFeaturesData() {
    return tokenRequest(true);
}

KZJConnectionManager::Data KZJConnectionManager::requestTilesData() {
    return tokenRequest(false);
}

// Both data requests share these steps: the kept copy when off in offline mode, then the checks
// for a request constructor and an authorized user, then the token, and last the request itself.
// The constructor is read once, so one object serves all steps even if another is installed
// meanwhile.
KZJConnectionManager::Data KZJConnectionManager::tokenRequest(bool features) {
    const char* name = features ? "requestFeaturesData" : "requestTilesData";
    auto delegate = dataRequestDelegate();
    if (!isEnabled_) {
        if (isOfflineMode_ && delegate) {
            // Kept data stands in only while the manager is off and offline mode is on; a plain
            // loss of the network is refused further down.
            if (auto saved = features ? delegate->savedFeaturesData() : delegate->savedTilesData()) return *saved;
            return refusal(kErrorConnectionOff, "Offline, and nothing was kept from the last run.");
        }
        platform::log(std::string(name) + " - connection manager is OFF.");
        return refusal(kErrorConnectionOff, "The connection manager is off.");
    }
    if (!delegate) {
        platform::log(std::string(name) + " - WRONG CONNECTION MANAGER LOGIC: dataRequestDelegate = nil");
        return refusal(kErrorNotAuthorized, "No request constructor is installed.");
    }
    // Tested before the token is asked for, so no token is fetched for a user who has not signed
    // in.
    if (!delegate->isAuthorized()) {
        platform::log(std::string(name) + " - user not yet authenticated.");
        return refusal(kErrorNotAuthorized, "The user is not yet authenticated.");
    }
    std::string token = token_.tokenString();
    net::Request request;
    if (features) {
        // Only the URL is set here, so the features request keeps the default time-out and cache
        // policy of `net::Request`, unlike the tiles request.
        request.url = delegate->makeRequestForFeaturesString(token);
    } else {
        request = engineRequest(delegate->makeRequestForTilesMapString(token), gTimeoutURLConnection);
    }
    // Cookies are added last, to the finished request. A failed features request returns at once,
    // while a failed tiles request may raise the alert and be retried. The call tests `isEnabled_`
    // again, which matters if the network was lost while the token was fetched.
    return requestDataWithURLRequestWithErrorReporting(delegate->addCookieToRequest(std::move(request)), !features);
}

}  // namespace engine
