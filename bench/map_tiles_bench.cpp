// The map's tile pipeline: over-zoom cuts and three-sublayer composites against a bare
// blit, the base map's vector resource read and one of its tiles drawn, and the visible map
// from a cold cache.
#include <benchmark/benchmark.h>

#include <cairo.h>

#include <algorithm>
#include <filesystem>

#include "cli/demo/DemoService.hpp"
#include "cli/demo/DemoTileService.hpp"
#include "engine/connectivity/ConnectionDelegate.hpp"
#include "engine/connectivity/KZJCache.hpp"
#include "engine/foundation/layers/DataProviderConfiguration.hpp"
#include "engine/foundation/layers/KZJMultiLayer.hpp"
#include "engine/foundation/settings/KZJSettings.hpp"
#include "engine/foundation/util/KZJConstants.hpp"
#include "engine/mapview/KZJTileImageClipping.hpp"
#include "engine/mapview/KZJTilesDataSource.hpp"
#include "platform/foundation/Bundle.hpp"
#include "platform/foundation/Error.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/map/BaseMap.hpp"
#include "platform/net/HttpClient.hpp"
#include "platform/ui/Image.hpp"
#include "support/TableTileProvider.hpp"

namespace {

namespace fs = std::filesystem;
// Measures the stages a map tile passes through, each with its own benchmark. A shared Fixture
// runs a local tile service and builds data sources over a cache that the benchmark supplies. The
// over-zoom benchmark puts parent tiles in that cache and cuts children from them, and a plain
// cairo version repeats the arithmetic for comparison. The cold-cache benchmark sends requests
// through the whole chain and waits on the main loop for their outcomes. The base map benchmarks
// need neither the service nor the cache.
const char* const kLayers[] = {"radar", "satellite", "temperature"};
// Parents are stored in the cache under this version and cut with the same one; the provider also
// lists it for each layer.
const std::string kVersion = "20261212120000";

// Counts outcomes, which reach the main loop: waiting runs it.
class Waiter : public engine::KZJTilesLoadingProtocol {
public:
    // Success, failure and cancellation count alike, because waitFor() needs to know that a
    // request has ended, not how.
    void loadingDidSucceed(const engine::TileRequest&) override { ++count_; }
    void loadingDidFail(const engine::TileRequest&, const platform::Error&) override { ++count_; }
    void loadingDidCancel(const engine::TileRequest&) override { ++count_; }
    void waitFor(int n) {
        platform::RunLoop::main().runUntil([&] { return count_ >= n; }, platform::seconds(60));
        // Back to zero, so that a later wait counts only outcomes that arrive after this one.
        count_ = 0;
    }

private:
    int count_ = 0;
};

struct Fixture {
    Fixture() : service(fs::temp_directory_path()) {
        demo::DemoTileService::install(service);
        service.start();
        provider->base = demo::DemoTileService::domain(service);
        provider->run = "0";
        // The parents sit at zoom 5, so a zoom-6 child lies one level past this limit.
        provider->defaultMaxZoom = 5;
        for (const char* name : kLayers) provider->versions[name] = {kVersion};
    }
    std::shared_ptr<engine::KZJMultiLayer> layer(int maxTransparency = 30) {
        auto multi = std::make_shared<engine::KZJMultiLayer>();
        for (const char* name : kLayers) {
            auto sub = std::make_shared<engine::KZJLayer>();
            auto config = std::make_shared<engine::DataProviderConfiguration>();
            config->setDataProviderType(engine::DataProviderConfiguration::kTileService);
            // The same name is a key of provider->versions and the folder and tile name used in
            // the cache.
            config->parameters()[engine::gLayerPastIdKey] = name;
            sub->setDataProviderConfig(config);
            sub->setTransparency(static_cast<std::uint32_t>(maxTransparency));
            multi->layers().push_back(sub);
        }
        return multi;
    }
    std::shared_ptr<engine::KZJTilesDataSource> source(engine::KZJCache& cache) {
        engine::KZJTilesDataSource::Environment env;
        // Only the address is handed over, so the cache must outlive the data source. Both callers
        // declare the cache first, which destroys it last.
        env.cache = &cache;
        env.providerForType = [p = provider](int) { return p; };
        // One slot for each of the 12 tiles that the cold-cache benchmark requests.
        env.concurrentTileLoads = 12;
        env.download = engine::KZJLoadTileOperation::Environment::forParts(
            cache, platform::net::HttpClient::shared(), std::make_shared<engine::ConnectionDelegate>(settings, cache));
        return engine::KZJTilesDataSource::create(layer(), env);
    }
    demo::DemoService service;
    engine::KZJSettings settings;
    std::shared_ptr<testing_support::TableTileProvider> provider =
        std::make_shared<testing_support::TableTileProvider>();
};

Fixture& fixture() {
    // The service starts once, on the first call, and both benchmarks that use it make that call
    // before their timed loop.
    static Fixture f;
    return f;
}

// Parents at zoom 5 in the cache; each iteration cuts the three sublayers' tiles of one
// zoom-6 child and composites them.
void BM_OverZoomCutAndComposite(benchmark::State& state) {
    auto& f = fixture();
    fs::path root = fs::temp_directory_path() / "map_tiles_bench_cut";
    // Leftovers of an earlier run go first, so the cache holds just the parents stored below.
    fs::remove_all(root);
    engine::KZJCache cache(root / "tiles", root / "data");
    auto source = f.source(cache);
    const engine::KZJTilePosition parent{8, 19, 5, 0};
    for (const char* name : kLayers) {
        cache.createFolderForLayer(name);
        // renderTile takes the zoom before x and y, while a tile position lists x, y and then
        // zoom.
        cache.setTileWithName(name, parent, kVersion, demo::DemoTileService::renderTile(name, 5, 8, 19, kVersion));
    }
    int i = 0;
    for (auto _ : state) {
        // A tile's children have twice its x and y, plus 0 or 1. For parent (8, 19) successive
        // iterations give (16, 38), (17, 38), (16, 39) and (17, 39), then start again.
        const engine::KZJTilePosition child{16 + (i % 2), 38 + (i / 2 % 2), 6, 0};
        ++i;
        engine::KZJTileImageClipping clipping(source);
        for (const auto& sub : source->currentLayer()->layers())
            if (!clipping.clipImageForLayer(*sub, kVersion, parent, child))
                state.SkipWithError("a parent tile is not cached");
        // The merge comes after the cuts because it composites what they produced for this child.
        source->mergeTilesForTileWithPosition(child);
    }
    // The cache's sweeps must be over before its folder is deleted.
    cache.waitUntilSweepsFinished();
    fs::remove_all(root);
}
BENCHMARK(BM_OverZoomCutAndComposite)->Unit(benchmark::kMillisecond);

// The same work with bare cairo: the three parent PNGs decoded, their child quarter scaled
// onto one surface at each sublayer's opacity, the result encoded once.
void BM_BareCairoCutAndBlit(benchmark::State& state) {
    std::vector<std::string> parents;
    for (const char* name : kLayers) parents.push_back(demo::DemoTileService::renderTile(name, 5, 8, 19, kVersion));
    // A read position in one PNG held in memory. It doesn't own the bytes; the parents vector
    // keeps them for the whole benchmark.
    struct Reader {
        const std::string* bytes;
        std::size_t at = 0;
    };
    auto read = [](void* closure, unsigned char* data, unsigned int length) {
        auto* r = static_cast<Reader*>(closure);
        // cairo expects exactly the length it asked for, so a read past the end is an error, not a
        // shorter copy.
        if (r->at + length > r->bytes->size()) return CAIRO_STATUS_READ_ERROR;
        std::copy_n(r->bytes->data() + r->at, length, data);
        r->at += length;
        return CAIRO_STATUS_SUCCESS;
    };
    auto write = [](void* closure, const unsigned char* data, unsigned int length) {
        static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
        return CAIRO_STATUS_SUCCESS;
    };
    int i = 0;
    for (auto _ : state) {
        // The quarter to draw, in the same order as the children of the over-zoom benchmark: qx
        // picks left or right, qy top or bottom.
        const int qx = i % 2, qy = i / 2 % 2;
        ++i;
        cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 256, 256);
        cairo_t* cr = cairo_create(out);
        for (const auto& png : parents) {
            Reader reader{&png};
            cairo_surface_t* parent = cairo_image_surface_create_from_png_stream(read, &reader);
            cairo_save(cr);
            cairo_scale(cr, 2, 2);
            // The offset is in units already doubled by the scale. With qx = 1, source column 128
            // lands at (128 - 128) * 2 = 0 and column 256 at 256, so the right half fills the
            // surface.
            cairo_set_source_surface(cr, parent, -128.0 * qx, -128.0 * qy);
            // Matches the sublayers' transparency of 30: 1 - 30/100 = 0.7.
            cairo_paint_with_alpha(cr, 0.7);
            // Undoes the scale. Without it the second parent would be drawn at 4 times its size
            // and the third at 8.
            cairo_restore(cr);
            cairo_surface_destroy(parent);
        }
        cairo_destroy(cr);
        std::string encoded;
        cairo_surface_write_to_png_stream(out, write, &encoded);
        benchmark::DoNotOptimize(encoded);
        cairo_surface_destroy(out);
    }
}
BENCHMARK(BM_BareCairoCutAndBlit)->Unit(benchmark::kMillisecond);

// Reading the bundle's base map: the first map of a run waits for it unless it was read
// before, at idle.
void BM_BaseMapLoad(benchmark::State& state) {
    const auto path = platform::Bundle::main().pathForResource("basemap", "bin", "basemap");
    if (!path) return state.SkipWithError("no base map resource");
    for (auto _ : state) {
        // fromFile is called anew each time, so every iteration pays for a full load.
        auto map = platform::map::BaseMap::fromFile(*path);
        if (!map) return state.SkipWithError(map.error().description.c_str());
        benchmark::DoNotOptimize(map);
    }
}
BENCHMARK(BM_BaseMapLoad)->Unit(benchmark::kMillisecond);

void BM_BaseMapTileZoom6(benchmark::State& state) {
    // Fetched before the loop, so that only drawing is timed.
    auto map = platform::map::BaseMap::shared();
    int i = 0;
    for (auto _ : state) {
        // Central and eastern US tiles: land, lakes, state lines.
        benchmark::DoNotOptimize(map->tileImage(14 + (i++ % 4), 24, 6, 256, 1, platform::map::MapType::Standard));
    }
}
BENCHMARK(BM_BaseMapTileZoom6)->Unit(benchmark::kMillisecond);

// 12 visible tiles (4 x 3 at zoom 5) of 3 sublayers requested through the data source from
// an emptied cache, until all 12 requests have reported.
void BM_VisibleMapColdCache(benchmark::State& state) {
    auto& f = fixture();
    fs::path root = fs::temp_directory_path() / "map_tiles_bench_cold";
    for (auto _ : state) {
        // Emptying the folder and building a new cache, source and waiter are setup, kept out of
        // the figure.
        state.PauseTiming();
        fs::remove_all(root);
        engine::KZJCache cache(root / "tiles", root / "data");
        auto source = f.source(cache);
        auto waiter = std::make_shared<Waiter>();
        source->setDrawerDelegate(waiter);
        state.ResumeTiming();
        for (int x = 7; x < 11; ++x) {
            for (int y = 18; y < 21; ++y)
                source->loadImagesForTileWithPosition(engine::TileRequest::forTile({x, y, 5, 0}));
        }
        // Runs the main loop, where the outcomes are delivered. The requests above are x 7 to 10
        // by y 18 to 20, hence 12.
        waiter->waitFor(12);
        state.PauseTiming();
        // The source works on the cache through a pointer, so its requests finish first, then the
        // cache's sweeps. Only then may the cache go and the next iteration delete the folder.
        source->waitUntilRequestsFinished();
        cache.waitUntilSweepsFinished();
        state.ResumeTiming();
    }
    fs::remove_all(root);
}
// Much of this time is spent waiting for loads, which the CPU time of this thread would not show.
BENCHMARK(BM_VisibleMapColdCache)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
