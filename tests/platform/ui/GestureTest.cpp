/*
 * Drives gesture recognizers with simulated touches on a window and checks which of them report,
 * in what order and with what values. Recognizers sit on a panel inside the window, or on a page
 * within it, and their actions append to a shared log or bump a counter, which the tests compare
 * after the touches have been played. Tests that reuse the log clear it between gestures, and
 * recognizers that would add entries to a later gesture are removed first. Time matters as much as
 * position here: taps, presses and swipes are told apart by how long they last or how far apart
 * they come.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTest.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Geometry.hpp"
#include "platform/ui/GestureRecognizer.hpp"
#include "platform/ui/Window.hpp"

using namespace platform::ui;

namespace {

class GestureTest : public ui_test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        window = std::make_shared<Window>(Rect{0, 0, 320, 480});
        // The panel stops at y = 400, so touches meant for its recognizers must stay above that
        // line.
        panel = std::make_shared<View>(Rect{0, 0, 320, 400});
        window->addSubview(panel);
    }
    // Creates a recognizer on the panel whose action logs "name:state". The state is used as an
    // index into the table of words, so the table must keep the order of the State enumerators.
    // The name is captured by value because the action runs long after this call returns.
    template <class R>
    std::shared_ptr<R> attach(const std::string& name) {
        auto r = std::make_shared<R>([this, name](GestureRecognizer& g) {
            static const char* states[] = {"possible", "began", "changed", "ended", "cancelled", "failed"};
            log.push_back(name + ":" + states[static_cast<int>(g.state())]);
        });
        panel->addGestureRecognizer(r);
        return r;
    }
    std::shared_ptr<Window> window;
    std::shared_ptr<View> panel;
    std::vector<std::string> log;
};

// A single tap that depends on a double tap can report only once the double tap has failed, which
// takes the tap interval to run out. The first half lets it run out; the second taps again after
// 0.1, two points away, which still counts as the second tap.
TEST_F(GestureTest, SingleTapWaitsForTheDoubleTapToFail) {
    auto single = attach<TapGestureRecognizer>("single");
    auto twice = attach<TapGestureRecognizer>("double");
    twice->numberOfTapsRequired = 2;
    single->requireGestureRecognizerToFail(twice);

    window->tapAt({100, 100});
    EXPECT_TRUE(log.empty());
    advance(TapGestureRecognizer::kTapInterval + 0.01);
    EXPECT_EQ(log, (std::vector<std::string>{"single:ended"}));

    log.clear();
    window->tapAt({100, 100});
    advance(0.1);
    window->tapAt({102, 101});
    advance(1);
    EXPECT_EQ(log, (std::vector<std::string>{"double:ended"}));
    // The double tap's success makes the single tap fail, and it must be back at Possible to take
    // part in the next touch.
    EXPECT_EQ(single->state(), GestureRecognizer::State::Possible);
}

TEST_F(GestureTest, ContinuousGesturesReportTheirStates) {
    auto press = attach<LongPressGestureRecognizer>("press");
    window->longPressAt({50, 50}, 0.8);
    EXPECT_EQ(log, (std::vector<std::string>{"press:began", "press:ended"}));
    log.clear();
    window->longPressAt({50, 50}, 0.2);
    EXPECT_TRUE(log.empty());
    // Left attached, the press recognizer could also log during the pan and pinch below, whose
    // entries are checked exactly or by first and last.
    panel->removeGestureRecognizer(press.get());

    auto pan = attach<PanGestureRecognizer>("pan");
    Point translation;
    pan->addTarget([&](GestureRecognizer& g) {
        translation = static_cast<PanGestureRecognizer&>(g).translationInView(panel.get());
    });
    // Four steps give five reports: the first move begins the pan, three more change it, and
    // lifting ends it. The translation is the full 100 points, counted from where the finger
    // landed.
    window->swipe({100, 100}, {100, 200}, 0.4, 4);
    EXPECT_EQ(log, (std::vector<std::string>{"pan:began", "pan:changed", "pan:changed", "pan:changed", "pan:ended"}));
    EXPECT_EQ(translation, (Point{0, 100}));
    panel->removeGestureRecognizer(pan.get());

    log.clear();
    auto pinch = attach<PinchGestureRecognizer>("pinch");
    double scale = 0;
    // A second target runs beside the logging action. Finger spread goes from 100 to 200, so the
    // final scale is 2.
    pinch->addTarget([&](GestureRecognizer& g) { scale = static_cast<PinchGestureRecognizer&>(g).scale(); });
    window->pinch({160, 200}, 100, 200, 0.3, 4);
    EXPECT_EQ(log.front(), "pinch:began");
    EXPECT_EQ(log.back(), "pinch:ended");
    EXPECT_DOUBLE_EQ(scale, 2);
}

// Directions are bits that can be combined: with right and down both allowed, a move of 10 across
// and 100 down is accepted as down.
TEST_F(GestureTest, SwipesRecognizeOnlyTheirDirection) {
    struct Case {
        unsigned direction;
        Point from, to;
        double duration;
        bool recognized;
    } cases[] = {
        {SwipeDirectionLeft, {200, 100}, {100, 100}, 0.2, true},
        {SwipeDirectionLeft, {100, 100}, {200, 100}, 0.2, false},
        {SwipeDirectionRight | SwipeDirectionDown, {100, 100}, {110, 200}, 0.2, true},
        {SwipeDirectionLeft, {200, 100}, {100, 100}, 2.0, false},  // too slow
        {SwipeDirectionUp, {100, 100}, {100, 110}, 0.2, false},    // too short
    };
    for (const auto& c : cases) {
        auto swipe = attach<SwipeGestureRecognizer>("swipe");
        swipe->direction = c.direction;
        log.clear();
        window->swipe(c.from, c.to, c.duration, 5);
        EXPECT_EQ(!log.empty(), c.recognized) << c.direction << " " << c.to.x << "," << c.to.y;
        panel->removeGestureRecognizer(swipe.get());
    }
}

// A busy loop gets to a quick swipe's moves late: each move keeps the time the finger made it,
// so the swipe is still quick enough to be one.
TEST_F(GestureTest, ASwipeDeliveredLateIsStillASwipe) {
    auto swipe = attach<SwipeGestureRecognizer>("swipe");
    swipe->direction = SwipeDirectionLeft;
    // This repeating callback moves the clock on by 0.3 whenever it runs, so a swipe meant to last
    // 0.2 is handled far later than its own timestamps say.
    auto busy = platform::RunLoop::main().schedule(platform::seconds(0.01), platform::seconds(0.01),
                                                   [this] { clock_->advance(platform::seconds(0.3)); });
    const auto before = loop().now();
    window->swipe({200, 100}, {100, 100}, 0.2, 5);
    // Cancelled before the ASSERT, which can leave the test early: the callback captures the
    // fixture and must not outlive it.
    platform::RunLoop::main().cancel(busy);
    ASSERT_GT(loop().now() - before, platform::seconds(SwipeGestureRecognizer::kMaximumDuration))
        << "the loop must have run late for this to test anything";
    EXPECT_EQ(log, std::vector<std::string>{"swipe:ended"});
}

TEST_F(GestureTest, ButtonsKeepTheirTapsAndRecognizersCancelViewTouches) {
    auto tap = attach<TapGestureRecognizer>("banner");
    auto button = Button::create(Button::Type::System, {20, 20, 100, 40});
    button->setTitle("Play");
    int pressed = 0, cancelled = 0;
    button->addTarget([&](Control&) { ++pressed; }, ControlEventTouchUpInside);
    button->addTarget([&](Control&) { ++cancelled; }, ControlEventTouchCancel);
    panel->addSubview(button);
    // The button lies inside the panel, yet its tap does not reach the panel's recognizer, so the
    // log stays empty. The tap at (200, 300) misses the button and does reach it.
    ASSERT_TRUE(window->tapText("Play"));
    EXPECT_EQ(pressed, 1);
    EXPECT_TRUE(log.empty());
    window->tapAt({200, 300});
    EXPECT_EQ(log, (std::vector<std::string>{"banner:ended"}));

    // A pan over the button takes the touches away from it.
    auto pan = attach<PanGestureRecognizer>("pan");
    // Once the pan is recognized, the button gets a cancel instead of a touch up, so `pressed`
    // stays at 1.
    window->swipe({50, 40}, {50, 140}, 0.2, 4);
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(cancelled, 1);
    pan->setCancelsTouchesInView(false);
    window->swipe({50, 40}, {52, 45}, 0.2, 2);  // stays within the button's slop
    EXPECT_EQ(pressed, 2);
}

// A view destroyed in the middle of its own pan (a pager releasing the page whose content the
// finger still drags) hears nothing more: the pan's actions would reach a view that is gone.
TEST_F(GestureTest, AViewDestroyedDuringItsPanHearsNoMore) {
    auto page = std::make_shared<View>(Rect{0, 0, 320, 400});
    panel->addSubview(page);
    // The finger lands on the page's content, which the touch keeps; nothing keeps the page.
    page->addSubview(std::make_shared<View>(Rect{0, 0, 320, 400}));
    int pans = 0;
    auto pan = std::make_shared<PanGestureRecognizer>([&pans](GestureRecognizer&) { ++pans; });
    page->addGestureRecognizer(pan);

    window->touchesDown({{100, 300}});
    window->touchesMove({{100, 250}});
    window->touchesMove({{100, 200}});
    ASSERT_GT(pans, 0);
    const int heard = pans;
    page->removeFromSuperview();
    // Removal dropped the panel's reference and this drops the last one, so the page dies with the
    // finger still down. The test holds `pan` itself, which is why it can still ask for its view,
    // now null.
    page.reset();

    window->touchesMove({{100, 150}});
    window->touchesUp();
    EXPECT_EQ(pans, heard);
    EXPECT_EQ(pan->view(), nullptr);
}

}  // namespace
