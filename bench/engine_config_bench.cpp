// Loading the engine's configuration documents (the built-in legends, map-layers and master
// documents, then a small station document) from bytes into a ready KZJSettings with all its
// sections, against a bare expat pass over the same bytes.
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <expat.h>

#include "engine/foundation/settings/DataProviderSettings.hpp"
#include "engine/foundation/settings/KZJSettings.hpp"
#include "engine/foundation/settings/SettingsDelegate.hpp"

namespace {

const std::vector<std::string>& documents() {
    engine::SettingsDelegate builtIn;
    static const std::vector<std::string> all = {
        *builtIn.configForType(0), *builtIn.configForType(1), *builtIn.configForType(2),
        "<Station><TemperatureUnit>C</TemperatureUnit><Inrix><VendorID>2</VendorID></Inrix></Station>"};
    return all;
}

void BM_LoadConfigurationDocuments(benchmark::State& state) {
    std::size_t bytes = 0;
    for (const auto& document : documents()) bytes += document.size();
    for (auto _ : state) {
        engine::KZJSettings settings;
        for (const auto& document : documents())
            if (!settings.parseConfig(document, false)) state.SkipWithError("parse failed");
        // Loaded means every section is there, whatever number of layers and overlays the
        // built-in documents list this release.
        if (settings.layersArray().empty() || settings.overlayArray().empty() ||
            !settings.dataProviderSettings()->configurationById("Radar"))
            state.SkipWithError("built-in configuration not loaded");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.counters["documentBytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_LoadConfigurationDocuments);

void BM_BareExpatPass(benchmark::State& state) {
    std::size_t bytes = 0;
    for (const auto& document : documents()) bytes += document.size();
    for (auto _ : state) {
        std::size_t events = 0;
        for (const auto& document : documents()) {
            XML_Parser parser = XML_ParserCreate(nullptr);
            XML_SetUserData(parser, &events);
            XML_SetElementHandler(
                parser, [](void* data, const XML_Char*, const XML_Char**) { ++*static_cast<std::size_t*>(data); },
                [](void* data, const XML_Char*) { ++*static_cast<std::size_t*>(data); });
            XML_SetCharacterDataHandler(parser, [](void* data, const XML_Char*, int length) {
                *static_cast<std::size_t*>(data) += static_cast<std::size_t>(length);
            });
            if (XML_Parse(parser, document.data(), static_cast<int>(document.size()), 1) != XML_STATUS_OK)
                state.SkipWithError("parse failed");
            XML_ParserFree(parser);
        }
        benchmark::DoNotOptimize(events);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_BareExpatPass);

}  // namespace
