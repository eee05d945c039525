// The loader chain: a cold fetch (network, parse, disk write) against warm ones answered by
// the URL cache's memory or disk layer, and a revalidation answered by a 304.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "cli/demo/DemoService.hpp"
#include "platform/foundation/Error.hpp"
#include "platform/foundation/Json.hpp"
#include "platform/net/ResourceLoader.hpp"
#include "platform/net/UrlCache.hpp"

namespace {

namespace fs = std::filesystem;
using namespace platform::net;

/// A front page of 200 articles, about 30 KB of JSON.
std::string frontPage() {
    auto page = nlohmann::json::array();
    for (int i = 0; i < 200; ++i) {
        page.push_back({{"article_id", std::to_string(i)},
                        {"title", "Headline number " + std::to_string(i)},
                        {"image_url", "http://127.0.0.1/images/" + std::to_string(i) + ".jpg"}});
    }
    return page.dump();
}

struct Fixture {
    Fixture() : service(fs::temp_directory_path()), body(frontPage()) {
        // "/fresh" may be kept for a minute; "/stale" must be checked each time and answers
        // 304 to its ETag.
        service.server().Get("/fresh", [this](const httplib::Request&, httplib::Response& res) {
            res.set_header("Cache-Control", "max-age=60");
            res.set_content(body, "application/json");
        });
        service.server().Get("/stale", [this](const httplib::Request& req, httplib::Response& res) {
            res.set_header("Cache-Control", "max-age=0");
            res.set_header("ETag", "\"front-1\"");
            if (req.get_header_value("If-None-Match") == "\"front-1\"") {
                res.status = 304;
                return;
            }
            res.set_content(body, "application/json");
        });
        service.start();
    }
    demo::DemoService service;
    std::string body;
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

platform::Result<nlohmann::json> parse(const Response& response) {
    auto reply = ResourceLoader::requireSuccess(response);
    if (!reply) return reply.error();
    if (auto value = platform::json::parse(response.body)) return std::move(*value);
    return platform::Error{"bench", 1, "not JSON"};
}

/// A client, a store in a fresh folder and the loader over both.
struct Chain {
    explicit Chain(std::size_t memoryCapacity)
        : folder(fs::temp_directory_path() / "loader_bench"),
          store((fs::remove_all(folder), std::make_shared<UrlCache>(memoryCapacity, 4u << 20, folder))),
          client(store),
          loader(client, store) {}
    ~Chain() { fs::remove_all(folder); }

    void load(const std::string& path, benchmark::State& state) {
        Request request;
        request.url = fixture().service.baseUrl() + path;
        auto page = loader.loadSync<nlohmann::json>(request, parse);
        if (!page) state.SkipWithError("the load failed");
        benchmark::DoNotOptimize(page);
    }

    fs::path folder;
    std::shared_ptr<UrlCache> store;
    HttpClient client;
    ResourceLoader loader;
};

// The baseline of the warm figures: parsing the same page with nothing around it.
void BM_BarePageParse(benchmark::State& state) {
    const auto& body = fixture().body;
    for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(body));
}
BENCHMARK(BM_BarePageParse)->Unit(benchmark::kMicrosecond);

void BM_ColdFetch(benchmark::State& state) {
    Chain chain(1u << 20);
    for (auto _ : state) {
        state.PauseTiming();
        chain.store->removeAllCachedResponses();
        state.ResumeTiming();
        chain.load("/fresh", state);
    }
}
BENCHMARK(BM_ColdFetch)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_WarmFromMemory(benchmark::State& state) {
    Chain chain(1u << 20);
    chain.load("/fresh", state);
    for (auto _ : state) chain.load("/fresh", state);
}
BENCHMARK(BM_WarmFromMemory)->Unit(benchmark::kMicrosecond);

void BM_WarmFromDisk(benchmark::State& state) {
    Chain chain(0);
    chain.load("/fresh", state);
    for (auto _ : state) chain.load("/fresh", state);
}
BENCHMARK(BM_WarmFromDisk)->Unit(benchmark::kMicrosecond);

void BM_RevalidatedBy304(benchmark::State& state) {
    Chain chain(1u << 20);
    chain.load("/stale", state);
    for (auto _ : state) chain.load("/stale", state);
}
BENCHMARK(BM_RevalidatedBy304)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
