/*
 * Keeps two JSON documents of a tile service current and answers tile and overlay addresses from
 * them. The settings document is filtered to the layers the engine's own settings name, and its
 * ids then choose which capability entries are kept; that is why reading settings always leads on
 * to fetching capabilities. Fetches run on the provider's own queue and are repeated by a single
 * timer on the main loop. The parsed lists, address template, servers and cached data sources
 * share one mutex, while a shared alive flag stops late work. The provider must be owned by a
 * shared_ptr, or polling never arms.
 */
#include "engine/datasources/KZJTilvex30DataProvider.hpp"

#include <algorithm>

#include "engine/connectivity/KZJConnectionManager.hpp"
#include "engine/foundation/layers/KZJLayer.hpp"
#include "engine/foundation/layers/KZJMultiLayer.hpp"
#include "engine/foundation/layers/KZJOverlay.hpp"
#include "engine/foundation/settings/KZJSettings.hpp"
#include "engine/foundation/settings/TilvexSettings.hpp"
#include "engine/foundation/util/KZJConstants.hpp"
#include "engine/foundation/util/KZJUtil.hpp"
#include "platform/foundation/JsonLimits.hpp"
#include "platform/foundation/Log.hpp"
#include "platform/foundation/Text.hpp"
#include "platform/foundation/UnderlyingError.hpp"
#include "platform/ui/SystemIntents.hpp"

namespace engine {
namespace {

/// Longest list either document may hold (layers, their frames, servers): far more than a
/// tile service offers, far less than a hostile document's million entries.
constexpr std::size_t kMaxListEntries = 5000;

// Tells a list past kMaxListEntries from other errors. Callers treat it as a document that is
// refused while the earlier layers stay in use, not as a failed fetch.
bool isTooLong(const platform::Error& error) {
    return error.domain == platform::json::kErrorDomain && error.code == platform::json::kErrorTooManyElements;
}

bool isTooLong(const platform::Result<platform::Json>& parsed) {
    return !parsed && isTooLong(parsed.error());
}

constexpr char kCredentialsMessage[] = "Error obtaining KZJ Tilvex settings file! Are your credentials valid?";
// An overlay of this data type in the settings switches on the sweep rule in parseCapabilityJSON.
constexpr int kTilvexRadarSitesType = 26;

// A missing configuration reads the same as a missing parameter, so callers need just one check.
std::optional<std::string> parameter(const std::shared_ptr<DataProviderConfiguration>& config, const char* key) {
    if (!config) return std::nullopt;
    return config->parameter(key);
}

// Values of another type count as absent: an id sent as the number 5 gives nullopt, not "5". This
// also keeps the JSON library from throwing on entries that are not objects.
std::optional<std::string> stringAt(const platform::Json& object, const char* key) {
    if (!object.is_object()) return std::nullopt;
    auto it = object.find(key);
    if (it == object.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

/// The tile-service layer ids of an overlay: its current configuration's, then its categories'.
std::vector<std::string> overlayLayerIds(const KZJOverlay& overlay) {
    std::vector<std::string> ids;
    if (auto id = parameter(overlay.dataProviderConfig(), gTilvex30LayerIdKey)) ids.push_back(*id);
    if (const auto& categories = overlay.categories()) {
        for (const auto& category : *categories) {
            if (!category) continue;
            if (auto id = parameter(category->dataProviderConfig(), gTilvex30LayerIdKey)) ids.push_back(*id);
        }
    }
    return ids;
}

/// The tile service refused the account: the settings document can never be used as asked.
bool isCredentialsRefusal(const platform::Error& error) {
    // 401 and 403 are HTTP's Unauthorized and Forbidden. Other statuses are retried without
    // telling the user that the credentials are wrong.
    return error.domain == KZJConnectionManager::kStatusErrorDomain && (error.code == 401 || error.code == 403);
}

// Dumps the top-level members as well, since a reply without layers often carries the service's
// own explanation.
void logMissingLayers(const platform::Json& document, const char* name) {
    platform::log(std::string("Error: no 'layers' in ") + name);
    if (!document.is_object()) return;
    for (const auto& [key, value] : document.items()) platform::log(key + " = " + value.dump());
}

}  // namespace

KZJTilvex30DataProvider::KZJTilvex30DataProvider(const KZJSettings& settings, KZJConnectionManager& connection)
    : settings_(settings), connection_(connection) {}

KZJTilvex30DataProvider::~KZJTilvex30DataProvider() {
    stop();
}

// Order matters here. The flags go first, so a running fetch can end early and queued operations
// do nothing; then the observers go, so no notification reaches a stopped provider; then the queue
// is drained, because its operations use a raw this pointer.
void KZJTilvex30DataProvider::stop() {
    *alive_ = false;
    *fetchCancelled_ = true;
    resignActive_.reset();
    becomeActive_.reset();
    connectionOn_.reset();
    updateQueue_.cancelAllOperations();
    updateQueue_.waitUntilAllOperationsAreFinished();
    {
        // The query reaches into the map of the registry that installed it.
        std::lock_guard lock(mutex_);
        mapRegionQuery_ = nullptr;
    }
    // Off the main thread the timer is left armed. That does no harm: its callback holds the
    // provider weakly and checks alive_ before doing anything.
    if (platform::isMainThread()) invalidatePollingTimer();
}

// The observers capture this directly, so stop() has to drop their tokens before the provider
// ends. The destructor sees to that.
void KZJTilvex30DataProvider::start() {
    auto& center = platform::NotificationCenter::defaultCenter();
    resignActive_ = center.addObserver(kApplicationWillResignActiveNotification, nullptr,
                                       [this](const platform::Notification&) { applicationWillResignActive(); });
    becomeActive_ = center.addObserver(kApplicationDidBecomeActiveNotification, nullptr,
                                       [this](const platform::Notification&) { applicationDidBecomeActive(); });
    // The connection manager's start-up check runs beside the facade's creation: a fetch
    // made before it succeeded was not sent, so the documents are asked for again then.
    connectionOn_ =
        center.addObserver(std::string(gConnectionManagerIsON), &connection_, [this](const platform::Notification&) {
            // exchange lets just one side act on the flag: either this observer or the check in
            // updateJSONOfType starts the waiting fetch, not both.
            if (settingsWaitForConnection_.exchange(false)) updateSettingsJSONInBackground();
        });
    updateSettingsJSONInBackground();
}

void KZJTilvex30DataProvider::reloadAllData() {
    // Returns at once: the facades ask for their lists on the main thread, and a tile
    // service that trickles its documents must not hold it for three 20 s fetches.
    updateSettingsJSONInBackground();
}

void KZJTilvex30DataProvider::updateSettingsJSON() {
    updateJSONOfType(kSettingsJSON);
}

void KZJTilvex30DataProvider::updateCapabilityJSON() {
    updateJSONOfType(kCapabilityJSON);
}

// The queue is the provider's and ends before it does; once stopped, no update starts.
void KZJTilvex30DataProvider::updateSettingsJSONInBackground() {
    if (!*alive_) return;
    // The flag is tested once when queueing and again when the operation runs, since stop() may
    // come in between. The raw this is valid there because stop() waits for the queue.
    updateQueue_.addOperation([this, alive = alive_] {
        if (*alive) updateSettingsJSON();
    });
}

void KZJTilvex30DataProvider::updateCapabilityJSONInBackground() {
    if (!*alive_) return;
    updateQueue_.addOperation([this, alive = alive_] {
        if (*alive) updateCapabilityJSON();
    });
}

void KZJTilvex30DataProvider::waitUntilUpdatesFinished() {
    updateQueue_.waitUntilAllOperationsAreFinished();
}

// Does one whole update on the calling thread: fetch, parse, arm the next poll. For settings,
// parsing calls back into this method for the capability document, so one queued operation
// normally covers both fetches.
void KZJTilvex30DataProvider::updateJSONOfType(int type) {
    std::optional<platform::ui::NetworkActivityScope> activity(std::in_place);
    if (!*alive_) return;
    // The fetch blocks. fetchCancelled_ is shared with it so that stop() need not wait for the
    // full time-out, and the entry bound is passed on so that an oversized list can end the
    // download.
    auto data = type == kSettingsJSON ? connection_.requestSettingsJSONWithError(kMaxListEntries, fetchCancelled_)
                                      : connection_.requestCapabilityJSONWithError(kMaxListEntries, fetchCancelled_);
    // Stopped during the fetch: its owner is ending, nothing is learnt, retried or announced.
    if (!*alive_) return;
    // While the manager is off nothing was asked: no error to report, nothing to retry.
    bool off = !data && data.error().domain == KZJConnectionManager::kErrorDomain &&
               data.error().code == KZJConnectionManager::kErrorConnectionOff;
    // A list past the bound ended the download: the document is read as refused, not failed.
    bool tooLong = !data && isTooLong(data.error());
    // Three outcomes are kept apart: off waits for the manager's notice, tooLong goes to the
    // parser as a refusal, and anything else without data is a failure to be logged and retried.
    bool failed = !data && !off && !tooLong;
    if (off && type == kSettingsJSON) {
        settingsWaitForConnection_ = true;
        // The manager may have come on since this fetch found it off, and its notice may have
        // been heard before the flag was set: then nothing else would ask again.
        if (connection_.isEnabled() && settingsWaitForConnection_.exchange(false)) updateSettingsJSONInBackground();
    }
    if (failed) {
        platform::log("\n" + data.error().description);
        if (type == kSettingsJSON && isCredentialsRefusal(data.error())) reportError(kCredentialsMessage, data.error());
    } else if (data || tooLong) {
        parseJSONData(data, type);
    }
    // Settings are polled only after a failure, while capabilities are polled after every outcome.
    // For example, a settings fetch answered with 500 retries the settings after kPollingInterval;
    // once it succeeds, the nested capability update arms the timer for capabilities instead.
    if (type == kSettingsJSON && failed) schedulePollingForSettingsJSON();
    if (type == kCapabilityJSON) schedulePollingForCapabilityJSON();
    // The activity scope ends before the reachability check, so the network indicator is not held
    // while observers of the notification run.
    activity.reset();
    if (!connection_.isConnectionReachable())
        platform::NotificationCenter::defaultCenter().post(gStopMapIndicator, &settings_);
}

void KZJTilvex30DataProvider::parseJSONData(const platform::Result<std::string>& data, int type) {
    // A download error is carried over as the parse result, so a list cut off during download and
    // one refused by the parser take the same branch further on.
    const auto parsed =
        data ? platform::json::parseBounded(*data, kMaxListEntries) : platform::Result<platform::Json>(data.error());
    const std::string_view bytes = data ? std::string_view(*data) : std::string_view();
    if (type == kSettingsJSON) {
        parseSettingsJSON(parsed, bytes);
    } else if (type == kCapabilityJSON) {
        parseCapabilityJSON(parsed, bytes);
    }
}

void KZJTilvex30DataProvider::reportError(const std::string& message, const platform::Error& cause) const {
    platform::postNotification(platform::NotificationCenter::defaultCenter(), gTilvexServerError, this,
                               KZJTileServiceError{message, cause});
}

// Picks the entries whose "id" the engine's settings mention, through past and future ids of
// layers, past ids of basemaps and layer ids of overlays. The result follows the order of the
// engine's settings, and an entry named twice appears twice; lookups take the first match.
std::vector<platform::Json> KZJTilvex30DataProvider::keptSettingsEntries(const platform::Json& layers) const {
    std::vector<platform::Json> kept;
    auto keepMatching = [&](const std::vector<std::string>& ids) {
        if (ids.empty()) return;
        for (const auto& entry : layers) {
            auto id = stringAt(entry, "id");
            if (id && std::find(ids.begin(), ids.end(), *id) != ids.end()) kept.push_back(entry);
        }
    };
    // Runs on the loading thread: read the settings through their immutable snapshot.
    const auto snapshot = settings_.snapshot();
    for (const auto& multiLayer : snapshot->layersArray) {
        if (!multiLayer) continue;
        for (const auto& layer : multiLayer->layers()) {
            if (!layer) continue;
            std::vector<std::string> ids;
            for (const char* key : {gLayerPastIdKey, gLayerFutureIdKey}) {
                if (auto id = parameter(layer->dataProviderConfig(), key)) ids.push_back(*id);
            }
            keepMatching(ids);
        }
    }
    for (const auto& basemap : snapshot->basemapLayers) {
        if (!basemap) continue;
        if (auto id = parameter(basemap->dataProviderConfig(), gLayerPastIdKey)) keepMatching({*id});
    }
    for (const auto& overlay : snapshot->overlayArray) {
        if (overlay) keepMatching(overlayLayerIds(*overlay));
    }
    return kept;
}

// Replaces the kept settings entries only when the document has a "layers" array; otherwise the
// earlier ones stay.
void KZJTilvex30DataProvider::parseSettingsJSON(const platform::Result<platform::Json>& parsed, std::string_view data) {
    platform::Json document = parsed.valueOr(platform::Json());
    if (isTooLong(parsed)) {
        platform::log("settings.json lists more than " + std::to_string(kMaxListEntries) +
                      " entries: the layers read before are kept");
    } else if (!document.is_object()) {
        // Valid JSON that is not an object, such as a bare array, has no parser error to show, so
        // one is made up for the log and the notification.
        const auto cause =
            parsed ? platform::Error{"engine.json", 1, "settings.json is not a JSON object", {}} : parsed.error();
        KZJUtil::logJsonError(cause, data, "settings.json");
        reportError(kCredentialsMessage, cause);
    } else if (!document.contains("layers") || !document["layers"].is_array()) {
        logMissingLayers(document, "settings.json");
    } else {
        // The filtering runs before the lock is taken, so threads asking for addresses are not
        // held up by it. The report that follows the swap runs with mutex_ held.
        auto kept = keptSettingsEntries(document["layers"]);
        std::lock_guard lock(mutex_);
        layersSettingsJSON_ = std::move(kept);
        reportParsedSettings();
    }
    // Runs after each branch, including the refused ones: capabilities can still be matched
    // against the settings entries kept from before.
    updateCapabilityJSON();
}

bool KZJTilvex30DataProvider::sweepRuleIsOn() const {
    for (const auto& overlay : settings_.snapshot()->overlayArray) {
        if (overlay && overlay->getDataType() == kTilvexRadarSitesType) return true;
    }
    return false;
}

void KZJTilvex30DataProvider::parseCapabilityJSON(const platform::Result<platform::Json>& parsed,
                                                  std::string_view data) {
    // The provider counts as not ready while the lists are being replaced. Each way out of this
    // method sets the flag again.
    isReady_ = false;
    platform::Json document = parsed.valueOr(platform::Json());
    if (isTooLong(parsed)) {
        platform::log("capability.json lists more than " + std::to_string(kMaxListEntries) +
                      " entries: the layers read before are kept");
    } else if (!document.is_object()) {
        KZJUtil::logJsonError(
            parsed ? platform::Error{"engine.json", 1, "capability.json is not a JSON object", {}} : parsed.error(),
            data, "capability.json");
        // Nothing new was learnt: the lists read before stay for the tiles already shown, but
        // are not announced again, or a facade made since (a restart onto another station)
        // would take another session's layers for this service's answer.
        isReady_ = true;
        return;
    } else {
        {
            // The template and the servers are replaced together under one lock. They are taken
            // even when "layers" turns out to be missing. Without a "uri" the template is empty,
            // and address requests then answer nullopt.
            std::lock_guard lock(mutex_);
            uri_ = stringAt(document, "uri").value_or("");
            s_.clear();
            if (auto servers = document.find("s"); servers != document.end() && servers->is_array()) {
                for (const auto& server : *servers) {
                    if (server.is_string()) s_.push_back(server.get<std::string>());
                }
            }
        }
        bool sweepRule = sweepRuleIsOn();
        if (!document.contains("layers") || !document["layers"].is_array()) {
            logMissingLayers(document, "capability.json");
        } else {
            std::vector<platform::Json> wanted;
            {
                std::lock_guard lock(mutex_);
                // Working on a copy lets the matching below, which compares each entry with each
                // wanted id, run without the lock.
                wanted = layersSettingsJSON_;
            }
            std::vector<platform::Json> kept;
            for (const auto& entry : document["layers"]) {
                // An entry is kept either by the sweep rule, whatever its name, or because its "n"
                // equals the "id" of a kept settings entry. With wanted ids "a" and "b", an entry
                // with "n" of "b" stays, and one with "c" goes unless it is a sweep.
                bool keep = sweepRule && stringAt(entry, "_") == "sweep";
                auto name = stringAt(entry, "n");
                for (std::size_t i = 0; !keep && name && i < wanted.size(); ++i)
                    keep = stringAt(wanted[i], "id") == name;
                if (keep) kept.push_back(entry);
            }
            std::lock_guard lock(mutex_);
            // The cached data sources were built from the old entries, so they are dropped under
            // the same lock that swaps the list. Otherwise a request could be answered with
            // outdated frames.
            layersCapabilityJSON_ = std::move(kept);
            dataSources_.clear();
            reportParsedCapability();
        }
    }
    // Also reached when the list was too long or "layers" was missing: listeners are then told to
    // go on with the layers kept from before.
    isReady_ = true;
    platform::postNotification(platform::NotificationCenter::defaultCenter(), gDataProviderWasUpdated, this);
}

// An id of 0 means that no timer is armed. This takes mutex_ itself, so it must not be called with
// the lock held.
void KZJTilvex30DataProvider::invalidatePollingTimer() {
    std::lock_guard lock(mutex_);
    if (pollingTimer_ != 0) platform::RunLoop::main().cancel(pollingTimer_);
    pollingTimer_ = 0;
}

bool KZJTilvex30DataProvider::isPollingScheduled() const {
    std::lock_guard lock(mutex_);
    return pollingTimer_ != 0;
}

void KZJTilvex30DataProvider::schedulePollingForSettingsJSON() {
    schedulePolling([this] { updateSettingsJSONInBackground(); });
}

void KZJTilvex30DataProvider::schedulePollingForCapabilityJSON() {
    schedulePolling([this] { updateCapabilityJSONInBackground(); });
}

// One polling timer at a time, armed on the main loop; `update` runs when it fires unless
// the provider has gone or stopped. The timers hold it weakly and keep it while they run:
// its last owner may let it go on any thread, between a check of a flag and its use.
void KZJTilvex30DataProvider::schedulePolling(std::function<void()> update) {
    const std::weak_ptr<KZJTilvex30DataProvider> weak = weak_from_this();
    platform::dispatchMain([weak, update = std::move(update)] {
        const auto self = weak.lock();
        if (!self || !*self->alive_) return;
        // Cancelling comes before arming, so of two schedules in a row just the later one fires.
        // It also has to come before the lock below, which it takes itself.
        self->invalidatePollingTimer();
        std::lock_guard lock(self->mutex_);
        self->pollingTimer_ = platform::dispatchAfter(kPollingInterval, [weak, update] {
            const auto self = weak.lock();
            if (!self || !*self->alive_) return;
            {
                // The id is cleared before the update starts, so isPollingScheduled() does not
                // report a timer that has already fired. The lock is released again before
                // update() is called.
                std::lock_guard inner(self->mutex_);
                self->pollingTimer_ = 0;
            }
            update();
        });
    });
}

void KZJTilvex30DataProvider::applicationWillResignActive() {
    invalidatePollingTimer();
}

// Fetches at once instead of waiting a full interval; the end of that fetch arms the timer that
// going inactive had cancelled.
void KZJTilvex30DataProvider::applicationDidBecomeActive() {
    updateCapabilityJSONInBackground();
}

// Hands out the servers in turn to spread the load: with "a" and "b" successive calls give "a",
// "b", "a". The index is checked before use because a newer document may list fewer servers than
// the last one.
std::optional<std::string> KZJTilvex30DataProvider::serverNumber() {
    std::lock_guard lock(mutex_);
    if (s_.empty()) return std::nullopt;
    if (cacheModifierIndex_ >= s_.size()) cacheModifierIndex_ = 0;
    return s_[cacheModifierIndex_++];
}

void KZJTilvex30DataProvider::replacePlaceholdersInString(std::string& text, const KZJTilePosition& position) {
    // Without servers "{s}" stays, and the address fails visibly rather than going elsewhere.
    if (text.find("{s}") != std::string::npos) {
        if (auto server = serverNumber()) platform::replaceAll(text, "{s}", *server);
    }
    platform::replaceAll(text, "{z}", std::to_string(position.Z));
    platform::replaceAll(text, "{x}", std::to_string(position.X));
    platform::replaceAll(text, "{y}", std::to_string(position.Y));
}

std::shared_ptr<const KZJTilvex30DataSource> KZJTilvex30DataProvider::dataSourceForLayer(const std::string& layerId) {
    std::lock_guard lock(mutex_);
    return dataSourceForLayerLocked(layerId);
}

// The caller holds mutex_. A data source is built on first request and cached until the next
// capability list replaces it, so the current time handed to it is that of the first request. An
// unknown layer gives nullptr and is not cached.
std::shared_ptr<const KZJTilvex30DataSource> KZJTilvex30DataProvider::dataSourceForLayerLocked(
    const std::string& layerId) {
    // A stopped provider may be held past its settings: it answers no layer, so no address
    // is made from them.
    if (!*alive_) return nullptr;
    if (auto it = dataSources_.find(layerId); it != dataSources_.end()) return it->second;
    for (const auto& entry : layersCapabilityJSON_) {
        if (stringAt(entry, "n") != layerId) continue;
        const auto snapshot = settings_.snapshot();
        auto source = std::make_shared<const KZJTilvex30DataSource>(entry, connection_.maxNumberOfLoopingTiles(),
                                                                    snapshot->tileService.culture, platform::now());
        dataSources_[layerId] = source;
        return source;
    }
    return nullptr;
}

std::vector<std::string> KZJTilvex30DataProvider::versionsForLayer(const std::string& layerId) {
    std::lock_guard lock(mutex_);
    return versionsForLayerLocked(layerId);
}

// The caller holds mutex_. Frames without a time stamp are skipped, so the result can be shorter
// than validTimes(), and it is empty for an unknown layer.
std::vector<std::string> KZJTilvex30DataProvider::versionsForLayerLocked(const std::string& layerId) {
    std::vector<std::string> versions;
    if (auto source = dataSourceForLayerLocked(layerId)) {
        for (const auto& validTime : source->validTimes()) {
            if (validTime.timeStamp()) versions.push_back(*validTime.timeStamp());
        }
    }
    return versions;
}

KZJDataProviderProtocol::UrlResult KZJTilvex30DataProvider::urlForLayer(const std::string& layerId,
                                                                        const KZJTilePosition& position,
                                                                        const std::string& version) {
    std::shared_ptr<const KZJTilvex30DataSource> source;
    std::string url;
    {
        // Source and template are read under one lock so that both belong to the same document.
        // The shared_ptr keeps the source valid after the lock is released, even if the cache is
        // cleared meanwhile.
        std::lock_guard lock(mutex_);
        source = dataSourceForLayerLocked(layerId);
        url = uri_;
    }
    // An unknown layer or a missing template is an ordinary "no address yet", given as an empty
    // optional and not as an error.
    if (!source || url.empty()) return std::optional<std::string>();
    source->updateUrl(url, version);
    replacePlaceholdersInString(url, position);
    return std::optional<std::string>(std::move(url));
}

// Read from the settings entries, not from the capabilities. 0 is returned both for an unknown
// layer and for one without "maxZoom".
int KZJTilvex30DataProvider::maxZoomForLayer(const std::string& layerId) {
    std::lock_guard lock(mutex_);
    for (const auto& entry : layersSettingsJSON_) {
        if (stringAt(entry, "id") == layerId) return platform::json::integerOr(entry, "maxZoom", 0);
    }
    return 0;
}

// Builds the address for the last listed version and stamps the overlay with that same version, so
// the overlay's time matches the data it loads. The overlay is left untouched when no address can
// be made.
KZJDataProviderProtocol::UrlResult KZJTilvex30DataProvider::urlForOverlay(KZJOverlay& overlay, int zoom) {
    auto layerId = parameter(overlay.dataProviderConfig(), gTilvex30LayerIdKey);
    if (!layerId) return std::optional<std::string>();
    std::shared_ptr<const KZJTilvex30DataSource> source;
    std::vector<std::string> versions;
    std::string url;
    {
        std::lock_guard lock(mutex_);
        source = dataSourceForLayerLocked(*layerId);
        versions = versionsForLayerLocked(*layerId);
        url = uri_;
    }
    if (!source || versions.empty() || url.empty()) return std::optional<std::string>();
    overlay.setTimestamp(versions.back());
    source->updateUrl(url, versions.back());
    // An overlay is not asked for by tile, so tile placeholders in the shared template are filled
    // from the zero position.
    replacePlaceholdersInString(url, KZJTilePosition::zeroPosition());
    if (!overlay.hasDecluttering()) url = urlByAppendingCurrentGeoBoundsToURLString(url, overlay.getDataType(), zoom);
    return std::optional<std::string>(std::move(url));
}

// Looks at the past id alone; a layer configured with just a future id is reported as unsupported.
bool KZJTilvex30DataProvider::isLayerSupported(const KZJLayer& layer) {
    auto id = parameter(layer.dataProviderConfig(), gLayerPastIdKey);
    if (!id) return false;
    std::lock_guard lock(mutex_);
    return std::any_of(layersCapabilityJSON_.begin(), layersCapabilityJSON_.end(),
                       [&](const platform::Json& entry) { return stringAt(entry, "n") == id; });
}

// One match is enough: an overlay counts as supported when its own layer id or that of any of its
// categories is offered. Additional overlays are turned down before the list is consulted.
bool KZJTilvex30DataProvider::isOverlaySupported(const KZJOverlay& overlay) {
    if (overlay.isAdditional()) return false;
    auto ids = overlayLayerIds(overlay);
    std::lock_guard lock(mutex_);
    return std::any_of(layersCapabilityJSON_.begin(), layersCapabilityJSON_.end(), [&](const platform::Json& entry) {
        auto name = stringAt(entry, "n");
        return name && std::find(ids.begin(), ids.end(), *name) != ids.end();
    });
}

platform::Result<std::string> KZJTilvex30DataProvider::urlForRouteWithWaypoints(const std::vector<Waypoint>&, int,
                                                                                double, double, bool) {
    // No return follows, so this relies on methodNotImplemented not coming back. Routes must be
    // asked of another provider.
    KZJUtil::methodNotImplemented(
        "-[KZJTilvex30DataProvider urlForRouteWithWaypoints:maxRoutes:departureTimeSecondsFromNow:"
        "orArrivalTimeSecondsFromNow:metricUnits:]");
}

void KZJTilvex30DataProvider::setMapRegionQuery(MapRegionQuery query) {
    std::lock_guard lock(mutex_);
    mapRegionQuery_ = std::move(query);
}

KZJTilvex30DataProvider::GeoBound KZJTilvex30DataProvider::currentGeoBound() const {
    MapRegionQuery query;
    {
        std::lock_guard lock(mutex_);
        // The query is copied out and called without the lock, so a query that calls back into the
        // provider cannot block on mutex_.
        query = mapRegionQuery_;
    }
    auto region = query ? query() : std::nullopt;
    if (!region) return {};
    // The span is applied in full on both sides of the centre: longitude -90 with a span of 10
    // gives left -100 and right -80. The order of the fields is left, right, top, bottom.
    return {region->longitude - region->longitudeSpan, region->longitude + region->longitudeSpan,
            region->latitude + region->latitudeSpan, region->latitude - region->latitudeSpan};
}

KZJTilvex30DataProvider::GeoBound KZJTilvex30DataProvider::worldBoundingBox() const {
    const auto world = settings_.snapshot()->worldBound;
    return {world.left, world.right, world.top, world.bottom};
}

// Data types listed here are requested for the whole world bound, whatever the map shows; the
// others are cut to the visible region. Type 2 gets the world, while type 26 gets the region.
bool KZJTilvex30DataProvider::isWorldBound(int dataType) {
    static constexpr int types[] = {2, 4, 7, 8, 10, 11, 12, 13, 15, 16, 17, 18, 19, 22, 24, 27, 28};
    return std::find(std::begin(types), std::end(types), dataType) != std::end(types);
}

std::string KZJTilvex30DataProvider::urlByAppendingCurrentGeoBoundsToURLString(const std::string& url, int dataType,
                                                                               int zoom) const {
    GeoBound box = worldBoundingBox();
    if (!isWorldBound(dataType)) {
        GeoBound current = currentGeoBound();
        // Intersects the two boxes: the larger left and bottom, the smaller right and top. A world
        // from -180 to 180 and a region from -100 to -80 give -100 to -80.
        box = {std::max(box.left, current.left), std::min(box.right, current.right), std::min(box.top, current.top),
               std::max(box.bottom, current.bottom)};
    }
    // The service's templates may carry a query of their own: the bounds join it rather than
    // start a second one (which would end up inside the last parameter's value).
    char query[256];
    // %f writes six decimals, so a bound of -100 becomes -100.000000. Ordinary coordinates fit the
    // buffer easily, and snprintf cuts anything longer instead of writing past its end.
    std::snprintf(query, sizeof query, "%cleft=%f&right=%f&top=%f&bottom=%f&zoom=%d",
                  url.find('?') == std::string::npos ? '?' : '&', box.left, box.right, box.top, box.bottom, zoom);
    return url + query;
}

}  // namespace engine
