#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/foundation/OperationQueue.hpp"
#include "platform/foundation/RunLoop.hpp"

namespace engine {

/// A serial queue that debounces requests while the map is still: a burst of operations
/// yields one run, of the last operation, 0.5 s (on the main run loop's clock) after the
/// last request. While a radar loop plays, every operation runs at once.
class KZJOperationQueue : public std::enable_shared_from_this<KZJOperationQueue> {
public:
    static constexpr double debounceSeconds = 0.5;

    /// `isLoopingPlay` tells whether a radar loop plays (the engine settings' flag).
    static std::shared_ptr<KZJOperationQueue> create(std::function<bool()> isLoopingPlay);
    ~KZJOperationQueue();
    KZJOperationQueue(const KZJOperationQueue&) = delete;
    KZJOperationQueue& operator=(const KZJOperationQueue&) = delete;

    /// Hands the operation on at once while a loop plays, else keeps it as the burst's last
    /// one for the timer. Named apart from the platform queue's `addOperation`, which runs
    /// every operation it is given.
    void debounceOperation(std::shared_ptr<platform::Operation> operation);
    /// Cancels the operations handed to the serial queue.
    void cancelAllOperations();
    /// The debounce timer's end: cancels what the serial queue holds and hands it the last
    /// operation received, if any.
    void timeout();

    /// Debounces a call on the main loop the same way: only the last call made within
    /// 0.5 s of the next one runs.
    void addSelector(std::function<void()> call);
    void timeoutSelector();

    bool hasPendingTimer() const;
    platform::OperationQueue& operationQueue() { return operationQueue_; }

private:
    explicit KZJOperationQueue(std::function<bool()> isLoopingPlay);
    void restartTimer(void (KZJOperationQueue::*fire)());
    void invalidateTimerLocked();

    std::function<bool()> isLoopingPlay_;
    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<platform::Operation>> incomeOperations_;
    std::shared_ptr<platform::Timer> timeoutTimer_;
    std::function<void()> pendingCall_;
    platform::OperationQueue operationQueue_{"KZJOperationQueue", 1};
};

}  // namespace engine
