// The sweeping radar: one sweep frame drawn and read back into the view tree at 375 x 667
// points on a screen of scale 2 with llvmpipe, and a super-resolution scan (720 radials of
// 920 bins) read into its polar image, against the JSON library's bare parse of the same
// bytes.
#include <benchmark/benchmark.h>

#include <string>

#include <nlohmann/json.hpp>

#include "engine/radar/KZJSweepingRadarGLViewController.hpp"
#include "engine/radar/RadarDataParser.hpp"
#include "platform/foundation/Log.hpp"
#include "platform/map/MapGeometry.hpp"
#include "platform/ui/Screen.hpp"

namespace {

// Builds the scan as JSON text: 720 radials half a degree apart, each with 920 bins, and a palette
// of 16 entries. Nothing in it is random, so runs can be compared.
std::string superResolutionScan() {
    nlohmann::json radials = nlohmann::json::array();
    for (int k = 0; k < 720; ++k) {
        nlohmann::json bins = nlohmann::json::array();
        // The product's last factor is 0 or 1, so the first 41 bins of every 97 are zero and the
        // rest hold 0 to 15, an index into the 16 palette entries. Radial 8, bin 60 gives (7 + 2)
        // % 16 = 9, while bin 10 gives 0. Eight neighbouring radials share one pattern.
        for (int j = 0; j < 920; ++j) bins.push_back(((k / 8) * 7 + j / 30) % 16 * ((j % 97) > 40));
        // Azimuths are the middles of half-degree steps, from 0.25 for the first radial to 359.75
        // for the last.
        radials.push_back({{"Azimuth", (k + 0.5) * 0.5}, {"Elevation", 0.5}, {"Bins", bins}});
    }
    nlohmann::json palette = nlohmann::json::array();
    // Inserting a list at the end appends its four numbers one by one, so the palette is a flat
    // array of 64 numbers, not 16 nested ones. Only entry 0 has 0 as its fourth number.
    for (int i = 0; i < 16; ++i) palette.insert(palette.end(), {i * 16, 255 - i * 16, i * 8, i ? 255 : 0});
    return nlohmann::json{
        {"Timestamp", "20260101120000"}, {"Latitude", 40.15},  {"Longitude", -89.34}, {"InitialBin", 2125},
        {"BinResolution", 250},          {"Radials", radials}, {"Palette", palette}}
        .dump();
}

// The text is built on the first call and kept for the process, so the benchmarks here all read
// the same bytes.
const std::string& scanBytes() {
    static const std::string bytes = superResolutionScan();
    return bytes;
}

void BM_RadarScanParse(benchmark::State& state) {
    // Log lines go to an empty sink while scans are parsed, so writing them out does not count in
    // the figure. The earlier sink is put back after the loop.
    const auto previous = platform::setLogSink([](std::string_view) {});
    for (auto _ : state) {
        auto data = engine::RadarDataParser::parseJSONData(scanBytes());
        if (!data) state.SkipWithError("scan refused");
        benchmark::DoNotOptimize(data);
    }
    platform::setLogSink(previous);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * scanBytes().size()));
}
BENCHMARK(BM_RadarScanParse)->Unit(benchmark::kMillisecond);

// The baseline for the scan parse: both report bytes per second over the same text, so their rates
// compare directly.
void BM_BareScanJsonParse(benchmark::State& state) {
    for (auto _ : state) {
        auto document = nlohmann::json::parse(scanBytes());
        benchmark::DoNotOptimize(document);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * scanBytes().size()));
}
BENCHMARK(BM_BareScanJsonParse)->Unit(benchmark::kMillisecond);

void BM_SweepFrame(benchmark::State& state) {
    const auto previous = platform::setLogSink([](std::string_view) {});
    auto data = engine::RadarDataParser::parseJSONData(scanBytes()).valueOr(nullptr);
    platform::setLogSink(previous);
    engine::KZJSweepingRadarGLViewController controller({}, {});
    controller.setViewFrame({0, 0, 375, 667}, 2.0);
    controller.drawAnimatedWithFrameInterval(2);
    // A refused scan ends here as well as a missing program, because the data is dereferenced
    // below.
    if (!controller.sweepingRadarProgram() || !data) {
        state.SkipWithError("no GL program");
        return;
    }
    controller.displayLink()->setPaused(true);  // frames are driven here
    const platform::map::MapRect visible{{0, 0}, {375, 667}};
    // The radar square leaves 20 points on either side of the 375-point width: 20 + 335 + 20.
    controller.updatePositionRadarRect({{20, 160}, {335, 335}}, visible);
    controller.setRadarData(*data);
    for (auto _ : state) {
        // The step is fixed at a sixtieth, not taken from the clock, so a slow machine draws the
        // same sequence of frames as a fast one.
        controller.updateAnimation(1.0 / 60);
        controller.drawFrame();
        benchmark::DoNotOptimize(controller.view()->presentedImage());
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    controller.stopDrawAnimation();
}
// Wall time is used because llvmpipe rasterizes on worker threads, whose work this thread's CPU
// time would miss.
BENCHMARK(BM_SweepFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
