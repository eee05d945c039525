/*
 * Stands in for the app's data providers so that a radar data controller can run in tests against
 * a local service. The environment hands the controller the provider for its type number and a
 * blocking fetch for URLs; the provider answers with the versions and URLs that a test has set up.
 * Set base and versions before the controller starts asking.
 */
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/datasources/KZJDataProviderProtocol.hpp"
#include "engine/radar/RadarDataController.hpp"
#include "platform/net/HttpClient.hpp"

namespace radar_test {

/// A tile-service provider whose radar layers have fixed versions and whose layer URLs
/// follow the tile service's template (with its own query) on a loopback base.
class RadarLayerProvider : public engine::KZJDataProviderProtocol {
public:
    // Takes no trailing slash, since the layer path appended to it begins with one.
    std::string base;
    // Frame versions by layer id. Each must have at least 8 characters, because urlForLayer() cuts
    // the first 8 off and substr throws on shorter text: 20260101120000 gives c=120000.
    std::map<std::string, std::vector<std::string>> versions;

    void reloadAllData() override {}
    bool supportsZoomLevel(int) override { return true; }
    platform::Result<std::string> urlForRouteWithWaypoints(const std::vector<Waypoint>&, int, double, double,
                                                           bool) override {
        return platform::Error{"test", 1, "no routes here"};
    }
    UrlResult urlForLayer(const std::string& layerId, const engine::KZJTilePosition& p,
                          const std::string& version) override {
        return std::optional<std::string>(base + "/tilesvc/tile/" + layerId + "/0/" + version + "/" +
                                          std::to_string(p.Z) + "/" + std::to_string(p.X) + "/" + std::to_string(p.Y) +
                                          ".png?c=" + version.substr(8) + "&srv=a");
    }
    std::vector<std::string> versionsForLayer(const std::string& layerId) override {
        // Looking up an unknown layer adds an empty list to the map, so even this read changes it
        // and needs the lock.
        std::lock_guard lock(mutex_);
        return versions[layerId];
    }
    int maxZoomForLayer(const std::string&) override { return 10; }
    UrlResult urlForOverlay(engine::KZJOverlay&, int) override { return std::optional<std::string>(); }
    bool isLayerSupported(const engine::KZJLayer&) override { return true; }
    bool isOverlaySupported(const engine::KZJOverlay&) override { return false; }
    bool isReady() override { return true; }

private:
    std::mutex mutex_;
};

/// A controller environment reaching `provider` and the network through the platform's
/// HTTP client.
inline engine::RadarDataController::Environment environmentFor(std::shared_ptr<RadarLayerProvider> provider) {
    // The provider is captured by value, so the environment keeps it alive. Types other than 1 get
    // null.
    return {[provider](int type) -> std::shared_ptr<engine::KZJDataProviderProtocol> {
                return type == 1 ? provider : nullptr;
            },
            [](const std::string& url) { return platform::net::HttpClient::shared().sendSync({url}); }};
}

}  // namespace radar_test
