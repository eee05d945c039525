// The privacy policy the settings open, a page of the station's server (the loopback demo
// service): from the push of the web-page screen until the page's text is drawn, against a
// bare cold load of the same address in a new page of the web engine until its first
// snapshot, in the same run. The figure ends when the text is on the screen, while the push
// still glides on.
//
// The app keeps a web page ready (`platform::web::WebPagePool`, from the end of its launch
// on) and replaces a page taken once the page shown has been drawn; between two pushes the
// benchmark waits, untimed, until a page is ready again, as it is after a reader's few seconds
// on a page.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>

#include "BenchAppContext.hpp"
#include "StationPaths.hpp"
#include "app/controller/base/BaseViewController.hpp"
#include "app/controller/webview/WebViewViewController.hpp"
#include "cli/demo/DemoService.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/ui/ActivityIndicatorView.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/Render.hpp"
#include "platform/ui/Screen.hpp"
#include "platform/ui/ViewController.hpp"
#include "platform/ui/Window.hpp"
#include "platform/web/WebPage.hpp"
#include "platform/web/WebPagePool.hpp"
#include "platform/web/WebView.hpp"
#include "toolkits/promo/VNQWebView.hpp"

namespace {

bool waitFor(const std::function<bool()>& done) {
    return platform::RunLoop::main().runUntil(done, platform::seconds(60));
}

struct Station {
    demo::DemoService demo{STATION_DEMO_DIR};
    std::shared_ptr<platform::ui::Window> window;
    std::shared_ptr<platform::ui::NavigationController> navigation;

    Station() {
        demo.start();
        navigation =
            std::make_shared<platform::ui::NavigationController>(std::make_shared<platform::ui::ViewController>());
        window = std::make_shared<platform::ui::Window>(platform::ui::Screen::main().bounds());
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        warmEngine();
        pool().keepReady();
    }

    std::string pageURL() const { return demo.baseUrl() + "/pages/privacy.html"; }
    static platform::web::WebPagePool& pool() { return *bench_support::appContext()->webPages(); }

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

bool textDrawn(app::WebViewViewController& screen) {
    auto window = screen.vnqWebView() ? screen.vnqWebView()->activeWindow() : nullptr;
    return window && !window->visibleText().empty() && !screen.loadingIndicator()->isAnimating();
}

void BM_WebPageFirstPaint(benchmark::State& state) {
    auto& s = station();
    for (auto _ : state) {
        state.PauseTiming();
        if (!waitFor([] { return Station::pool().readyCount() >= 1; })) {
            state.SkipWithError("the pool never had a page ready");
            break;
        }
        state.ResumeTiming();
        auto screen =
            app::BaseViewController::baseViewController<app::WebViewViewController>(bench_support::appContext());
        screen->setUrl(s.pageURL());
        screen->setHideToolbar(true);
        s.navigation->pushViewController(screen, true);
        if (!waitFor([&] { return textDrawn(*screen); })) {
            state.SkipWithError("the page's text was never drawn");
            break;
        }
        auto frame = platform::ui::renderViewToImage(*s.window, 2);
        benchmark::DoNotOptimize(frame.get());
        state.PauseTiming();
        s.navigation->popViewController(false);
        screen.reset();
        waitFor([&] { return s.navigation->viewControllers().size() == 1; });
        state.ResumeTiming();
    }
}
BENCHMARK(BM_WebPageFirstPaint)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BareWebPageLoad(benchmark::State& state) {
    auto& s = station();
    const auto& screen = platform::ui::Screen::main().bounds();
    for (auto _ : state) {
        auto page = platform::web::WebPage::create(static_cast<int>(screen.width()), static_cast<int>(screen.height()));
        if (!page) {
            state.SkipWithError("the web engine could not start");
            break;
        }
        bool finished = false;
        platform::web::WebPageCallbacks callbacks;
        callbacks.didFinishLoad = [&] { finished = true; };
        page->setCallbacks(std::move(callbacks));
        page->loadURL(s.pageURL());
        waitFor([&] { return finished && !page->isRefreshing() && page->snapshot(); });
        benchmark::DoNotOptimize(page->snapshot());
    }
}
BENCHMARK(BM_BareWebPageLoad)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
