#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform {

class WorkerPool;

/// A unit of background work. Subclasses override `main` and look at `isCancelled`
/// at sensible points; cancelling never interrupts a running `main`.
class Operation {
public:
    virtual ~Operation() = default;

    virtual void cancel() { cancelled_ = true; }
    bool isCancelled() const { return cancelled_; }
    bool isExecuting() const { return executing_; }
    bool isFinished() const;
    /// Blocks until the operation has run (or been skipped because it was cancelled).
    void waitUntilFinished() const;
    /// Runs on the worker thread right after `main` (or after the skip of a cancelled one).
    void setCompletionBlock(std::function<void()> block) { completion_ = std::move(block); }

    /// Runs the operation on the calling thread unless it was cancelled first.
    void start();

protected:
    virtual void main() = 0;

private:
    std::atomic<bool> cancelled_{false};
    std::atomic<bool> executing_{false};
    mutable std::mutex mutex_;
    mutable std::condition_variable finishedSignal_;
    bool finished_ = false;
    std::function<void()> completion_;
};

class BlockOperation final : public Operation {
public:
    explicit BlockOperation(std::function<void()> block) : block_(std::move(block)) {}
    static std::shared_ptr<BlockOperation> create(std::function<void()> block) {
        return std::make_shared<BlockOperation>(std::move(block));
    }

protected:
    void main() override {
        if (block_) block_();
    }

private:
    std::function<void()> block_;
};

/// Runs operations at most `maxConcurrentOperationCount` at a time, in the order they were
/// added, on the threads of a `WorkerPool` (the process's one unless told otherwise): the
/// queue keeps the order and the bound, the pool keeps the threads. Each turn runs one
/// operation, so a long queue does not hold a worker while other queues wait. Once the pool
/// stops (the process ends its work), the waiting operations finish as cancelled (their
/// completions run on the stopping thread) and an operation added later is cancelled at once.
class OperationQueue {
public:
    explicit OperationQueue(std::string name = {}, int maxConcurrentOperationCount = 4, WorkerPool* pool = nullptr);
    /// Cancels the waiting operations (their completions run here) and waits for the running
    /// ones, which may reach what the owner is about to destroy.
    ~OperationQueue();
    OperationQueue(const OperationQueue&) = delete;
    OperationQueue& operator=(const OperationQueue&) = delete;

    /// A process-wide concurrent queue as wide as the shared pool.
    static OperationQueue& global();

    void addOperation(std::shared_ptr<Operation> operation);
    std::shared_ptr<Operation> addOperation(std::function<void()> block);
    void cancelAllOperations();
    /// From a worker of the pool, the waiting thread runs the queue's operations itself while
    /// the bound allows, so a job that waits for a queue never waits for a free worker.
    void waitUntilAllOperationsAreFinished();

    std::size_t operationCount() const;
    int maxConcurrentOperationCount() const;
    void setMaxConcurrentOperationCount(int count);
    void setSuspended(bool suspended);
    bool isSuspended() const;
    const std::string& name() const { return name_; }

private:
    struct State;

    std::string name_;
    // Shared with the turns posted to the pool, which may start after the queue is gone.
    std::shared_ptr<State> state_;
};

}  // namespace platform
