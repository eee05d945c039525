#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "UiTest.hpp"
#include "platform/ui/BarButtonItem.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Geometry.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/ScrollView.hpp"
#include "platform/ui/SidePanelController.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/Window.hpp"

using namespace platform::ui;

namespace {

class Recorder : public ScrollViewDelegate {
public:
    std::vector<std::string> calls;
    void scrollViewWillBeginDragging(ScrollView&) override { calls.push_back("willBeginDragging"); }
    void scrollViewDidEndDragging(ScrollView&, bool decelerate) override {
        calls.push_back(decelerate ? "didEndDragging decelerate" : "didEndDragging");
    }
    void scrollViewWillBeginDecelerating(ScrollView&) override { calls.push_back("willBeginDecelerating"); }
    void scrollViewDidEndDecelerating(ScrollView&) override { calls.push_back("didEndDecelerating"); }
    void scrollViewDidEndScrollingAnimation(ScrollView&) override { calls.push_back("didEndScrollingAnimation"); }
};

class ScrollViewTest : public ui_test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        window = std::make_shared<Window>(Rect{0, 0, 320, 480});
        window->makeKeyAndVisible();
        scroll = std::make_shared<ScrollView>(Rect{0, 0, 320, 400});
        scroll->setDelegate(recorder);
        window->addSubview(scroll);
    }
    std::shared_ptr<Window> window;
    std::shared_ptr<ScrollView> scroll;
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
};

TEST_F(ScrollViewTest, PagingSnapsToThePageTheDragChose) {
    scroll->setPagingEnabled(true);
    scroll->setContentSize({320 * 4, 400});
    struct Case {
        double from, to, seconds;
        double page;  // the page the content rests on, starting from page 1
    };
    const Case cases[] = {
        {200, 160, 1.0, 1},  // short and slow: back
        {300, 60, 2.0, 2},   // past half way, slowly: next page
        {200, 140, 0.1, 2},  // short but quick: a flick turns the page
        {60, 300, 2.0, 0},   // the other way
        {60, 300, 0.1, 0},   // a quick one the other way
    };
    for (const auto& c : cases) {
        scroll->setContentOffset({320, 0});
        window->swipe({c.from, 200}, {c.to, 200}, c.seconds, 10);
        advance(2);
        EXPECT_EQ(scroll->contentOffset(), (Point{320 * c.page, 0})) << c.from << " -> " << c.to << " in " << c.seconds;
        EXPECT_FALSE(scroll->isDecelerating());
    }
    // The first page does not turn backwards past the start; it bounces home.
    scroll->setContentOffset({0, 0});
    window->swipe({60, 200}, {300, 200}, 0.1, 10);
    advance(2);
    EXPECT_EQ(scroll->contentOffset(), (Point{0, 0}));
}

TEST_F(ScrollViewTest, AFlickDeceleratesOnTheClockAndStopsInsideTheContent) {
    scroll->setContentSize({320, 4000});
    window->swipe({100, 350}, {100, 150}, 0.1, 5);
    EXPECT_TRUE(scroll->isDecelerating());
    const double released = scroll->contentOffset().y;
    advance(0.2);
    const double later = scroll->contentOffset().y;
    EXPECT_GT(later, released);
    advance(10);
    EXPECT_FALSE(scroll->isDecelerating());
    EXPECT_GT(scroll->contentOffset().y, later);
    EXPECT_LE(scroll->contentOffset().y, 3600);
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"willBeginDragging", "didEndDragging decelerate",
                                                         "willBeginDecelerating", "didEndDecelerating"}));

    // Pulled past the top it bounces back; with bouncing off it stops at the edge.
    scroll->setContentOffset({0, 0});
    window->swipe({100, 100}, {100, 300}, 1.0, 10);
    advance(2);
    EXPECT_EQ(scroll->contentOffset().y, 0);
    scroll->setBounces(false);
    window->swipe({100, 100}, {100, 300}, 1.0, 10);
    EXPECT_EQ(scroll->contentOffset().y, 0);
}

TEST_F(ScrollViewTest, ScrollRectToVisibleMovesTheLeastAndAnimatesOnTheClock) {
    scroll->setContentSize({320, 2000});
    scroll->scrollRectToVisible({0, 900, 320, 100}, false);
    EXPECT_EQ(scroll->contentOffset().y, 600);
    scroll->scrollRectToVisible({0, 700, 320, 100}, false);  // already visible
    EXPECT_EQ(scroll->contentOffset().y, 600);
    scroll->scrollRectToVisible({0, 100, 320, 50}, true);
    advance(0.05);
    EXPECT_GT(scroll->contentOffset().y, 100);
    advance(1);
    EXPECT_EQ(scroll->contentOffset().y, 100);
    EXPECT_EQ(recorder->calls.back(), "didEndScrollingAnimation");
}

class Panels : public SidePanelController {
public:
    int centerShown = 0;
    void onCenterPanelShowComplete() override { ++centerShown; }
};

class SidePanelTest : public ui_test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        window = std::make_shared<Window>(Rect{0, 0, 320, 480});
        panels = std::make_shared<Panels>();
        panels->setLeftFixedWidth(160);
        panels->setMaximumAnimationDuration(0.25);
        panels->setBounceOnCenterPanelChange(false);
        panels->setLeftPanel(std::make_shared<ViewController>());
        first = std::make_shared<ViewController>();
        panels->setCenterPanel(std::make_shared<NavigationController>(first));
        panels->addStateObserver([this](SidePanelController::State s) { states.push_back(s); });
        window->setRootViewController(panels);
        window->makeKeyAndVisible();
        window->layoutIfNeeded();
    }
    double centerX() const { return panels->centerPanel()->view()->superview()->presentationFrame().x(); }

    std::shared_ptr<Window> window;
    std::shared_ptr<Panels> panels;
    std::shared_ptr<ViewController> first;
    std::vector<SidePanelController::State> states;
};

TEST_F(SidePanelTest, SlidesTheCentreOnTheClockAndReportsEveryChange) {
    using State = SidePanelController::State;
    ASSERT_EQ(first->navigationItem().leftBarButtonItems().size(), 1u);
    EXPECT_EQ(panels->state(), State::CenterVisible);

    panels->toggleLeftPanel();
    EXPECT_EQ(panels->state(), State::LeftVisible);
    advance(0.1);
    EXPECT_GT(centerX(), 0);
    EXPECT_LT(centerX(), 160);
    advance(0.2);
    EXPECT_EQ(centerX(), 160);

    // A slide cut short goes back in the part of the longest time its distance needs.
    panels->showCenterPanelAnimated(true);
    advance(0.1);
    const double x = centerX();
    ASSERT_GT(x, 20);
    panels->showLeftPanelAnimated(true);
    const double needed = 0.25 * (160 - x) / 160;
    advance(needed - 0.02);
    EXPECT_LT(centerX(), 160);
    advance(0.04);
    EXPECT_EQ(centerX(), 160);
    EXPECT_EQ(panels->centerShown, 0);
    panels->setLeftFixedWidth(100);
    panels->showLeftPanelAnimated(false);
    EXPECT_EQ(centerX(), 100);
    panels->setLeftFixedWidth(160);
    panels->showLeftPanelAnimated(false);

    panels->toggleLeftPanel();
    EXPECT_EQ(panels->state(), State::CenterVisible);
    advance(0.1);
    EXPECT_EQ(panels->centerShown, 0);
    advance(0.2);
    EXPECT_EQ(centerX(), 0);
    EXPECT_EQ(panels->centerShown, 1);
    EXPECT_EQ(states,
              (std::vector<State>{State::LeftVisible, State::CenterVisible, State::LeftVisible, State::CenterVisible}));

    // Showing the centre while it shows still completes (the app relies on the hook).
    panels->showCenterPanelAnimated(true);
    EXPECT_EQ(panels->centerShown, 2);
    EXPECT_EQ(states.size(), 4u);

    // A slide cut short by another one hands its completion over.
    panels->showLeftPanelAnimated(true);
    advance(0.1);
    panels->showCenterPanelAnimated(true);
    advance(0.5);
    EXPECT_EQ(panels->centerShown, 3);
    EXPECT_EQ(centerX(), 0);
}

TEST_F(SidePanelTest, ANewCentreGetsTheStandardButtonAndComesForward) {
    panels->showLeftPanelAnimated(false);
    auto own = std::make_shared<ViewController>();
    own->navigationItem().setLeftBarButtonItems({BarButtonItem::withTitle("Mine")});
    panels->setCenterPanel(std::make_shared<NavigationController>(own));
    EXPECT_EQ(own->navigationItem().leftBarButtonItems().size(), 1u);
    EXPECT_EQ(own->navigationItem().leftBarButtonItems()[0]->title(), "Mine");
    advance(0.5);
    EXPECT_EQ(panels->state(), SidePanelController::State::CenterVisible);
    EXPECT_EQ(centerX(), 0);
    EXPECT_TRUE(own->isAppeared());
    EXPECT_FALSE(first->isAppeared());

    // The standard button toggles the left panel.
    auto plain = std::make_shared<ViewController>();
    panels->setCenterPanel(std::make_shared<NavigationController>(plain));
    auto button = plain->navigationItem().leftBarButtonItems().at(0);
    ASSERT_NE(button->image(), nullptr);
    button->trigger();
    EXPECT_EQ(panels->state(), SidePanelController::State::LeftVisible);

    // With bounce on, the centre overshoots before it comes home.
    panels->setBounceOnCenterPanelChange(true);
    advance(1);
    panels->setCenterPanel(std::make_shared<ViewController>());
    advance(0.05);
    double furthest = 0;
    for (int i = 0; i < 20; ++i) {
        furthest = std::max(furthest, centerX());
        advance(0.05);
    }
    EXPECT_GT(furthest, 160);
    EXPECT_EQ(centerX(), 0);
}

// A centre set while the panels themselves slide in (presented a moment ago) appears with
// them, and the one it replaced leaves rather than waiting to appear.
TEST_F(SidePanelTest, ACentreSetWhileThePanelsArePresentedAppearsWithThem) {
    auto presented = std::make_shared<Panels>();
    presented->setLeftPanel(std::make_shared<ViewController>());
    auto before = std::make_shared<ViewController>();
    presented->setCenterPanel(before);
    panels->presentViewController(presented, true);
    ASSERT_TRUE(presented->isAppearing());
    auto after = std::make_shared<ViewController>();
    presented->setCenterPanel(after);
    advance(1);
    EXPECT_TRUE(presented->isAppeared());
    EXPECT_TRUE(after->isAppeared());
    EXPECT_FALSE(before->isAppeared() || before->isAppearing());
}

// The open left panel keeps the page behind it from taps: a tap there only brings the centre
// back. A right swipe on the centre's first screen opens the left panel, but not on a pushed
// screen, nor in a view that scrolls sideways itself.
TEST_F(SidePanelTest, TheOpenLeftPanelTakesTapsOffThePageAndARightSwipeOpensIt) {
    using State = SidePanelController::State;
    int pressed = 0;
    auto button = Button::create(Button::Type::System, {0, 200, 320, 80});
    button->setTitle("Story");
    button->addTarget([&](Control&) { ++pressed; }, ControlEventTouchUpInside);
    first->view()->addSubview(button);
    auto strip = std::make_shared<ScrollView>(Rect{0, 350, 320, 60});
    strip->setContentSize({960, 60});
    first->view()->addSubview(strip);

    panels->showLeftPanelAnimated(false);
    window->tapAt({250, 240});
    advance(0.5);
    EXPECT_EQ(pressed, 0) << "the tap reached the page behind the open panel";
    EXPECT_EQ(panels->state(), State::CenterVisible);
    window->tapAt({250, 240});
    EXPECT_EQ(pressed, 1) << "with the panel closed the page takes taps again";

    window->swipe({40, 240}, {220, 240}, 0.2, 8);
    advance(0.5);
    EXPECT_EQ(panels->state(), State::LeftVisible);
    window->swipe({300, 240}, {200, 240}, 0.2, 8);
    advance(0.5);
    EXPECT_EQ(panels->state(), State::CenterVisible);

    window->swipe({40, 380}, {220, 380}, 0.2, 8);
    advance(0.5);
    EXPECT_EQ(panels->state(), State::CenterVisible) << "the sideways strip takes its own swipe";

    static_cast<NavigationController&>(*panels->centerPanel())
        .pushViewController(std::make_shared<ViewController>(), false);
    window->swipe({40, 240}, {220, 240}, 0.2, 8);
    advance(0.5);
    EXPECT_EQ(panels->state(), State::CenterVisible) << "a pushed screen keeps right swipes";
}

// A view that takes drags of its own wins them over the pans and swipes of the views around
// it: a map (a pan that allows others beside it) and a slider keep their drags from the page
// that scrolls around them and from the side panel's right swipe; a drag that starts on no
// such view still scrolls the page or opens the left panel.
TEST_F(SidePanelTest, AViewThatTakesDragsOfItsOwnWinsThemOverThePageAndThePanelAroundIt) {
    using State = SidePanelController::State;
    auto page = std::make_shared<ScrollView>(Rect{0, 64, 320, 416});
    page->setContentSize({320, 1000});
    first->view()->addSubview(page);
    int mapPans = 0;
    auto map = std::make_shared<View>(Rect{0, 0, 320, 100});
    auto pan = std::make_shared<PanGestureRecognizer>([&](GestureRecognizer& r) {
        if (r.state() == GestureRecognizer::State::Began) ++mapPans;
    });
    pan->shouldRecognizeSimultaneously = [](GestureRecognizer&, GestureRecognizer&) { return true; };
    map->addGestureRecognizer(pan);
    page->addSubview(map);
    auto slider = std::make_shared<Slider>(Rect{20, 110, 280, 34});
    page->addSubview(slider);

    struct Case {
        const char* what;
        Point from, to;
        int mapPans;
        bool sliderMoved, pageScrolled, panelOpened;
    };
    const Case cases[] = {
        {"a right drag on the map", {40, 114}, {240, 114}, 1, false, false, false},
        {"an upward drag on the map", {160, 150}, {160, 80}, 1, false, false, false},
        {"a right drag on the slider", {36, 191}, {236, 191}, 0, true, false, false},
        {"an upward drag below them", {160, 460}, {160, 300}, 0, false, true, false},
        {"a right drag below them", {40, 460}, {240, 460}, 0, false, false, true},
    };
    for (const auto& c : cases) {
        mapPans = 0;
        slider->setValue(0);
        page->setContentOffset({0, 0});
        panels->showCenterPanelAnimated(false);
        window->swipe(c.from, c.to, 0.2, 8);
        advance(1);
        EXPECT_EQ(mapPans, c.mapPans) << c.what;
        EXPECT_EQ(slider->value() > 0, c.sliderMoved) << c.what;
        EXPECT_EQ(page->contentOffset().y > 0, c.pageScrolled) << c.what;
        EXPECT_EQ(panels->state() == State::LeftVisible, c.panelOpened) << c.what;
    }
}

}  // namespace
