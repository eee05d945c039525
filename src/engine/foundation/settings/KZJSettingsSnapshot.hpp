#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/settings/KZJConfigValues.hpp"

namespace engine {

class KZJLayer;
class KZJMultiLayer;
class KZJOverlay;
class KZJOverlayExcludeOptions;
class KZJSettings;

/// An immutable copy of what the engine's worker threads read of its settings: the
/// configured layers and overlays (deep copies, so the main thread may change or reload
/// the live objects while a worker iterates these), the tile-service account, the world
/// bound, the configuration's own values, the units and the active layer. `KZJSettings::snapshot()` hands out the
/// current one; the settings publish a new one after every load and after every change a worker must see, and a worker
/// keeps the one it took for as long as it uses it.
struct KZJSettingsSnapshot {
    struct TileService {
        float version = 2.0f;
        std::string domain, releaseVersion, culture, memberID, mapID;
        int concurrentTileLoads = 0;
    };
    /// The traffic-data service's gateway and credentials (never logged).
    struct TrafficService {
        std::string domain, mobileToken, vendorID;
    };
    struct Bound {
        float left = 0, right = 0, top = 0, bottom = 0;
    };

    std::vector<std::shared_ptr<const KZJMultiLayer>> layersArray;
    std::vector<std::shared_ptr<const KZJLayer>> basemapLayers;
    std::vector<std::shared_ptr<const KZJOverlay>> overlayArray;
    /// The storm-cell rules for overlays that have none of their own.
    std::shared_ptr<const KZJOverlayExcludeOptions> globalStormCellOptions;
    /// Set once the configuration has a tile-service section.
    bool hasTileService = false;
    TileService tileService;
    TrafficService trafficService;
    Bound worldBound;
    /// The configuration documents' own values as the load left them.
    KZJConfigValues config;
    /// Index into `layersArray`, -1 for none.
    int activeLayer = -1;
    int temperatureUnit = 0, windUnit = 0, pressureUnit = 0, distanceMKmUnit = 0, distanceFMUnit = 0;

    /// The first overlay of `overlayArray` with this overlay id; null when none has it.
    std::shared_ptr<const KZJOverlay> overlayAtType(std::int32_t type) const;

    /// Copies the settings' present state (main thread).
    static std::shared_ptr<const KZJSettingsSnapshot> capture(const KZJSettings& settings);
};

/// Deep copies of configuration objects: the copy shares no mutable part with the original.
std::shared_ptr<KZJLayer> cloneLayer(const KZJLayer& layer);
std::shared_ptr<KZJOverlay> cloneOverlay(const KZJOverlay& overlay);

}  // namespace engine
