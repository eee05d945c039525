#pragma once

#include <chrono>
#include <string>

namespace demo {

class DemoService;

/// The demo weather vendor's tile service, on the routes of a `DemoService`:
///   GET /tilesvc/<release>/<culture>/<member>/<map>/settings.json
///   GET /tilesvc/<release>/<culture>/<member>/<map>/capability.json
///   GET /tilesvc/tile/<layer>/<run>/<frame>/<z>/<x>/<y>.png
/// Layers are served under their look's name and under the tile-service ids of the engine's
/// built-in configuration (raster layers and the feature layers of its overlays).
/// Frames lie around the service's time (`DemoService::now`: observed layers every 10 minutes
/// up to now, forecast runs hourly into the future). Tiles are 256-pixel PNGs drawn when asked,
/// deterministic from layer, z/x/y and frame. The two documents answer 403 without a
/// Referer; tiles do not need one (the engine's tile downloads send none).
class DemoTileService {
public:
    /// The looks: "radar" and "satellite" observed, "temperature" and "wind" forecast.
    static const char* const kLayers[4];

    /// Installs the routes; call before the service starts. A test pins what the service shows
    /// with the service's clock.
    static void install(DemoService& service);
    /// Installs the routes with the feature layers' GML documents answered `delay` late (a
    /// slow feature server, to try what the app does meanwhile); `kForever` holds them until
    /// the service stops. Tiles and the two documents are answered at once.
    static void installWithFeatureDelay(DemoService& service, std::chrono::milliseconds delay);
    static constexpr std::chrono::milliseconds kForever = std::chrono::milliseconds::max();
    /// The tile-service domain of a started service ("http://127.0.0.1:PORT/tilesvc").
    static std::string domain(const DemoService& service);
    /// One tile's PNG bytes.
    static std::string renderTile(const std::string& layer, int z, int x, int y, const std::string& frame);
};

}  // namespace demo
