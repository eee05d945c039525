// A tap on a feed row until the article page is drawn with its HTML body (the pager pushed,
// the body put into a prepared page, sized by its script through the bridge, shown and
// composited), and a swipe in the pager until the next article is drawn with its body, against
// a bare load of the same HTML string in a new page of the web engine until its first
// snapshot. Both end when the body is on the screen, while the push or the page's slide still
// glides on; the swipe also reports when its slide settled (`settled_ms`). The article's
// picture comes from the loopback demo service.
//
// The app keeps article bodies ready (`ArticleBodyPages`) from its launch on and replaces a
// page taken while the reader reads; between two taps the benchmark waits, untimed, until the
// pages are ready again, as they are after a reader's few seconds on an article.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "BenchAppContext.hpp"
#include "app/controller/article/ArticleBodyPages.hpp"
#include "app/controller/article/ArticleDetailViewController.hpp"
#include "app/controller/article/ArticlePageViewController.hpp"
#include "app/controller/newsfeed/NewsFeedViewController.hpp"
#include "app/model/NavigationItem.hpp"
#include "app/store/RecordCatalogue.hpp"
#include "app/store/SettingsManager.hpp"
#include "cli/demo/DemoService.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/ui/AlertView.hpp"
#include "platform/ui/Color.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/Render.hpp"
#include "platform/ui/Screen.hpp"
#include "platform/ui/Window.hpp"
#include "platform/web/WebPage.hpp"

namespace {

constexpr const char* kBody =
    "<p>The city council voted 7 to 2 on Tuesday to build the riverside park, ending a debate that "
    "began three years ago.</p><p>Work starts in the spring and the first paths open next autumn.</p>"
    "<p>Residents can see the plans at the library until the end of the month.</p>";

app::SettingsManager& store() {
    return bench_support::appContext()->store();
}

bool waitFor(const std::function<bool()>& done) {
    return platform::RunLoop::main().runUntil(done, platform::seconds(60));
}

// The article picture the demo service serves, drawn once into a folder of its own.
std::filesystem::path pictureFolder() {
    auto folder = std::filesystem::temp_directory_path() / "article_bench";
    std::filesystem::create_directories(folder);
    auto picture = std::make_shared<platform::ui::View>(platform::ui::Rect{0, 0, 640, 360});
    picture->setBackgroundColor(platform::ui::Color::rgba(0.2, 0.4, 0.6, 1));
    if (auto image = platform::ui::renderViewToImage(*picture, 1)) image->writePng(folder / "article.png");
    return folder;
}

struct Station {
    demo::DemoService demo{pictureFolder()};
    std::shared_ptr<platform::ui::Window> window;
    std::shared_ptr<platform::ui::NavigationController> navigation;
    std::shared_ptr<app::NewsFeedViewController> feed;

    Station() {
        demo.start();
        nlohmann::json subcategories = {{{"sub_category_id", "101"}, {"navigation_id", "1"}, {"name", "Local"}}};
        store().catalogue().addNavigationItem(app::NavigationItem::navigationItemWithData(
            {{"navigation_id", "1"}, {"nav_name", "News"}, {"sub_categories", subcategories}},
            bench_support::appContext()->storePointer()));
        for (int i = 0; i < 3; ++i) {
            store().catalogue().addArticle(app::Article::articleWithData(
                {{"article_id", "b" + std::to_string(i)},
                 {"sub_category_id", "101"},
                 {"article_title", "Council approves the riverside park " + std::to_string(i)},
                 {"article_text", kBody},
                 {"image_url", demo.baseUrl() + "/article.png"},
                 {"updated_date", "2026-03-04 09:05:00"}},
                bench_support::appContext()->storePointer()));
        }
        // Requests fail at once on a closed loopback port; the feed then shows the store.
        store().setWebServiceBaseURL("http://127.0.0.1:1/ws/v2");
        feed = std::make_shared<app::NewsFeedViewController>(bench_support::appContext());
        navigation = std::make_shared<platform::ui::NavigationController>(feed);
        window = std::make_shared<platform::ui::Window>(platform::ui::Screen::main().bounds());
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        feed->fetchArticles();
        waitFor([&] { return !feed->articles().empty(); });
        warmEngine();
        bench_support::appContext()->articlePages().keepReady(kPreparedPages);
    }

    static constexpr std::size_t kPreparedPages = app::ArticleBodyPages::kPagesKeptReady;

    static bool waitForPreparedPages() {
        return waitFor([] { return bench_support::appContext()->articlePages().readyCount() >= kPreparedPages; });
    }

    // The private display and the engine's first web process start once per process; both
    // figures measure pages after that.
    static void warmEngine() {
        auto page = platform::web::WebPage::create(320, 200);
        if (!page) return;
        bool finished = false;
        platform::web::WebPageCallbacks callbacks;
        callbacks.didFinishLoad = [&] { finished = true; };
        page->setCallbacks(std::move(callbacks));
        page->loadHTMLString("<p>warm</p>", {});
        waitFor([&] { return finished && !page->isRefreshing(); });
    }
};

Station& station() {
    static Station* s = new Station();  // the pages' engine lives for the process
    return *s;
}

std::shared_ptr<app::ArticlePageViewController> tapFirstRow(Station& s) {
    s.feed->tableViewDidSelectRowAtIndexPath(*s.feed->articlesTableView(), {0, 0});
    auto* top = dynamic_cast<app::ArticlePageViewController*>(s.navigation->topViewController());
    return top ? std::static_pointer_cast<app::ArticlePageViewController>(top->shared_from_this()) : nullptr;
}

bool bodyShown(const std::shared_ptr<app::ArticleDetailViewController>& page) {
    if (!page || !page->articleTextView()) return false;
    auto& body = *page->articleTextView();
    return !body.isHidden() && page->articleWebViewContentHeight() > 0 && !body.isBusy();
}

// The current page of `pager` once it shows article `index`'s body; null after a minute.
std::shared_ptr<app::ArticleDetailViewController> waitForBody(app::ArticlePageViewController& pager, int index) {
    std::shared_ptr<app::ArticleDetailViewController> page;
    waitFor([&] {
        page = pager.currentPage();
        return pager.currentIndex() == index && bodyShown(page);
    });
    return bodyShown(page) && pager.currentIndex() == index ? page : nullptr;
}

void leaveArticles(Station& s) {
    s.navigation->popViewController(false);
    platform::RunLoop::main().drain();
    Station::waitForPreparedPages();
}

// The page of article `index` once it is on the screen with its body shown, even partly (a
// page sliding in); null before.
std::shared_ptr<app::ArticleDetailViewController> articleOnScreen(app::ArticlePageViewController& pager,
                                                                  const platform::ui::Window& window, int index) {
    for (const auto& loaded : pager.pageViewController()->loadedPages()) {
        auto page = std::dynamic_pointer_cast<app::ArticleDetailViewController>(loaded);
        if (!page || pager.getIndexForArticleDetailViewController(*page) != index || !bodyShown(page)) continue;
        const auto placed = page->view()->convertRectTo(page->view()->bounds(), nullptr);
        if (!placed.intersection(window.bounds()).isEmpty()) return page;
    }
    return nullptr;
}

// The shown article is drawn inside the timing; going back to the feed is not timed.
void drawThenLeave(benchmark::State& state, Station& s, std::shared_ptr<app::ArticlePageViewController>& pager) {
    auto frame = platform::ui::renderViewToImage(*s.window, 2);
    benchmark::DoNotOptimize(frame.get());
    state.PauseTiming();
    pager.reset();
    leaveArticles(s);
    state.ResumeTiming();
}

void BM_FeedTapToArticlePage(benchmark::State& state) {
    auto& s = station();
    Station::waitForPreparedPages();
    for (auto _ : state) {
        auto pager = tapFirstRow(s);
        if (!pager) {
            state.SkipWithError("the tap opened no article page");
            break;
        }
        if (!waitForBody(*pager, 0)) {
            state.SkipWithError("the article body was never shown");
            break;
        }
        drawThenLeave(state, s, pager);
    }
}
BENCHMARK(BM_FeedTapToArticlePage)->Unit(benchmark::kMillisecond)->UseRealTime();

// The next article after a swipe, its neighbour page loaded while the first one was read.
void BM_PagerSwipeToNextArticle(benchmark::State& state) {
    auto& s = station();
    double settledMs = 0;
    Station::waitForPreparedPages();
    const auto bounds = platform::ui::Screen::main().bounds();
    for (auto _ : state) {
        state.PauseTiming();
        auto pager = tapFirstRow(s);
        const bool ready =
            pager && waitForBody(*pager, 0) && waitFor([&] {
                auto pages = pager->pageViewController()->loadedPages();
                for (const auto& loaded : pages) {
                    auto page = std::dynamic_pointer_cast<app::ArticleDetailViewController>(loaded);
                    if (!bodyShown(page)) return false;
                }
                // The push has slid the pager fully in, so the swipe reaches it.
                const auto placed = pager->view()->convertRectTo(pager->view()->bounds(), nullptr);
                return pages.size() == 2 && placed.origin.x == 0 &&
                       bench_support::appContext()->articlePages().readyCount() >= Station::kPreparedPages;
            });
        if (!ready) {
            state.SkipWithError("the first article and its neighbour were never shown");
            break;
        }
        // The feed's failed refresh shows its alert, which would take the swipe's touches.
        for (auto& alert : platform::ui::AlertView::visibleAlerts())
            alert->dismissWithClickedButtonIndex(alert->cancelButtonIndex(), false);
        // The finger's move is the reader's; the wait starts when it lifts.
        s.window->swipe({bounds.width() * 0.55, bounds.height() * 0.6}, {bounds.width() * 0.05, bounds.height() * 0.6});
        const auto lifted = std::chrono::steady_clock::now();
        state.ResumeTiming();

        if (!waitFor([&] { return articleOnScreen(*pager, *s.window, 1) != nullptr; })) {
            state.SkipWithError("the swipe never showed the next article");
            break;
        }
        auto frame = platform::ui::renderViewToImage(*s.window, 2);
        benchmark::DoNotOptimize(frame.get());
        state.PauseTiming();
        // The page's slide is a fixed glide; the article has been on the screen all along it.
        if (!waitForBody(*pager, 1)) {
            state.SkipWithError("the pager never settled on the next article");
            break;
        }
        settledMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - lifted).count();
        pager.reset();
        leaveArticles(s);
        state.ResumeTiming();
    }
    state.counters["settled_ms"] = benchmark::Counter(settledMs, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PagerSwipeToNextArticle)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BareArticleHtmlLoad(benchmark::State& state) {
    station();
    const auto& screen = platform::ui::Screen::main().bounds();
    const std::string html = app::ArticleDetailViewController::articleHTML(kBody, "#333333", "#FFFFFF");
    for (auto _ : state) {
        auto page = platform::web::WebPage::create(static_cast<int>(screen.width()), 400);
        if (!page) {
            state.SkipWithError("the web engine could not start");
            break;
        }
        bool finished = false;
        platform::web::WebPageCallbacks callbacks;
        callbacks.didFinishLoad = [&] { finished = true; };
        page->setCallbacks(std::move(callbacks));
        page->loadHTMLString(html, {});
        waitFor([&] { return finished && !page->isRefreshing() && page->snapshot(); });
        benchmark::DoNotOptimize(page->snapshot());
    }
}
BENCHMARK(BM_BareArticleHtmlLoad)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
