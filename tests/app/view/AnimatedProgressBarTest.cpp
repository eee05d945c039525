/*
 * Checks a progress bar made of coloured stripes that sweep across it in turn, each covering the
 * one before. The tests build a bar, move the run loop's clock forward by hand and read where the
 * stripes stand at that moment, so no test waits for real time. Every advance is relative to the
 * one before, and the comments beside them give the running total since the start.
 */
#include "app/view/AnimatedProgressBar.hpp"

#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ui/Geometry.hpp"
#include "support/MainLoopTest.hpp"

using app::AnimatedProgressBar;
using platform::ui::Color;
using platform::ui::Rect;

namespace {

class AnimatedProgressBarTest : public testing_support::MainLoopTest {
protected:
    // The bar is 200 wide with two colours and a duration of 1 second. The expected times and
    // positions in the tests all follow from these numbers.
    std::shared_ptr<AnimatedProgressBar> make(std::int32_t direction, bool autoStart = false) {
        return AnimatedProgressBar::animatedProgressBarWithFrame(Rect(0, 100, 200, 4), {Color::red(), Color::white()},
                                                                 1.0, direction, autoStart);
    }
    // Reads the frame as it is at the clock's present moment, which is what shows a sweep that is
    // only partly done. It is in the bar's own coordinates, so y is 0 although the bar itself lies
    // at 100.
    static Rect shown(const app::BarPtr& bar) { return bar->view()->presentationFrame(); }
};

TEST_F(AnimatedProgressBarTest, InvalidSettingsGiveNoBar) {
    struct Case {
        std::vector<Color> colors;
        double speed;
    };
    const std::vector<Case> cases = {
        {{}, 1},
        {{Color::red()}, 1},
        {{Color::red(), Color::white()}, 0},
        {{Color::red(), Color::white()}, -1},
        {{Color::red(), Color::white()}, std::numeric_limits<double>::quiet_NaN()},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(AnimatedProgressBar::animatedProgressBarWithFrame(Rect(0, 0, 100, 4), c.colors, c.speed, 2, true));
    }
}

TEST_F(AnimatedProgressBarTest, StripesComeInPairsWithStaggeredDelays) {
    auto bar = make(AnimatedProgressBar::kDirectionCenter);
    ASSERT_TRUE(bar);
    EXPECT_FALSE(bar->isRunning());
    EXPECT_EQ(bar->startX(), 100);
    // Each colour has two stripes, and stripe i starts after (i + 1) * 0.5 seconds. The four
    // starts fill one period of 2 seconds, after which stripe 0 is due again at 2.5.
    const std::vector<double> delays = {0.5, 1.0, 1.5, 2.0};
    const std::vector<Color> colors = {Color::red(), Color::white(), Color::red(), Color::white()};
    ASSERT_EQ(bar->colorBars().size(), 4u);
    for (int i = 0; i < 4; ++i) {
        const auto& stripe = bar->colorBars()[i];
        EXPECT_EQ(stripe->barID(), i);
        EXPECT_DOUBLE_EQ(stripe->delay(), delays[i]);
        EXPECT_EQ(stripe->duration(), 1.0);
        EXPECT_EQ(stripe->color(), colors[i]);
        EXPECT_EQ(stripe->view()->backgroundColor(), colors[i]);
        EXPECT_EQ(stripe->view()->frame(), Rect(100, 0, 0, 4));
    }
    // Views were added A, B per colour; the list is ordered by id.
    EXPECT_EQ(bar->subviews()[1], bar->colorBars()[2]->view());
    EXPECT_EQ(bar->colorBars()[0]->description(),
              "Bar { barID: 0, view:<View [100 0 0 4]>; color:#ff0000; duration:1.000000; delay:0.500000 }");
}

TEST_F(AnimatedProgressBarTest, SweepsGrowFromTheCentreOnTheRunLoopClock) {
    auto bar = make(AnimatedProgressBar::kDirectionCenter, true);
    ASSERT_TRUE(bar->isRunning());
    const auto& first = bar->colorBars()[0];
    const auto& second = bar->colorBars()[1];

    advance(0.49);
    // Before its delay of 0.5 is over, a stripe has no width and sits at the centre.
    EXPECT_EQ(shown(first), Rect(100, 0, 0, 4));
    advance(0.26);  // 0.75: first stripe half-way through its first sweep, on top
    Rect mid = shown(first);
    // The width is only bounded and not compared with 100, so the test does not depend on the pace
    // of the animation; the midpoint staying at 100 shows that both sides grow alike.
    EXPECT_GT(mid.width(), 0);
    EXPECT_LT(mid.width(), 200);
    EXPECT_DOUBLE_EQ(mid.midX(), 100);
    EXPECT_EQ(bar->subviews().back(), first->view());

    advance(0.25);  // 1.0: the second stripe starts and lies on top
    EXPECT_EQ(bar->subviews().back(), second->view());
    advance(0.5);  // 1.5: first sweep over, the stripe covers the bar
    EXPECT_EQ(shown(first), Rect(0, 0, 200, 4));
    advance(0.99);  // 2.49: still covering, waiting its turn
    EXPECT_EQ(shown(first), Rect(0, 0, 200, 4));
    advance(0.26);  // 2.75: swept again from the centre (period 2 s)
    mid = shown(first);
    EXPECT_LT(mid.width(), 200);
    EXPECT_DOUBLE_EQ(mid.midX(), 100);
}

TEST_F(AnimatedProgressBarTest, StopLetsScheduledSweepsRunOnceAndSchedulesNoMore) {
    auto bar = make(AnimatedProgressBar::kDirectionCenter, true);
    // At 1.2 seconds stripes 0 and 1 have begun (0.5 and 1.0), while 2 and 3 still wait for 1.5
    // and 2.0.
    advance(1.2);
    bar->stop();
    EXPECT_FALSE(bar->isRunning());
    advance(1.3);  // 2.5: the last stripe's first sweep (delay 2.0) still runs
    EXPECT_LT(shown(bar->colorBars()[3]).width(), 200);
    // A running bar would begin this stripe's second sweep at 2.5 and shrink it back to the
    // centre; full width shows that stopping cancelled the repeat.
    EXPECT_EQ(shown(bar->colorBars()[0]), Rect(0, 0, 200, 4));  // not swept again
    advance(10);
    for (const auto& stripe : bar->colorBars()) {
        EXPECT_FALSE(stripe->view()->hasAnimations());
        EXPECT_EQ(stripe->view()->frame(), Rect(0, 0, 200, 4));
    }
    bar->start();  // a stopped bar starts again from the delays
    // After the restart 0.75 is again half-way through stripe 0's sweep, so it no longer covers
    // the bar.
    advance(0.75);
    EXPECT_LT(shown(bar->colorBars()[0]).width(), 200);
}

TEST_F(AnimatedProgressBarTest, EdgeDirectionsSweepFromTheirEdge) {
    auto left = make(AnimatedProgressBar::kDirectionLeft, true);
    auto right = make(AnimatedProgressBar::kDirectionRight, true);
    EXPECT_EQ(left->startX(), 0);
    EXPECT_EQ(right->startX(), 200);
    // The steps add up to 0.6, 0.8, 1.3 and 2.3 seconds, which catches stripes before, during and
    // after their sweeps. The starting edge must hold in all of these states, also at zero width.
    for (double t : {0.6, 0.2, 0.5, 1.0}) {
        advance(t);
        for (const auto& stripe : left->colorBars()) EXPECT_EQ(shown(stripe).x(), 0);
        for (const auto& stripe : right->colorBars()) EXPECT_DOUBLE_EQ(shown(stripe).maxX(), 200);
    }
}

}  // namespace
