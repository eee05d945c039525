/*
 * Collapses a burst of requests by restarting one timer until requests pause, then passes the
 * newest work on. Operations go to a serial queue, while plain calls run straight from the timer's
 * end. Both kinds share one timer slot and one mutex. The looping check, the serial queue and the
 * stored call are used with the mutex released.
 */
#include "engine/foundation/util/KZJOperationQueue.hpp"

#include "platform/foundation/Log.hpp"

namespace engine {

std::shared_ptr<KZJOperationQueue> KZJOperationQueue::create(std::function<bool()> isLoopingPlay) {
    // The constructor is private and so out of reach of make_shared. The shared owner has to exist
    // before restartTimer calls weak_from_this.
    return std::shared_ptr<KZJOperationQueue>(new KZJOperationQueue(std::move(isLoopingPlay)));
}

KZJOperationQueue::KZJOperationQueue(std::function<bool()> isLoopingPlay) : isLoopingPlay_(std::move(isLoopingPlay)) {}

KZJOperationQueue::~KZJOperationQueue() {
    std::shared_ptr<platform::Timer> timer;
    {
        std::lock_guard lock(mutex_);
        timer = std::move(timeoutTimer_);
    }
    if (timer) timer->invalidate();
}

// The caller must hold mutex_, which is not recursive.
void KZJOperationQueue::invalidateTimerLocked() {
    if (timeoutTimer_) timeoutTimer_->invalidate();
    timeoutTimer_.reset();
}

void KZJOperationQueue::restartTimer(void (KZJOperationQueue::*fire)()) {
    // A weak pointer keeps a waiting timer from prolonging the queue's life; once the queue is
    // gone, the timer's end does nothing.
    std::weak_ptr<KZJOperationQueue> weak = weak_from_this();
    auto timer = platform::Timer::scheduled(debounceSeconds, false, [weak, fire](platform::Timer&) {
        if (auto self = weak.lock()) ((*self).*fire)();
    });
    std::lock_guard lock(mutex_);
    invalidateTimerLocked();
    timeoutTimer_ = std::move(timer);
}

void KZJOperationQueue::debounceOperation(std::shared_ptr<platform::Operation> operation) {
    if (!operation) return;
    const bool looping = isLoopingPlay_ && isLoopingPlay_();
    {
        std::lock_guard lock(mutex_);
        invalidateTimerLocked();
        // A looping run supersedes every waiting operation, so none is kept for later.
        if (looping) {
            incomeOperations_.clear();
        } else {
            incomeOperations_.push_back(operation);
        }
    }
    if (looping) {
        platform::log("looping operation add");
        operationQueue_.addOperation(std::move(operation));
        return;
    }
    platform::log("static operation add");
    restartTimer(&KZJOperationQueue::timeout);
}

void KZJOperationQueue::timeout() {
    std::shared_ptr<platform::Operation> last;
    {
        std::lock_guard lock(mutex_);
        timeoutTimer_.reset();
        if (!incomeOperations_.empty()) last = incomeOperations_.back();
        incomeOperations_.clear();
    }
    // Cancelling must come before adding, or the new operation would be cancelled too. Of A, B and
    // C received in one burst, C alone is handed on.
    operationQueue_.cancelAllOperations();
    if (last) operationQueue_.addOperation(std::move(last));
}

void KZJOperationQueue::cancelAllOperations() {
    operationQueue_.cancelAllOperations();
}

void KZJOperationQueue::addSelector(std::function<void()> call) {
    {
        std::lock_guard lock(mutex_);
        pendingCall_ = std::move(call);
    }
    restartTimer(&KZJOperationQueue::timeoutSelector);
}

void KZJOperationQueue::timeoutSelector() {
    std::function<void()> call;
    {
        std::lock_guard lock(mutex_);
        timeoutTimer_.reset();
        call = std::move(pendingCall_);
        // A moved-from std::function has an unspecified state, so it is emptied explicitly. The
        // call then runs unlocked and may itself use addSelector.
        pendingCall_ = nullptr;
    }
    if (call) call();
}

bool KZJOperationQueue::hasPendingTimer() const {
    std::lock_guard lock(mutex_);
    return timeoutTimer_ && timeoutTimer_->isValid();
}

}  // namespace engine
