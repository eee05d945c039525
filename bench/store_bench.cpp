// The settings store read at the start from the fullest file it takes: within its size bound
// (16 MB) and its bound on values, in each shape whose values cost the most memory for their
// text (short lists, objects, members, texts just past the length kept inline). A file of
// tiny values took forty times its size to read; what the store may hold must read within the
// app's memory goal. The figure is the process's peak resident growth while the store reads
// (the kernel's high-water mark, reset before each read), the largest over the shapes.
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/foundation/UserDefaults.hpp"

namespace {

using platform::UserDefaults;

// A store of one key whose value is a list or an object of `count` elements made by `element`,
// as long as the store takes: no longer than its file bound, no more values than it holds.
std::string storeOf(bool object, const std::function<std::string(std::size_t)>& element) {
    std::string text = object ? R"({"k":{)" : R"({"k":[)";
    // The store's object and the one value under "k".
    for (std::size_t i = 0; i + 2 < UserDefaults::kMaxValues; ++i) {
        auto next = (i == 0 ? "" : ",") + element(i);
        if (text.size() + next.size() + 2 > UserDefaults::kMaxFileBytes) break;
        text += next;
    }
    return text + (object ? "}}" : "]}");
}

// Each element is one value, so a store reaches its bound on values before its size.
std::vector<std::string> fullestStores() {
    const auto key = [](std::size_t i, std::size_t width) {
        std::string name = std::to_string(i);
        return "\"" + std::string(width > name.size() ? width - name.size() : 0, 'k') + name + "\"";
    };
    return {
        storeOf(false, [](std::size_t) { return "0"; }),
        storeOf(false, [](std::size_t) { return "[]"; }),
        storeOf(false, [](std::size_t) { return "{}"; }),
        storeOf(false, [](std::size_t) { return "\"" + std::string(16, 'x') + "\""; }),
        storeOf(true, [&](std::size_t i) { return key(i, 1) + ":0"; }),
        storeOf(true, [&](std::size_t i) { return key(i, 24) + ":[]"; }),
    };
}

long long statusKilobytes(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0) return std::stoll(line.substr(std::string(field).size()));
    return -1;
}

// Resets the process's resident high-water mark to its resident size now.
bool resetPeak() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return static_cast<bool>(clear);
}

void BM_ReadFullestStore(benchmark::State& state) {
    const auto folder = std::filesystem::temp_directory_path() / ("station_store_bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const auto file = folder / "UserDefaults.json";
    const auto stores = fullestStores();
    double peakMegabytes = 0;
    if (!resetPeak()) state.SkipWithError("the resident high-water mark cannot be reset here");
    for (auto _ : state) {
        for (const auto& text : stores) {
            state.PauseTiming();
            std::ofstream(file, std::ios::trunc | std::ios::binary) << text;
            // What the last read freed is given back, so this read's growth is its own.
            malloc_trim(0);
            resetPeak();
            const long long before = statusKilobytes("VmRSS:");
            state.ResumeTiming();
            bool taken = false;
            {
                UserDefaults store(file);
                taken = store.hasKey("k");
            }
            state.PauseTiming();
            peakMegabytes = std::max(peakMegabytes, (statusKilobytes("VmHWM:") - before) / 1024.0);
            std::filesystem::remove(file);
            state.ResumeTiming();
            if (!taken) state.SkipWithError("the store refused a file within its bounds");
        }
    }
    std::filesystem::remove_all(folder);
    state.counters["peak_mb"] = peakMegabytes;
}
BENCHMARK(BM_ReadFullestStore)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
