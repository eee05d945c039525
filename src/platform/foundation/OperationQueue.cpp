#include "platform/foundation/OperationQueue.hpp"

#include <algorithm>

#include "platform/foundation/WorkerPool.hpp"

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

struct OperationQueue::State : WorkerPool::Client, std::enable_shared_from_this<OperationQueue::State> {
    State(WorkerPool& pool, int maxConcurrent) : pool(pool), maxConcurrent(maxConcurrent) {}

    WorkerPool& pool;
    std::mutex mutex;
    std::condition_variable changed;  // an operation ended, or the queue was resumed
    std::deque<std::shared_ptr<Operation>> pending;
    int maxConcurrent;
    int running = 0;  // operations executing
    int posted = 0;   // turns posted to the pool and not yet started
    bool suspended = false;
    bool closed = false;

    bool idle() const { return (pending.empty() || suspended) && running == 0; }
    bool canStart() const { return !closed && !suspended && !pending.empty() && running < maxConcurrent; }

    // Called with the lock held: one turn for each operation that may start now.
    void schedule() {
        while (!closed && !suspended && running + posted < maxConcurrent && posted < static_cast<int>(pending.size())) {
            ++posted;
            if (!pool.post([self = shared_from_this()] { self->turn(); })) {
                --posted;
                return;
            }
        }
    }

    static void finishCancelled(std::deque<std::shared_ptr<Operation>>& operations);
    // Called with the lock held; runs the first waiting operation unlocked.
    void runFirst(std::unique_lock<std::mutex>& lock);
    void turn() {
        std::unique_lock lock(mutex);
        --posted;
        if (canStart()) runFirst(lock);
        schedule();
    }

    // The pool will run nothing more: the waiting operations finish as cancelled here.
    void poolStopped() override {
        std::deque<std::shared_ptr<Operation>> left;
        {
            std::lock_guard lock(mutex);
            closed = true;
            left.swap(pending);
        }
        finishCancelled(left);
        changed.notify_all();
    }
};

namespace {

// The queue whose operation this thread runs, so a queue destroyed by its own operation does
// not wait for itself.
thread_local const void* runningQueue = nullptr;

}  // namespace

// Cancelled operations still finish, so that their completions learn it and their waiters
// wake up.
void OperationQueue::State::finishCancelled(std::deque<std::shared_ptr<Operation>>& operations) {
    for (auto& operation : operations) {
        operation->cancel();
        operation->start();
    }
}

void OperationQueue::State::runFirst(std::unique_lock<std::mutex>& lock) {
    auto operation = std::move(pending.front());
    pending.pop_front();
    ++running;
    lock.unlock();
    const void* outer = runningQueue;
    runningQueue = this;
    operation->start();
    operation.reset();
    runningQueue = outer;
    lock.lock();
    --running;
    changed.notify_all();
}

OperationQueue::OperationQueue(std::string name, int maxConcurrentOperationCount, WorkerPool* pool)
    : name_(std::move(name)),
      state_(std::make_shared<State>(pool ? *pool : WorkerPool::shared(), std::max(1, maxConcurrentOperationCount))) {
    state_->pool.addClient(state_);
}

OperationQueue::~OperationQueue() {
    std::deque<std::shared_ptr<Operation>> left;
    {
        std::lock_guard lock(state_->mutex);
        state_->closed = true;
        left.swap(state_->pending);
    }
    State::finishCancelled(left);
    std::unique_lock lock(state_->mutex);
    const int own = runningQueue == state_.get() ? 1 : 0;
    state_->changed.wait(lock, [&] { return state_->running <= own; });
}

OperationQueue& OperationQueue::global() {
    // Never destroyed, like the pool under it, which the process stops before it ends.
    static auto* queue = new OperationQueue("global", static_cast<int>(WorkerPool::shared().size()));
    return *queue;
}

void OperationQueue::addOperation(std::shared_ptr<Operation> operation) {
    if (!operation) return;
    std::deque<std::shared_ptr<Operation>> refused;
    {
        std::lock_guard lock(state_->mutex);
        if (!state_->closed) {
            state_->pending.push_back(std::move(operation));
            state_->schedule();
            return;
        }
        refused.push_back(std::move(operation));
    }
    // The pool has stopped: the process is ending its work.
    State::finishCancelled(refused);
}

std::shared_ptr<Operation> OperationQueue::addOperation(std::function<void()> block) {
    auto op = BlockOperation::create(std::move(block));
    addOperation(op);
    return op;
}

void OperationQueue::cancelAllOperations() {
    std::lock_guard lock(state_->mutex);
    for (auto& op : state_->pending) op->cancel();
}

void OperationQueue::waitUntilAllOperationsAreFinished() {
    const bool help = WorkerPool::onAnyWorkerThread();
    std::unique_lock lock(state_->mutex);
    // Asked from one of this queue's own operations (an owner whose last reference its own job
    // drops), the wait is for the others only, and the ones waiting run here: the asking
    // operation holds the queue's turn, which would never come free for them.
    const int own = runningQueue == state_.get() ? 1 : 0;
    auto waiting = [&] { return !state_->suspended && !state_->pending.empty(); };
    while (waiting() || state_->running > own) {
        if (own && waiting())
            state_->runFirst(lock);
        else if (help && state_->canStart())
            state_->runFirst(lock);
        else
            state_->changed.wait(lock);
    }
}

std::size_t OperationQueue::operationCount() const {
    std::lock_guard lock(state_->mutex);
    return state_->pending.size() + static_cast<std::size_t>(state_->running);
}

int OperationQueue::maxConcurrentOperationCount() const {
    std::lock_guard lock(state_->mutex);
    return state_->maxConcurrent;
}

void OperationQueue::setMaxConcurrentOperationCount(int count) {
    std::lock_guard lock(state_->mutex);
    state_->maxConcurrent = std::max(1, count);
    state_->schedule();
}

void OperationQueue::setSuspended(bool suspended) {
    std::lock_guard lock(state_->mutex);
    state_->suspended = suspended;
    state_->schedule();
    state_->changed.notify_all();
}

bool OperationQueue::isSuspended() const {
    std::lock_guard lock(state_->mutex);
    return state_->suspended;
}

}  // namespace platform
