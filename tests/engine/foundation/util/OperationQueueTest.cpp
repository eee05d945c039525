/*
 * Checks how KZJOperationQueue holds back bursts of work, with the test's virtual clock in place
 * of real waiting. Operations made by the fixture append their number to a shared list, so the
 * list shows which ones ran and in what order. The looping_ flag, read through the callback given
 * to the queue, switches between delayed and immediate running.
 */
#include <atomic>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/foundation/util/KZJOperationQueue.hpp"
#include "platform/foundation/OperationQueue.hpp"
#include "support/MainLoopTest.hpp"

using engine::KZJOperationQueue;

namespace {

class OperationQueueTest : public testing_support::MainLoopTest {
protected:
    std::shared_ptr<platform::Operation> operation(int id) {
        auto op = platform::BlockOperation::create([this, id] {
            std::lock_guard lock(mutex_);
            ran_.push_back(id);
        });
        operations_.push_back(op);
        return op;
    }
    // Waits for the queue before copying the list, because operations may run on other threads.
    // After that, a missing number means that the operation was not run, not that it was late.
    std::vector<int> ran() {
        if (queue_) queue_->operationQueue().waitUntilAllOperationsAreFinished();
        std::lock_guard lock(mutex_);
        return ran_;
    }

    // Declared before the queue, whose callback reads it, so that it exists first and outlives the
    // queue.
    std::atomic<bool> looping_{false};
    std::shared_ptr<KZJOperationQueue> queue_ = KZJOperationQueue::create([this] { return looping_.load(); });
    std::vector<std::shared_ptr<platform::Operation>> operations_;
    std::mutex mutex_;
    std::vector<int> ran_;
};

TEST_F(OperationQueueTest, ABurstWhileStillRunsOnlyTheLastHalfASecondAfterIt) {
    queue_->debounceOperation(operation(1));
    advance(0.3);
    queue_->debounceOperation(operation(2));
    advance(0.3);
    queue_->debounceOperation(operation(3));
    // Each call restarts the half second. The third comes at 0.6 s and is due at 1.1 s: at 1.09 s
    // nothing has run, and the next step to 1.11 s runs it alone.
    advance(0.49);
    EXPECT_TRUE(ran().empty());
    EXPECT_TRUE(queue_->hasPendingTimer());

    advance(0.02);
    EXPECT_EQ(ran(), std::vector<int>{3});
    EXPECT_FALSE(queue_->hasPendingTimer());

    queue_->debounceOperation(operation(4));
    advance(0.5);
    EXPECT_EQ(ran(), (std::vector<int>{3, 4}));
}

TEST_F(OperationQueueTest, WhileLoopingEveryOperationRunsAtOnce) {
    queue_->debounceOperation(operation(1));  // still: waits for the timer
    looping_ = true;
    queue_->debounceOperation(operation(2));  // supersedes the waiting one
    queue_->debounceOperation(operation(3));
    // Operation 1 is missing for good: the immediate run of 2 also cancelled the timer that 1 was
    // waiting for.
    EXPECT_EQ(ran(), (std::vector<int>{2, 3}));
    EXPECT_FALSE(queue_->hasPendingTimer());

    looping_ = false;
    queue_->debounceOperation(operation(4));
    advance(0.5);
    EXPECT_EQ(ran(), (std::vector<int>{2, 3, 4}));
}

TEST_F(OperationQueueTest, DebouncesCallsOnTheMainLoop) {
    std::vector<int> calls;
    queue_->addSelector([&] { calls.push_back(1); });
    advance(0.4);
    queue_->addSelector([&] { calls.push_back(2); });
    // By now 0.8 s have passed since the first call but only 0.4 s since the second, which shows
    // that the second replaced the first.
    advance(0.4);
    EXPECT_TRUE(calls.empty());
    advance(0.1);
    EXPECT_EQ(calls, std::vector<int>{2});
}

TEST_F(OperationQueueTest, ADestroyedQueueLeavesNoTimerBehind) {
    queue_->debounceOperation(operation(1));
    queue_.reset();
    advance(1);
    EXPECT_EQ(loop().timerCount(), 0u);
}

}  // namespace
