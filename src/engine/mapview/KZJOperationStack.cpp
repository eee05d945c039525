#include "engine/mapview/KZJOperationStack.hpp"

#include "platform/foundation/Log.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/foundation/WorkerPool.hpp"
#include "platform/ui/SystemIntents.hpp"

namespace engine {

std::shared_ptr<KZJOperationStack> KZJOperationStack::create() {
    auto stack = std::shared_ptr<KZJOperationStack>(new KZJOperationStack());
    stack->stack_.reserve(kMaxStackSize + 1);
    return stack;
}

void KZJOperationStack::pushOperation(std::shared_ptr<platform::Operation> operation) {
    if (!operation) return;
    std::shared_ptr<platform::Operation> dropped;
    bool start = false;
    {
        std::lock_guard lock(mutex_);
        stack_.push_back(std::move(operation));
        if (stack_.size() > kMaxStackSize) {
            platform::log("STACK: reached max stack size");
            dropped = stack_.front();
            stack_.erase(stack_.begin());
        }
        // Decided under the stack's lock, like a worker's decision to end, so an operation
        // added while the last worker leaves is never stranded.
        if (concurrentOperations_ == 0) {
            ++concurrentOperations_;
            start = true;
        }
    }
    if (dropped) dropped->cancel();
    if (start) {
        startPool();
        platform::dispatchMain([] { networkActivityIndicatorVisible(true); });
    }
}

void KZJOperationStack::cancelAllOperations() {
    std::vector<std::shared_ptr<platform::Operation>> dropped;
    {
        std::lock_guard lock(mutex_);
        dropped.swap(stack_);
    }
    for (auto& operation : dropped) operation->cancel();
}

std::vector<std::shared_ptr<platform::Operation>> KZJOperationStack::operations() const {
    std::lock_guard lock(mutex_);
    return stack_;
}

void KZJOperationStack::startPool() {
    // The job keeps the stack alive until it finds the stack empty. One the pool drops unrun
    // (it stopped: the process is ending its work) still leaves as a worker would.
    struct Job {
        std::shared_ptr<KZJOperationStack> stack;
        bool ran = false;
        ~Job() {
            if (!ran) stack->leaveUnrun();
        }
    };
    auto job = std::make_shared<Job>();
    job->stack = shared_from_this();
    platform::WorkerPool::shared().post([job = std::move(job)] {
        job->ran = true;
        job->stack->concurrentOpeartion();
    });
}

void KZJOperationStack::leaveUnrun() {
    std::vector<std::shared_ptr<platform::Operation>> dropped;
    {
        std::lock_guard lock(mutex_);
        if (concurrentOperations_ > 0) --concurrentOperations_;
        if (concurrentOperations_ > 0) return;
        dropped.swap(stack_);
        idle_.notify_all();
    }
    // No worker is left to take them: each reports its outcome as cancelled.
    for (auto& operation : dropped) operation->cancel();
}

void KZJOperationStack::concurrentOpeartion() {
    bool last = false;
    for (;;) {
        std::shared_ptr<platform::Operation> operation;
        bool grow = false;
        {
            std::lock_guard lock(mutex_);
            if (stack_.empty()) {
                if (concurrentOperations_ > 0) --concurrentOperations_;
                last = concurrentOperations_ == 0;
                break;
            }
            operation = std::move(stack_.back());
            stack_.pop_back();
            if (concurrentOperations_ < maxConcurrentOperationCount_ && concurrentOperations_ < stack_.size()) {
                ++concurrentOperations_;
                grow = true;
            }
        }
        if (grow) startPool();
        operation->start();
    }
    if (last) {
        platform::dispatchMain([] { networkActivityIndicatorVisible(false); });
        std::lock_guard lock(mutex_);
        idle_.notify_all();
    }
}

void KZJOperationStack::waitUntilIdle() const {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [&] { return concurrentOperations_ == 0; });
}

void KZJOperationStack::networkActivityIndicatorVisible(bool visible) {
    // Counted with the engine's other downloads: the last one to end hides the indicator.
    auto& intents = platform::ui::SystemIntents::shared();
    visible ? intents.beginNetworkActivity() : intents.endNetworkActivity();
}

}  // namespace engine
