/*
 * Counts a display link's callbacks while the fixture moves time forward with advance(), through
 * pausing, changes of interval, invalidation and a link released from within its own callback. The
 * loop's timer count then shows whether anything is still scheduled.
 */
#include <gtest/gtest.h>

#include "platform/gl/DisplayLink.hpp"
#include "support/MainLoopTest.hpp"

namespace {

using platform::gl::DisplayLink;

class DisplayLinkTest : public testing_support::MainLoopTest {};

TEST_F(DisplayLinkTest, CallsEveryFrameIntervalRefreshesWhileUnpaused) {
    int calls = 0;
    double duration = 0;
    auto link = DisplayLink::create([&](DisplayLink& l) {
        ++calls;
        duration = l.duration();
    });
    link->setFrameInterval(2);
    link->addToRunLoop(loop());
    advance(1.0);
    EXPECT_EQ(0, calls) << "made paused";

    link->setPaused(false);
    advance(1.0);
    // An interval of 2 at 60 refreshes a second gives 30 calls, while the duration stays that of
    // one refresh, 1/60 s.
    EXPECT_EQ(30, calls);
    EXPECT_DOUBLE_EQ(1.0 / 60, duration);
    EXPECT_NEAR(2.0, link->timestamp(), 1e-6);

    link->setPaused(true);
    advance(1.0);
    EXPECT_EQ(30, calls);

    link->setPaused(false);
    link->setFrameInterval(1);
    advance(0.5);
    EXPECT_EQ(60, calls);

    link->invalidate();
    advance(1.0);
    EXPECT_EQ(60, calls);
    EXPECT_EQ(0u, loop().timerCount());
}

TEST_F(DisplayLinkTest, ALinkDroppedByItsOwnCallbackStopsCleanly) {
    int calls = 0;
    std::shared_ptr<DisplayLink> owned = DisplayLink::create([&](DisplayLink&) {
        ++calls;
        // Gives up the test's reference while the callback is still running.
        owned.reset();
    });
    owned->addToRunLoop(loop());
    owned->setPaused(false);
    advance(1.0);
    EXPECT_EQ(1, calls);
    EXPECT_EQ(0u, loop().timerCount());
}

}  // namespace
