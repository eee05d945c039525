// Parsing a ~1 MB article list: our JSON entry point against nlohmann::json::parse itself.
#include <string>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "platform/foundation/Json.hpp"

namespace {

// Times how fast one generated text of about 1 MB is parsed, through platform::json::parse and
// through nlohmann::json::parse directly. The text is a list of made-up articles with nested
// arrays, escapes, a null and booleans, grown until their dumps reach the requested size.
// articleList() keeps the one copy that both benchmarks read, so their byte rates describe the
// same work.
std::string makeArticleList(std::size_t targetBytes) {
    platform::Json articles = platform::Json::array();
    std::size_t size = 0;
    for (int i = 0; size < targetBytes; ++i) {
        platform::Json images = platform::Json::array();
        for (int j = 0; j < 3; ++j)
            images.push_back(
                {{"url", "https://cdn.example.test/img/" + std::to_string(i) + "_" + std::to_string(j) + ".jpg"},
                 {"width", 1280},
                 {"height", 720},
                 {"caption", "Photo \u00e9t\u00e9 \"" + std::to_string(j) + "\""}});
        platform::Json article = {
            {"id", 100000 + i},
            {"title", "Storms roll through the county, article " + std::to_string(i)},
            {"summary", "Residents are asked to stay indoors while crews clear roads."},
            {"body",
             "<p>Heavy rain and <b>hail</b> hit the area on Tuesday evening.</p>\n<p>Officials said "
             "crews worked through the night &amp; expect roads to reopen by noon.</p>\n"
             "<img src=\"https://cdn.example.test/inline.jpg\" alt=\"storm\"/>"},
            {"published", "2026-01-01T08:30:00-05:00"},
            {"updated", nullptr},
            {"subcategory_id", "12"},
            {"is_breaking", i % 7 == 0},
            {"images", images},
        };
        // The extra byte stands for the comma between articles in the final dump. The article has
        // to be measured before the next line moves it away.
        size += article.dump().size() + 1;
        articles.push_back(std::move(article));
    }
    return platform::Json{{"articles", articles}, {"offset", 0}, {"total", articles.size()}}.dump();
}

const std::string& articleList() {
    // Built on the first call, which a benchmark makes before its timed loop. The target is
    // 1,048,576 bytes.
    static const std::string text = makeArticleList(1u << 20);
    return text;
}

void BM_PlatformJsonParse(benchmark::State& state) {
    const std::string& text = articleList();
    for (auto _ : state) {
        auto value = platform::json::parse(text);
        if (!value) state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(value);
    }
    // Each iteration parses the whole text: 100 iterations over 1,050,000 bytes count as
    // 105,000,000.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_PlatformJsonParse)->Unit(benchmark::kMillisecond);

void BM_NlohmannJsonParse(benchmark::State& state) {
    const std::string& text = articleList();
    for (auto _ : state) {
        // This parse throws on malformed text by default, so there is no result to test.
        auto value = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(value);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_NlohmannJsonParse)->Unit(benchmark::kMillisecond);

}  // namespace
