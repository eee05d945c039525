#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/foundation/geometry/KZJTilePosition.hpp"
#include "platform/foundation/Result.hpp"

namespace engine {

class KZJLayer;
class KZJOverlay;

/// Error domain of a provider that cannot build a URL it is asked for; the text is the line
/// to log.
inline constexpr const char* kDataProviderErrorDomain = "DataProvider";
enum DataProviderError : long { kDataProviderNotInitialized = 1, kDataProviderMissingParameters = 2 };

/// What every data provider answers. A provider whose `isReady` is false has no data at
/// the moment and must not be asked for URLs or versions.
class KZJDataProviderProtocol {
public:
    /// A route waypoint: latitude, longitude.
    using Waypoint = std::pair<double, double>;
    /// A URL of the provider's data; nothing when it has none for what was asked at the
    /// moment (nothing to load); an error (`kDataProviderErrorDomain`) when it cannot build one.
    using UrlResult = platform::Result<std::optional<std::string>>;

    virtual ~KZJDataProviderProtocol() = default;

    virtual void reloadAllData() = 0;
    virtual bool supportsZoomLevel(int zoom) = 0;
    virtual platform::Result<std::string> urlForRouteWithWaypoints(const std::vector<Waypoint>& waypoints,
                                                                   int maxRoutes, double departureTimeSecondsFromNow,
                                                                   double arrivalTimeSecondsFromNow,
                                                                   bool metricUnits) = 0;
    virtual UrlResult urlForLayer(const std::string& layerId, const KZJTilePosition& position,
                                  const std::string& version) = 0;
    /// Oldest first; the last is the current frame.
    virtual std::vector<std::string> versionsForLayer(const std::string& layerId) = 0;
    virtual int maxZoomForLayer(const std::string& layerId) = 0;
    virtual UrlResult urlForOverlay(KZJOverlay& overlay, int zoom) = 0;
    virtual bool isLayerSupported(const KZJLayer& layer) = 0;
    virtual bool isOverlaySupported(const KZJOverlay& overlay) = 0;
    virtual bool isReady() = 0;
};

}  // namespace engine
