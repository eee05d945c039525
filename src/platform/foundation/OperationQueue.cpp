#include "platform/foundation/OperationQueue.hpp"

#include <algorithm>

namespace platform {

bool Operation::isFinished() const {
    std::lock_guard lock(mutex_);
    return finished_;
}

void Operation::waitUntilFinished() const {
    std::unique_lock lock(mutex_);
    finishedSignal_.wait(lock, [this] { return finished_; });
}

void Operation::start() {
    if (!cancelled_) {
        executing_ = true;
        main();
        executing_ = false;
    }
    if (completion_) completion_();
    {
        std::lock_guard lock(mutex_);
        finished_ = true;
    }
    finishedSignal_.notify_all();
}

OperationQueue::OperationQueue(std::string name, int maxConcurrentOperationCount)
    : name_(std::move(name)), maxConcurrent_(std::max(1, maxConcurrentOperationCount)) {}

OperationQueue::~OperationQueue() {
    {
        std::lock_guard lock(mutex_);
        shuttingDown_ = true;
        for (auto& op : pending_) op->cancel();
    }
    workAvailable_.notify_all();
    for (auto& t : workers_) {
        if (t.joinable()) t.join();
    }
}

OperationQueue& OperationQueue::global() {
    // Never destroyed: workers may still be running at exit.
    static auto* queue =
        new OperationQueue("global", static_cast<int>(std::max(2u, std::thread::hardware_concurrency())));
    return *queue;
}

void OperationQueue::addOperation(std::shared_ptr<Operation> operation) {
    if (!operation) return;
    {
        std::lock_guard lock(mutex_);
        pending_.push_back(std::move(operation));
        startWorkersIfNeeded();
    }
    workAvailable_.notify_one();
}

std::shared_ptr<Operation> OperationQueue::addOperation(std::function<void()> block) {
    auto op = BlockOperation::create(std::move(block));
    addOperation(op);
    return op;
}

void OperationQueue::startWorkersIfNeeded() {
    // Called with the lock held.
    if (suspended_ || idleWorkers_ > 0) return;
    if (static_cast<int>(workers_.size()) >= maxConcurrent_) return;
    workers_.emplace_back([this] { workerLoop(); });
}

void OperationQueue::workerLoop() {
    std::unique_lock lock(mutex_);
    while (true) {
        ++idleWorkers_;
        workAvailable_.wait(
            lock, [this] { return shuttingDown_ || (!suspended_ && !pending_.empty() && running_ < maxConcurrent_); });
        --idleWorkers_;
        if (shuttingDown_ && pending_.empty()) return;
        if (shuttingDown_) {
            // Cancelled operations still finish so that waiters wake up.
            auto op = std::move(pending_.front());
            pending_.pop_front();
            lock.unlock();
            op->start();
            lock.lock();
            continue;
        }
        auto op = std::move(pending_.front());
        pending_.pop_front();
        ++running_;
        lock.unlock();
        op->start();
        op.reset();
        lock.lock();
        --running_;
        if (pending_.empty() && running_ == 0) idle_.notify_all();
        workAvailable_.notify_one();
    }
}

void OperationQueue::cancelAllOperations() {
    std::lock_guard lock(mutex_);
    for (auto& op : pending_) op->cancel();
}

void OperationQueue::waitUntilAllOperationsAreFinished() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return (pending_.empty() || suspended_) && running_ == 0; });
}

std::size_t OperationQueue::operationCount() const {
    std::lock_guard lock(mutex_);
    return pending_.size() + static_cast<std::size_t>(running_);
}

int OperationQueue::maxConcurrentOperationCount() const {
    std::lock_guard lock(mutex_);
    return maxConcurrent_;
}

void OperationQueue::setMaxConcurrentOperationCount(int count) {
    {
        std::lock_guard lock(mutex_);
        maxConcurrent_ = std::max(1, count);
        while (static_cast<int>(workers_.size()) < maxConcurrent_ && workers_.size() < pending_.size())
            workers_.emplace_back([this] { workerLoop(); });
    }
    workAvailable_.notify_all();
}

void OperationQueue::setSuspended(bool suspended) {
    {
        std::lock_guard lock(mutex_);
        suspended_ = suspended;
        if (!suspended_) {
            while (static_cast<int>(workers_.size()) < maxConcurrent_ && workers_.size() < pending_.size())
                workers_.emplace_back([this] { workerLoop(); });
        }
    }
    workAvailable_.notify_all();
    idle_.notify_all();
}

bool OperationQueue::isSuspended() const {
    std::lock_guard lock(mutex_);
    return suspended_;
}

}  // namespace platform
