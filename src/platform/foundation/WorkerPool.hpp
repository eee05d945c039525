#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/foundation/Clock.hpp"

namespace platform {

/// A fixed set of worker threads that run posted jobs in the order they were posted. The
/// process's queues (`OperationQueue`) and the engine's tile downloads and decluttering run
/// their work here instead of on threads of their own, so the number of threads stays
/// bounded by the machine, not by the number of queues.
///
/// Jobs must not wait for other jobs of the pool to start: a queue that waits for its own
/// operations from a worker runs them itself (`OperationQueue::waitUntilAllOperationsAreFinished`).
class WorkerPool {
public:
    /// Keeps work of its own that waits for the pool's threads (an operation queue's
    /// operations), so the pool cannot drop it unseen when it stops.
    class Client {
    public:
        virtual ~Client() = default;
        /// The pool takes no more jobs: cancel what waits, so that its completions learn it.
        virtual void poolStopped() = 0;
    };

    /// Workers block on network transfers as often as they compute, so the pool has two
    /// threads a core, and never fewer than eight.
    static std::size_t defaultSize();

    explicit WorkerPool(std::size_t threads = defaultSize());
    /// Runs the jobs already posted, then joins the workers (see `shutdown`).
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    /// The process's pool: the runner's app and engines share it, like the one network
    /// stack. Never destroyed: the process stops it before it ends (`endProcessWork`).
    static WorkerPool& shared();

    /// Queues `job`; false (and `job` dropped) once the pool is shutting down or stopped.
    bool post(std::function<void()> job);
    /// Stops taking jobs, lets the workers finish the ones already posted and joins them.
    /// Idempotent; must not be called from one of the pool's own jobs.
    void shutdown();
    /// Ends the pool's work within `grace`: takes no more jobs, tells its clients (which
    /// cancel what waits in them), drops the jobs not yet started, and waits for the running
    /// ones, then joins the workers. Answers whether the running jobs ended in time; when
    /// they did not, their workers go on and the pool's destructor joins them. Must not be
    /// called from one of the pool's own jobs.
    bool stop(Duration grace);
    /// Tells `client` when the pool stops, for as long as it lives (at once when it has).
    void addClient(const std::shared_ptr<Client>& client);

    /// Runs `work` on `workers` threads at most, the calling thread and pool jobs, and returns
    /// once the jobs that started have ended. `work` must take its items from a shared
    /// counter: a job that starts late finds nothing left, and one that starts after the
    /// calling thread is done does not run at all, so a busy pool slows the work down but
    /// never holds it up.
    void runAlongside(unsigned workers, const std::function<void()>& work);

    std::size_t size() const { return size_; }
    /// Whether the calling thread is one of this pool's workers.
    bool isWorkerThread() const;
    /// Whether the calling thread is a worker of any pool.
    static bool onAnyWorkerThread();

private:
    void workerLoop();

    const std::size_t size_;
    mutable std::mutex mutex_;
    std::condition_variable workAvailable_;
    std::deque<std::function<void()>> jobs_;
    std::condition_variable jobEnded_;
    std::vector<std::thread> workers_;
    std::vector<std::weak_ptr<Client>> clients_;
    std::size_t idle_ = 0;  // workers waiting for a job
    std::size_t busy_ = 0;  // workers running a job
    bool stopping_ = false;
};

}  // namespace platform
