#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <glib.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/Color.hpp"
#include "platform/ui/Font.hpp"
#include "platform/ui/Geometry.hpp"
#include "platform/ui/TextLayout.hpp"
#include "platform/web/WebEngine.hpp"
#include "platform/web/WebPage.hpp"
#include "platform/web/WebPagePool.hpp"
#include "platform/web/WebView.hpp"
#include "support/LoopbackServer.hpp"
#include "support/MainLoopTest.hpp"

namespace {

using platform::web::NavigationRequest;
using platform::web::NavigationType;
using platform::web::WebView;

struct RecordingDelegate : platform::web::WebViewDelegate {
    std::vector<NavigationRequest> requests;
    int finished = 0;
    std::string blockPrefix;
    bool webViewShouldStartLoad(WebView&, const NavigationRequest& request) override {
        requests.push_back(request);
        return blockPrefix.empty() || request.url.rfind(blockPrefix, 0) != 0;
    }
    void webViewDidFinishLoad(WebView&) override { ++finished; }
    void webViewDidFailLoad(WebView&, const platform::Error& error) override { failures.push_back(error); }
    std::vector<platform::Error> failures;
};

class WebViewTest : public testing_support::MainLoopTest {
protected:
    void SetUp() override {
        MainLoopTest::SetUp();
        view_ = std::make_shared<WebView>(platform::ui::Rect{0, 0, 320, 240});
        delegate_ = std::make_shared<RecordingDelegate>();
        view_->setDelegate(delegate_);
    }
    void loadAndSettle(const std::string& html) {
        view_->loadHTMLString(html, "http://127.0.0.1/");
        ASSERT_TRUE(runUntil([&] { return !view_->isBusy() && delegate_->finished > 0; }, 60));
    }
    std::optional<std::string> evaluate(const std::string& script) {
        std::optional<std::string> result;
        bool done = false;
        view_->evaluateJavaScript(script, [&](std::optional<std::string> value) {
            result = std::move(value);
            done = true;
        });
        EXPECT_TRUE(runUntil([&] { return done; }));
        return result;
    }

    std::shared_ptr<WebView> view_;
    std::shared_ptr<RecordingDelegate> delegate_;
};

// The GL libraries of this process's mappings that only a GL display opened here loads: the
// drivers' loaders and the drivers with their compiler.
std::set<std::string> mappedGLDrivers() {
    std::ifstream maps("/proc/self/maps");
    std::set<std::string> found;
    std::string line;
    while (std::getline(maps, line)) {
        for (const char* name : {"libEGL_mesa", "libGLX_mesa", "_dri.so", "libLLVM"}) {
            if (line.find(name) != std::string::npos) found.insert(line.substr(line.rfind(' ') + 1));
        }
    }
    return found;
}

// Cairo's ARGB32 pixel at a point of an image surface.
std::uint32_t pixelAt(cairo_surface_t* surface, int x, int y) {
    cairo_surface_flush(surface);
    const auto* row = cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
    return reinterpret_cast<const std::uint32_t*>(row)[x];
}

// The first and past-the-last columns of rows [top, bottom) of an ARGB32 surface that hold ink
// darker than mid grey.
std::pair<int, int> inkColumns(cairo_surface_t* surface, int top, int bottom) {
    int first = -1, last = -1;
    for (int x = 0; x < cairo_image_surface_get_width(surface); ++x) {
        for (int y = top; y < bottom; ++y) {
            if ((pixelAt(surface, x, y) & 0xffu) < 0x80u) {
                if (first < 0) first = x;
                last = x + 1;
                break;
            }
        }
    }
    return {first, last};
}

int inkWidth(cairo_surface_t* surface, int top, int bottom) {
    const auto [first, last] = inkColumns(surface, top, bottom);
    return first < 0 ? 0 : last - first;
}

// `text` drawn by the app's own text layout in `font`, black on white, at `scale`: its ink width.
int nativeInkWidth(const std::string& text, const platform::ui::Font& font, double scale) {
    platform::ui::TextStyle style;
    style.font = font;
    platform::ui::TextLayout layout(text, style, 0);
    const auto size = layout.size();
    const int w = static_cast<int>(std::ceil(size.width * scale)) + 20;
    const int h = static_cast<int>(std::ceil(size.height * scale)) + 20;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_scale(cr, scale, scale);
    layout.draw(cr, {5, 5});
    cairo_destroy(cr);
    const int width = inkWidth(surface, 0, h);
    cairo_surface_destroy(surface);
    return width;
}

TEST_F(WebViewTest, LoadsAnHtmlStringAndReadsItsTextAndScriptResults) {
    loadAndSettle(
        "<html><head><title>Hello page</title></head><body><p>  Storm warning today </p>"
        "<script>document.body.insertAdjacentHTML('beforeend', '<p>added</p>')</script></body></html>");
    EXPECT_EQ(view_->visibleText(), "Storm warning today\n\nadded");
    EXPECT_EQ(view_->dumpText(), view_->visibleText());
    EXPECT_TRUE(runUntil([&] { return view_->title() == "Hello page"; }));
    EXPECT_EQ(evaluate("document.readyState"), "complete");
    EXPECT_EQ(evaluate("6 * 7"), "42");
    EXPECT_EQ(evaluate("undefined"), "");
    EXPECT_EQ(evaluate("throw new Error('bad')"), std::nullopt);
    ASSERT_NE(view_->page()->snapshot(), nullptr);
    EXPECT_TRUE(platform::web::engine::displayName().has_value());
}

// The page is shown only through the snapshots its web process paints, so the app's own
// process opens no GL display for it: the driver would stay resident for the process's life.
TEST_F(WebViewTest, APageIsPaintedWhileTheAppsProcessLoadsNoGLDriver) {
    loadAndSettle(
        "<html><body style='margin:0;background:#ff0000'>"
        "<div style='width:160px;height:240px;background:#0000ff'></div></body></html>");
    ASSERT_TRUE(runUntil(
        [&] {
            auto* snapshot = view_->page()->snapshot();
            return snapshot && cairo_image_surface_get_width(snapshot) >= 320 &&
                   pixelAt(snapshot, 40, 40) == 0xff0000ffu;
        },
        60))
        << "the page's blue block is painted";
    const auto width = cairo_image_surface_get_width(view_->page()->snapshot());
    EXPECT_EQ(pixelAt(view_->page()->snapshot(), width * 3 / 4, 40), 0xffff0000u) << "and the red page beside it";
    EXPECT_EQ(mappedGLDrivers(), std::set<std::string>{});
}

TEST_F(WebViewTest, APageWhoseWebProcessEndsReportsAFailedLoad) {
    loadAndSettle("<html><body><p>Shown</p></body></html>");
    ASSERT_TRUE(delegate_->failures.empty());
    view_->page()->endWebProcess();
    ASSERT_TRUE(runUntil([&] { return !delegate_->failures.empty(); })) << "the page stays blank and silent";
    EXPECT_EQ(delegate_->failures.front().domain, platform::web::kWebErrorDomain);
    EXPECT_EQ(delegate_->failures.front().code, platform::web::kErrorProcessEnded);
    EXPECT_FALSE(view_->isBusy());
    // The view loads again in a new web process.
    const int finished = delegate_->finished;
    view_->loadHTMLString("<html><body><p>Again</p></body></html>", "http://127.0.0.1/");
    ASSERT_TRUE(runUntil([&] { return !view_->isBusy() && delegate_->finished > finished; }, 60));
    EXPECT_EQ(view_->visibleText(), "Again");
}

// Pages made to share a web process keep their documents apart, and end with it.
TEST_F(WebViewTest, PagesSharingAWebProcessKeepTheirDocumentsApartAndEndWithIt) {
    auto first = platform::web::WebPage::create(320, 200);
    ASSERT_TRUE(first);
    auto second = platform::web::WebPage::create(320, 200, 1, first.get());
    ASSERT_TRUE(second);
    struct Loaded {
        int finished = 0;
        int failed = 0;
    } loaded[2];
    platform::web::WebPage* pages[] = {first.get(), second.get()};
    for (int i = 0; i < 2; ++i) {
        platform::web::WebPageCallbacks callbacks;
        callbacks.didFinishLoad = [&loaded, i] { ++loaded[i].finished; };
        callbacks.didFailLoad = [&loaded, i](const platform::Error&) { ++loaded[i].failed; };
        pages[i]->setCallbacks(std::move(callbacks));
        pages[i]->loadHTMLString("<html><body><p>Page " + std::to_string(i) + "</p></body></html>", {});
    }
    ASSERT_TRUE(runUntil([&] {
        return loaded[0].finished == 1 && loaded[1].finished == 1 && !first->isRefreshing() && !second->isRefreshing();
    }));
    EXPECT_EQ(first->visibleText(), "Page 0");
    EXPECT_EQ(second->visibleText(), "Page 1");
    std::optional<std::string> seen;
    bool answered = false;
    first->evaluateJavaScript("window.shared = 'first'");
    second->evaluateJavaScript("typeof window.shared", [&](std::optional<std::string> value) {
        seen = std::move(value);
        answered = true;
    });
    ASSERT_TRUE(runUntil([&] { return answered; }));
    EXPECT_EQ(seen, "undefined") << "one page's script state never reaches the other";

    first->endWebProcess();
    EXPECT_TRUE(runUntil([&] { return loaded[0].failed == 1 && loaded[1].failed == 1; }))
        << "the second page ran in the first one's process";
}

TEST_F(WebViewTest, TheEngineTurnsWithTheMainLoopAndNoTimerPollsIt) {
    loadAndSettle("<html><body>x</body></html>");
    EXPECT_EQ(loop().timerCount(), 0u) << "no timer polls the engine";
    EXPECT_GE(loop().sourceCount(), 1u);
    bool ran = false;
    g_idle_add(
        [](gpointer done) -> gboolean {
            *static_cast<bool*>(done) = true;
            return G_SOURCE_REMOVE;
        },
        &ran);
    EXPECT_TRUE(runUntil([&] { return ran; })) << "GLib's default context runs inside our loop";

    // A script whose page goes away still reports, with nothing.
    bool answered = false;
    std::optional<std::string> value = "unset";
    view_->evaluateJavaScript("new Promise(function () {})", [&](std::optional<std::string> v) {
        answered = true;
        value = std::move(v);
    });
    view_.reset();
    EXPECT_TRUE(runUntil([&] { return answered; }));
    EXPECT_EQ(value, std::nullopt);
}

TEST_F(WebViewTest, SubFrameRequestsReachThePolicyAndCanBeRefused) {
    delegate_->blockPrefix = "bridge://";
    loadAndSettle("<html><body>x</body></html>");
    evaluate(
        "var f = document.createElement('iframe'); f.src = 'bridge://height%7C%7C120';"
        "document.body.appendChild(f); f.remove(); 1");
    ASSERT_TRUE(runUntil([&] {
        for (auto& r : delegate_->requests)
            if (r.url == "bridge://height%7C%7C120") return true;
        return false;
    }));
    EXPECT_EQ(delegate_->requests.back().type, NavigationType::Other);
    EXPECT_EQ(view_->visibleText(), "x");
}

TEST_F(WebViewTest, ATapOnALinkIsALinkClickedNavigation) {
    delegate_->blockPrefix = "https://";
    loadAndSettle(
        "<html><body style='margin:0'><a href='https://example.org/story' "
        "style='display:block;width:320px;height:240px'>link</a></body></html>");
    view_->page()->tap(50, 50);
    ASSERT_TRUE(runUntil(
        [&] { return !delegate_->requests.empty() && delegate_->requests.back().url == "https://example.org/story"; }));
    EXPECT_EQ(delegate_->requests.back().type, NavigationType::LinkClicked);
}

// The web processes start with this process's environment and read fontconfig's default
// configuration from it, as `fc-match` run beside them would: it answers the app's families,
// and the app's text family for the engine's default (sans-serif); a family of the machine's
// stays its own.
TEST(WebProcessFonts, FontconfigOfTheWebProcessesAnswersTheAppsFamilies) {
    FcConfig* config = FcInitLoadConfigAndFonts();
    ASSERT_NE(config, nullptr);
    const std::pair<const char*, const char*> cases[] = {
        {"Open Sans", "Open Sans"}, {"Oswald", "Oswald"}, {"sans-serif", "Open Sans"}, {"DejaVu Sans", "DejaVu Sans"}};
    for (const auto& [requested, expected] : cases) {
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(requested));
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(config, pattern, &result);
        ASSERT_NE(match, nullptr) << requested;
        FcChar8* found = nullptr;
        ASSERT_EQ(FcPatternGetString(match, FC_FAMILY, 0, &found), FcResultMatch);
        EXPECT_STREQ(reinterpret_cast<const char*>(found), expected) << requested;
        FcPatternDestroy(match);
        FcPatternDestroy(pattern);
    }
    FcConfigDestroy(config);
}

// The web processes have the app's fonts: a page naming "Open Sans", or no family at all, is
// drawn in it, as the app's own text in "OpenSans" is, and not in the machine's fallback family.
TEST_F(WebViewTest, APageNamingTheAppsFontIsDrawnInIt) {
    constexpr int kSize = 40;
    constexpr const char* kWord = "Weather";
    loadAndSettle(std::string("<html><body style='margin:0'>") +
                  "<div style=\"font:40px 'Open Sans';height:60px;white-space:nowrap\">" + kWord + "</div>" +
                  "<div style=\"font:40px 'DejaVu Sans';height:60px;white-space:nowrap\">" + kWord + "</div>" +
                  "<div style=\"font-size:40px;height:60px;white-space:nowrap\">" + kWord + "</div></body></html>");
    auto* snapshot = view_->page()->snapshot();
    ASSERT_NE(snapshot, nullptr);
    const double scale = view_->page()->scale();
    const int openSans = inkWidth(snapshot, 0, static_cast<int>(60 * scale));
    const int fallback = inkWidth(snapshot, static_cast<int>(60 * scale), static_cast<int>(120 * scale));
    const int native = nativeInkWidth(kWord, platform::ui::Font("OpenSans", kSize), scale);
    ASSERT_GT(native, 0);
    EXPECT_NEAR(openSans, native, 3 * scale) << "the page's Open Sans is the app's";
    EXPECT_GT(std::abs(fallback - openSans), 8 * scale) << "and not the fallback family";
    const int unnamed = inkWidth(snapshot, static_cast<int>(120 * scale), static_cast<int>(180 * scale));
    EXPECT_NEAR(unnamed, native, 3 * scale) << "a page that names no family is drawn in the app's";
}

// Colours the user's style sheet gives reach what a page leaves open (its background, its
// text), never what the page sets itself.
TEST_F(WebViewTest, TheUsersStyleSheetColoursOnlyWhatThePageLeavesOpen) {
    view_->setPageBackgroundColor(platform::ui::Color::rgb255(0x33, 0x33, 0x33));
    view_->setUserStyleSheet("html { background-color: #333333; color: #999999; }");
    loadAndSettle(
        "<html><body style='margin:0'><div style='height:100px'>open</div>"
        "<div style='height:100px;background:#ffffff;color:#000000'>own</div></body></html>");
    auto* snapshot = view_->page()->snapshot();
    ASSERT_NE(snapshot, nullptr);
    const double scale = view_->page()->scale();
    EXPECT_EQ(pixelAt(snapshot, static_cast<int>(200 * scale), static_cast<int>(50 * scale)), 0xff333333u);
    EXPECT_EQ(pixelAt(snapshot, static_cast<int>(200 * scale), static_cast<int>(150 * scale)), 0xffffffffu);
    EXPECT_EQ(pixelAt(snapshot, static_cast<int>(200 * scale), static_cast<int>(220 * scale)), 0xff333333u)
        << "below the document too";
    // Taken away, the page has its engine's defaults again.
    view_->setPageBackgroundColor(platform::ui::Color::white());
    view_->setUserStyleSheet("");
    view_->page()->refresh();
    ASSERT_TRUE(runUntil([&] {
        return !view_->isBusy() && pixelAt(view_->page()->snapshot(), static_cast<int>(200 * scale),
                                           static_cast<int>(50 * scale)) == 0xffffffffu;
    }));
}

// A page whose server is slow shows what has arrived before the load ends.
TEST_F(WebViewTest, WhatHasArrivedIsDrawnBeforeTheLoadEnds) {
    // The parts and the held answer outlive the server, whose thread may still be answering;
    // its stop lets that thread go.
    const std::string first = "<html><body><p>Arrived first</p>" + std::string(4096, ' ');
    const std::string last = "<p>Then the rest</p></body></html>";
    testing_support::HeldAnswer rest;
    testing_support::LoopbackServer loopback;
    loopback.releaseOnStop(rest);
    // A length given up front: the server sends the parts as they are written (it compresses
    // chunked answers, holding back what has been written until it has more).
    loopback.server.Get("/slow.html", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content_provider(first.size() + last.size(), "text/html",
                                 [&](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                     if (offset == 0) return sink.write(first.data(), first.size());
                                     rest.wait();
                                     return sink.write(last.data(), last.size());
                                 });
    });
    loopback.start();
    view_->loadURL(loopback.baseUrl() + "/slow.html");
    ASSERT_TRUE(runUntil([&] { return view_->visibleText() == "Arrived first"; }))
        << "nothing is drawn until the whole page has come";
    EXPECT_TRUE(view_->isLoading());
    EXPECT_EQ(delegate_->finished, 0);
    rest.release();
    ASSERT_TRUE(runUntil([&] { return delegate_->finished == 1 && !view_->isBusy(); }));
    EXPECT_EQ(view_->visibleText(), "Arrived first\n\nThen the rest");
}

// A view given a pool loads into a page whose web process already runs; the pool starts
// another once the view has drawn it.
TEST_F(WebViewTest, AViewTakesAReadyPageOfItsPoolAndThePoolReplacesIt) {
    auto pool = std::make_shared<platform::web::WebPagePool>(1.0);
    pool->keepReady(1);
    ASSERT_TRUE(runUntil([&] { return pool->readyCount() == 1; }));
    testing_support::LoopbackServer loopback;
    loopback.server.Get("/page.html", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("<html><body><p>From the pool</p></body></html>", "text/html");
    });
    loopback.start();
    view_->setPagePool(pool);
    view_->loadURL(loopback.baseUrl() + "/page.html");
    EXPECT_EQ(pool->heldCount(), 0u) << "the ready page was taken";
    ASSERT_TRUE(runUntil([&] { return !view_->isBusy() && delegate_->finished == 1; }));
    EXPECT_EQ(view_->visibleText(), "From the pool");
    EXPECT_FALSE(view_->canGoBack()) << "the pool's empty document is no page to go back to";
    EXPECT_EQ(view_->page()->width(), 320);
    EXPECT_EQ(view_->page()->height(), 240);
    ASSERT_TRUE(runUntil([&] { return pool->readyCount() == 1; })) << "a page is made in place of the one taken";
}

}  // namespace
