// Tile loading from the demo tile service on loopback into a cold cache, and cache hits.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "cli/demo/DemoService.hpp"
#include "cli/demo/DemoTileService.hpp"
#include "engine/connectivity/KZJCache.hpp"
#include "platform/net/HttpClient.hpp"

namespace {

namespace fs = std::filesystem;

struct Fixture {
    Fixture() : service(fs::temp_directory_path()) {
        demo::DemoTileService::install(service);
        service.start();
    }
    demo::DemoService service;
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

// 12 visible tiles (4 x 3 at zoom 6) of 3 sublayers, downloaded in parallel the way the
// tile queues do, and written into an emptied cache.
void BM_VisibleAreaColdCache(benchmark::State& state) {
    auto& f = fixture();
    fs::path root = fs::temp_directory_path() / "engine_tiles_bench";
    const char* layers[] = {"radar", "satellite", "temperature"};
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(root);
        engine::KZJCache cache(root / "tiles", root / "data");
        for (const char* layer : layers) cache.createFolderForLayer(layer);
        state.ResumeTiming();
        platform::OperationQueue queue("bench tiles", 12);
        for (const char* layer : layers) {
            for (int x = 10; x < 14; ++x) {
                for (int y = 40; y < 43; ++y) {
                    queue.addOperation([&, layer, x, y] {
                        platform::net::Request request;
                        request.url = demo::DemoTileService::domain(f.service) + "/tile/" + layer +
                                      "/0/20260101000000/6/" + std::to_string(x) + "/" + std::to_string(y) + ".png";
                        request.setHeader("Referer", "bench");
                        // As the engine asks: past the local URL cache, with its time-out.
                        request.cachePolicy = platform::net::CachePolicy::ReloadIgnoringLocalCacheData;
                        request.timeoutSeconds = 20;
                        auto reply = platform::net::HttpClient::shared().sendSync(request);
                        if (reply) cache.setTileWithName(layer, {x, y, 6, 0}, "20260101000000", reply->body);
                    });
                }
            }
        }
        queue.waitUntilAllOperationsAreFinished();
    }
    fs::remove_all(root);
}
BENCHMARK(BM_VisibleAreaColdCache)->Unit(benchmark::kMillisecond)->UseRealTime();

// What the demo service pays the first time a tile is asked for (later asks are memoized).
void BM_DemoTileRender(benchmark::State& state) {
    int x = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(demo::DemoTileService::renderTile("radar", 6, 10 + (x++ % 4), 40, "1"));
    }
}
BENCHMARK(BM_DemoTileRender)->Unit(benchmark::kMillisecond);

void BM_CacheHitLookup(benchmark::State& state) {
    fs::path root = fs::temp_directory_path() / "engine_tiles_bench_hit";
    fs::remove_all(root);
    engine::KZJCache cache(root / "tiles", root / "data");
    cache.createFolderForLayer("radar");
    std::string png = demo::DemoTileService::renderTile("radar", 6, 10, 40, "1");
    cache.setTileWithName("radar", {10, 40, 6, 0}, "1", png);
    for (auto _ : state) {
        benchmark::DoNotOptimize(cache.tileWithName("radar", {10, 40, 6, 0}, "1"));
    }
    fs::remove_all(root);
}
BENCHMARK(BM_CacheHitLookup)->Unit(benchmark::kMicrosecond);

}  // namespace
