/*
 * Checks how a window judges whether a view can be seen: covered by something above it, outside
 * the window or clipped away, or visible. The fixture puts one headline on a page; the cases then
 * lay a view over it, move it, scroll a row or show an alert, and ask VisibilityMap for the
 * verdict. The same verdict has to show in the window's own tools, so text searches pass over what
 * cannot be seen and the text and JSON dumps mark it.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "UiTest.hpp"
#include "platform/ui/AlertView.hpp"
#include "platform/ui/Color.hpp"
#include "platform/ui/Geometry.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/ScreenVisibility.hpp"
#include "platform/ui/ScrollView.hpp"
#include "platform/ui/Window.hpp"

using namespace platform::ui;

namespace {

/// A window with a headline on a page; each case lays something over it or moves it away.
class ScreenVisibilityTest : public ui_test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        window = std::make_shared<Window>(Rect{0, 0, 320, 480});
        page = std::make_shared<View>(window->bounds());
        page->setBackgroundColor(Color::white());
        headline = std::make_shared<Label>(Rect{20, 100, 280, 30});
        headline->setText("Farmers market moves indoors");
        page->addSubview(headline);
        window->addSubview(page);
        window->makeKeyAndVisible();
    }
    // The cover goes into the window after the page, which makes it a later sibling that lies
    // above the page and its headline. The caller keeps the returned view to fade it or take it
    // off again.
    std::shared_ptr<View> layOver(Rect frame, Color background) {
        auto cover = std::make_shared<View>(frame);
        cover->setBackgroundColor(background);
        window->addSubview(cover);
        return cover;
    }
    // A new map is built for each question, so the answer follows the frames, alphas and subviews
    // of that moment.
    ScreenVisibility headlineVisibility() { return VisibilityMap(*window).of(*headline); }

    std::shared_ptr<Window> window;
    std::shared_ptr<View> page;
    std::shared_ptr<Label> headline;
};

TEST_F(ScreenVisibilityTest, OnlyAWholeOpaqueViewAboveCoversAView) {
    // The headline spans y 100 to 130. The bar from 90 to 140 hides all of it, while the one 25
    // high ends at 115 and leaves the lower 15 points in sight, which is enough to count as
    // visible.
    struct Case {
        const char* what;
        Rect frame;
        Color background;
        double alpha;
        ScreenVisibility expected;
    } cases[] = {
        {"a splash over the whole screen", {0, 0, 320, 480}, Color::white(), 1, ScreenVisibility::Covered},
        {"an opaque bar over the headline only", {0, 90, 320, 50}, Color::black(), 1, ScreenVisibility::Covered},
        {"a bar over half the headline", {0, 90, 320, 25}, Color::black(), 1, ScreenVisibility::Visible},
        {"a translucent background", {0, 0, 320, 480}, Color::black().withAlpha(0.5), 1, ScreenVisibility::Visible},
        {"an opaque view faded out half", {0, 0, 320, 480}, Color::black(), 0.5, ScreenVisibility::Visible},
        {"a clear view", {0, 0, 320, 480}, Color::clear(), 1, ScreenVisibility::Visible},
    };
    for (const auto& c : cases) {
        auto cover = layOver(c.frame, c.background);
        // The view's alpha is varied apart from its background's alpha, because either one alone
        // lets the headline show through.
        cover->setAlpha(c.alpha);
        EXPECT_EQ(headlineVisibility(), c.expected) << c.what;
        EXPECT_EQ(window->findViewWithText("Farmers market moves indoors") != nullptr,
                  c.expected == ScreenVisibility::Visible)
            << c.what;
        // Without this the covers would pile up, and the splash of the first case would still hide
        // the headline in the later ones.
        cover->removeFromSuperview();
    }
    // A view's own opaque subviews are part of it, not a cover.
    auto backdrop = std::make_shared<View>(headline->bounds());
    backdrop->setBackgroundColor(Color::white());
    headline->addSubview(backdrop);
    EXPECT_EQ(headlineVisibility(), ScreenVisibility::Visible);
}

TEST_F(ScreenVisibilityTest, AViewOutsideTheWindowOrClippedAwayIsNotVisible) {
    // The window is 320 wide, so a frame that starts at x 340 lies wholly to its right.
    headline->setFrame({340, 100, 280, 30});
    EXPECT_EQ(headlineVisibility(), ScreenVisibility::OutsideWindow);
    headline->setFrame({20, 100, 280, 30});

    auto scroll = std::make_shared<ScrollView>(Rect{0, 0, 320, 200});
    scroll->setClipsToBounds(true);
    scroll->setContentSize({320, 1000});
    auto row = std::make_shared<Label>(Rect{20, 600, 280, 30});
    row->setText("High school adds welding");
    scroll->addSubview(row);
    window->addSubview(scroll);
    EXPECT_EQ(VisibilityMap(*window).of(*row), ScreenVisibility::OutsideWindow);
    EXPECT_EQ(window->findViewContainingText("welding"), nullptr);
    // The row sits at y 600 in the content. At offset 500 it is drawn at 100 to 130, inside the
    // 200 points that the scroll view shows.
    scroll->setContentOffset({0, 500});
    EXPECT_EQ(VisibilityMap(*window).of(*row), ScreenVisibility::Visible);
    EXPECT_NE(window->findViewContainingText("welding"), nullptr);
}

TEST_F(ScreenVisibilityTest, DumpsMarkWhatAUserCannotSeeAndAnAlertCoversTheScreen) {
    auto alert = AlertView::create("Connection lost", "", {}, "OK");
    alert->show();
    const auto text = window->dumpText();
    EXPECT_NE(text.find("\"Farmers market moves indoors\" (covered)"), std::string::npos) << text;
    // The line break right after the closing quote proves that the alert's own text carries no
    // mark.
    EXPECT_NE(text.find("\"Connection lost\"\n"), std::string::npos) << text;
    const auto json = window->dumpJson();
    // The page is the window's first child and the headline the page's first, in the order SetUp
    // added them.
    const auto& headlineNode = json["children"][0]["children"][0];
    EXPECT_EQ(headlineNode["text"], "Farmers market moves indoors");
    EXPECT_EQ(headlineNode["visibility"], "covered");
    // The window itself is in sight, and its node has no visibility key at all.
    EXPECT_FALSE(json.contains("visibility"));
    EXPECT_EQ(window->findViewWithText("Farmers market moves indoors"), nullptr);
    EXPECT_NE(window->findViewWithText("OK"), nullptr);

    alert->dismissWithClickedButtonIndex(0, false);
    EXPECT_EQ(window->dumpText().find("(covered)"), std::string::npos);
}

}  // namespace
