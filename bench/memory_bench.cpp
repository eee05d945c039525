// Two tours of every screen of the demo station in the release app runner (the front page,
// a category feed, article pages, a web page, the weather conditions and the radar loop,
// traffic, video, the playlist, settings and the news team), reading the app process's
// resident memory after each tour (the web engine's own processes and the private display
// are not counted). The second tour shows whether anything grows with use: caches that
// keep what they drew, pages that are never let go.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "StationPaths.hpp"

namespace {

constexpr int kTours = 2;

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The resident megabytes the runner's `memory` lines report, in order.
std::vector<double> residentMegabytes(const std::string& output) {
    static const std::regex line(R"(memory tour \d+: resident ([0-9.]+) MB)");
    std::vector<double> figures;
    for (auto it = std::sregex_iterator(output.begin(), output.end(), line); it != std::sregex_iterator(); ++it)
        figures.push_back(std::stod((*it)[1]));
    return figures;
}

std::optional<std::string> runTours(const std::filesystem::path& folder) {
    const std::string tour = readFile(std::filesystem::path(STATION_DEMO_DIR) / "scripts" / "memory-tour.txt");
    if (tour.empty()) return std::nullopt;
    const auto script = folder / "two-tours.txt";
    {
        std::ofstream out(script);
        for (int i = 1; i <= kTours; ++i) out << tour << "\nmemory tour " << i << "\n";
        out << "quit\n";
    }
    const auto output = folder / "output.txt";
    const std::string command = std::string(STATION_APP_PATH) + " --data-dir '" + (folder / "data").string() +
                                "' --set com.morlun.morlunnews.UserHasViewedTutorial=true"
                                " --set com.morlun.morlunnews.HasViewedTutorialPlaylist=true"
                                " --set 'LocationServices.Position={\"latitude\":39.8,\"longitude\":-89.644}'"
                                " --script '" +
                                script.string() + "' > '" + output.string() + "' 2>/dev/null";
    std::system(command.c_str());
    return readFile(output);
}

void BM_TwoToursResidentMemory(benchmark::State& state) {
    const auto folder = std::filesystem::temp_directory_path() / "station_memory_bench";
    for (auto _ : state) {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        auto output = runTours(folder);
        auto figures = output ? residentMegabytes(*output) : std::vector<double>{};
        if (figures.size() != kTours) {
            state.SkipWithError("the app runner did not report its memory after both tours");
            break;
        }
        state.counters["rss_first_mb"] = figures[0];
        state.counters["rss_second_mb"] = figures[1];
        state.counters["growth_pct"] = (figures[1] - figures[0]) / figures[0] * 100;
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_TwoToursResidentMemory)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

}  // namespace
