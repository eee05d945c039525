#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "engine/datasources/KZJDataProviderProtocol.hpp"
#include "platform/foundation/NotificationCenter.hpp"
#include "platform/foundation/OperationQueue.hpp"

namespace platform::net {
class HttpClient;
}

namespace engine {

class KZJCache;
class KZJConnectionManager;
class KZJInrixDataProvider;
class KZJSettings;
class KZJTilvex30DataProvider;

/// The registry through which every part of the engine reaches the data providers, by the
/// provider type of a layer's or overlay's configuration: 1 the tile service, 2 the traffic
/// service. Each engine context owns one registry over its own settings, connection manager
/// and tile cache; providers are created on first use and live as long as their registry.
/// When that connection manager announces that the network is back, the registry reloads
/// every provider on its own worker.
class KZJDataProvider : public KZJDataProviderProtocol {
public:
    enum : int { kTileService = 1, kTrafficService = 2 };

    /// A registry over these parts, which must outlive it.
    KZJDataProvider(KZJSettings& settings, KZJConnectionManager& connection, KZJCache& cache,
                    platform::net::HttpClient& http);
    /// Waits for a reload still running on its worker.
    ~KZJDataProvider() override;
    KZJDataProvider(const KZJDataProvider&) = delete;
    KZJDataProvider& operator=(const KZJDataProvider&) = delete;

    /// The provider of that type, or null for any other type (nothing is created then).
    std::shared_ptr<KZJDataProviderProtocol> providerForType(int type);
    /// Every provider, the tile service first.
    std::vector<std::shared_ptr<KZJDataProviderProtocol>> getDataProvidersList();
    /// Whether a notification's sender is one of this registry's providers (none is made):
    /// providers announce through the process's notification centre, and a facade listens
    /// only to its own.
    bool isOwnProvider(const void* sender);

    std::shared_ptr<KZJTilvex30DataProvider> tilvex30DataProvider();
    std::shared_ptr<KZJInrixDataProvider> inrixDataProvider();

    /// Reloads every provider on the calling thread, the tile service first.
    void reloadAllData() override;
    /// The registry itself never has data.
    bool isReady() override { return false; }

    // The registry answers nothing of its own: asking it is a programming error.
    bool supportsZoomLevel(int zoom) override;
    platform::Result<std::string> urlForRouteWithWaypoints(const std::vector<Waypoint>& waypoints, int maxRoutes,
                                                           double departure, double arrival, bool metricUnits) override;
    UrlResult urlForLayer(const std::string& layerId, const KZJTilePosition& position,
                          const std::string& version) override;
    std::vector<std::string> versionsForLayer(const std::string& layerId) override;
    int maxZoomForLayer(const std::string& layerId) override;
    UrlResult urlForOverlay(KZJOverlay& overlay, int zoom) override;
    bool isLayerSupported(const KZJLayer& layer) override;
    bool isOverlaySupported(const KZJOverlay& overlay) override;

private:
    // Called with mutex_ held: a provider is made and started once.
    std::shared_ptr<KZJTilvex30DataProvider> tilvex30Locked();
    std::shared_ptr<KZJInrixDataProvider> inrixLocked();

    KZJSettings& settings_;
    KZJConnectionManager& connection_;
    KZJCache& cache_;
    platform::net::HttpClient& http_;
    std::mutex mutex_;
    std::shared_ptr<KZJTilvex30DataProvider> tilvex30DataProvider_;
    std::shared_ptr<KZJInrixDataProvider> inrixDataProvider_;
    std::vector<std::shared_ptr<KZJDataProviderProtocol>> dataProvidersList_;
    platform::ObserverToken connectionRestored_;
    /// Last, so it is drained before the providers it reloads go.
    platform::OperationQueue reloadQueue_{"engine provider reloads", 1};
};

}  // namespace engine
