/*
 * Checks the order, overflow and cancellation of operations waiting in the stack, using one worker
 * that is blocked on purpose so the outcome does not depend on timing. Each probe writes its id to
 * a shared journal, under the journal's mutex, when it runs or is cancelled. A test parks a worker
 * on operation 0, pushes numbered probes behind it, and releases the worker. It reads what ran
 * only after the stack has gone idle.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "engine/mapview/KZJOperationStack.hpp"
#include "platform/foundation/Log.hpp"

namespace {

// Records the order operations run and whether they were cancelled; the first one may
// hold the worker until released.
struct Journal {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<int> ran;
    std::vector<int> cancelled;
    bool released = false;
    bool holding = false;
};

class Probe : public platform::Operation {
public:
    Probe(Journal& journal, int id, bool hold = false) : journal_(journal), id_(id), hold_(hold) {}
    void cancel() override {
        platform::Operation::cancel();
        std::lock_guard lock(journal_.mutex);
        journal_.cancelled.push_back(id_);
    }

protected:
    void main() override {
        std::unique_lock lock(journal_.mutex);
        if (hold_) {
            journal_.holding = true;
            journal_.changed.notify_all();
            // The wait gives up the mutex while it blocks, so the test thread can set the flag and
            // cancelled probes can record themselves in the meantime.
            journal_.changed.wait(lock, [&] { return journal_.released; });
        }
        journal_.ran.push_back(id_);
    }

private:
    Journal& journal_;
    int id_;
    bool hold_;
};

class OperationStackTest : public ::testing::Test {
protected:
    void SetUp() override {
        stack_ = engine::KZJOperationStack::create();
        stack_->setMaxConcurrentOperationCount(1);
    }
    // Starts a worker that holds on its first operation, so later ones wait in the stack.
    void holdWorker() {
        stack_->pushOperation(std::make_shared<Probe>(journal_, 0, true));
        std::unique_lock lock(journal_.mutex);
        // Operation 0 must be running before anything else is pushed; otherwise a newer probe
        // could be taken first and the expected order would not hold.
        journal_.changed.wait(lock, [&] { return journal_.holding; });
    }
    void release() {
        {
            // Setting the flag under the mutex keeps the worker from missing it between its test
            // and its sleep. The inner block ends before waitUntilIdle, because the worker needs
            // the same mutex to finish.
            std::lock_guard lock(journal_.mutex);
            journal_.released = true;
        }
        journal_.changed.notify_all();
        stack_->waitUntilIdle();
    }

    Journal journal_;
    std::shared_ptr<engine::KZJOperationStack> stack_;
};

TEST_F(OperationStackTest, RunsNewestFirst) {
    holdWorker();
    for (int id = 1; id <= 3; ++id) stack_->pushOperation(std::make_shared<Probe>(journal_, id));
    release();
    EXPECT_EQ(journal_.ran, (std::vector<int>{0, 3, 2, 1}));
}

TEST_F(OperationStackTest, OverflowCancelsTheOldestWaitingOnce) {
    platform::LogCapture log;
    holdWorker();
    for (int id = 1; id <= 201; ++id) stack_->pushOperation(std::make_shared<Probe>(journal_, id));
    // Of the 201 probes pushed behind the held one, the last push drops id 1 and leaves ids 2 to
    // 201.
    EXPECT_EQ(stack_->operations().size(), 200u);
    int lines = 0;
    for (const auto& line : log.lines()) lines += line.find("STACK: reached max stack size") != std::string::npos;
    EXPECT_EQ(lines, 1);
    release();
    EXPECT_EQ(journal_.cancelled, (std::vector<int>{1}));
    EXPECT_EQ(journal_.ran.size(), 201u);  // the held one and 200 waiting
    EXPECT_EQ(std::count(journal_.ran.begin(), journal_.ran.end(), 1), 0);
}

TEST_F(OperationStackTest, CancelAllCancelsTheWaitingAndLetsTheRunningFinish) {
    holdWorker();
    for (int id = 1; id <= 3; ++id) stack_->pushOperation(std::make_shared<Probe>(journal_, id));
    stack_->cancelAllOperations();
    EXPECT_TRUE(stack_->operations().empty());
    release();
    EXPECT_EQ(journal_.ran, (std::vector<int>{0}));
    EXPECT_EQ(journal_.cancelled, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(stack_->concurrentOperations(), 0u);
}

TEST_F(OperationStackTest, WorkersNeverOutnumberTheWork) {
    stack_->setMaxConcurrentOperationCount(10);
    holdWorker();
    for (int id = 1; id <= 3; ++id) stack_->pushOperation(std::make_shared<Probe>(journal_, id));
    // One held operation and three waiting make four, so the limit of ten is not reached.
    EXPECT_LE(stack_->concurrentOperations(), 4u);
    release();
    EXPECT_EQ(journal_.ran.size(), 4u);
}

}  // namespace
