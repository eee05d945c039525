#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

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
    /// Workers block on network transfers as often as they compute, so the pool has two
    /// threads a core, and never fewer than eight.
    static std::size_t defaultSize();

    explicit WorkerPool(std::size_t threads = defaultSize());
    /// Runs the jobs already posted, then joins the workers (see `shutdown`).
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    /// The process's pool: the runner's app and engines share it, like the one network
    /// stack. Never destroyed, since its jobs may still run while the process exits.
    static WorkerPool& shared();

    /// Queues `job`; false (and `job` dropped) once the pool is shutting down.
    bool post(std::function<void()> job);
    /// Stops taking jobs, lets the workers finish the ones already posted and joins them.
    /// Idempotent; must not be called from one of the pool's own jobs.
    void shutdown();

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
    std::vector<std::thread> workers_;
    std::size_t idle_ = 0;  // workers waiting for a job
    bool stopping_ = false;
};

}  // namespace platform
