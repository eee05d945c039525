#pragma once

#include <atomic>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/connectivity/ConnectionDelegate.hpp"
#include "engine/connectivity/KZJCache.hpp"
#include "engine/datasources/KZJDataProviderProtocol.hpp"
#include "engine/foundation/layers/KZJLayer.hpp"
#include "engine/foundation/layers/KZJMultiLayer.hpp"
#include "engine/foundation/settings/KZJSettings.hpp"
#include "engine/foundation/util/KZJConstants.hpp"

// Header-only, so the benchmarks use it too without the test libraries.
namespace testing_support {

/// A tile-service provider answering from fixed tables, its URLs pointing at a loopback
/// server: <base>/tile/<layer>/[<run>/]<version>/<z>/<x>/<y>.png.
class TableTileProvider : public engine::KZJDataProviderProtocol {
public:
    std::atomic<bool> ready{true};
    std::map<std::string, std::vector<std::string>> versions;
    std::map<std::string, int> maxZoom;
    int defaultMaxZoom = 20;
    std::string base;
    std::string run;  // a path segment before the version, when the service wants one

    void reloadAllData() override {}
    bool supportsZoomLevel(int) override { return true; }
    platform::Result<std::string> urlForRouteWithWaypoints(const std::vector<Waypoint>&, int, double, double,
                                                           bool) override {
        return platform::Error{"test", 1, "no routes here"};
    }
    UrlResult urlForLayer(const std::string& layerId, const engine::KZJTilePosition& p,
                          const std::string& version) override {
        return std::optional<std::string>(base + "/tile/" + layerId + "/" + (run.empty() ? "" : run + "/") + version +
                                          "/" + std::to_string(p.Z) + "/" + std::to_string(p.X) + "/" +
                                          std::to_string(p.Y) + ".png");
    }
    std::vector<std::string> versionsForLayer(const std::string& layerId) override { return versions[layerId]; }
    int maxZoomForLayer(const std::string& layerId) override {
        auto it = maxZoom.find(layerId);
        return it == maxZoom.end() ? defaultMaxZoom : it->second;
    }
    UrlResult urlForOverlay(engine::KZJOverlay&, int) override { return std::optional<std::string>(); }
    bool isLayerSupported(const engine::KZJLayer&) override { return true; }
    bool isOverlaySupported(const engine::KZJOverlay&) override { return false; }
    bool isReady() override { return ready; }
};

/// A tile-service sublayer with a past layer id.
inline std::shared_ptr<engine::KZJLayer> tileServiceSublayer(const std::string& id, std::uint32_t transparency = 0) {
    auto layer = std::make_shared<engine::KZJLayer>();
    auto config = std::make_shared<engine::DataProviderConfiguration>();
    config->setDataProviderType(engine::DataProviderConfiguration::kTileService);
    config->parameters()[engine::gLayerPastIdKey] = id;
    layer->setDataProviderConfig(config);
    layer->setTransparency(transparency);
    return layer;
}

inline std::shared_ptr<engine::KZJMultiLayer> multiLayerOf(std::vector<std::shared_ptr<engine::KZJLayer>> layers) {
    auto multi = std::make_shared<engine::KZJMultiLayer>();
    multi->layers() = std::move(layers);
    return multi;
}

/// Settings with nothing configured, made before the hooks that read them.
struct UnconfiguredSettings {
    engine::KZJSettings unconfigured;
};

/// Request hooks with a chosen attempt count, over settings with nothing configured and the
/// tile cache the tiles go to (which must outlive them).
class TryHooks : private UnconfiguredSettings, public engine::ConnectionDelegate {
public:
    TryHooks(int tries, engine::KZJCache& cache) : engine::ConnectionDelegate(unconfigured, cache), tries_(tries) {}
    int downloadTileDataTryCount() override { return tries_; }

private:
    int tries_;
};

}  // namespace testing_support
