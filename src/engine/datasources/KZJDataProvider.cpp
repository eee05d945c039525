/*
 * Creates the two data providers on demand, hands them out by type and reloads both when the
 * connection comes back. Public lookups take the mutex and call the Locked helpers, which make a
 * provider the first time and return the same one afterwards. The notification only queues a
 * reload, which then runs on the registry's own worker. Questions about layers, overlays, zooms
 * and routes belong to the single providers, so here they end in methodNotImplemented.
 */
#include "engine/datasources/KZJDataProvider.hpp"

#include "engine/connectivity/KZJCache.hpp"
#include "engine/connectivity/KZJConnectionManager.hpp"
#include "engine/datasources/KZJInrixDataProvider.hpp"
#include "engine/datasources/KZJTilvex30DataProvider.hpp"
#include "engine/foundation/geometry/KZJMapSettingsProtocol.hpp"
#include "engine/foundation/layers/KZJLayer.hpp"
#include "engine/foundation/settings/KZJSettings.hpp"
#include "engine/foundation/util/KZJConstants.hpp"
#include "engine/foundation/util/KZJUtil.hpp"
#include "platform/foundation/OperationQueue.hpp"
#include "platform/foundation/UserDefaults.hpp"

namespace engine {

KZJDataProvider::KZJDataProvider(KZJSettings& settings, KZJConnectionManager& connection, KZJCache& cache,
                                 platform::net::HttpClient& http)
    : settings_(settings), connection_(connection), cache_(cache), http_(http) {
    // The reload sends synchronous requests; the reachability report arrives on the main
    // run loop, which must not wait for the network.
    connectionRestored_ = platform::NotificationCenter::defaultCenter().addObserver(
        gConnectionWasRestoredNotification, &connection_,
        [this](const platform::Notification&) { reloadQueue_.addOperation([this] { reloadAllData(); }); });
}

KZJDataProvider::~KZJDataProvider() {
    // The observer goes first, so that no new reload is queued behind the cancel and the wait
    // below. The queued work captures this, so the destructor must not go on while a reload runs.
    connectionRestored_.reset();
    reloadQueue_.cancelAllOperations();
    reloadQueue_.waitUntilAllOperationsAreFinished();
    // Tile loads and facades may hold the tile provider past the registry: its work ends
    // here, while the settings and the connection manager it reads still stand.
    if (tilvex30DataProvider_) tilvex30DataProvider_->stop();
}

std::shared_ptr<KZJTilvex30DataProvider> KZJDataProvider::tilvex30DataProvider() {
    std::lock_guard lock(mutex_);
    return tilvex30Locked();
}

// Expects mutex_ to be held; the public getter cannot be called from here or from another locked
// method, since it would lock the same non-recursive mutex again.
std::shared_ptr<KZJTilvex30DataProvider> KZJDataProvider::tilvex30Locked() {
    if (!tilvex30DataProvider_) {
        tilvex30DataProvider_ = std::make_shared<KZJTilvex30DataProvider>(settings_, connection_);
        // Feature requests cover the region of the map this context's tile cache serves.
        tilvex30DataProvider_->setMapRegionQuery([this]() -> std::optional<KZJTilvex30DataProvider::MapRegion> {
            auto map = cache_.mapView();
            // Without a map there is no region to report, and the provider gets an empty optional
            // instead of a made-up area.
            if (!map) return std::nullopt;
            const auto region = map->mapViewRegion();
            return KZJTilvex30DataProvider::MapRegion{region.center.latitude, region.center.longitude,
                                                      region.span.latitudeDelta, region.span.longitudeDelta};
        });
        // Started only after the region query is set, so that work begun by the start already
        // finds it.
        tilvex30DataProvider_->start();
    }
    return tilvex30DataProvider_;
}

std::shared_ptr<KZJInrixDataProvider> KZJDataProvider::inrixDataProvider() {
    std::lock_guard lock(mutex_);
    return inrixLocked();
}

std::shared_ptr<KZJInrixDataProvider> KZJDataProvider::inrixLocked() {
    // Unlike the tile provider, this one needs no query and no start call here, and the destructor
    // does not stop it.
    if (!inrixDataProvider_)
        inrixDataProvider_ = std::make_shared<KZJInrixDataProvider>(settings_, settings_.defaults(), http_);
    return inrixDataProvider_;
}

std::shared_ptr<KZJDataProviderProtocol> KZJDataProvider::providerForType(int type) {
    std::lock_guard lock(mutex_);
    if (type == kTrafficService) return inrixLocked();
    if (type == kTileService) return tilvex30Locked();
    return nullptr;
}

std::vector<std::shared_ptr<KZJDataProviderProtocol>> KZJDataProvider::getDataProvidersList() {
    std::lock_guard lock(mutex_);
    // The list is filled on the first call, which creates whichever provider does not exist yet;
    // later calls return copies of the same list. The Locked variants are needed because the mutex
    // is already held.
    if (dataProvidersList_.empty()) dataProvidersList_ = {tilvex30Locked(), inrixLocked()};
    return dataProvidersList_;
}

bool KZJDataProvider::isOwnProvider(const void* sender) {
    std::lock_guard lock(mutex_);
    // A provider not made yet is a null pointer here, so a null sender would otherwise match it.
    if (!sender) return false;
    // Compares bare addresses, so the sender must be the pointer to the provider in its own class;
    // a pointer to one of its base classes may have a different address.
    return sender == static_cast<const void*>(tilvex30DataProvider_.get()) ||
           sender == static_cast<const void*>(inrixDataProvider_.get());
}

void KZJDataProvider::reloadAllData() {
    // Each getter holds the mutex just long enough to find or make the provider. The reload itself
    // runs without it, so other threads can still look up providers during slow requests.
    tilvex30DataProvider()->reloadAllData();
    inrixDataProvider()->reloadAllData();
}

// This override and those below have no return statement, so they rely on methodNotImplemented not
// coming back.
bool KZJDataProvider::supportsZoomLevel(int) {
    KZJUtil::methodNotImplemented("-[KZJDataProvider supportsZoomLevel:]");
}
platform::Result<std::string> KZJDataProvider::urlForRouteWithWaypoints(const std::vector<Waypoint>&, int, double,
                                                                        double, bool) {
    KZJUtil::methodNotImplemented(
        "-[KZJDataProvider urlForRouteWithWaypoints:maxRoutes:departureTimeSecondsFromNow:"
        "orArrivalTimeSecondsFromNow:metricUnits:]");
}
KZJDataProviderProtocol::UrlResult KZJDataProvider::urlForLayer(const std::string&, const KZJTilePosition&,
                                                                const std::string&) {
    KZJUtil::methodNotImplemented("-[KZJDataProvider urlForLayer:tilePosition:version:]");
}
std::vector<std::string> KZJDataProvider::versionsForLayer(const std::string&) {
    KZJUtil::methodNotImplemented("-[KZJDataProvider versionsForLayer:]");
}
int KZJDataProvider::maxZoomForLayer(const std::string&) {
    KZJUtil::methodNotImplemented("-[KZJDataProvider maxZoomForLayer:]");
}
KZJDataProviderProtocol::UrlResult KZJDataProvider::urlForOverlay(KZJOverlay&, int) {
    KZJUtil::methodNotImplemented("-[KZJDataProvider urlForOverlay:zoom:]");
}
bool KZJDataProvider::isLayerSupported(const KZJLayer&) {
    KZJUtil::methodNotImplemented("-[KZJDataProvider isLayerSupported:]");
}
bool KZJDataProvider::isOverlaySupported(const KZJOverlay&) {
    KZJUtil::methodNotImplemented("-[KZJDataProvider isOverlaySupported:]");
}

}  // namespace engine
