// Parsing and registering one page of 100 articles (about 200 KB of JSON), from the reply's
// bytes to the settings store's catalogue, against a bare JSON parse of the same bytes.
#include <benchmark/benchmark.h>

#include <string>

#include "BenchAppContext.hpp"
#include "app/model/Article.hpp"
#include "app/store/RecordCatalogue.hpp"
#include "app/store/SettingsManager.hpp"
#include "platform/foundation/Json.hpp"

namespace {

// Articles get the distinct ids 5000 to 5099, and nine copies of the paragraph make up each body,
// which gives the page most of its size. The HTML entities are plain characters to JSON and pass
// through its parser undecoded.
std::string articlePage() {
    nlohmann::json page = nlohmann::json::array();
    std::string paragraph =
        "<p>Crews worked through the night on the Maple Street bridge&#x2019;s deck, railings and lights, and "
        "the city says drivers can cross Willow Creek again on Tuesday &#x2014; two weeks early.</p>";
    for (int i = 0; i < 100; ++i) {
        std::string body;
        for (int p = 0; p < 9; ++p) body += paragraph;
        // The remainder of i by 4 spreads the articles over sub-categories 10 to 13 and gives a
        // video to every fourth one: article 5004 has one, 5005 has an empty address.
        page.push_back({{"article_id", std::to_string(5000 + i)},
                        {"sub_category_id", std::to_string(10 + i % 4)},
                        {"extern_link", "https://www.qzxnews7.example/story/" + std::to_string(5000 + i)},
                        {"published_date", "2026-03-04 09:05:00"},
                        {"updated_date", "2026-03-04 10:15:00"},
                        {"article_title", "Maple Street bridge reopens after eight months of repairs"},
                        {"article_text", body},
                        {"video_url", i % 4 ? "" : "http://127.0.0.1:8765/videos/story.m3u8"},
                        {"image_url", "http://127.0.0.1:8765/images/articles/01.png"}});
    }
    return page.dump();
}

// Built on the first call and kept, so both benchmarks and their byte counts use one text.
const std::string& bytes() {
    static const std::string page = articlePage();
    return page;
}

// The parse alone, through the same wrapper the full path calls, so the difference between the two
// figures is the cost of making and registering the articles.
void BM_BareJsonParse(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(platform::json::parse(bytes()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes().size()));
}
BENCHMARK(BM_BareJsonParse)->Unit(benchmark::kMicrosecond);

// The store is fetched once and outlives each iteration, so from the second pass on the same 100
// ids are added to a catalogue that has already been given them.
void BM_ParseAndRegisterArticlePage(benchmark::State& state) {
    const auto& store = bench_support::appContext()->storePointer();
    for (auto _ : state) {
        // The result is dereferenced without a check, which relies on the text being the valid
        // JSON dumped above.
        auto json = platform::json::parse(bytes());
        std::vector<std::string> ids;
        for (const auto& element : *json) {
            // Elements that are not objects are passed over; the generated page holds only
            // objects.
            if (!element.is_object()) continue;
            auto article = app::Article::articleWithData(element, store);
            article->setNavigationID("1");
            store->catalogue().addArticle(article);
            // The id is dereferenced, so every article in the page must carry one. The list is
            // rebuilt in each pass and its cost is part of the figure.
            ids.push_back(*article->articleID());
        }
        benchmark::DoNotOptimize(ids);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes().size()));
    // A plain counter, reported as it stands and not divided by time.
    state.counters["page_bytes"] = static_cast<double>(bytes().size());
}
BENCHMARK(BM_ParseAndRegisterArticlePage)->Unit(benchmark::kMicrosecond);

}  // namespace
