#include "engine/datasources/KZJDataProvider.hpp"

#include "engine/connectivity/KZJCache.hpp"
#include "engine/connectivity/KZJConnectionManager.hpp"
#include "engine/datasources/KZJInrixDataProvider.hpp"
#include "engine/datasources/KZJTilvex30DataProvider.hpp"
#include "engine/services/KZJConstants.hpp"
#include "engine/services/KZJMapSettingsProtocol.hpp"
#include "engine/services/KZJUtil.hpp"
#include "engine/services/settings/KZJSettings.hpp"
#include "platform/foundation/OperationQueue.hpp"
#include "platform/foundation/UserDefaults.hpp"

namespace engine {

KZJDataProvider& KZJDataProvider::sharedDataProvider() {
    static auto* registry = new KZJDataProvider();  // lives for the whole process
    return *registry;
}

KZJDataProvider::KZJDataProvider() {
    // The reload sends synchronous requests; the reachability report arrives on the main
    // run loop, which must not wait for the network.
    connectionRestored_ = platform::NotificationCenter::defaultCenter().addObserver(
        gConnectionWasRestoredNotification, nullptr, [this](const platform::Notification&) {
            platform::OperationQueue::global().addOperation([this] { reloadAllData(); });
        });
}

std::shared_ptr<KZJTilvex30DataProvider> KZJDataProvider::tilvex30DataProvider() {
    std::lock_guard lock(mutex_);
    if (!tilvex30DataProvider_) {
        tilvex30DataProvider_ = std::make_shared<KZJTilvex30DataProvider>(
            KZJSettings::sharedSettings(), KZJConnectionManager::sharedConnectionManager());
        // Feature requests cover the region of the map the shared tile cache serves.
        tilvex30DataProvider_->setMapRegionQuery([]() -> std::optional<KZJTilvex30DataProvider::MapRegion> {
            auto map = KZJCache::sharedCache().mapView();
            if (!map) return std::nullopt;
            const auto region = map->mapViewRegion();
            return KZJTilvex30DataProvider::MapRegion{region.center.latitude, region.center.longitude,
                                                      region.span.latitudeDelta, region.span.longitudeDelta};
        });
        tilvex30DataProvider_->start();
    }
    return tilvex30DataProvider_;
}

std::shared_ptr<KZJInrixDataProvider> KZJDataProvider::inrixDataProvider() {
    std::lock_guard lock(mutex_);
    if (!inrixDataProvider_)
        inrixDataProvider_ =
            std::make_shared<KZJInrixDataProvider>(KZJSettings::sharedSettings(), platform::UserDefaults::standard());
    return inrixDataProvider_;
}

std::shared_ptr<KZJDataProviderProtocol> KZJDataProvider::providerForType(int type) {
    auto& registry = sharedDataProvider();
    std::lock_guard lock(registry.mutex_);
    if (type == kTrafficService) return registry.inrixDataProvider();
    if (type == kTileService) return registry.tilvex30DataProvider();
    return nullptr;
}

std::vector<std::shared_ptr<KZJDataProviderProtocol>> KZJDataProvider::getDataProvidersList() {
    auto& registry = sharedDataProvider();
    std::lock_guard lock(registry.mutex_);
    if (registry.dataProvidersList_.empty()) registry.dataProvidersList_ = registry.getDataProvidersListForInstance();
    return registry.dataProvidersList_;
}

std::vector<std::shared_ptr<KZJDataProviderProtocol>> KZJDataProvider::getDataProvidersListForInstance() {
    return {tilvex30DataProvider(), inrixDataProvider()};
}

void KZJDataProvider::reloadAllData() {
    tilvex30DataProvider()->reloadAllData();
    inrixDataProvider()->reloadAllData();
}

bool KZJDataProvider::supportsZoomLevel(int) {
    KZJUtil::methodNotImplemented("-[KZJDataProvider supportsZoomLevel:]");
}
std::optional<std::string> KZJDataProvider::urlForRouteWithWaypoints(const std::vector<Waypoint>&, int, double, double,
                                                                     bool) {
    KZJUtil::methodNotImplemented(
        "-[KZJDataProvider urlForRouteWithWaypoints:maxRoutes:departureTimeSecondsFromNow:"
        "orArrivalTimeSecondsFromNow:metricUnits:]");
}
std::optional<std::string> KZJDataProvider::urlForLayer(const std::string&, const KZJTilePosition&,
                                                        const std::string&) {
    KZJUtil::methodNotImplemented("-[KZJDataProvider urlForLayer:tilePosition:version:]");
}
std::vector<std::string> KZJDataProvider::versionsForLayer(const std::string&) {
    KZJUtil::methodNotImplemented("-[KZJDataProvider versionsForLayer:]");
}
int KZJDataProvider::maxZoomForLayer(const std::string&) {
    KZJUtil::methodNotImplemented("-[KZJDataProvider maxZoomForLayer:]");
}
std::optional<std::string> KZJDataProvider::urlForOverlay(KZJOverlay&, int) {
    KZJUtil::methodNotImplemented("-[KZJDataProvider urlForOverlay:zoom:]");
}
bool KZJDataProvider::isLayerSupported(const KZJLayer&) {
    KZJUtil::methodNotImplemented("-[KZJDataProvider isLayerSupported:]");
}
bool KZJDataProvider::isOverlaySupported(const KZJOverlay&) {
    KZJUtil::methodNotImplemented("-[KZJDataProvider isOverlaySupported:]");
}

}  // namespace engine
