/*
 * Loads a news team from a loopback server and checks the list, the empty message and the member
 * page as they stand in a window. The service address goes into the bundle before the load is
 * asked for; the fixture then puts the list on a navigation stack and posts the side panel's
 * notification, which starts the request. Answers come in while the clock is pumped, so a test
 * waits for rows, photos or the biography before it compares them. The split of a member's name
 * into name and title is checked apart, without a screen.
 */
#include "app/controller/newsteam/NewsTeamViewController.hpp"

#include <gtest/gtest.h>

#include "app/AppTest.hpp"
#include "app/controller/newsteam/NewsTeamDetailViewController.hpp"
#include "app/controller/newsteam/NewsTeamMemberTableViewCell.hpp"
#include "app/controller/webview/WebViewViewController.hpp"
#include "app/model/NewsTeamMember.hpp"
#include "app/model/Provider.hpp"
#include "app/util/AppNotifications.hpp"
#include "platform/foundation/Bundle.hpp"
#include "platform/net/HttpClient.hpp"
#include "platform/ui/Application.hpp"
#include "platform/ui/Geometry.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/Render.hpp"
#include "platform/ui/Screen.hpp"
#include "platform/ui/Window.hpp"
#include "support/Golden.hpp"
#include "support/LoopbackServer.hpp"

using app::NewsTeamDetailViewController;
using app::NewsTeamMember;
using app::NewsTeamViewController;
using nlohmann::json;

namespace {

// The team list at the root of its navigation stack in a window, as the side menu shows it.
class NewsTeamTest : public app_test::AppTest {
protected:
    // The base set-up comes first, because the store is used right after it.
    void SetUp() override {
        AppTest::SetUp();
        store().setEnvironmentType(2);
    }
    // The screens are released before the base tear-down, since they were made with its context.
    // The server may have been stopped by the test already, or not started at all, so stop() has
    // to bear both.
    void TearDown() override {
        stack_.reset();
        window_.reset();
        server_.stop();
        AppTest::TearDown();
    }
    // Uses the services the base fixture runs; server_ stays idle. The environment type is set
    // again after the new address, as in serveTeam.
    void serveDemo() {
        platform::Bundle::main().setInfoOverride(app::info::kNewsServiceProductionURL, engineServices_->baseUrl());
        store().setEnvironmentType(2);
    }
    // The route answers for team 30, so the caller has to pass "30" to showTeam. The handler holds
    // its own copy of the body, because it runs long after this call has returned.
    void serveTeam(std::string body) {
        server_.server.Get("/ws/v2/news/news_team/30", [body](const httplib::Request&, httplib::Response& response) {
            response.set_content(body, "application/json");
        });
        server_.start();
        platform::Bundle::main().setInfoOverride(app::info::kNewsServiceProductionURL, server_.baseUrl());
        store().setEnvironmentType(2);
    }
    // The identifier becomes the last part of the requested path, so it is set before the list
    // goes on screen. The notification at the end starts the load, and the list is returned with
    // the answer still to come: callers wait with runUntil.
    std::shared_ptr<NewsTeamViewController> showTeam(const std::string& navigationID) {
        auto list = app::BaseViewController::baseViewController<NewsTeamViewController>(context());
        list->setNavigationID(navigationID);
        list->setNavigationTitle("Meet the Team");
        stack_ = std::make_shared<platform::ui::NavigationController>(list);
        window_ = std::make_shared<platform::ui::Window>(platform::ui::Screen::main().bounds());
        window_->setRootViewController(stack_);
        window_->makeKeyAndVisible();
        advance(1);
        window_->layoutIfNeeded();
        app::notifications::postCenterPanelShowComplete();
        return list;
    }
    // A member without a name gives an empty string, so a gap shows up in the comparison instead
    // of throwing.
    std::vector<std::string> names(const NewsTeamViewController& list) {
        std::vector<std::string> found;
        for (const auto& member : list.newsTeamMembers()) found.push_back(member->name().value_or(""));
        return found;
    }
    // One visible row without its picture is enough for false. With no visible rows the loop finds
    // nothing to object to and the answer is true, so wait for the members first.
    bool photosArrived(const NewsTeamViewController& list) {
        for (const auto& cell : list.newsTeamTableView()->visibleCells()) {
            auto row = std::dynamic_pointer_cast<app::NewsTeamMemberTableViewCell>(cell);
            if (!row || !row->memberImageView()->image()) return false;
        }
        return true;
    }
    // A failed ASSERT_TRUE leaves just this helper; the calling test runs on.
    void expectGolden(const std::string& name) {
        auto shot = platform::ui::renderViewToImage(*window_, 1);
        ASSERT_TRUE(shot);
        EXPECT_TRUE(testing_support::matchesGolden(*shot, name, 16, 0.01));
    }

    testing_support::LoopbackServer server_;
    // Held by the fixture so that a test can look at the pages pushed after showTeam has returned.
    std::shared_ptr<platform::ui::NavigationController> stack_;
    std::shared_ptr<platform::ui::Window> window_;
};

TEST_F(NewsTeamTest, TheDemoTeamIsListedByNameAndOpensTheMemberPage) {
    serveDemo();
    auto list = showTeam("9");
    // Looked at before the clock is pumped again, while the request is still under way.
    EXPECT_TRUE(platform::ui::Application::shared().isNetworkActivityIndicatorVisible());
    ASSERT_TRUE(runUntil([&] { return list->newsTeamMembers().size() == 5; }));
    EXPECT_FALSE(platform::ui::Application::shared().isNetworkActivityIndicatorVisible());
    // The list shows the names as they were served, with the title still behind the colon in the
    // third; the split is made on the member page.
    EXPECT_EQ(names(*list), (std::vector<std::string>{"Ana Ruiz", "Dana Whitfield", "Grace Liu: Investigative Reporter",
                                                      "Marcus Bell", "Tom Okonkwo"}));
    EXPECT_EQ(list->navigationItem().title(), "Meet the Team");
    EXPECT_FALSE(list->newsTeamTableView()->backgroundView());
    // Photos arrive after the rows, and the golden picture has them, so drawing any earlier would
    // not match.
    ASSERT_TRUE(runUntil([&] { return photosArrived(*list); }));
    advance(1);
    expectGolden("app/news_team");

    // Section 0, row 2: the third name in sorted order, "Grace Liu: Investigative Reporter".
    list->tableViewDidSelectRowAtIndexPath(*list->newsTeamTableView(), {0, 2});
    advance(1);
    auto detail = std::dynamic_pointer_cast<NewsTeamDetailViewController>(stack_->viewControllers().back());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->nameLabel()->text(), "Grace Liu");
    EXPECT_EQ(detail->titleLabel()->text(), "Investigative Reporter");
    // Coming back keeps the list: it is asked for again only by the side panel.
    stack_->popViewController(false);
    advance(1);
    EXPECT_EQ(list->newsTeamMembers().size(), 5u);
}

TEST_F(NewsTeamTest, NamesSortInPlainByteOrderAndAnEmptyTeamShowsTheMessage) {
    // By byte value 'A' is 65, 'Z' 90 and 'b' 98, which gives Abe, Zed, bea. An order blind to
    // case would put bea before Zed.
    serveTeam(R"([{"id":"1","name":"bea"},{"id":"2","name":"Zed"},{"id":"3","name":"Abe"}])");
    auto list = showTeam("30");
    ASSERT_TRUE(runUntil([&] { return list->newsTeamMembers().size() == 3; }));
    EXPECT_EQ(names(*list), (std::vector<std::string>{"Abe", "Zed", "bea"})) << "upper case first";

    server_.stop();
    testing_support::LoopbackServer empty;
    // The pattern matches whatever path is asked for, so the team's identifier does not matter
    // here.
    empty.server.Get(".*", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("[]", "application/json");
    });
    empty.start();
    platform::Bundle::main().setInfoOverride(app::info::kNewsServiceProductionURL, empty.baseUrl());
    store().setEnvironmentType(2);
    app::notifications::postCenterPanelShowComplete();
    // Checked with no pumping in between: the old members go in the notification itself, not when
    // the answer comes.
    EXPECT_TRUE(list->newsTeamMembers().empty()) << "the earlier team goes while the new one loads";
    // The member list is empty already, so its size cannot tell that the answer has come; the
    // background view can.
    ASSERT_TRUE(runUntil([&] { return list->newsTeamTableView()->backgroundView() != nullptr; }));
    EXPECT_EQ(list->newsTeamTableView()->backgroundView(), list->noTeamMembersView());
    EXPECT_EQ(list->noTeamMembersLabel()->superview(), list->noTeamMembersView().get());
    const auto frame = list->noTeamMembersLabel()->frame();
    EXPECT_EQ(frame.origin, (platform::ui::Point{16, 16}));
    // The label keeps 16 points free on both sides, so it is 2 x 16 = 32 narrower than the table.
    EXPECT_EQ(frame.width(), list->newsTeamTableView()->frame().width() - 32);
    EXPECT_EQ(list->noTeamMembersLabel()->text(), platform::localized("message_no_team_members"));
    // Stopped by hand, because TearDown knows server_ alone.
    empty.stop();
}

// nameAndTitle is static, so no window, stack or server is needed.
class NewsTeamMemberTitle : public app_test::AppTest {};

// A member without a title of their own is the app's news personality: the app is built and
// named for its station, so its bundle name names the station.
TEST_F(NewsTeamMemberTitle, NameAndTitleSplitOnlyAtASingleSeparator) {
    auto& bundle = platform::Bundle::main();
    // Asked once with the bundle's own name and then with an override, which shows that the
    // fallback follows the name at the time of the call.
    EXPECT_EQ(NewsTeamDetailViewController::nameAndTitle("Dana Whitfield").second,
              bundle.infoString("CFBundleName") + "'s News Personality");
    bundle.setInfoOverride("CFBundleName", "QZX News 7");
    const std::string fallback = "QZX News 7's News Personality";
    struct Case {
        const char* name;
        const char* shownName;
        std::string title;
    };
    // The separator is a colon and a space. "Dana Whitfield: Anchor" has one and is split; "A: B:
    // C" has two and stays whole; "Dana:Anchor" lacks the space and has none. An unsplit name,
    // even an empty one, is shown as it is with the fallback title.
    for (const Case& c : {Case{"Dana Whitfield: Anchor", "Dana Whitfield", "Anchor"},
                          Case{"Dana Whitfield", "Dana Whitfield", fallback}, Case{"A: B: C", "A: B: C", fallback},
                          Case{"Dana:Anchor", "Dana:Anchor", fallback}, Case{"", "", fallback}}) {
        SCOPED_TRACE(c.name);
        const auto [name, title] = NewsTeamDetailViewController::nameAndTitle(c.name);
        EXPECT_EQ(name, c.shownName);
        EXPECT_EQ(title, c.title);
    }
}

TEST_F(NewsTeamTest, TheMemberPageShowsTheBioThenTheSocialRowsInTheirOrder) {
    serveDemo();
    // Built directly, without a list request. Pinterest stands before Twitter here while the page
    // shows Twitter first, so the order of the rows is the page's own.
    auto member = NewsTeamMember::newsTeamMemberWithData(
        {{"id", "7"},
         {"name", "Ana Ruiz: Morning Anchor"},
         {"bio", "<p><strong>Morning Anchor</strong></p><p>Ana runs the half marathon.</p>"},
         {"image_url", engineServices_->baseUrl() + "/images/team/3.png"},
         {"pintrest_account", "https://pinterest.example/ana"},
         {"twitter_handle", "  https://twitter.example/ana\n"},
         {"custom_background", "team_header"}});
    auto detail = app::BaseViewController::baseViewController<NewsTeamDetailViewController>(context());
    // The member is set before the window shows the page that is filled from it.
    detail->setMember(member);
    stack_ = std::make_shared<platform::ui::NavigationController>(detail);
    window_ = std::make_shared<platform::ui::Window>(platform::ui::Screen::main().bounds());
    window_->setRootViewController(stack_);
    window_->makeKeyAndVisible();
    advance(1);
    // 375 - 0.53 x 375 = 375 - 198.75 = 176.25.
    EXPECT_DOUBLE_EQ(detail->photoImageSize(), 375 - 0.53 * 375);
    EXPECT_EQ(detail->photoView()->frame().y(), 20);
    EXPECT_TRUE(detail->bioWebView()->isHidden()) << "hidden while the biography loads";
    // The rows stand below the biography, and its height is not known until it has loaded.
    EXPECT_TRUE(detail->socialButtonArray().empty());
    ASSERT_TRUE(runUntil([&] { return !detail->bioWebView()->isHidden() && detail->photoImageView()->image(); }, 60));
    // Inline styles are dropped from the biography's markup before it is shown.
    EXPECT_EQ(detail->bioHTML("<b style=\"x\">A</b>").find("style=\"x\""), std::string::npos);

    ASSERT_EQ(detail->socialButtonArray().size(), 2u);
    const auto bio = detail->bioWebView()->frame();
    const auto& twitter = detail->socialButtonArray()[0];
    const auto& pinterest = detail->socialButtonArray()[1];
    // The two bounds show that the row follows the measured height of the text: more than 20 and
    // less than 200 points below the biography's top.
    EXPECT_GT(twitter->frame().y(), bio.y() + 20) << "below the biography's text";
    EXPECT_LT(twitter->frame().y(), bio.y() + 200) << "the text is short";
    // Neighbouring rows overlap by 10 points, and the scrolled content ends at the bottom of the
    // last one.
    EXPECT_EQ(pinterest->frame().y(), twitter->frame().maxY() - 10);
    EXPECT_EQ(detail->contentScrollView()->contentSize().height, pinterest->frame().maxY());
    // The page is drawn again at its new height.
    window_->layoutIfNeeded();
    ASSERT_TRUE(runUntil([&] { return !detail->bioWebView()->isBusy(); }));
    advance(1);
    window_->layoutIfNeeded();
    // The layout just above can set off another drawing, so the wait is repeated before the
    // picture is compared.
    ASSERT_TRUE(runUntil([&] { return !detail->bioWebView()->isBusy(); }));
    expectGolden("app/news_team_member");

    // The action takes the button that was tapped, which is the first subview of its row.
    auto* button = dynamic_cast<platform::ui::Button*>(twitter->subviews().front().get());
    ASSERT_TRUE(button);
    detail->socialButtonAction(*button);
    advance(1);
    auto* page = dynamic_cast<app::WebViewViewController*>(stack_->topViewController());
    ASSERT_TRUE(page);
    // The handle was given with two leading spaces and a line break at its end.
    EXPECT_EQ(page->url(), "https://twitter.example/ana") << "the address opens trimmed";
    EXPECT_FALSE(page->hideToolbar());
    EXPECT_EQ(page->navigationItem().title(), "Twitter") << "titled by the row's network";
}

}  // namespace
