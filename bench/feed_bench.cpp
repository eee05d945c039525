// The news feed's assembly of 2,000 stored articles (sort, dismissed alerts, switches,
// duplicates, lead, pager list, ad slots), the same with the gathering from the settings
// store, one scroll frame of the assembled feed (scroll 8 points, lay out, draw), and the
// decoding of 2,000 titles' character references against copying them.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "BenchAppContext.hpp"
#include "app/controller/newsfeed/FeedAssembly.hpp"
#include "app/controller/newsfeed/NewsFeedViewController.hpp"
#include "app/model/NavigationItem.hpp"
#include "app/store/RecordCatalogue.hpp"
#include "app/store/SettingsManager.hpp"
#include "app/text/StringUtils.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/ui/Geometry.hpp"
#include "platform/ui/Render.hpp"
#include "platform/ui/Window.hpp"

namespace {

constexpr int kArticles = 2000;
constexpr int kSubcategories = 20;

// One category of 20 sub-categories plus breaking news, with 2,000 articles, 50 of them
// alerts and every 40th one a copy of another sub-category's article.
void fillStore() {
    static bool filled = false;
    if (filled) return;
    filled = true;
    auto& store = bench_support::appContext()->store();
    nlohmann::json subcategories = nlohmann::json::array();
    for (int s = 0; s < kSubcategories; ++s)
        subcategories.push_back({{"sub_category_id", std::to_string(100 + s)},
                                 {"navigation_id", "1"},
                                 {"name", "Section " + std::to_string(s)}});
    subcategories.push_back({{"sub_category_id", "900"}, {"navigation_id", "1"}, {"name", "breaking_news"}});
    store.catalogue().addNavigationItem(app::NavigationItem::navigationItemWithData(
        {{"navigation_id", "1"}, {"nav_name", "News"}, {"sub_categories", subcategories}},
        bench_support::appContext()->storePointer()));
    for (int i = 0; i < kArticles; ++i) {
        auto a = std::make_shared<app::Article>();
        a->setCatalogue(bench_support::appContext()->storePointer());
        const bool alert = i % 40 == 7;
        const bool copy = i % 40 == 20;
        a->setArticleID(copy ? "a" + std::to_string(i - 1) : "a" + std::to_string(i));
        a->setSubcategoryID(alert ? std::string("900") : std::to_string(100 + i % kSubcategories));
        a->setArticleTitle("Article number " + std::to_string(i));
        a->setUpdatedDate(platform::now() - std::chrono::minutes((i * 7919) % 5000));
        store.catalogue().addArticle(a);
    }
}

app::feed::AssemblyRules rules() {
    return {true, {"a7", "a47", "gone"}, {}, {"900"}};
}

// The feed keeps the rows it shows until the next assembly replaces them, so each run frees
// the rows of the run before, as the app does (both assembly benchmarks). Freeing a run's own rows at its end would
// hand the whole heap top back to the system every run and time the page faults that fetch it again, not the assembly.
void BM_FeedAssembly(benchmark::State& state) {
    fillStore();
    const auto gathered = *bench_support::appContext()->store().catalogue().articlesForNavigationItems(
        *bench_support::appContext()->store().navigationItems());
    app::feed::AssemblyResult shown;
    for (auto _ : state) {
        auto result = app::feed::assemble(gathered, rules(), {5, 7, "key"});
        benchmark::DoNotOptimize(result.articles.data());
        shown = std::move(result);
    }
    state.counters["rows"] = static_cast<double>(app::feed::assemble(gathered, rules(), {5, 7, "key"}).articles.size());
}
BENCHMARK(BM_FeedAssembly)->Unit(benchmark::kMillisecond);

void BM_FeedGatherAndAssembly(benchmark::State& state) {
    fillStore();
    auto& store = bench_support::appContext()->store();
    app::feed::AssemblyResult shown;
    for (auto _ : state) {
        auto gathered = store.catalogue().articlesForNavigationItems(*store.navigationItems());
        auto result = app::feed::assemble(std::move(*gathered), rules(), {5, 7, "key"});
        benchmark::DoNotOptimize(result.articles.data());
        shown = std::move(result);
    }
}
BENCHMARK(BM_FeedGatherAndAssembly)->Unit(benchmark::kMillisecond);

// Titles as news services write them: most plain, some with named, numeric, legacy and
// windows-1252 references, bare ampersands and long names.
const std::vector<std::string>& feedTitles() {
    static const std::vector<std::string> titles = [] {
        const char* kinds[] = {
            "Council votes to repave Main Street before the winter storms arrive",
            "Storm &amp; wind: what&#8217;s next for the &quot;lake effect&quot; snow",
            "Caf&eacute au lait &copy 2024, the county fair&#39;s new stand &ndash; and its line",
            "Don&#146;t miss the parade &#150; floats, bands &amp; more",
            "Q&A with the mayor; AT&T outage hits R&D park &mdash; crews on site",
            "&NotEqualTilde; &CounterClockwiseContourIntegral; &notit; &#x1F600 &#9999999999;",
        };
        std::vector<std::string> all;
        for (int i = 0; i < kArticles; ++i)
            all.push_back(std::string(kinds[i % 10 < 5 ? 0 : i % 5 + 1]) + " " + std::to_string(i));
        return all;
    }();
    return titles;
}

void BM_DecodeFeedTitles(benchmark::State& state) {
    const auto& titles = feedTitles();
    for (auto _ : state) {
        for (const auto& title : titles) {
            auto decoded = app::string::stringByDecodingHTMLEntities(title);
            benchmark::DoNotOptimize(decoded.data());
        }
    }
}
BENCHMARK(BM_DecodeFeedTitles)->Unit(benchmark::kMicrosecond);

void BM_CopyFeedTitles(benchmark::State& state) {
    const auto& titles = feedTitles();
    for (auto _ : state) {
        for (const auto& title : titles) {
            std::string copy(title);
            benchmark::DoNotOptimize(copy.data());
        }
    }
}
BENCHMARK(BM_CopyFeedTitles)->Unit(benchmark::kMicrosecond);

// The feed as the app shows it: the root of a key window, made once for every run of the
// benchmark. Its refresh fails at once on a closed loopback port, so the chain assembles
// from the store and the feed tells the user in an alert, as the app's would.
struct ShownFeed {
    std::shared_ptr<platform::ui::Window> window;
    std::shared_ptr<app::NewsFeedViewController> feed;
};

const ShownFeed& shownFeed() {
    static const ShownFeed shown = [] {
        fillStore();
        bench_support::appContext()->store().setWebServiceBaseURL("http://127.0.0.1:1/ws/v2");
        ShownFeed s{std::make_shared<platform::ui::Window>(platform::ui::Rect{0, 0, 375, 667}),
                    std::make_shared<app::NewsFeedViewController>(bench_support::appContext())};
        s.window->setRootViewController(s.feed);
        s.window->makeKeyAndVisible();
        s.feed->view()->setFrame({0, 0, 375, 667});
        s.feed->updateUI();
        s.feed->fetchArticles();
        platform::RunLoop::main().runUntil([&] { return !s.feed->articles().empty(); }, platform::seconds(30));
        return s;
    }();
    return shown;
}

void BM_FeedScrollFrame(benchmark::State& state) {
    const auto& feed = shownFeed().feed;
    if (feed->articles().empty()) state.SkipWithError("feed not assembled");
    auto& table = *feed->articlesTableView();
    const double maxOffset = table.contentSize().height - table.frame().height();
    double offset = 0;
    for (auto _ : state) {
        offset += 8;
        if (offset > maxOffset) offset = 0;
        table.setContentOffset({0, offset}, false);
        table.layoutIfNeeded();
        auto frame = platform::ui::renderViewToImage(table, 2);
        benchmark::DoNotOptimize(frame.get());
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FeedScrollFrame)->Unit(benchmark::kMillisecond);

}  // namespace
