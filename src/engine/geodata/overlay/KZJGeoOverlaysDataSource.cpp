/*
 * Keeps the list of active geo overlays, gives each overlay its own object manager and decides
 * when that manager loads. Each trigger (an overlay switched on, a moved map, new data versions, a
 * forced refresh) ends in refreshGeoObjectsForOverlay, which checks connection and retry hold,
 * builds the address and then queues a load or leaves it pending behind the running one. Loads run
 * as operations on a queue, and their results are handed to the manager on the main thread. The
 * download and timer tables have no lock and belong to that thread, while the overlay list and the
 * manager table each have a mutex. Tasks sent to the main thread check a lifetime token before
 * they touch the data source.
 */
#include "engine/geodata/overlay/KZJGeoOverlaysDataSource.hpp"

#include <algorithm>

#include "engine/connectivity/KZJConnectionManager.hpp"
#include "engine/context/KZJEngineContext.hpp"
#include "engine/datasources/KZJDataProvider.hpp"
#include "engine/foundation/geometry/KZJMapSettingsProtocol.hpp"
#include "engine/foundation/layers/KZJOverlay.hpp"
#include "engine/foundation/settings/KZJSettings.hpp"
#include "engine/foundation/util/KZJConstants.hpp"
#include "engine/geodata/managers/GeoFamilyTable.hpp"
#include "engine/geodata/managers/GeoSharedDownload.hpp"
#include "engine/geodata/managers/KZJGeoObjectManager.hpp"
#include "platform/foundation/Log.hpp"
#include "platform/foundation/MainThread.hpp"
#include "platform/foundation/RunLoop.hpp"

namespace engine {

namespace {

// Their server thins them out for the view asked for, so they are loaded again when the
// map has moved (27 only after a zoom change).
constexpr std::int32_t kServerDecluttered[] = {1, 14, 20, 23};
constexpr std::int32_t kServerDeclutteredOnZoom = 27;
constexpr std::int32_t kLoadsOffline = 8;

}  // namespace

KZJGeoOverlaysDataSource::Environment KZJGeoOverlaysDataSource::Environment::forContext(
    const std::shared_ptr<KZJEngineContext>& context) {
    Environment environment;
    // Each function holds the context strongly, so an environment keeps its engine context alive.
    // The connection state is asked for at each call, so a change counts from the next load on,
    // whereas the HTTP client is taken once.
    environment.isConnectionEnabled = [context] { return context->connectionManager().isEnabled(); };
    environment.isOfflineMode = [context] { return context->connectionManager().isOfflineMode(); };
    environment.providerForType = [context](int type) { return context->dataProvider().providerForType(type); };
    environment.reloadAllData = [context] { context->dataProvider().reloadAllData(); };
    environment.http = context->httpHandle();
    environment.createManager = [context](const std::shared_ptr<KZJOverlay>& overlay) {
        auto manager = createGeoObjectManager(overlay);
        // Two checks, because creation can fail with an error or succeed with no manager at all;
        // both are passed on untouched for the caller to tell apart.
        if (manager && *manager) {
            (*manager)->setSettingsSource([context] { return context->settings().snapshot(); });
            (*manager)->setRequestHooksSource([context] { return context->connectionManager().dataRequestDelegate(); });
            (*manager)->setHttpClient(context->httpHandle());
        }
        return manager;
    };
    return environment;
}

KZJGeoOverlaysDataSource::KZJGeoOverlaysDataSource(const KZJSettings& settings, Environment environment)
    : settings_(settings), environment_(std::move(environment)) {
    recentMapZoomLevel_ = mapZoomLevel();
    auto& center = platform::NotificationCenter::defaultCenter();
    observers_.push_back(center.addObserver(gUpdateGeoDataSourceNotification, &settings_,
                                            [this](const platform::Notification&) { updateDataSource(); }));
    // The tile service announces new versions on its loading thread.
    observers_.push_back(platform::observeNotification(center, gDataProviderWasUpdated, nullptr,
                                                       [this] { onMainThread([this] { dataProviderWasUpdated(); }); }));
    observers_.push_back(
        center.addObserver(gMapViewNotificationNameWasRefreshed, &settings_,
                           [this](const platform::Notification&) { onMainThread([this] { mapViewWasRefreshed(); }); }));
    observers_.push_back(platform::observeNotification(center, gGeoObjectForceRefresh, &settings_,
                                                       [this](const std::shared_ptr<KZJOverlay>& overlay) {
                                                           onMainThread([this, overlay] { forceDataRefresh(overlay); });
                                                       }));
}

KZJGeoOverlaysDataSource::~KZJGeoOverlaysDataSource() {
    // The order matters. Dropping the token first turns tasks already queued for the main thread
    // into no-ops, and clearing the observers stops new ones. The managers then end their
    // downloads, so that the final wait for the operations is short.
    lifetime_.reset();
    observers_.clear();
    // A load waiting on a slow feature server would hold the engine's teardown (and the
    // app's quit) for its whole time-out; its download ends instead.
    {
        std::lock_guard lock(managersMutex_);
        for (const auto& [key, manager] : geoObjectManagers_) manager->cancelLoads();
    }
    geoOperations_.cancelAllOperations();
    geoOperations_.waitUntilAllOperationsAreFinished();
}

// Runs the task at once when already on the main thread, so callers there see its effect on
// return. From other threads it is queued and skipped if the data source has gone by then; check
// and task run in one main-thread turn, so destruction on that thread cannot fall between them.
void KZJGeoOverlaysDataSource::onMainThread(std::function<void()> task) {
    if (platform::isMainThread()) {
        task();
        return;
    }
    platform::dispatchMain([alive = std::weak_ptr<char>(lifetime_), task = std::move(task)] {
        if (alive.lock()) task();
    });
}

void KZJGeoOverlaysDataSource::setMapSettings(std::weak_ptr<KZJMapSettingsProtocol> map) {
    map_.set(std::move(map));
    // Takes the new map's level as the starting point, so that attaching a map does not itself
    // count as a zoom change in hasZoomChanged.
    recentMapZoomLevel_ = mapZoomLevel();
}

// If the map has gone, the last known level is returned.
int KZJGeoOverlaysDataSource::mapZoomLevel() {
    // The map answers on the main thread only; load threads take what it said last.
    if (platform::isMainThread()) {
        if (auto map = map_.get().lock()) zoomLevel_ = map->mapZoomLevel();
    }
    return zoomLevel_;
}

// Does not look for duplicates; the caller asks containsActiveOverlay first. Counting as a user's
// request, the load goes out even while the manager is waiting to retry after a failure.
void KZJGeoOverlaysDataSource::addOverlay(const std::shared_ptr<KZJOverlay>& overlay) {
    if (!overlay) return;
    {
        std::lock_guard lock(mutex_);
        activeOverlays_.push_back(overlay);
    }
    refreshGeoObjectsForOverlay(overlay, GeoLoadCause::User);
}

// Leaves the manager and its objects in place, so they can still be read afterwards and are reused
// when the overlay is switched on again. A running load is not stopped.
void KZJGeoOverlaysDataSource::removeOverlay(const std::shared_ptr<KZJOverlay>& overlay) {
    std::lock_guard lock(mutex_);
    std::erase(activeOverlays_, overlay);
}

bool KZJGeoOverlaysDataSource::containsActiveOverlay(const std::shared_ptr<KZJOverlay>& overlay) const {
    std::lock_guard lock(mutex_);
    return std::find(activeOverlays_.begin(), activeOverlays_.end(), overlay) != activeOverlays_.end();
}

// Returns a copy, so callers can loop over it without the lock while overlays are added or
// removed.
std::vector<std::shared_ptr<KZJOverlay>> KZJGeoOverlaysDataSource::activeOverlays() const {
    std::lock_guard lock(mutex_);
    return activeOverlays_;
}

std::shared_ptr<KZJGeoObjectManager> KZJGeoOverlaysDataSource::objectManagerForOverlay(
    const std::shared_ptr<KZJOverlay>& overlay) {
    if (!overlay) return nullptr;
    // Keyed by the overlay's identity, not its name: two overlays that share a name (a
    // configuration may repeat one) must not share a manager and its objects.
    const std::string key = overlay->name() + "#" + std::to_string(reinterpret_cast<std::uintptr_t>(overlay.get()));
    // Held during creation as well, so two threads that ask for a new overlay at the same time get
    // the same manager.
    std::lock_guard lock(managersMutex_);
    if (auto it = geoObjectManagers_.find(key); it != geoObjectManagers_.end()) return it->second;
    // Every pan and zoom asks again: an overlay that gets no manager (no family, or a
    // configuration its family cannot read) is refused, and its reason logged, only once.
    if (overlaysWithoutManager_.contains(overlay)) return nullptr;
    auto manager = createObjectManagerForOverlay(overlay);
    if (manager)
        geoObjectManagers_.emplace(key, manager);
    else
        overlaysWithoutManager_.insert(overlay);
    return manager;
}

std::shared_ptr<KZJGeoObjectManager> KZJGeoOverlaysDataSource::createObjectManagerForOverlay(
    const std::shared_ptr<KZJOverlay>& overlay) {
    auto created =
        environment_.createManager ? environment_.createManager(overlay) : std::shared_ptr<KZJGeoObjectManager>();
    // An incomplete configuration stops nothing: the overlay stays without a manager, as an
    // unknown data type does, and is asked about once.
    if (!created) platform::log(created.error().description);
    auto manager = created.valueOr(nullptr);
    if (manager) manager->setEngineSettings(&settings_);
    const std::int32_t type = overlay->getDataType();
    // Logs only types that no family claims. A known family whose configuration failed has been
    // logged above, and the wind animation is expected to have no manager, being started by
    // notification.
    if (!manager && type != kWindAnimationDataType && !geoFamilyForDataType(type))
        platform::log("Unknown geo data type " + std::to_string(type));
    return manager;
}

// No value means there is no manager or that offline mode hides the overlay; an empty list means
// the manager has nothing to show. The view controller calls this with the manager's mutex held.
std::optional<GeoObjectList> KZJGeoOverlaysDataSource::objectsForOverlay(const std::shared_ptr<KZJOverlay>& overlay,
                                                                         int zoom) {
    auto manager = objectManagerForOverlay(overlay);
    if (!manager) return std::nullopt;
    if (!overlay->hasDecluttering()) return manager->geoObjects();
    // Decluttered overlays show nothing while this engine is in offline mode.
    if (environment_.isOfflineMode && environment_.isOfflineMode()) return std::nullopt;
    // Clamped before the cast, as a zoom of -1 would otherwise become 4294967295.
    return manager->getGeoObjectsForZLevel(static_cast<unsigned>(std::max(zoom, 0)));
}

// Decides whether a load starts now, waits or is dropped. The cause sets how a retry hold is
// treated: an automatic request waits it out, a map refresh waits only if it would ask for the
// same address, and a user's request ignores it. Calls from other threads are sent to the main
// thread, where the zoom level can be read and the timers live.
void KZJGeoOverlaysDataSource::refreshGeoObjectsForOverlay(const std::shared_ptr<KZJOverlay>& overlay,
                                                           GeoLoadCause cause) {
    if (!overlay) return;
    if (!platform::isMainThread()) {
        onMainThread([this, overlay, cause] { refreshGeoObjectsForOverlay(overlay, cause); });
        return;
    }
    const bool offline = environment_.isOfflineMode && environment_.isOfflineMode();
    const bool enabled = environment_.isConnectionEnabled && environment_.isConnectionEnabled();
    // Offline mode passes this check even with the connection disabled, because one data type
    // still loads then; the next line turns the others away. An environment without these
    // functions counts as online but disabled and loads nothing.
    if (!enabled && !offline) return;
    if (offline && !supportsOfflineModeForDataType(overlay->getDataType())) return;
    auto manager = objectManagerForOverlay(overlay);
    if (!manager) return;
    // An overlay switched off while its load runs needs no newer one.
    if (manager->isBusy() && !overlay->isActive()) return;
    // A busy manager is never treated as held: its request may become the pending load, and the
    // hold is looked at again when the running load ends.
    const bool held = !manager->isBusy() && manager->retryHold().holds(platform::RunLoop::main().now());
    if (held && cause == GeoLoadCause::Automatic) {
        deferWhileBackingOff(manager);
        return;
    }
    auto address = loadAddress(*overlay);
    // Nothing to load; the map draws the overlay as it is, so only the log tells why.
    if (!address) {
        platform::log(address.error().description);
        return;
    }
    // A provider that is not ready has no data at the moment: nothing to load.
    if (!*address) return;
    // A map refreshed over the area whose load failed asks for nothing new.
    if (held && cause == GeoLoadCause::MapRefresh && *address == manager->syncUrl()) {
        deferWhileBackingOff(manager);
        return;
    }
    auto request = manager->makeLoadRequest(std::move(*address));
    // A map refresh counts as asked by the user here, so it also replaces a waiting retry.
    request.askedByUser = cause != GeoLoadCause::Automatic;
    // An idle manager starts at once, and the waiting retry is cancelled because this load makes
    // it needless. A busy one keeps the request as pending unless it is loading the same thing
    // already. The exception is a map moved from A to B and back: with A running and B pending, a
    // new request for A must replace B, or B's result would come last.
    if (!manager->isBusy()) {
        if (request.askedByUser) cancelDeferredRefresh(manager);
        queueLoad(manager, std::move(request));
    } else if (!manager->isLoading(request) || (request.askedByUser && manager->hasPendingLoad())) {
        // The running load's result is stale now; this one follows it (a user's, at once).
        manager->setPendingLoad(std::move(request));
    }
}

// Has three outcomes: an address, no value when the provider is missing or not ready, and an error
// when the address cannot be built. The caller logs only the error.
KZJDataProviderProtocol::UrlResult KZJGeoOverlaysDataSource::loadAddress(KZJOverlay& overlay) {
    const auto config = overlay.dataProviderConfig();
    auto provider =
        config && environment_.providerForType ? environment_.providerForType(config->dataProviderType()) : nullptr;
    if (!provider || !provider->isReady()) return std::optional<std::string>();
    return provider->urlForOverlay(overlay, mapZoomLevel());
}

std::shared_ptr<GeoSharedDownload> KZJGeoOverlaysDataSource::sharedDownload(const std::string& url) {
    // Closed downloads are dropped here, so the table does not grow with each address ever loaded.
    std::erase_if(downloads_, [](const auto& entry) { return entry.second->isClosed(); });
    auto& download = downloads_[url];
    // A download can close on a load thread after the sweep above, and join then refuses. A fresh
    // one takes its place and is joined at once, since each user of a download must join it before
    // its later leave.
    if (!download || !download->join()) {
        download = std::make_shared<GeoSharedDownload>();
        download->join();
    }
    return download;
}

// Starts a load and, when it ends, the one left pending. Runs on the main thread only. Loads with
// the same address share one download; a request without an address has none.
void KZJGeoOverlaysDataSource::queueLoad(const std::shared_ptr<KZJGeoObjectManager>& manager, GeoLoadRequest request) {
    if (request.url) request.download = sharedDownload(*request.url);
    // Copied out before the request is moved away, so that the delivery below can leave the
    // download.
    auto download = request.download;
    auto running = manager->beginLoad(std::move(request));
    auto deliver = [this, alive = std::weak_ptr<char>(lifetime_), manager, download](GeoLoadResult result) {
        if (download) download->leave();
        platform::dispatchMain([this, alive, manager, result = std::move(result)]() mutable {
            // Comes before the lifetime check on purpose: the manager is held by the closure and
            // has to finish its load even if the data source is gone. Only after the check may
            // members be used.
            manager->finishLoad(std::move(result));
            if (!alive.lock()) return;
            auto next = manager->takePendingLoad();
            if (!next) return;
            // A user's pending load starts at once. An automatic one is dropped if the load before
            // it failed and a hold is on, because the timer set by deferWhileBackingOff will ask
            // again.
            if (next->askedByUser)
                cancelDeferredRefresh(manager);
            else if (deferWhileBackingOff(manager))
                return;
            queueLoad(manager, std::move(*next));
        });
    };
    geoOperations_.addOperation(std::make_shared<KZJLoadGeoObjectOperation>(manager, running, std::move(deliver)));
}

// Returns whether the manager is on hold, and sees to it that one timer is waiting for the hold's
// end. With the time at 100 s and no retry before 130 s, the refresh is set for 30 s from now;
// further calls until then find the entry and add no second timer.
bool KZJGeoOverlaysDataSource::deferWhileBackingOff(const std::shared_ptr<KZJGeoObjectManager>& manager) {
    auto& loop = platform::RunLoop::main();
    const auto now = loop.now();
    if (!manager->retryHold().holds(now)) return false;
    if (deferredRefreshes_.contains(manager)) return true;
    // The timer holds neither the data source nor the manager: either may be gone when it fires.
    deferredRefreshes_[manager] = loop.schedule(
        *manager->retryNotBefore() - now, platform::Duration::zero(),
        [this, alive = std::weak_ptr<char>(lifetime_), weak = std::weak_ptr<KZJGeoObjectManager>(manager)] {
            auto waiting = weak.lock();
            if (!alive.lock() || !waiting) return;
            // Erased before the refresh. If the hold were still on, a leftover entry would make
            // deferWhileBackingOff believe a timer is waiting, and no retry would follow.
            deferredRefreshes_.erase(waiting);
            // The overlay may have been switched off during the wait; it then gets no load.
            if (containsActiveOverlay(waiting->overlay())) refreshGeoObjectsForOverlay(waiting->overlay());
        });
    return true;
}

void KZJGeoOverlaysDataSource::cancelDeferredRefresh(const std::shared_ptr<KZJGeoObjectManager>& manager) {
    auto deferred = deferredRefreshes_.find(manager);
    if (deferred == deferredRefreshes_.end()) return;
    platform::RunLoop::main().cancel(deferred->second);
    deferredRefreshes_.erase(deferred);
}

bool KZJGeoOverlaysDataSource::isAnyLoadBusy() {
    std::lock_guard lock(managersMutex_);
    return std::any_of(geoObjectManagers_.begin(), geoObjectManagers_.end(),
                       [](const auto& entry) { return entry.second->isBusy(); });
}

// The operations end first, but their results still have to be delivered on the main thread. A
// caller there must therefore run the loop until no manager is busy, which includes pending loads
// started on the way. On any other thread this returns after the operations, possibly before the
// results are in.
void KZJGeoOverlaysDataSource::waitUntilAllLoadsAreFinished() {
    geoOperations_.waitUntilAllOperationsAreFinished();
    if (!platform::isMainThread()) return;
    // A bound for a machine under heavy load; the wait ends as soon as the results are in.
    platform::RunLoop::main().runUntil([this] { return !isAnyLoadBusy(); }, platform::seconds(300));
}

bool KZJGeoOverlaysDataSource::supportsOfflineModeForDataType(std::int32_t type) {
    return type == kLoadsOffline;
}

bool KZJGeoOverlaysDataSource::serverSupportsDeclutteringForDataType(std::int32_t type) {
    if (std::find(std::begin(kServerDecluttered), std::end(kServerDecluttered), type) != std::end(kServerDecluttered))
        return true;
    // The type is compared first, because hasZoomChanged uses up the change it reports.
    return type == kServerDeclutteredOnZoom && hasZoomChanged();
}

// Reports a change once: with 5 remembered and the map at 6 it returns true and remembers 6, so
// the next call returns false until the zoom changes again.
bool KZJGeoOverlaysDataSource::hasZoomChanged() {
    const int zoom = mapZoomLevel();
    if (zoom == recentMapZoomLevel_) return false;
    recentMapZoomLevel_ = zoom;
    return true;
}

// Loads no geo objects itself; they are refreshed by dataProviderWasUpdated once the provider
// announces its update.
void KZJGeoOverlaysDataSource::updateDataSource() {
    if (environment_.reloadAllData) environment_.reloadAllData();
}

void KZJGeoOverlaysDataSource::dataProviderWasUpdated() {
    const auto overlays = activeOverlays();
    if (overlays.empty()) return;
    bool queued = false;
    for (const auto& overlay : overlays) {
        const auto config = overlay->dataProviderConfig();
        auto provider =
            config && environment_.providerForType ? environment_.providerForType(config->dataProviderType()) : nullptr;
        const auto layer = overlay->tilvexID();
        if (!provider || !provider->isReady() || !layer) continue;
        const auto versions = provider->versionsForLayer(*layer);
        const std::string newest = versions.empty() ? std::string() : versions.back();
        // The last version in the provider's list counts as the newest. An overlay stamped 1200 is
        // left alone while the list ends in 1200 and refreshed once 1300 is appended.
        if (overlay->timestamp() != newest) {
            refreshGeoObjectsForOverlay(overlay);
            queued = true;
        }
    }
    // Lets the view take up the objects held now; the results of the loads just asked for arrive
    // later, through the managers' own notification.
    if (queued) platform::NotificationCenter::defaultCenter().post(gUpdateGeoViewNotification, &settings_);
}

void KZJGeoOverlaysDataSource::mapViewWasRefreshed() {
    const auto overlays = activeOverlays();
    if (overlays.empty()) return;
    for (const auto& overlay : overlays)
        if (serverSupportsDeclutteringForDataType(overlay->getDataType()))
            refreshGeoObjectsForOverlay(overlay, GeoLoadCause::MapRefresh);
    // Posted even when nothing is loaded again, because overlays thinned out on the device need
    // their list for the new zoom level.
    platform::NotificationCenter::defaultCenter().post(gUpdateGeoViewNotification, &settings_);
}

void KZJGeoOverlaysDataSource::forceDataRefresh(const std::shared_ptr<KZJOverlay>& overlay) {
    refreshGeoObjectsForOverlay(overlay, GeoLoadCause::User);
}

}  // namespace engine
