/*
 * Tests how a run loop mixes file descriptors, slice hooks, posted tasks and timers. A pipe stands
 * in for an outside event: a byte written to one end makes the other ready, and the registered
 * callback drains it. Slice hooks run as the loop turns and return the delay until they want
 * another slice, or nothing, which lets the tests count turns. The first tests build their own
 * loop on the real clock, while the last uses the fixture's main loop, whose clock moves by
 * advance.
 */
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/foundation/RunLoop.hpp"
#include "support/MainLoopTest.hpp"

using platform::seconds;

namespace {

/// A pipe closed at the end of the test.
struct Pipe {
    // EXPECT rather than ASSERT, because a fatal assertion returns from its function and cannot be
    // used in a constructor.
    Pipe() { EXPECT_EQ(::pipe(fds), 0); }
    ~Pipe() {
        ::close(fds[0]);
        ::close(fds[1]);
    }
    void write(char c) const { ASSERT_EQ(::write(fds[1], &c, 1), 1); }
    // Call it only when the pipe is ready, since read blocks on an empty pipe whose write end is
    // open. The tests write single bytes, so one read of 16 empties it; bytes left behind would
    // keep the descriptor ready.
    std::string drain() const {
        char buffer[16];
        auto n = ::read(fds[0], buffer, sizeof buffer);
        return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
    }
    int fds[2] = {-1, -1};
};

}  // namespace

TEST(RunLoopSourceTest, AReadyDescriptorWakesTheSleepingLoop) {
    platform::RunLoop loop;  // real clock, nothing scheduled: it sleeps until the pipe is ready
    Pipe pipe;
    std::string got;
    loop.addFileDescriptor(pipe.fds[0], POLLIN, [&](short revents) {
        EXPECT_TRUE(revents & POLLIN);
        got += pipe.drain();
    });
    int turns = 0;
    std::promise<void> firstTurn;
    loop.addSlice([&]() -> std::optional<platform::Duration> {
        // A promise can be set only once, hence the check for the first turn.
        if (++turns == 1) firstTurn.set_value();
        return std::nullopt;  // never a reason of its own to wake
    });
    std::thread writer([&] {
        // Holds the byte back until the loop has turned once, so that the pipe is not ready before
        // the loop starts.
        firstTurn.get_future().wait();
        pipe.write('x');
    });
    EXPECT_TRUE(loop.runUntil([&] { return got == "x"; }, seconds(60)));
    writer.join();
    // One turn to start, one sleep that the pipe ends: a loop that polled would turn many times.
    EXPECT_LE(turns, 3);
}

TEST(RunLoopSourceTest, TheWorkCountMovesForTasksTimersAndReadyDescriptorsButNotForIdleTurns) {
    platform::RunLoop loop;
    Pipe pipe;
    loop.addFileDescriptor(pipe.fds[0], POLLIN, [&](short) { pipe.drain(); });
    int turns = 0;
    loop.addSlice([&]() -> std::optional<platform::Duration> {
        ++turns;
        return std::chrono::milliseconds(1);  // turns of its own that run nothing
    });
    ASSERT_TRUE(loop.runUntil([&] { return turns >= 3; }, seconds(60)));
    const auto idle = loop.workCount();
    ASSERT_TRUE(loop.runUntil([&] { return turns >= 6; }, seconds(60)));
    // At least three more turns have passed since idle was taken, yet the count has not moved.
    EXPECT_EQ(loop.workCount(), idle) << "a slice's own wake-ups are not work";

    bool ran = false;
    loop.post([&] { ran = true; });
    loop.schedule(platform::Duration::zero(), platform::Duration::zero(), [] {});
    ASSERT_TRUE(loop.runUntil([&] { return ran && loop.timerCount() == 0; }, seconds(60)));
    // One for the posted task and one for the timer with zero delay, which does not repeat and so
    // leaves timerCount at 0.
    EXPECT_EQ(loop.workCount(), idle + 2);

    pipe.write('x');
    ASSERT_TRUE(loop.runUntil([&] { return loop.workCount() == idle + 3; }, seconds(60)));
}

TEST(RunLoopSourceTest, ASliceHookGetsItsSlicesNoSoonerThanItAsked) {
    platform::RunLoop loop;
    std::vector<std::chrono::steady_clock::time_point> slices;
    loop.addSlice([&]() -> std::optional<platform::Duration> {
        // Stamped on entry, before the 2 ms are asked for, so the gap between two stamps cannot be
        // shorter than the delay unless the loop came early.
        slices.push_back(std::chrono::steady_clock::now());
        return std::chrono::milliseconds(2);
    });
    ASSERT_TRUE(loop.runUntil([&] { return slices.size() >= 5; }, seconds(60)));
    for (std::size_t i = 1; i < slices.size(); ++i)
        EXPECT_GE(slices[i] - slices[i - 1], std::chrono::milliseconds(2)) << "slice " << i << " came early";
}

class RunLoopSourceMainTest : public testing_support::MainLoopTest {};

TEST_F(RunLoopSourceMainTest, SourcesTakePartInNestedLoopsAndTheVirtualClockStillRulesTimers) {
    Pipe pipe;
    bool answered = false, nestedResult = false;
    int callbacks = 0;
    auto id = loop().addFileDescriptor(pipe.fds[0], POLLIN, [&](short) {
        pipe.drain();
        // A second call would start another nested wait; the count is checked below to show that
        // one byte gives one callback.
        if (++callbacks > 1) return;
        // A modal wait inside a source's slice: posted work and the source keep running.
        platform::dispatchMain([&] { answered = true; });
        nestedResult = loop().runUntil([&] { return answered; }, seconds(60));
    });
    pipe.write('a');
    ASSERT_TRUE(runUntil([&] { return nestedResult; }));
    EXPECT_EQ(callbacks, 1);

    bool fired = false;
    platform::dispatchAfter(1.5, [&] { fired = true; });
    advance(1.0);
    EXPECT_FALSE(fired);
    // 1.0 and 0.5 add up to the 1.5 s deadline exactly, and a timer due at the new time fires.
    advance(0.5);
    EXPECT_TRUE(fired);

    loop().removeSource(id);
    EXPECT_EQ(loop().sourceCount(), 0u);
    pipe.write('b');
    // The condition never holds, so the loop runs to its time limit and a source still registered
    // would have its chance to see the byte.
    loop().runUntil([] { return false; }, seconds(0.02));
    EXPECT_EQ(callbacks, 1) << "a removed source was dispatched";
}
