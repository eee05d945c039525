// Where each screen's content begins: under the navigation bar of its stack, for a screen made
// before the stack is first laid out (a centre screen in its new stack, where the bar still lies
// at the top, 20 points higher) as for one pushed onto a stack already shown.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/AppTest.hpp"
#include "app/controller/appdiscovery/AppDiscoveryViewController.hpp"
#include "app/controller/article/ArticlePageViewController.hpp"
#include "app/controller/base/BaseNavigationController.hpp"
#include "app/controller/base/BaseViewController.hpp"
#include "app/controller/newsfeed/NewsFeedViewController.hpp"
#include "app/controller/newsteam/NewsTeamDetailViewController.hpp"
#include "app/controller/newsteam/NewsTeamViewController.hpp"
#include "app/controller/playlist/PlaylistViewController.hpp"
#include "app/controller/settings/AboutViewController.hpp"
#include "app/controller/settings/SettingsViewController.hpp"
#include "app/controller/traffic/TrafficViewController.hpp"
#include "app/controller/weather/WeatherViewController.hpp"
#include "app/controller/webview/WebViewViewController.hpp"
#include "app/model/Article.hpp"
#include "app/model/NewsTeamMember.hpp"
#include "platform/ui/NavigationBar.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/PageViewController.hpp"
#include "platform/ui/Screen.hpp"
#include "platform/ui/Window.hpp"
#include "toolkits/promo/VNQWebView.hpp"

namespace {

using app::AppContextPtr;
using app::BaseViewController;
using platform::ui::View;

// One row of the table the test walks. make is called twice per row, once for the stack's root and
// once for the pushed screen, so it must build a new screen each time. content is a function and
// not a stored view because it is asked once the screen's view has been loaded.
struct ScreenCase {
    const char* name;
    std::function<std::shared_ptr<BaseViewController>(const AppContextPtr&)> make;
    /// The view the screen's content begins with.
    std::function<std::shared_ptr<View>(BaseViewController&)> content;
    /// The screen's own gap between the bar and its content.
    double gap = 0;
};

// Gives the factories of different screen types one signature, so that made<Screen> can be used
// directly as a row's make.
template <class Screen>
std::shared_ptr<BaseViewController> made(const AppContextPtr& context) {
    return BaseViewController::baseViewController<Screen>(context);
}

// Turns a screen's accessor into a row's content function. Content is deduced, so accessors for
// tables, image views and scroll views all fit as long as their result converts to a View pointer.
// The static_cast is not checked at run time: Screen must be the type that the same row's make
// builds, or the behaviour is undefined.
template <class Screen, class Content>
std::function<std::shared_ptr<View>(BaseViewController&)> viewOf(Content (Screen::*accessor)() const) {
    return [accessor](BaseViewController& screen) -> std::shared_ptr<View> {
        return (static_cast<Screen&>(screen).*accessor)();
    };
}

std::shared_ptr<BaseViewController> articlePages(const AppContextPtr& context) {
    auto pages = made<app::ArticlePageViewController>(context);
    auto& pager = static_cast<app::ArticlePageViewController&>(*pages);
    // The pager is given its one article before the test loads its view, so there is a page to
    // show from the start.
    pager.setArticleArray({app::Article::articleWithData(
        {{"article_id", "a1"}, {"sub_category_id", "101"}, {"article_title", "A"}}, context->storePointer())});
    // Index 0 is the one valid index in a list of one, so the list has to be set first.
    pager.setCurrentIndex(0);
    return pages;
}

// The member is set before the page is handed out, and so before its view loads.
std::shared_ptr<BaseViewController> teamMember(const AppContextPtr& context) {
    auto page = made<app::NewsTeamDetailViewController>(context);
    static_cast<app::NewsTeamDetailViewController&>(*page).setMember(
        app::NewsTeamMember::newsTeamMemberWithData({{"id", "7"}, {"name", "Ana Ruiz: Morning Anchor"}}));
    return page;
}

// A row without a last value has a gap of 0, so its content must touch the bar; the playlist and
// about screens state the margin of their own that is subtracted from the measured top.
std::vector<ScreenCase> screens() {
    using namespace app;
    return {
        {"feed", [](const AppContextPtr& c) { return std::make_shared<NewsFeedViewController>(c); },
         viewOf(&NewsFeedViewController::articlesTableView)},
        {"weather", made<WeatherViewController>, viewOf(&WeatherViewController::tabsView)},
        {"traffic", made<TrafficViewController>, viewOf(&TrafficViewController::tabsView)},
        {"playlist", made<PlaylistViewController>, viewOf(&PlaylistViewController::playlistTableView),
         PlaylistViewController::kTableViewTopMargin},
        {"settings", made<SettingsViewController>, viewOf(&SettingsViewController::tableView)},
        {"about", made<AboutViewController>, viewOf(&AboutViewController::appIconImageView), 8},
        {"app discovery", made<AppDiscoveryViewController>, viewOf(&AppDiscoveryViewController::tableView)},
        {"news team", made<NewsTeamViewController>, viewOf(&NewsTeamViewController::newsTeamTableView)},
        {"team member", teamMember, viewOf(&NewsTeamDetailViewController::contentScrollView)},
        {"article pages", articlePages,
         [](BaseViewController& screen) {
             // The accessor gives a controller instead of a view, so viewOf does not fit and the
             // row unwraps it here.
             return static_cast<ArticlePageViewController&>(screen).pageViewController()->view();
         }},
        {"web page", made<WebViewViewController>, viewOf(&WebViewViewController::vnqWebView)},
    };
}

class ScreenContentTopTest : public app_test::AppTest {
protected:
    void TearDown() override {
        // A failed ASSERT leaves the loop before its own reset, so the window, which holds the
        // stack and its screens, is released here before the app fixture is taken down.
        window_.reset();
        AppTest::TearDown();
    }
    /// The top of the content in the stack's view.
    static double topIn(platform::ui::NavigationController& stack, const View& content) {
        // Converts the content's own bounds and not its frame, which is relative to its superview.
        // The result is comparable between screens however deeply the content is nested.
        return content.convertRectTo(content.bounds(), stack.view().get()).minY();
    }

    std::shared_ptr<platform::ui::Window> window_;
};

TEST_F(ScreenContentTopTest, EveryScreensContentBeginsWhereTheBarEnds) {
    for (const auto& c : screens()) {
        SCOPED_TRACE(c.name);
        auto screen = c.make(context());
        auto stack = std::make_shared<app::BaseNavigationController>(screen);
        // The stack's view is made with its screen's, as when the side menu first shows it,
        // and is not laid out yet.
        stack->view();
        ASSERT_TRUE(screen->isViewLoaded());
        auto content = c.content(*screen);
        ASSERT_TRUE(content);
        // Measured while the stack has no window, and kept as a number because the layout below
        // may move the view. The bar's final bottom is known only later, so the comparison waits
        // until then.
        const double before = topIn(*stack, *content);

        window_ = std::make_shared<platform::ui::Window>(platform::ui::Screen::main().bounds());
        window_->setRootViewController(stack);
        window_->makeKeyAndVisible();
        advance(0);
        const double barBottom = stack->navigationBar().frame().maxY();
        // A bar still at the very top would end exactly at its own height. Asking for more proves
        // that it was moved, so the comparisons below are not made with a bar that was never laid
        // out.
        EXPECT_GT(barBottom, platform::ui::NavigationBar::kHeight) << "the bar lies under the status bar";
        EXPECT_EQ(before - c.gap, barBottom) << "made before the stack was laid out";
        // Asks the screen for its content again, so a view replaced during layout would still be
        // the one measured.
        EXPECT_EQ(topIn(*stack, *c.content(*screen)) - c.gap, barBottom) << "once it is laid out";

        // A second screen from the same factory, as the first is already this stack's root. It is
        // pushed without animation, so its position is not read in the middle of a slide.
        auto pushed = c.make(context());
        stack->pushViewController(pushed, false);
        advance(0);
        EXPECT_EQ(topIn(*stack, *c.content(*pushed)) - c.gap, barBottom) << "pushed onto a stack shown";
        // Each row starts with no window left over from the row before.
        window_.reset();
    }
}

}  // namespace
