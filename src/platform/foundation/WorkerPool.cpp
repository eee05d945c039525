#include "platform/foundation/WorkerPool.hpp"

#include <algorithm>
#include <chrono>
#include <memory>

namespace platform {
namespace {

thread_local const WorkerPool* currentPool = nullptr;

}  // namespace

std::size_t WorkerPool::defaultSize() {
    return std::max<std::size_t>(8, 2 * static_cast<std::size_t>(std::thread::hardware_concurrency()));
}

WorkerPool::WorkerPool(std::size_t threads) : size_(std::max<std::size_t>(1, threads)) {}

WorkerPool::~WorkerPool() {
    shutdown();
}

WorkerPool& WorkerPool::shared() {
    // Never destroyed: a static's destructor would join workers after the libraries' exit
    // handlers ran. The process stops it before it ends instead (`endProcessWork`).
    static auto* pool = new WorkerPool();
    return *pool;
}

bool WorkerPool::post(std::function<void()> job) {
    if (!job) return false;
    std::lock_guard lock(mutex_);
    if (stopping_) return false;
    jobs_.push_back(std::move(job));
    // Threads start as the work first needs them, so a process that never goes to the
    // background keeps none.
    if (workers_.size() < size_ && jobs_.size() > idle_) workers_.emplace_back([this] { workerLoop(); });
    workAvailable_.notify_one();
    return true;
}

void WorkerPool::shutdown() {
    std::vector<std::thread> workers;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        workers.swap(workers_);
    }
    workAvailable_.notify_all();
    for (auto& worker : workers) worker.join();
    // With no worker ever started, jobs posted before the shutdown still run once.
    std::deque<std::function<void()>> left;
    {
        std::lock_guard lock(mutex_);
        left.swap(jobs_);
    }
    for (auto& job : left) job();
}

bool WorkerPool::stop(Duration grace) {
    const auto deadline = std::chrono::steady_clock::now() + grace;
    std::deque<std::function<void()>> dropped;
    std::vector<std::shared_ptr<Client>> clients;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        dropped.swap(jobs_);
        for (auto& weak : clients_) {
            if (auto client = weak.lock()) clients.push_back(std::move(client));
        }
        clients_.clear();
    }
    workAvailable_.notify_all();
    for (auto& client : clients) client->poolStopped();
    // What the jobs captured goes here, outside the lock: a capture's destructor may post.
    clients.clear();
    dropped.clear();
    std::vector<std::thread> workers;
    {
        std::unique_lock lock(mutex_);
        if (!jobEnded_.wait_until(lock, deadline, [this] { return busy_ == 0; })) return false;
        workers.swap(workers_);
    }
    for (auto& worker : workers) worker.join();
    return true;
}

void WorkerPool::addClient(const std::shared_ptr<Client>& client) {
    {
        std::lock_guard lock(mutex_);
        if (!stopping_) {
            std::erase_if(clients_, [](const std::weak_ptr<Client>& known) { return known.expired(); });
            clients_.push_back(client);
            return;
        }
    }
    client->poolStopped();
}

bool WorkerPool::isWorkerThread() const {
    return currentPool == this;
}

bool WorkerPool::onAnyWorkerThread() {
    return currentPool != nullptr;
}

void WorkerPool::workerLoop() {
    currentPool = this;
    std::unique_lock lock(mutex_);
    for (;;) {
        ++idle_;
        workAvailable_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        --idle_;
        if (jobs_.empty()) return;  // stopping, and nothing left to run
        auto job = std::move(jobs_.front());
        jobs_.pop_front();
        ++busy_;
        lock.unlock();
        job();
        job = nullptr;  // what the job captured goes before the next one starts
        lock.lock();
        --busy_;
        if (busy_ == 0) jobEnded_.notify_all();
    }
}

void WorkerPool::runAlongside(unsigned workers, const std::function<void()>& work) {
    struct Helpers {
        std::mutex mutex;
        std::condition_variable ended;
        int running = 0;
        bool closed = false;
    };
    auto state = std::make_shared<Helpers>();
    for (unsigned w = 1; w < workers; ++w) {
        post([state, &work] {
            {
                std::lock_guard lock(state->mutex);
                if (state->closed) return;
                ++state->running;
            }
            work();
            std::lock_guard lock(state->mutex);
            --state->running;
            state->ended.notify_all();
        });
    }
    work();
    std::unique_lock lock(state->mutex);
    state->closed = true;
    state->ended.wait(lock, [&] { return state->running == 0; });
}

}  // namespace platform
