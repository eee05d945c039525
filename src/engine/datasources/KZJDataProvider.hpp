#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "engine/datasources/KZJDataProviderProtocol.hpp"
#include "platform/foundation/NotificationCenter.hpp"

namespace engine {

class KZJInrixDataProvider;
class KZJTilvex30DataProvider;

/// The registry through which every part of the engine reaches the data providers, by the
/// provider type of a layer's or overlay's configuration: 1 the tile service, 2 the traffic
/// service. Providers are created on first use and live for the whole process. When the
/// connection manager announces that the network is back, the registry reloads every
/// provider on a worker thread.
class KZJDataProvider : public KZJDataProviderProtocol {
public:
    enum : int { kTileService = 1, kTrafficService = 2 };

    static KZJDataProvider& sharedDataProvider();
    /// The provider of that type, or null for any other type (nothing is created then).
    static std::shared_ptr<KZJDataProviderProtocol> providerForType(int type);
    /// Every provider, the tile service first.
    static std::vector<std::shared_ptr<KZJDataProviderProtocol>> getDataProvidersList();

    std::shared_ptr<KZJTilvex30DataProvider> tilvex30DataProvider();
    std::shared_ptr<KZJInrixDataProvider> inrixDataProvider();

    /// Reloads every provider on the calling thread, the tile service first.
    void reloadAllData() override;
    /// The registry itself never has data.
    bool isReady() override { return false; }

    // The registry answers nothing of its own: asking it is a programming error.
    bool supportsZoomLevel(int zoom) override;
    std::optional<std::string> urlForRouteWithWaypoints(const std::vector<Waypoint>& waypoints, int maxRoutes,
                                                        double departure, double arrival, bool metricUnits) override;
    std::optional<std::string> urlForLayer(const std::string& layerId, const KZJTilePosition& position,
                                           const std::string& version) override;
    std::vector<std::string> versionsForLayer(const std::string& layerId) override;
    int maxZoomForLayer(const std::string& layerId) override;
    std::optional<std::string> urlForOverlay(KZJOverlay& overlay, int zoom) override;
    bool isLayerSupported(const KZJLayer& layer) override;
    bool isOverlaySupported(const KZJOverlay& overlay) override;

private:
    KZJDataProvider();
    std::vector<std::shared_ptr<KZJDataProviderProtocol>> getDataProvidersListForInstance();

    std::recursive_mutex mutex_;
    std::shared_ptr<KZJTilvex30DataProvider> tilvex30DataProvider_;
    std::shared_ptr<KZJInrixDataProvider> inrixDataProvider_;
    std::vector<std::shared_ptr<KZJDataProviderProtocol>> dataProvidersList_;
    platform::ObserverToken connectionRestored_;
};

}  // namespace engine
