/*
 * Checks how an article's HTML becomes a page on screen, from the template and its placeholders to
 * the web view's size, links and banner. Plain tests cover the static rules: which bodies need
 * their own document, which can run script, and which bridge heights count. The fixture's tests
 * push a pager into a window and wait on the web process, whose answers arrive through the main
 * loop. Many of them first fill the context's pool of prepared pages, which showPager takes from
 * and which then refills. Preferences that shape a page are set before it is made, except where
 * the test is about changing them.
 */
#include <cairo.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <thread>

#include "app/AppTest.hpp"
#include "app/context/AppContext.hpp"
#include "app/controller/article/ArticleBodyPages.hpp"
#include "app/controller/article/ArticleDetailViewController.hpp"
#include "app/controller/article/ArticlePageViewController.hpp"
#include "app/model/AdConfiguration.hpp"
#include "app/model/SubcategoryItem.hpp"
#include "app/store/PlaylistStore.hpp"
#include "app/store/RecordCatalogue.hpp"
#include "app/store/UserPreferences.hpp"
#include "platform/ads/BannerView.hpp"
#include "platform/foundation/Bundle.hpp"
#include "platform/net/HttpClient.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/Render.hpp"
#include "platform/ui/Screen.hpp"
#include "platform/ui/SystemIntents.hpp"
#include "platform/ui/Window.hpp"
#include "platform/web/WebPage.hpp"
#include "platform/web/WebView.hpp"
#include "support/Golden.hpp"
#include "support/LoopbackServer.hpp"

using app::ArticleBodyPages;
using app::ArticleDetailViewController;
using app::ArticlePageViewController;

namespace {

// What a web process needs, with a bound far above a normal run: a sanitized web engine on a
// machine kept busy by other work can take a minute or more to load or lay out a page.
constexpr double kWebBound = 180;

app::ArticlePtr article(const std::string& id, const std::string& title, const std::string& body) {
    return app::Article::articleWithData({{"article_id", id},
                                          {"sub_category_id", "101"},
                                          {"article_title", title},
                                          {"article_text", body},
                                          {"extern_link", "https://news.example.org/" + id},
                                          {"updated_date", "2026-03-04 09:05:00"}});
}

class ArticlePagesTest : public app_test::AppTest {
protected:
    // The window is given up before the base class takes down the context its pages were made
    // from.
    void TearDown() override {
        window_.reset();
        AppTest::TearDown();
    }

    // The pager is pushed on top of a plain root controller, so it has somewhere to go back to
    // when it leaves. Each call replaces the window and the navigation stack. The push is not
    // animated and the loop is drained, so the first page is there on return.
    std::shared_ptr<ArticlePageViewController> showPager(std::vector<app::ArticlePtr> articles, int index) {
        auto root = std::make_shared<platform::ui::ViewController>();
        navigation_ = std::make_shared<platform::ui::NavigationController>(root);
        window_ = std::make_shared<platform::ui::Window>(platform::ui::Screen::main().bounds());
        window_->setRootViewController(navigation_);
        window_->makeKeyAndVisible();
        auto pager = app::BaseViewController::baseViewController<ArticlePageViewController>(context());
        pager->setArticleArray(std::move(articles));
        pager->setCurrentIndex(index);
        navigation_->pushViewController(pager, false);
        loop().drain();
        return pager;
    }

    // The body is shown once the document is complete, the font size applied and its
    // height reported through the bridge.
    bool waitForBody(ArticleDetailViewController& page) {
        // A visible body is not enough. The height must have been reported, the web view must have
        // finished drawing, and its frame must have taken the reported height, since these can
        // come true at different turns of the loop.
        return runUntil(
            [&] {
                auto& body = *page.articleTextView();
                return !body.isHidden() && page.articleWebViewContentHeight() > 0 && !body.isBusy() &&
                       body.frame().height() == page.articleWebViewContentHeight();
            },
            kWebBound);
    }

    // Turns the web view's asynchronous answer into a return value by running the loop until the
    // callback comes. An empty result means the script gave no value or no answer came in time.
    std::optional<std::string> evaluate(platform::web::WebView& view, const std::string& script) {
        std::optional<std::string> result;
        bool done = false;
        view.evaluateJavaScript(script, [&](std::optional<std::string> value) {
            result = std::move(value);
            done = true;
        });
        // EXPECT and not ASSERT, because ASSERT returns without a value and so cannot be used in a
        // function that returns one.
        EXPECT_TRUE(runUntil([&] { return done; }));
        return result;
    }

    // Pixels of the body's first lines on a screenshot at the screen's scale that differ from
    // the page's snapshot: none when the snapshot is drawn one pixel to one screen pixel.
    int pixelsDifferingFromSnapshot(platform::web::WebView& body) {
        const double scale = platform::ui::Screen::main().scale();
        auto shot = platform::ui::renderViewToImage(*window_, scale);
        cairo_surface_t* snapshot = body.page()->snapshot();
        // A missing picture gives -1, as does an empty overlap further down. Callers compare with
        // 0, so a comparison of nothing fails instead of passing.
        if (!shot || !snapshot) return -1;
        // Cairo asks for a flush before a surface's bytes are read directly, as drawing may still
        // be pending.
        cairo_surface_flush(shot->surface());
        cairo_surface_flush(snapshot);
        const auto origin = body.convertRectTo(body.bounds(), window_.get()).origin;
        // The origin is in points and the screenshot in pixels. At a scale of 2, for example, a
        // body at x = 10 starts at pixel 20.
        const int left = static_cast<int>(std::lround(origin.x * scale));
        const int top = static_cast<int>(std::lround(origin.y * scale));
        const int width = std::min(cairo_image_surface_get_width(snapshot), shot->pixelWidth() - left);
        // Compares no more than 60 points of height, which is 120 rows at a scale of 2, and less
        // if either picture ends sooner. The reads below therefore stay inside both buffers.
        const int rows = std::min(
            {cairo_image_surface_get_height(snapshot), shot->pixelHeight() - top, static_cast<int>(60 * scale)});
        if (width <= 0 || rows <= 0) return -1;
        const unsigned char* screen = cairo_image_surface_get_data(shot->surface());
        const unsigned char* page = cairo_image_surface_get_data(snapshot);
        // Rows may be padded, so each buffer is stepped by its own stride and not by its width
        // times four bytes.
        const int screenStride = cairo_image_surface_get_stride(shot->surface());
        const int pageStride = cairo_image_surface_get_stride(snapshot);
        int differing = 0;
        for (int y = 0; y < rows; ++y) {
            for (int x = 0; x < width; ++x) {
                const unsigned char* a = screen + (top + y) * screenStride + (left + x) * 4;
                const unsigned char* b = page + y * pageStride + x * 4;
                // Compares three of the four bytes of a pixel and lets each differ by up to 2 for
                // rounding. The break counts a pixel once however many of its channels differ.
                for (int channel = 0; channel < 3; ++channel) {
                    if (std::abs(int(a[channel]) - int(b[channel])) > 2) {
                        ++differing;
                        break;
                    }
                }
            }
        }
        return differing;
    }

    // Keeps `count` bodies ready, as the app does from its launch, and waits until they are.
    bool prepareBodies(std::size_t count) {
        // Asks for the pages first and then waits for the exact count. The long bound applies
        // because each page has to load the template in a web process.
        context()->articlePages().keepReady(count);
        return runUntil([&] { return context()->articlePages().readyCount() == count; }, kWebBound);
    }

    std::shared_ptr<platform::ui::NavigationController> navigation_;
    std::shared_ptr<platform::ui::Window> window_;
};

TEST(ArticleTemplate, PlaceholdersAreFilledOnceAndBodyTextIsNeverReadAsOne) {
    // The body carries two of the template's own placeholder names. They must come out as plain
    // text while the template's own places receive #333 and #FFF, so filled-in text cannot be
    // scanned for placeholders again.
    auto html = ArticleDetailViewController::articleHTML("<p>{TEXT_COLOR} and {BG_COLOR}</p>", "#333", "#FFF");
    EXPECT_NE(html.find("html {background-color:#FFF;}"), std::string::npos);
    EXPECT_NE(html.find("color: #333 !important"), std::string::npos);
    EXPECT_NE(html.find("<div id='article-text-view-content'><p>{TEXT_COLOR} and {BG_COLOR}</p><br />&nbsp;</div>"),
              std::string::npos)
        << "the body cannot rewrite the colours";
    EXPECT_EQ(html.find("{ARTICLE_CONTENT}"), std::string::npos);
}

TEST(ArticleBridge, OnlyABoundedPositiveHeightIsAccepted) {
    // %7C%7C is the percent-encoded "||", and the bare form is refused. So are another message
    // name, another scheme, zero, a negative number, nan, a missing number, one with trailing text
    // and one as large as 1e12.
    struct Case {
        const char* url;
        std::optional<double> height;
    } cases[] = {
        {"articlewebview://articleheight%7C%7C512", 512},
        {"articlewebview://articleheight%7C%7C640.5", 640.5},
        {"articlewebview://articleheight||512", std::nullopt},
        {"articlewebview://articlewidth%7C%7C512", std::nullopt},
        {"articlewebview://articleheight%7C%7C-4", std::nullopt},
        {"articlewebview://articleheight%7C%7C0", std::nullopt},
        {"articlewebview://articleheight%7C%7Cnan", std::nullopt},
        {"articlewebview://articleheight%7C%7C1e12", std::nullopt},
        {"articlewebview://articleheight%7C%7C12px", std::nullopt},
        {"articlewebview://articleheight%7C%7C", std::nullopt},
        {"https://articleheight%7C%7C512", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ArticleDetailViewController::heightFromBridgeURL(c.url), c.height) << c.url;
    // Sizes are rounded to one decimal: 14.26 goes up to 14.3 and 18.94 goes down to 18.9.
    EXPECT_FLOAT_EQ(ArticleDetailViewController::roundedFontSize(14.26), 14.3f);
    EXPECT_FLOAT_EQ(ArticleDetailViewController::roundedFontSize(18.94), 18.9f);
}

TEST(ArticleBodyPagesRules, OnlyBodiesWithScriptsOrFramesNeedADocumentOfTheirOwn) {
    // The words "scripts" and "frames" in running text do not count, while the tags do in any
    // letter case, as <SCRIPT and <Object show. A picture alone does not need a document of its
    // own.
    struct Case {
        const char* body;
        bool own;
    } cases[] = {
        {"<p>Plain text about scripts and frames.</p>", false},
        {"<p><img src=\"https://news.example.org/a.jpg\"></p>", false},
        {"<p>x</p><script>var a = 1;</script>", true},
        {"<p>x</p><SCRIPT src=\"https://widgets.example.org/w.js\"></SCRIPT>", true},
        {"<iframe src=\"https://video.example.org/embed/1\"></iframe>", true},
        {"<Object data=\"movie.swf\"></Object>", true},
        {"<embed src=\"clip.mp4\">", true},
        {"<frameset><frame src=\"a.html\"></frameset>", true},
    };
    for (const auto& c : cases) EXPECT_EQ(ArticleBodyPages::needsOwnDocument(c.body), c.own) << c.body;
}

TEST(ArticleBodyPagesRules, APageThatHeldABodyThatCanRunScriptIsNotGivenAnother) {
    // The first two bodies hold "on" in text and in an attribute's value, where it is harmless.
    // The others hold event attributes, including one in capitals with spaces around its equals
    // sign and one that follows a slash, and a javascript: link in mixed case.
    struct Case {
        const char* body;
        bool runs;
    } cases[] = {
        {"<p>Turn on the radio = stay informed; online at 6.</p>", false},
        {"<p class=\"one\"><img src=\"a.jpg\" alt=\"on the bridge\"></p>", false},
        {"<img src=\"x\" onerror=\"window.getHeight = null\">", true},
        {"<p ONCLICK = 'x()'>Tap</p>", true},
        {"<svg/onload=alert(1)>", true},
        {"<a href=\"JavaScript:void(0)\">Link</a>", true},
    };
    for (const auto& c : cases) EXPECT_EQ(ArticleBodyPages::canRunScript(c.body), c.runs) << c.body;
}

TEST_F(ArticlePagesTest, PreparedPagesShowBodiesWithoutALoadAsTheTemplateWould) {
    // 17 is set before the pages are prepared, and the test later reads "17px" back from the shown
    // body.
    store().preferences().setArticleDetailFontSize(17);
    ASSERT_TRUE(prepareBodies(2));
    // Bodies whose quotes, backslashes and line separators would end a careless script's string.
    struct Case {
        // These bodies reach the page through a script. U+2028 ended a line in older JavaScript,
        // even inside a string, and the backslash followed by n must arrive as two characters, not
        // as a line break.
        std::string body;
        std::string text;
    } cases[] = {
        {"<p style=\"color:red\">Rain all day.</p>", "Rain all day."},
        {"<p>\"Quoted\" and 'single', a back\\slash \\n and \u2028 a separator</p>",
         "\"Quoted\" and 'single', a back\\slash \\n and \u2028 a separator"},
        {"<p>Caf\u00e9 \u201cclosed\u201d</p>", "Caf\u00e9 \u201cclosed\u201d"},
    };
    for (const auto& c : cases) {
        auto pager = showPager({article("a1", "Prepared", c.body), article("a2", "Neighbour", "<p>Next.</p>")}, 0);
        // Two pages were ready and two are taken, one for the article shown and one for the
        // article beside it.
        EXPECT_EQ(context()->articlePages().readyCount(), 0u) << "the page and its neighbour took the prepared pages";
        auto page = pager->currentPage();
        ASSERT_TRUE(page);
        ASSERT_TRUE(waitForBody(*page)) << c.body;
        auto& body = *page->articleTextView();
        EXPECT_EQ(body.visibleText(), c.text);
        EXPECT_EQ(evaluate(body, "document.getElementById('article-text-view-content').style.fontSize"), "17px");
        EXPECT_EQ(evaluate(body, "getComputedStyle(document.querySelector('p')).color"), "rgb(51, 51, 51)")
            << "inline styles are removed and the theme's text colour applies";
        // The scrolled content must end exactly at the body's lower edge: a smaller size would cut
        // the text off and a larger one would leave empty space.
        EXPECT_EQ(page->contentScrollView()->contentSize().height, body.frame().maxY());
        EXPECT_EQ(body.page()->scale(), platform::ui::Screen::main().scale());
        EXPECT_EQ(cairo_image_surface_get_height(body.page()->snapshot()),
                  std::lround(body.frame().height() * body.page()->scale()))
            << "once shown, the body is drawn at its whole height";
        // The wait also readies the next round, which again expects to find two pages and to leave
        // none.
        ASSERT_TRUE(runUntil([&] { return context()->articlePages().readyCount() == 2; }, kWebBound))
            << "the pages taken are prepared again";
    }

    // A body with a script gets a document of its own, where its script runs; the prepared
    // pages stay for the next article.
    auto pager = showPager(
        {article("s1", "Own document", "<p>Own.</p><script>document.write('<p>Written by the body.</p>');</script>")},
        0);
    // The sentence written by document.write is placed after the first paragraph, which shows that
    // the script ran while its document was being parsed.
    ASSERT_TRUE(waitForBody(*pager->currentPage()));
    EXPECT_EQ(pager->currentPage()->articleTextView()->visibleText(), "Own.\n\nWritten by the body.");
    EXPECT_EQ(context()->articlePages().readyCount(), 2u);
}

TEST_F(ArticlePagesTest, ABodyPutIntoPagesBeforeTheTapIsShownAtOnceWithItsNeighbour) {
    const std::string tapped = "<p>Flood watch until noon.</p>";
    const std::string next = "<p>Schools open late.</p>";
    auto& pages = context()->articlePages();
    // Three pages are kept and two bodies put in, so one page stays blank. The ready count
    // includes the prefilled pages, as the wait for three shows.
    pages.keepReady(3);
    pages.prefill({tapped, next});
    ASSERT_TRUE(runUntil([&] {
        return pages.prefilledCount(tapped) == 1 && pages.prefilledCount(next) == 1 && pages.readyCount() == 3;
    }));

    auto pager = showPager({article("a1", "Flood", tapped), article("a2", "Schools", next)}, 0);
    // No wait: the pages were laid out and drawn before the tap.
    auto loaded = pager->pageViewController()->loadedPages();
    // The first article has no page before it, so the pager holds two: the one shown and the one
    // to its right.
    ASSERT_EQ(loaded.size(), 2u);
    struct Shown {
        std::shared_ptr<platform::ui::ViewController> held;
        const char* text;
    } shownPages[] = {{loaded[0], "Flood watch until noon."}, {loaded[1], "Schools open late."}};
    for (const auto& [held, text] : shownPages) {
        auto page = std::dynamic_pointer_cast<ArticleDetailViewController>(held);
        ASSERT_TRUE(page);
        auto& body = *page->articleTextView();
        EXPECT_FALSE(body.isHidden()) << text;
        EXPECT_FALSE(body.isBusy()) << text << ": drawn without waiting on the web process";
        EXPECT_EQ(body.visibleText(), text);
        EXPECT_GT(page->articleWebViewContentHeight(), 0);
        EXPECT_EQ(body.frame().height(), page->articleWebViewContentHeight());
    }
    auto& shown = *pager->currentPage()->articleTextView();
    // The checks above ask the web view about its state; this one looks at the window itself,
    // where the text has to be drawn.
    EXPECT_EQ(pixelsDifferingFromSnapshot(shown), 0) << "the screen shows the prefilled body";
    // The body keeps following its content once shown, as a body put in after the tap does.
    evaluate(shown,
             "document.getElementById('article-text-view-content').insertAdjacentHTML('beforeend', "
             "'<div style=\"height:400px\"></div>')");
    // The added block alone is 400 high, so together with the line of text the height must pass
    // 400. That cannot come true until the page has reported its new height.
    ASSERT_TRUE(runUntil([&] { return pager->currentPage()->articleWebViewContentHeight() > 400 && !shown.isBusy(); }));
    EXPECT_EQ(shown.frame().height(), pager->currentPage()->articleWebViewContentHeight());
    ASSERT_TRUE(runUntil([&] { return pages.readyCount() == 3; })) << "the pages taken are prepared again";

    // A page prepared for an article that is not tapped takes the next body it is given.
    const std::string later = "<p>Roads reopen.</p>";
    pages.prefill({later});
    // The ready count is still three with the new body among them, so the body went into a page
    // that was already held and not into an extra one.
    ASSERT_TRUE(runUntil([&] { return pages.prefilledCount(later) == 1 && pages.readyCount() == 3; }));
}

TEST_F(ArticlePagesTest, ASwipeBringsANeighbourWhoseBodyWasPutInBeforeIt) {
    auto& pages = context()->articlePages();
    ASSERT_TRUE(prepareBodies(3));
    const std::string bodies[] = {"<p>One.</p>", "<p>Two.</p>", "<p>Three.</p>", "<p>Four.</p>"};
    auto pager = showPager({article("a1", "One", bodies[0]), article("a2", "Two", bodies[1]),
                            article("a3", "Three", bodies[2]), article("a4", "Four", bodies[3])},
                           0);
    ASSERT_TRUE(waitForBody(*pager->currentPage()));
    // The second article's page is made with the first; the third is the one a swipe brings.
    ASSERT_TRUE(runUntil([&] { return pages.prefilledCount(bodies[2]) == 1 && pages.readyCount() == 3; }));

    // A leftward swipe from x = 300 to x = 40 brings the next article, so the index goes from 0 to
    // 1 once the animation has had its second.
    window_->swipe({300, 300}, {40, 300});
    advance(1);
    ASSERT_EQ(pager->currentIndex(), 1);
    auto loaded = pager->pageViewController()->loadedPages();
    // In the middle of the list the pager holds the page before, the page shown and the page
    // after, so index 2 is the third article.
    ASSERT_EQ(loaded.size(), 3u);
    auto third = std::dynamic_pointer_cast<ArticleDetailViewController>(loaded[2]);
    ASSERT_TRUE(third);
    EXPECT_FALSE(third->articleTextView()->isHidden());
    EXPECT_FALSE(third->articleTextView()->isBusy()) << "the next neighbour was drawn before the swipe";
    EXPECT_EQ(third->articleTextView()->visibleText(), "Three.");
    // The pool stays one article ahead of the pages already made: the swipe that used the third
    // body leads to the fourth being put in.
    ASSERT_TRUE(runUntil([&] { return pages.prefilledCount(bodies[3]) == 1; })) << "and now the fourth";
}

TEST_F(ArticlePagesTest, APagePreparedWithAnOldBodyNeverShowsIt) {
    const std::string earlier = "<p>Flood watch until noon.</p>";
    const std::string refreshed = "<p>Flood warning until evening.</p>";
    auto& pages = context()->articlePages();
    // One page, so the tap has to take the page that holds the old body.
    pages.keepReady(1);
    // A prefilled page goes stale in two ways. In the first case the text differs while the size
    // stays 15; in the second the text is the same but the size goes from 15 to 18.
    struct Case {
        const char* change;
        std::string body;
        float fontSize;
        const char* text;
    } cases[] = {
        {"the feed refreshed the article's body", refreshed, 15, "Flood warning until evening."},
        {"the font size changed", earlier, 18, "Flood watch until noon."},
    };
    for (const auto& c : cases) {
        // Each round goes back to 15 before the prefill, since the round before may have changed
        // it. The page is then laid out in 15, and the case's own size is stored after that.
        store().preferences().setArticleDetailFontSize(15);
        pages.prefill({earlier});
        ASSERT_TRUE(runUntil([&] { return pages.prefilledCount(earlier) == 1 && pages.readyCount() == 1; }))
            << c.change;
        store().preferences().setArticleDetailFontSize(c.fontSize);
        auto pager = showPager({article("a1", "Flood", c.body)}, 0);
        auto page = pager->currentPage();
        ASSERT_TRUE(page);
        auto& body = *page->articleTextView();
        bool staleShown = false;
        ASSERT_TRUE(runUntil([&] {
            // Tested on every turn of the wait, so an old body shown for a moment is caught even
            // if the right one replaces it before the wait ends.
            if (!body.isHidden() && (body.visibleText() != c.text)) staleShown = true;
            return !body.isHidden() && !body.isBusy() && page->articleWebViewContentHeight() > 0;
        })) << c.change;
        EXPECT_FALSE(staleShown) << c.change;
        EXPECT_EQ(body.visibleText(), c.text) << c.change;
        char size[16];
        // %g leaves out needless zeros, so 18 is written "18px", the form in which the page gives
        // back its style.
        std::snprintf(size, sizeof size, "%gpx", static_cast<double>(c.fontSize));
        EXPECT_EQ(evaluate(body, "document.getElementById('article-text-view-content').style.fontSize"), size)
            << c.change;
        // Takes the pager away before the next round, which has to start with the single page
        // prepared again.
        navigation_->popViewController(false);
        loop().drain();
    }
    // The refresh's bodies replace the old one in the page that held it.
    pages.prefill({refreshed});
    // One page is kept, so the new body has to replace the old one; the old body's count falling
    // to zero confirms it.
    ASSERT_TRUE(runUntil([&] { return pages.prefilledCount(refreshed) == 1 && pages.readyCount() == 1; }));
    EXPECT_EQ(pages.prefilledCount(earlier), 0u);
}

// Just after the launch the pages may still be loading the template: a tap takes them as they
// are rather than starting more web processes, and the body goes in once the template is there.
TEST_F(ArticlePagesTest, ATapBeforeThePagesAreReadyTakesThemAsTheyAre) {
    auto& pages = context()->articlePages();
    pages.keepReady(2);
    // A page counts as held as soon as it is made and as ready once its template has loaded. The
    // test needs the moment between the two, and the next line stops it if that moment has passed.
    ASSERT_TRUE(runUntil([&] { return pages.heldCount() == 2; }));
    ASSERT_EQ(pages.readyCount(), 0u) << "the pages are still being prepared";
    auto pager =
        showPager({article("a1", "Early", "<p>Opened at once.</p>"), article("a2", "Next", "<p>Beside it.</p>")}, 0);
    EXPECT_EQ(pages.heldCount(), 0u) << "the page and its neighbour took the pages being prepared";
    // The pages finish in whatever order the web processes allow, so each is waited for by itself
    // and its text is matched to its article's id.
    for (const auto& held : pager->pageViewController()->loadedPages()) {
        auto page = std::dynamic_pointer_cast<ArticleDetailViewController>(held);
        ASSERT_TRUE(page);
        ASSERT_TRUE(waitForBody(*page));
        EXPECT_EQ(page->articleTextView()->visibleText(),
                  page->article()->articleID() == "a1" ? "Opened at once." : "Beside it.");
        // The body is put in after the template has loaded. If the body had replaced the whole
        // document, the template's getHeight function would be gone and no height could be
        // reported.
        EXPECT_EQ(evaluate(*page->articleTextView(), "typeof window.getHeight"), "function")
            << "the page script runs with the body";
    }
}

TEST_F(ArticlePagesTest, PreparedPagesFollowTheTheme) {
    ASSERT_TRUE(prepareBodies(1));
    // The pool is asked for pages of a given width, so the test works out the same one as the
    // article page: the screen less the title's margin on both sides.
    const int width = static_cast<int>(platform::ui::Screen::main().bounds().width() -
                                       2 * ArticleDetailViewController::kTitleLabelLeftRightValue);
    store().preferences().setUiModeType(app::kUIModeNight);
    auto night = store().preferences().uiMode();
    // Asked for before the loop runs again, when the pool still holds the page made for the day
    // theme. Taking must give no page here, since its colours would be wrong on a night screen.
    EXPECT_FALSE(
        context()
            ->articlePages()
            .take(width, night->articleDetailTextContentColorHex(), night->articleDetailContentBgColorHex(), "")
            .page)
        << "a page prepared in the day's colours is not given to a night page";
    // The pool has to prepare a page in the new colours by itself; the same request then gets one,
    // at the width asked for.
    ASSERT_TRUE(runUntil([&] { return context()->articlePages().readyCount() == 1; }, kWebBound));
    auto page = context()
                    ->articlePages()
                    .take(width, night->articleDetailTextContentColorHex(), night->articleDetailContentBgColorHex(), "")
                    .page;
    ASSERT_TRUE(page);
    EXPECT_EQ(page->width(), width);
}

TEST_F(ArticlePagesTest, TheBodysHeightFollowsAPictureThatArrivesAfterItIsShown) {
    // The picture is held back until the body is on screen, as a slow picture server would.
    std::atomic<bool> release{false};
    testing_support::LoopbackServer server;
    server.server.Get("/tall.svg", [&](const httplib::Request&, httplib::Response& response) {
        // Waits in steps of one millisecond, at most 60000 of them, so about a minute or somewhat
        // more. Then it answers anyway, so a test that stops before the release does not leave the
        // server thread waiting.
        for (int i = 0; i < 60000 && !release; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        response.set_content(
            "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='300'>"
            "<rect width='40' height='300' fill='#336699'/></svg>",
            "image/svg+xml");
    });
    server.start();
    ASSERT_TRUE(prepareBodies(1));
    auto pager = showPager(
        {article("p1", "Picture",
                 "<p>Before the picture.</p><img src=\"" + server.baseUrl() + "/tall.svg\"><p>After the picture.</p>")},
        0);
    auto page = pager->currentPage();
    ASSERT_TRUE(waitForBody(*page));
    auto& body = *page->articleTextView();
    // Measured while the picture is still held back, so the body's height does not yet include it.
    const double before = body.frame().height();
    release = true;
    ASSERT_TRUE(runUntil(
        [&] {
            window_->layoutIfNeeded();  // as drawing the next frame does
            // The picture is 300 high, so the body must grow by at least that much. The snapshot
            // can lag behind the frame, so the wait also requires one tall enough for the new
            // height.
            return body.frame().height() >= before + 300 && !body.isBusy() &&
                   cairo_image_surface_get_height(body.page()->snapshot()) >=
                       std::lround(body.frame().height() * body.page()->scale());
        },
        kWebBound))
        << "the body grew from " << before << " to " << body.frame().height() << ", busy " << body.isBusy()
        << ", snapshot " << cairo_image_surface_get_height(body.page()->snapshot()) << " pixels high";
    EXPECT_EQ(page->contentScrollView()->contentSize().height, body.frame().maxY())
        << "the page scrolls to the body's new end";
    server.stop();
}

TEST_F(ArticlePagesTest, ThePageShowsTheBodySizedByItsScriptInTheStoredFontSize) {
    store().preferences().setArticleDetailFontSize(17);
    auto pager =
        showPager({article("a1", "Storm&#x2019;s flood &amp; tide watch", "<p style=\"color:red\">Rain all day.</p>"),
                   article("a2", "Second story", "<p>Sun tomorrow.</p>")},
                  0);
    auto page = pager->currentPage();
    ASSERT_TRUE(page);
    ASSERT_TRUE(waitForBody(*page));
    auto& body = *page->articleTextView();
    EXPECT_EQ(body.visibleText(), "Rain all day.");
    EXPECT_EQ(evaluate(body, "document.getElementById('article-text-view-content').style.fontSize"), "17px");
    EXPECT_EQ(evaluate(body, "getComputedStyle(document.querySelector('p')).color"), "rgb(51, 51, 51)")
        << "inline styles are removed and the theme's text colour applies";
    EXPECT_EQ(page->contentScrollView()->contentSize().height, body.frame().maxY());
    EXPECT_EQ(page->titleLabel()->attributedText()->text, "Storm\u2019s flood & tide watch")
        << "references decoded as on the feed's rows";
    // The title counts from one, so index 0 of two articles reads "1/2".
    EXPECT_EQ(pager->navigationItem().title(), "Article 1/2");

    // The slider changes the page live and stores the rounded size on release.
    pager->onFontSizeButtonClick();
    EXPECT_TRUE(pager->fontSizeAdjusterIsShowing());
    pager->fontAdjustSlider()->setValue(14.26);
    // Setting the value is not enough: the events a finger would cause are sent by hand, first the
    // change while dragging and then the release, which is when the size is stored.
    pager->fontAdjustSlider()->sendActionsForControlEvents(platform::ui::ControlEventValueChanged);
    pager->fontAdjustSlider()->sendActionsForControlEvents(platform::ui::ControlEventTouchUpInside);
    EXPECT_FLOAT_EQ(store().preferences().articleDetailFontSize(), 14.3f);
    // The page gets the new size through a script, so its style is asked for again until it reads
    // the rounded 14.3 and not the slider's 14.26.
    EXPECT_TRUE(runUntil([&] {
        return evaluate(body, "document.getElementById('article-text-view-content').style.fontSize") == "14.3px";
    }));

    // Paging to the next article.
    window_->swipe({300, 300}, {40, 300});
    advance(1);
    EXPECT_EQ(pager->currentIndex(), 1);
    EXPECT_EQ(pager->navigationItem().title(), "Article 2/2");
    EXPECT_FALSE(pager->fontSizeAdjusterIsShowing()) << "a page change closes the panel";
    auto next = pager->currentPage();
    ASSERT_TRUE(next);
    // The second page was made beside the first, but its body may still be on its way, so it is
    // waited for like any other.
    ASSERT_TRUE(waitForBody(*next));
    EXPECT_EQ(next->articleTextView()->visibleText(), "Sun tomorrow.");
}

TEST_F(ArticlePagesTest, TheBridgeSizesTheBodyAndTappedLinksReachOnlyTheBrowser) {
    auto pager = showPager({article("a1", "Links", "<p>x</p>")}, 0);
    EXPECT_EQ(pager->navigationItem().title(), "") << "one article has no position";
    auto page = pager->currentPage();
    ASSERT_TRUE(waitForBody(*page));
    auto& body = *page->articleTextView();
    using platform::web::NavigationType;
    // False means the load is refused, yet the height is still taken. An address of this kind is a
    // message from the page to the app and has no document behind it.
    EXPECT_FALSE(
        page->webViewShouldStartLoad(body, {"articlewebview://articleheight%7C%7C900", NavigationType::Other}));
    EXPECT_EQ(body.frame().height(), 900);
    EXPECT_FALSE(page->webViewShouldStartLoad(body, {"articlewebview://articleheight%7C%7C-1", NavigationType::Other}));
    EXPECT_EQ(body.frame().height(), 900) << "a bad height is dropped";

    auto& intents = platform::ui::SystemIntents::shared();
    EXPECT_FALSE(page->webViewShouldStartLoad(body, {"https://example.org/a", NavigationType::LinkClicked}));
    EXPECT_FALSE(page->webViewShouldStartLoad(body, {"file:///etc/passwd", NavigationType::LinkClicked}));
    EXPECT_FALSE(page->webViewShouldStartLoad(body, {"https://twitter.com/x/status/1", NavigationType::Other}));
    // All three loads are refused, but two become browser requests: the https link that was
    // clicked and the https address the page tried to open by itself. The file address is dropped.
    auto opened = intents.intentsOfKind("openURL");
    ASSERT_EQ(opened.size(), 2u) << "only http(s) links reach the browser";
    for (const auto& intent : opened) EXPECT_NE(intent.details.dump().find("https://"), std::string::npos);
    EXPECT_FALSE(body.isHidden()) << "refused loads leave the body as it is";
}

// The desktop's mail client of a window run, recording what it was handed.
class MailClient : public platform::ui::DesktopActions {
public:
    // Answers that the browser was opened without recording it, since the test looks for such
    // requests in SystemIntents' own list.
    bool openInBrowser(const std::string&) override { return true; }
    bool composeMail(const std::string& mailtoURL) override {
        // Keeps the address exactly as it was handed over, so the test can see what was taken out
        // of the link before it got here.
        mail.push_back(mailtoURL);
        return true;
    }
    bool copyToClipboard(const std::string&) override { return true; }
    std::vector<std::string> mail;
};

// A mail link tapped in a body composes the message it asks for, to its address alone: a
// headless run logs it, a window run hands it to the desktop's mail client. The page stays.
TEST_F(ArticlePagesTest, ATappedMailLinkComposesItsMessage) {
    auto pager = showPager({article("a1", "Send us your photos",
                                    "<p>Storm pictures: <a href=\"mailto:tips@news.example?subject=Storm%20photo&amp;"
                                    "cc=all@news.example\">write to us</a>.</p>")},
                           0);
    auto page = pager->currentPage();
    ASSERT_TRUE(waitForBody(*page));
    auto& body = *page->articleTextView();
    // The script's last expression is its result: the link's centre in the page's own coordinates,
    // as text such as "120 34". A link at left 100 and 40 wide has its centre at x = 120.
    const auto centre = evaluate(body,
                                 "var r = document.querySelector('a').getBoundingClientRect();"
                                 "Math.round(r.left + r.width / 2) + ' ' + Math.round(r.top + r.height / 2)");
    ASSERT_TRUE(centre);
    int x = 0, y = 0;
    ASSERT_EQ(std::sscanf(centre->c_str(), "%d %d", &x, &y), 2) << *centre;
    auto& intents = platform::ui::SystemIntents::shared();
    const auto client = std::make_shared<MailClient>();
    // The headless round has to come first, because the client set for the second round stays in
    // place after it.
    for (const bool window : {false, true}) {
        SCOPED_TRACE(window ? "window run" : "headless");
        if (window) intents.setDesktopActions(client);
        // The first round's message is still on the list in the second round, so the wait is for a
        // count above this one, and the newest entry is the one examined.
        const auto before = intents.intentsOfKind("mailComposer").size();
        // The tap goes to the page and not to the delegate, so the whole path from the click to
        // the composed message is used.
        body.page()->tap(x, y);
        ASSERT_TRUE(runUntil([&] { return intents.intentsOfKind("mailComposer").size() > before; }, kWebBound));
        const auto details = intents.intentsOfKind("mailComposer").back().details;
        EXPECT_EQ(details["to"], nlohmann::json::array({"tips@news.example"}));
        EXPECT_EQ(details["subject"], "Storm photo");
        EXPECT_FALSE(body.isHidden());
    }
    // One entry, although the link was tapped twice: the headless tap did not reach the client.
    // The link's cc address is gone, while its subject is kept.
    EXPECT_EQ(client->mail, std::vector<std::string>{"mailto:tips@news.example?subject=Storm%20photo"});
    EXPECT_TRUE(intents.intentsOfKind("openURL").empty());
}

TEST_F(ArticlePagesTest, TheBodyWaitsForACompleteDocumentAskingAgainEverySecond) {
    // The body's document says it is still loading until the test lets it complete, and
    // counts how often it is asked.
    auto pager = showPager({article("a1", "Slow",
                                    "<p>Slow body.</p><script>window.readyAsked = 0; window.readyAnswer = 'loading';"
                                    "Object.defineProperty(document, 'readyState', {get: function () {"
                                    "++window.readyAsked; return window.readyAnswer; }});</script>")},
                           0);
    auto& body = *pager->currentPage()->articleTextView();
    // Reads the counter and not readyState, so asking does not add to the count. Before the
    // document is there the answer is empty, which the first wait treats as not yet.
    auto asked = [&] { return evaluate(body, "String(window.readyAsked)").value_or(""); };
    ASSERT_TRUE(runUntil([&] { return asked() == "1"; }, kWebBound));
    EXPECT_TRUE(body.isHidden());
    // 0.9 and then 0.1 seconds make up the one second between questions, so a shorter interval
    // would show as a second question too early.
    advance(0.9);
    EXPECT_EQ(asked(), "1") << "no question before a second has passed";
    advance(0.1);
    ASSERT_TRUE(runUntil([&] { return asked() == "2"; }));
    EXPECT_TRUE(body.isHidden());
    evaluate(body, "window.readyAnswer = 'complete'");
    // The page does not announce that it is complete; the app finds out with its next question a
    // second later. That makes three questions: at the start, after one second and after two.
    advance(1.0);
    ASSERT_TRUE(waitForBody(*pager->currentPage()));
    EXPECT_EQ(asked(), "3");
}

// Each page asks for its own banner; the next creative may come late (a slow ad server, a
// loaded machine). Meanwhile the slot keeps the last one, so the toolbar and the page stay
// where they are instead of dropping to the bottom and jumping back when the ad comes.
TEST_F(ArticlePagesTest, TheToolbarKeepsItsPlaceWhileTheNextPagesBannerLoads) {
    // Declared before the server, so it outlives the handler that waits on it.
    testing_support::HeldAnswer laterBanners;
    std::atomic<int> asked{0};
    testing_support::LoopbackServer ads;
    // Stopping the server lets the held answer go, so a test that fails before its own release
    // does not hang in the server's shutdown.
    ads.releaseOnStop(laterBanners);
    ads.server.Get("/ads/banner/news.json", [&](const httplib::Request&, httplib::Response& response) {
        // The first request is answered at once and any later one waits. The counter is atomic
        // because the server's threads raise it while the test reads it.
        if (++asked > 1) laterBanners.wait();
        response.set_content(R"({"image": "news.png", "click": "https://shop.example.com/news"})", "application/json");
    });
    ads.server.Get("/ads/banner/news.png", [](const httplib::Request&, httplib::Response& response) {
        response.set_content(
            testing_support::readFile(testing_support::sourcePath("demo/ads/banner/qzx_news_banner.png")), "image/png");
    });
    // One request for each connection, so a request held back does not occupy a connection that
    // another one is meant to reuse.
    ads.server.set_keep_alive_max_count(1);
    ads.start();
    platform::Bundle::main().setInfoOverride(platform::ads::kAdServerInfoKey, ads.baseUrl() + "/ads");
    // The banner is found through a chain: an article in sub-category 101 and navigation 1 leads
    // to the item added below, that item names the configuration "news", and the configuration
    // names the banner "news".
    store().catalogue().addAdConfiguration(
        app::AdConfiguration::adConfigurationWithData({{"ad_config_id", "news"}, {"banner", "news"}}));
    std::weak_ptr<app::Catalogue> catalogue = context()->storePointer();
    store().catalogue().addSubcategoryItem(app::SubcategoryItem::subcategoryItemWithData(
        {{"sub_category_id", "101"}, {"navigation_id", "1"}, {"ad_configuration", "news"}}, catalogue));
    std::vector<app::ArticlePtr> articles;
    for (const char* id : {"a1", "a2"}) {
        auto story = article(id, id, "<p>x</p>");
        // The article helper sets no catalogue and no navigation id, and without them the chain
        // from article to banner could not be followed.
        story->setCatalogue(catalogue);
        story->setNavigationID("1");
        articles.push_back(story);
    }

    auto pager = showPager(articles, 0);
    // The view may not exist before the first banner arrives, so it is tested before it is asked
    // whether it is hidden.
    auto bannerShown = [&] { return pager->bannerAdView() && !pager->bannerAdView()->isHidden(); };
    ASSERT_TRUE(runUntil(bannerShown));
    // Both frames are copies taken while the first banner is on show, so later layout cannot
    // change what is compared.
    const auto toolbar = pager->footerToolbarView()->frame();
    const auto page = pager->pageViewController()->view()->frame();

    window_->swipe({300, 300}, {40, 300});
    advance(1);
    ASSERT_EQ(pager->currentIndex(), 1);
    // A count of two means the second request has reached the server and is being held, so the
    // checks that follow are made while a banner is loading.
    ASSERT_TRUE(runUntil([&] { return asked.load() == 2; })) << "the second page asks for its banner";
    EXPECT_TRUE(bannerShown());
    EXPECT_EQ(pager->footerToolbarView()->frame(), toolbar);
    EXPECT_EQ(pager->pageViewController()->view()->frame(), page);

    // The late banner is now let through and given a second to show; the toolbar must be where it
    // was before the swipe.
    laterBanners.release();
    advance(1);
    EXPECT_TRUE(bannerShown());
    EXPECT_EQ(pager->footerToolbarView()->frame(), toolbar);
}

TEST_F(ArticlePagesTest, ThePlaylistButtonAddsAndRemovesTheArticle) {
    auto story = article("a1", "Playlist story", "<p>x</p>");
    store().catalogue().addArticle(story);  // the playlist holds articles the catalogue knows
    auto pager = showPager({story}, 0);
    // The icon's state is 0 while the article is not on the playlist and 1 once it is. The button
    // switches between the two, so the same call adds the article first and removes it the second
    // time.
    EXPECT_EQ(pager->playlistButtonIconState(), 0);
    pager->onAddToPlaylistButtonClick();
    EXPECT_TRUE(store().playlist().userPlaylistContainsArticle(story));
    EXPECT_EQ(pager->playlistButtonIconState(), 1);
    advance(1);  // the fly-to-button picture lands and goes
    pager->onAddToPlaylistButtonClick();
    EXPECT_FALSE(store().playlist().userPlaylistContainsArticle(story));
    EXPECT_EQ(pager->playlistButtonIconState(), 0);
}

TEST_F(ArticlePagesTest, ShareOffersTheArticlesLinkToTheBrowser) {
    auto pager = showPager({article("a1", "Bridge reopens", "<p>x</p>")}, 0);
    auto& intents = platform::ui::SystemIntents::shared();
    pager->onActionButtonClick();
    auto sheet = intents.presentedShareSheet();
    ASSERT_TRUE(sheet);
    // The sheet offers two items, the title first and then the link, and the checks below rely on
    // that order.
    ASSERT_EQ(sheet->items.size(), 2u);
    EXPECT_EQ(sheet->items[0].value, "Bridge reopens");
    EXPECT_EQ(sheet->items[1].kind, platform::ui::ShareItem::Kind::URL);
    EXPECT_EQ(sheet->items[1].value, "https://news.example.org/a1");
    // Choosing the browser's activity must end in one request to open a page, with the link and
    // not the title.
    ASSERT_TRUE(intents.chooseShareActivity("SafariActivity"));
    auto opened = intents.intentsOfKind("openURL");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].details["url"], "https://news.example.org/a1");
}

TEST_F(ArticlePagesTest, AMissingArticleShowsTheAlertAndLeaves) {
    // kNotFound stands in for the index of an article that is not in the list, so the pager is
    // pushed with nothing to show.
    showPager({article("a1", "Only", "<p>x</p>")}, ArticlePageViewController::kNotFound);
    advance(1);
    // The pager was pushed on the root controller, so one controller left on the stack means the
    // pager has gone.
    EXPECT_EQ(navigation_->viewControllers().size(), 1u);
}

TEST_F(ArticlePagesTest, ArticlePageInBothThemes) {
    for (const char* mode : {app::kUIModeRegular, app::kUIModeNight}) {
        // Stored before the pager is made, so the page takes its colours from this theme from the
        // start.
        store().preferences().setUiModeType(mode);
        auto pager = showPager({article("a1", "City council approves the riverside park",
                                        "<p>The council voted 7 to 2 on Tuesday to build the park.</p>"
                                        "<p>Work starts in the spring.</p>")},
                               0);
        auto page = pager->currentPage();
        ASSERT_TRUE(waitForBody(*page));
        // The body is rendered at the screen's scale, so its snapshot is drawn pixel for pixel:
        // as wide as the view times the scale, and never shorter than the view (a taller one
        // is cut at the view's edge, not squashed into it).
        auto& body = *page->articleTextView();
        ASSERT_TRUE(body.page() && body.page()->snapshot());
        EXPECT_EQ(body.page()->scale(), platform::ui::Screen::main().scale());
        EXPECT_EQ(cairo_image_surface_get_width(body.page()->snapshot()),
                  std::lround(body.bounds().width() * body.page()->scale()));
        EXPECT_GE(cairo_image_surface_get_height(body.page()->snapshot()),
                  std::lround(body.bounds().height() * body.page()->scale()));
        // A count of 0 rules out both scaling of the snapshot and an empty comparison, which would
        // give -1.
        EXPECT_EQ(pixelsDifferingFromSnapshot(body), 0) << "the screen shows the snapshot's own pixels";
        // The stored pictures are compared at a scale of 1, unlike the pixel check above, which
        // works at the screen's own scale.
        auto shot = platform::ui::renderViewToImage(*window_, 1);
        ASSERT_TRUE(shot);
        const std::string name = std::string("app/article_page_") + (mode == app::kUIModeRegular ? "day" : "night");
        EXPECT_TRUE(testing_support::matchesGolden(*shot, name, 24, 0.02));
    }
}

}  // namespace
