// The radar loop over the map: 8 frames of two sublayers from the demo tile service on
// loopback over 12 visible tiles, the frames played from the cache and the window drawn
// after each step, at 375 x 667 points on a screen of scale 2. A frame showing a tile view
// without its image counts as blank.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "cli/demo/DemoService.hpp"
#include "cli/demo/DemoTileService.hpp"
#include "engine/connectivity/KZJCache.hpp"
#include "engine/context/KZJEngineContext.hpp"
#include "engine/foundation/layers/KZJMultiLayer.hpp"
#include "engine/foundation/settings/KZJLayersSettings.hpp"
#include "engine/foundation/settings/KZJSettings.hpp"
#include "engine/foundation/util/KZJConstants.hpp"
#include "engine/mapview/KZJLoadTileOperation.hpp"
#include "engine/mapview/KZJLoopingController.hpp"
#include "engine/mapview/KZJMapView.hpp"
#include "engine/mapview/KZJTileView.hpp"
#include "engine/mapview/KZJTilesOverlayView.hpp"
#include "engine/mapview/MapViewController.hpp"
#include "platform/foundation/Clock.hpp"
#include "platform/foundation/NotificationCenter.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/net/HttpClient.hpp"
#include "platform/ui/Screen.hpp"
#include "platform/ui/Window.hpp"
#include "support/TableTileProvider.hpp"

namespace {

namespace fs = std::filesystem;

// Plays a radar loop in a complete map window and measures how fast its frames can be stepped and
// drawn. The eight frame versions run from "20261212100000" to "20261212170000", and both
// sublayers get the same list. The benchmark sets up a local tile service, an engine context and a
// map view, switches looping on, and goes through the loop until each frame has been shown with
// its tiles loaded. Only then does the timed part step and render frames. Teardown releases the
// views before it waits for requests and sweeps, and ends by taking the virtual clock off the main
// loop.
std::vector<std::string> frames() {
    std::vector<std::string> v;
    for (int i = 0; i < 8; ++i) v.push_back("202612121" + std::to_string(i) + "0000");
    return v;
}

void BM_RadarLoopFrames(benchmark::State& state) {
    auto& loop = platform::RunLoop::main();
    auto clock = std::make_shared<platform::VirtualClock>();
    // The warm-up moves this clock by hand. The timed loop doesn't advance it and steps the frames
    // itself with showNextLoop().
    loop.setClock(clock);
    const fs::path root = fs::temp_directory_path() / "map_view_bench";
    // Starts from an empty folder, so no tiles or preferences of an earlier run are picked up.
    fs::remove_all(root);
    demo::DemoService service{fs::temp_directory_path()};
    demo::DemoTileService::install(service);
    service.start();
    {
        auto context = engine::KZJEngineContext::create({root / "tiles", root / "data", root / "preferences"});
        auto& cache = context->cache();
        auto provider = std::make_shared<testing_support::TableTileProvider>();
        provider->base = demo::DemoTileService::domain(service);
        provider->run = "0";
        // The names must match those given to the two sublayers below, since versions are listed
        // by layer name.
        provider->versions = {{"radar", frames()}, {"temperature", frames()}};
        provider->defaultMaxZoom = 10;
        engine::KZJTilesDataSource::Environment env;
        env.cache = &cache;
        env.providerForType = [provider](int) { return provider; };
        env.download = engine::KZJLoadTileOperation::Environment::forParts(
            cache, platform::net::HttpClient::shared(), std::make_shared<testing_support::TryHooks>(1, cache));
        auto& settings = context->settings();
        env.settings = &settings;
        // The settings create the object from its class name, so a cast is needed to reach
        // layersArray().
        auto layers = std::dynamic_pointer_cast<engine::KZJLayersSettings>(
            settings.createSubSettingsObjectForClassName("KZJLayersSettings"));
        auto multi = std::make_shared<engine::KZJMultiLayer>();
        multi->layers() = {testing_support::tileServiceSublayer("radar", 0),
                           testing_support::tileServiceSublayer("temperature", 40)};
        multi->setDefinitionID("radar");
        layers->layersArray().push_back(multi);
        // Index 0 is the layer just added, so this has to follow the push_back.
        settings.setActiveLayer(0);

        auto window = std::make_shared<platform::ui::Window>(platform::ui::Rect{0, 0, 375, 667});
        auto map = engine::KZJMapView::create(window->bounds(), context, env);
        auto controller = engine::MapViewController::create(window->bounds(), context, map);
        window->addSubview(map);
        window->makeKeyAndVisible();
        map->setRegion({{36.0, -91.3}, {9, 9}});
        // A map hears only its own engine's notifications: they name that engine's settings.
        platform::postNotification(platform::NotificationCenter::defaultCenter(), engine::gTileWasChanged, &settings,
                                   false);
        // Lets work queued by the region change and the notification run before looping is
        // switched on.
        loop.drain();
        // Set before the notification goes out, so a listener that reads the flag finds looping
        // already on.
        settings.runtimeState().isLoopingPlay = true;
        platform::postNotification(platform::NotificationCenter::defaultCenter(), engine::gSwitchLoopNotificationName,
                                   &settings, true);
        auto overlayView = map->tilesOverlayView();
        // Stays null when the map has no overlay view, which leads to the error branch below
        // instead of a crash.
        auto looping = overlayView ? overlayView->loopingController() : nullptr;
        if (looping) {
            // One pass through the loop downloads every frame.
            std::vector<bool> seen(8, false);
            // Ends once all eight frames were seen, or after 2000 steps of 0.05 s, which is 100 s
            // on the virtual clock.
            for (int i = 0; i < 2000 && !std::all_of(seen.begin(), seen.end(), [](bool b) { return b; }); ++i) {
                loop.advance(platform::seconds(0.05));
                // Waits for the current frame's missing tiles before it is marked as seen, so that
                // the timed loop finds them in the cache.
                loop.runUntil([&] { return looping->notLoadedTilesCount() == 0; }, platform::seconds(20));
                // The bounds check keeps an index outside the eight expected frames from writing
                // past the vector.
                if (const auto shown = looping->currentLoopIndex(); shown < seen.size()) seen[shown] = true;
            }

            std::int64_t blank = 0;
            for (auto _ : state) {
                looping->showNextLoop();
                auto shot = window->renderImage();
                benchmark::DoNotOptimize(shot);
                const auto& views = looping->tileViews();
                // Adds at most 1 per frame, however many of its tile views lack an image.
                blank += std::any_of(views.begin(), views.end(), [](const auto& v) { return !v->image(); });
            }
            // A rate counter is divided by the measured time: 120 iterations in 2 s give 60.
            state.counters["fps"] =
                benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
            // A total over all iterations, not a share: 0 means that no drawn frame had a gap.
            state.counters["blank_frames"] = static_cast<double>(blank);
            state.counters["tiles"] = static_cast<double>(looping->tileViewCount());
        } else {
            state.SkipWithError("the map plays no radar loop");
        }

        // Holds the data source on its own, so its requests can still be waited for after the
        // views are released.
        auto source = overlayView ? overlayView->dataSource() : nullptr;
        overlayView.reset();
        looping.reset();
        controller.reset();
        map.reset();
        window.reset();
        if (source) source->waitUntilRequestsFinished();
        loop.reset();
        // Comes before the end of the block, where the context that provides this cache is
        // released.
        cache.waitUntilSweepsFinished();
    }
    // The main loop is shared by the whole process, so the virtual clock must not stay on it after
    // this benchmark.
    loop.setClock(nullptr);
    fs::remove_all(root);
}
BENCHMARK(BM_RadarLoopFrames)->Unit(benchmark::kMillisecond);

}  // namespace
