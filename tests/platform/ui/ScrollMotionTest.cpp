/*
 * Drives the scrolling arithmetic directly, without a view or a clock. A motion is built from an
 * offset, a velocity, the limits, the bounce flag and a page length, then stepped until it rests;
 * the static functions for page targets and drags are checked by their results alone.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "platform/ui/ScrollMotion.hpp"

using platform::ui::ScrollMotion;

namespace {

// The 600 frames stand for ten seconds, so a motion that does not come to rest fails the test
// instead of looping for good.
double settle(ScrollMotion& motion) {
    for (int frame = 0; frame < 600 && !motion.isFinished(); ++frame) motion.step(1.0 / 60);
    EXPECT_TRUE(motion.isFinished());
    return motion.offset();
}

}  // namespace

TEST(ScrollMotion, PagingSettlesOnThePageTheFlickChose) {
    const ScrollMotion::Limits limits{0, 1280};  // five pages of 320
    // At rest the nearer page wins: 200 is past the half way mark of 160 and goes to 320. A flick
    // from 340 at 900 goes on to 640, but one from 1280 stays on the last page.
    struct Case {
        double offset, velocity, page;
    } cases[] = {
        {100, 0, 0},    {200, 0, 320},      {340, 0, 320},  {340, 900, 640}, {600, -900, 320},
        {50, 400, 320}, {1280, 2000, 1280}, {-30, -500, 0}, {1300, 0, 1280},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(ScrollMotion::pageTarget(c.offset, c.velocity, limits, 320), c.page)
            << c.offset << " at " << c.velocity;
        ScrollMotion motion(c.offset, c.velocity, limits, true, 320);
        EXPECT_DOUBLE_EQ(settle(motion), c.page);
    }
}

TEST(ScrollMotion, FreeGlideDeceleratesAndComesBackInsideTheLimits) {
    const ScrollMotion::Limits limits{0, 1000};
    ScrollMotion slow(100, 1000, limits, true, 0);
    const double end = settle(slow);
    // The glide covers about v / (1000 ln(1/rate)) ≈ 500 points.
    EXPECT_NEAR(end, 100 + 1000 / (1000 * -std::log(ScrollMotion::decelerationRate)), 5);

    // At this speed the glide would cover about 2000 points, with only 100 left before the edge.
    ScrollMotion past(900, 4000, limits, true, 0);
    double farthest = 0;
    for (int frame = 0; frame < 600 && !past.isFinished(); ++frame) farthest = std::max(farthest, past.step(1.0 / 60));
    EXPECT_GT(farthest, 1000);  // overshoots, then bounces back
    EXPECT_DOUBLE_EQ(past.offset(), 1000);

    ScrollMotion stiff(900, 4000, limits, false, 0);
    EXPECT_DOUBLE_EQ(settle(stiff), 1000);

    ScrollMotion pulled(-80, 0, limits, true, 0);
    EXPECT_DOUBLE_EQ(settle(pulled), 0);
}

TEST(ScrollMotion, DraggingPastAnEdgeResistsOrStops) {
    const ScrollMotion::Limits limits{0, 500};
    EXPECT_DOUBLE_EQ(ScrollMotion::dragOffset(100, 50, limits, true), 150);
    // Past the edge the content follows at half the finger's distance, so -40 gives -20; without
    // bouncing it stays at 0.
    EXPECT_DOUBLE_EQ(ScrollMotion::dragOffset(0, -40, limits, true), -20);
    EXPECT_DOUBLE_EQ(ScrollMotion::dragOffset(0, -40, limits, false), 0);
    EXPECT_DOUBLE_EQ(ScrollMotion::dragOffset(490, 40, limits, false), 500);
}
