#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/foundation/OperationQueue.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/foundation/RunLoopNesting.hpp"
#include "support/MainLoopTest.hpp"

using platform::seconds;

class RunLoopTest : public testing_support::MainLoopTest {};

TEST_F(RunLoopTest, TimersFireInDeadlineOrderAtTheirOwnTimes) {
    std::vector<std::pair<std::string, double>> fired;
    auto stamp = [&](std::string name) {
        return [&, name] { fired.emplace_back(name, std::chrono::duration<double>(loop().now()).count()); };
    };
    loop().schedule(seconds(2.5), {}, stamp("b"));
    loop().schedule(seconds(0.4), {}, stamp("a"));
    loop().schedule(seconds(2.5), {}, stamp("c"));  // same deadline: scheduling order
    advance(2.0);
    ASSERT_EQ(fired.size(), 1u);
    advance(1.0);
    ASSERT_EQ(fired.size(), 3u);
    EXPECT_EQ(fired[0].first, "a");
    EXPECT_DOUBLE_EQ(fired[0].second, 0.4);
    EXPECT_EQ(fired[1].first, "b");
    EXPECT_EQ(fired[2].first, "c");
    EXPECT_DOUBLE_EQ(fired[2].second, 2.5);
}

TEST_F(RunLoopTest, RepeatingTimerKeepsRhythmUntilInvalidated) {
    int count = 0;
    auto timer = platform::Timer::scheduled(0.25, true, [&](platform::Timer& t) {
        if (++count == 4) t.invalidate();
    });
    advance(2.5);  // would be 10 fires without the invalidation
    EXPECT_EQ(count, 4);
    EXPECT_FALSE(timer->isValid());
    EXPECT_EQ(loop().timerCount(), 0u);
}

TEST_F(RunLoopTest, CancelledTimerNeverFires) {
    bool fired = false;
    auto id = platform::dispatchAfter(1.0, [&] { fired = true; });
    loop().cancel(id);
    advance(5);
    EXPECT_FALSE(fired);
}

TEST_F(RunLoopTest, NestedRunUntilServesTimersOfTheOuterTask) {
    // A modal alert spins a nested loop inside a task; work posted meanwhile still runs.
    bool answered = false;
    bool nestedResult = false;
    platform::dispatchMain([&] {
        platform::dispatchMain([&] { answered = true; });
        nestedResult = loop().runUntil([&] { return answered; }, seconds(60));
    });
    loop().drain();
    EXPECT_TRUE(answered);
    EXPECT_TRUE(nestedResult);
}

TEST_F(RunLoopTest, WorkFromOtherThreadsRunsOnTheLoopThread) {
    std::atomic<int> onMain{0};
    platform::OperationQueue queue("test", 3);
    for (int i = 0; i < 20; ++i)
        queue.addOperation([&] { platform::dispatchMain([&] { onMain += platform::isMainThread() ? 1 : 0; }); });
    queue.waitUntilAllOperationsAreFinished();
    EXPECT_TRUE(runUntil([&] { return onMain == 20; }));
}

// A thread waiting for the main loop to run its task is released when the loop forgets the
// task instead (a reset between tests): before, it waited for ever, and a test binary whose
// left-over look-up showed the network alert that way sat at exit until its drain bound.
TEST_F(RunLoopTest, AWaitForTheMainLoopEndsWhenTheLoopForgetsTheTask) {
    std::atomic<bool> ran{false};
    std::atomic<bool> returned{false};
    std::thread waiter([&] {
        platform::dispatchMainSync([&] { ran = true; });
        returned = true;
    });
    // Wait, with a generous bound, for the task to be posted; then forget it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (loop().pendingTaskCount() == 0 && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    ASSERT_EQ(loop().pendingTaskCount(), 1u);
    loop().reset();
    waiter.join();
    EXPECT_TRUE(returned);
    EXPECT_FALSE(ran);

    std::thread served([&] { platform::dispatchMainSync([&] { ran = true; }); });
    EXPECT_TRUE(runUntil([&] { return ran.load(); }));
    served.join();
}

TEST_F(RunLoopTest, RunUntilTimesOutOnRealClock) {
    loop().setClock(nullptr);
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(loop().runUntil([] { return false; }, seconds(0.05)));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(50));
}

TEST(OperationQueueTest, SerialQueueRunsInOrderAndSkipsCancelled) {
    std::vector<int> order;
    platform::OperationQueue queue("serial", 1);
    queue.setSuspended(true);
    for (int i = 0; i < 5; ++i) queue.addOperation([&order, i] { order.push_back(i); });
    auto skipped = queue.addOperation([&order] { order.push_back(99); });
    skipped->cancel();
    queue.setSuspended(false);
    queue.waitUntilAllOperationsAreFinished();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_TRUE(skipped->isFinished());
}

TEST(OperationQueueTest, ConcurrencyReachesButNeverExceedsTheMaximum) {
    // Each operation holds until three run at once (or every one has started), so the queue
    // must run three side by side however the threads are scheduled; the bound only ends a
    // queue that never does.
    constexpr int kOperations = 30;
    std::mutex mutex;
    std::condition_variable changed;
    int running = 0, started = 0, peak = 0;
    platform::OperationQueue queue("wide", 3);
    for (int i = 0; i < kOperations; ++i)
        queue.addOperation([&] {
            std::unique_lock lock(mutex);
            ++started;
            peak = std::max(peak, ++running);
            changed.notify_all();
            changed.wait_for(lock, std::chrono::seconds(30), [&] { return running >= 3 || started == kOperations; });
            --running;
        });
    queue.waitUntilAllOperationsAreFinished();
    EXPECT_EQ(peak, 3);
}

TEST_F(RunLoopTest, NestedLoopsAreCountedAndANestedAdvanceIsNeverUndone) {
    // A modal alert spins a loop inside a task; the runner serves its script there and may
    // move a virtual clock further than the advance that fired the task.
    std::vector<int> depths;
    const auto start = loop().now();
    loop().schedule(seconds(1), {}, [&] {
        depths.push_back(platform::runLoopNestingDepth());
        loop().runUntil(
            [&] {
                depths.push_back(platform::runLoopNestingDepth());
                return true;
            },
            seconds(1));
        loop().advance(seconds(4));
    });
    EXPECT_EQ(platform::runLoopNestingDepth(), 0);
    advance(2);
    EXPECT_EQ(depths, (std::vector<int>{0, 1}));
    EXPECT_DOUBLE_EQ(std::chrono::duration<double>(loop().now() - start).count(), 5.0)
        << "the outer advance must not take the clock back";
    EXPECT_EQ(platform::runLoopNestingDepth(), 0);
}
