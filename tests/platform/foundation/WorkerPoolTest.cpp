#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/foundation/OperationQueue.hpp"
#include "platform/foundation/WorkerPool.hpp"

namespace {

// Generous: only a pool that never runs the work reaches it.
constexpr auto kBound = std::chrono::seconds(30);

/// Holds the workers that run `hold` until `open`.
struct Gate {
    std::mutex mutex;
    std::condition_variable changed;
    bool opened = false;
    int held = 0;

    void hold() {
        std::unique_lock lock(mutex);
        ++held;
        changed.notify_all();
        changed.wait_for(lock, kBound, [&] { return opened; });
    }
    bool waitHeld(int count) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, kBound, [&] { return held >= count; });
    }
    void open() {
        std::lock_guard lock(mutex);
        opened = true;
        changed.notify_all();
    }
};

}  // namespace

TEST(WorkerPoolTest, QueuesShareThePoolsThreadsAndKeepTheirOwnBounds) {
    // Three queues of four over a pool of two: every operation runs, on the pool's two
    // threads only, and the serial queue still runs its operations in order.
    std::mutex mutex;
    std::set<std::thread::id> threads;
    std::vector<int> serialOrder;
    platform::WorkerPool pool(2);
    {
        platform::OperationQueue wide1("wide 1", 4, &pool), wide2("wide 2", 4, &pool), serial("serial", 1, &pool);
        const auto note = [&] {
            std::lock_guard lock(mutex);
            threads.insert(std::this_thread::get_id());
        };
        for (int i = 0; i < 40; ++i) {
            wide1.addOperation(note);
            wide2.addOperation(note);
            serial.addOperation([&, i] {
                note();
                std::lock_guard lock(mutex);
                serialOrder.push_back(i);
            });
        }
        wide1.waitUntilAllOperationsAreFinished();
        wide2.waitUntilAllOperationsAreFinished();
        serial.waitUntilAllOperationsAreFinished();
        EXPECT_EQ(wide1.operationCount() + wide2.operationCount() + serial.operationCount(), 0u);
    }
    ASSERT_EQ(serialOrder.size(), 40u);
    for (int i = 0; i < 40; ++i) EXPECT_EQ(serialOrder[static_cast<std::size_t>(i)], i);
    EXPECT_LE(threads.size(), 2u);
    EXPECT_EQ(threads.count(std::this_thread::get_id()), 0u);
}

TEST(WorkerPoolTest, AJobWaitingForAQueueOfTheSamePoolRunsItsOperationsItself) {
    // One worker: the queue's turns can never get a thread while the job waits, so the
    // waiting job must run the operations, in order, or wait forever.
    std::mutex mutex;
    std::condition_variable finished;
    std::vector<int> order;
    bool done = false;
    platform::WorkerPool pool(1);
    platform::OperationQueue queue("inner", 1, &pool);
    ASSERT_TRUE(pool.post([&] {
        for (int i = 0; i < 5; ++i) queue.addOperation([&order, i] { order.push_back(i); });
        queue.waitUntilAllOperationsAreFinished();
        std::lock_guard lock(mutex);
        done = true;
        finished.notify_all();
    }));
    std::unique_lock lock(mutex);
    ASSERT_TRUE(finished.wait_for(lock, kBound, [&] { return done; }));
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
}

// An owner destroyed by its own queue's job (the job drops the last reference) waits for its
// queue from inside that queue: for the operations behind it, not for itself.
TEST(WorkerPoolTest, AnOperationWaitingForItsOwnQueueWaitsForTheOthersOnly) {
    std::mutex mutex;
    std::condition_variable finished;
    bool laterRan = false, done = false;
    platform::WorkerPool pool(2);
    platform::OperationQueue queue("own", 1, &pool);
    queue.addOperation([&] {
        queue.addOperation([&] { laterRan = true; });
        queue.waitUntilAllOperationsAreFinished();
        std::lock_guard lock(mutex);
        done = true;
        finished.notify_all();
    });
    std::unique_lock lock(mutex);
    ASSERT_TRUE(finished.wait_for(lock, kBound, [&] { return done; })) << "the operation waited for itself";
    EXPECT_TRUE(laterRan);
}

TEST(WorkerPoolTest, AQueueGoneBeforeItsTurnsRunFinishesItsOperationsAsCancelled) {
    Gate gate;
    std::atomic<int> ran{0}, completed{0};
    platform::WorkerPool pool(1);
    ASSERT_TRUE(pool.post([&] { gate.hold(); }));
    ASSERT_TRUE(gate.waitHeld(1));
    std::vector<std::shared_ptr<platform::Operation>> operations;
    {
        platform::OperationQueue queue("short-lived", 2, &pool);
        for (int i = 0; i < 3; ++i) {
            auto operation = platform::BlockOperation::create([&] { ++ran; });
            operation->setCompletionBlock([&] { ++completed; });
            operations.push_back(operation);
            queue.addOperation(operation);
        }
    }
    // The turns still queued in the pool now find their queue closed (the address sanitizer
    // watches that they touch nothing of the destroyed queue).
    gate.open();
    pool.shutdown();
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(completed, 3);
    for (const auto& operation : operations) {
        EXPECT_TRUE(operation->isCancelled());
        EXPECT_TRUE(operation->isFinished());
    }
}

TEST(WorkerPoolTest, ShutdownRunsThePostedJobsAndRefusesNewOnes) {
    Gate gate;
    std::atomic<int> ran{0};
    platform::WorkerPool pool(3);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(pool.post([&] { gate.hold(); }));
    ASSERT_TRUE(gate.waitHeld(3));
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(pool.post([&] { ++ran; }));
    std::thread opener([&] { gate.open(); });
    pool.shutdown();
    opener.join();
    EXPECT_EQ(ran, 10);
    EXPECT_FALSE(pool.post([&] { ++ran; }));
    EXPECT_EQ(ran, 10);
    pool.shutdown();  // a second shutdown is harmless
}

TEST(WorkerPoolTest, StopCancelsWhatWaitsAndWaitsForWhatRuns) {
    // One worker, held by the queue's first operation: the others wait in the queue, and a
    // job posted straight to the pool waits for the worker.
    Gate running, told;
    told.open();  // the completions only count
    std::atomic<int> ran{0};
    std::atomic<bool> jobRan{false};
    platform::WorkerPool pool(1);
    platform::OperationQueue queue("serial", 1, &pool);
    std::vector<std::shared_ptr<platform::Operation>> operations;
    for (int i = 0; i < 4; ++i) {
        auto operation = platform::BlockOperation::create([&, first = i == 0] {
            ++ran;
            if (first) running.hold();
        });
        if (i > 0) operation->setCompletionBlock([&] { told.hold(); });
        operations.push_back(operation);
        queue.addOperation(operation);
    }
    ASSERT_TRUE(running.waitHeld(1));
    ASSERT_TRUE(pool.post([&] { jobRan = true; }));

    bool ended = false;
    std::thread stopper([&] { ended = pool.stop(kBound); });
    // The waiting operations' completions run on the stopping thread before it waits.
    EXPECT_TRUE(told.waitHeld(3));
    running.open();
    stopper.join();
    EXPECT_TRUE(ended);
    EXPECT_EQ(ran, 1);
    EXPECT_FALSE(jobRan);
    EXPECT_FALSE(operations[0]->isCancelled());
    for (std::size_t i = 1; i < operations.size(); ++i) {
        EXPECT_TRUE(operations[i]->isCancelled());
        EXPECT_TRUE(operations[i]->isFinished());
    }
    // Nothing starts any more: a late operation is told at once, a late job refused.
    auto late = platform::BlockOperation::create([&] { ++ran; });
    queue.addOperation(late);
    EXPECT_TRUE(late->isCancelled());
    EXPECT_TRUE(late->isFinished());
    EXPECT_FALSE(pool.post([&] { jobRan = true; }));
    EXPECT_EQ(ran, 1);
}

TEST(WorkerPoolTest, StopGivesUpOnAJobThatOutlastsTheGrace) {
    // The gate outlives the pool: the worker still reads it after `open` until the pool's
    // destructor has joined it.
    Gate gate;
    platform::WorkerPool pool(1);
    ASSERT_TRUE(pool.post([&] { gate.hold(); }));
    ASSERT_TRUE(gate.waitHeld(1));
    EXPECT_FALSE(pool.stop(std::chrono::milliseconds(50)));
    EXPECT_FALSE(pool.post([] {}));
    // The worker goes on; the pool's destructor joins it once it ends.
    gate.open();
}
