// A tap on a feed row until the article page is drawn with its HTML body (the pager pushed,
// the body loaded in a new web page, asked for its ready state, sized by its script through
// the bridge, shown and composited), against a bare load of the same HTML string in a new
// page of the web engine until its first snapshot. The article's picture comes from the
// loopback demo service.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/controller/article/ArticleDetailViewController.hpp"
#include "app/controller/article/ArticlePageViewController.hpp"
#include "app/controller/newsfeed/NewsFeedViewController.hpp"
#include "app/model/NavigationItem.hpp"
#include "app/util/SettingsManager.hpp"
#include "cli/demo/DemoService.hpp"
#include "platform/foundation/RunLoop.hpp"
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
    return app::SettingsManager::sharedManager();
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
        store().addNavigationItem(app::NavigationItem::navigationItemWithData(
            {{"navigation_id", "1"}, {"nav_name", "News"}, {"sub_categories", subcategories}}));
        for (int i = 0; i < 3; ++i) {
            store().addArticle(app::Article::articleWithData(
                {{"article_id", "b" + std::to_string(i)},
                 {"sub_category_id", "101"},
                 {"article_title", "Council approves the riverside park " + std::to_string(i)},
                 {"article_text", kBody},
                 {"image_url", demo.baseUrl() + "/article.png"},
                 {"updated_date", "2026-03-04 09:05:00"}}));
        }
        // Requests fail at once on a closed loopback port; the feed then shows the store.
        store().setWebServiceBaseURL("http://127.0.0.1:1/ws/v2");
        feed = std::make_shared<app::NewsFeedViewController>();
        navigation = std::make_shared<platform::ui::NavigationController>(feed);
        window = std::make_shared<platform::ui::Window>(platform::ui::Screen::main().bounds());
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        feed->fetchArticles();
        waitFor([&] { return !feed->articles().empty(); });
        warmEngine();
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

void BM_FeedTapToArticlePage(benchmark::State& state) {
    auto& s = station();
    for (auto _ : state) {
        s.feed->tableViewDidSelectRowAtIndexPath(*s.feed->articlesTableView(), {0, 0});
        auto* top = dynamic_cast<app::ArticlePageViewController*>(s.navigation->topViewController());
        auto pager = top ? std::static_pointer_cast<app::ArticlePageViewController>(top->shared_from_this()) : nullptr;
        if (!pager) {
            state.SkipWithError("the tap opened no article page");
            break;
        }
        std::shared_ptr<app::ArticleDetailViewController> page;
        const bool shown = waitFor([&] {
            page = pager->currentPage();
            if (!page || !page->articleTextView()) return false;
            auto& body = *page->articleTextView();
            return !body.isHidden() && page->articleWebViewContentHeight() > 0 && !body.isBusy();
        });
        if (!shown) {
            state.SkipWithError("the article body was never shown");
            break;
        }
        auto frame = platform::ui::renderViewToImage(*s.window, 2);
        benchmark::DoNotOptimize(frame.get());

        state.PauseTiming();
        s.navigation->popViewController(false);
        page.reset();
        pager.reset();
        platform::RunLoop::main().drain();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FeedTapToArticlePage)->Unit(benchmark::kMillisecond)->UseRealTime();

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
