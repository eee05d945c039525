#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/foundation/OperationQueue.hpp"

namespace engine {

/// The tile downloads of one tiles data source: last in, first out, so the tiles the user
/// looks at now come before those asked for a moment ago; at most 200 waiting (the oldest
/// is cancelled past that); served by jobs on the shared worker pool that grow one at a time while
/// there is more work than workers. The network activity indicator shows from the first
/// request until the last worker finds the stack empty. A posted or running job keeps the
/// stack alive, so make it with `create`.
class KZJOperationStack : public std::enable_shared_from_this<KZJOperationStack> {
public:
    static constexpr std::size_t kMaxStackSize = 200;

    static std::shared_ptr<KZJOperationStack> create();

    /// Puts the operation on top: it runs before every one waiting. Named apart from the
    /// platform queue's `addOperation`, which runs operations in the order they came.
    void pushOperation(std::shared_ptr<platform::Operation> operation);
    /// Empties the stack. The dropped operations are cancelled, so each still reports one
    /// outcome; running ones finish.
    void cancelAllOperations();
    std::vector<std::shared_ptr<platform::Operation>> operations() const;

    std::uint32_t maxConcurrentOperationCount() const { return maxConcurrentOperationCount_; }
    void setMaxConcurrentOperationCount(std::uint32_t count) { maxConcurrentOperationCount_ = count; }
    std::uint32_t concurrentOperations() const { return concurrentOperations_; }
    /// Blocks until no worker runs (tests and teardown).
    void waitUntilIdle() const;

    /// Shows or hides the platform's network activity indicator; main thread.
    static void networkActivityIndicatorVisible(bool visible);

private:
    KZJOperationStack() = default;
    void startPool();
    void concurrentOpeartion();
    /// A job that never ran: the worker count drops, and the last one cancels what waits.
    void leaveUnrun();

    std::atomic<std::uint32_t> maxConcurrentOperationCount_{10};
    std::atomic<std::uint32_t> concurrentOperations_{0};
    /// Guards the waiting operations together with the worker count's changes: a worker's
    /// decision to end and an addition's decision to start one are one decision.
    mutable std::mutex mutex_;
    mutable std::condition_variable idle_;
    std::vector<std::shared_ptr<platform::Operation>> stack_;
};

}  // namespace engine
