#include "platform/foundation/RunLoop.hpp"

#include <future>

namespace platform {

RunLoop& RunLoop::main() {
    static RunLoop loop;
    return loop;
}

RunLoop::RunLoop() : clock_(std::make_shared<RealClock>()), thread_(std::this_thread::get_id()) {}

bool RunLoop::isCurrentThread() const {
    std::lock_guard lock(mutex_);
    return thread_ == std::this_thread::get_id();
}

void RunLoop::adoptCurrentThread() {
    std::lock_guard lock(mutex_);
    thread_ = std::this_thread::get_id();
}

std::shared_ptr<Clock> RunLoop::clock() const {
    std::lock_guard lock(mutex_);
    return clock_;
}

void RunLoop::setClock(std::shared_ptr<Clock> clock) {
    std::lock_guard lock(mutex_);
    clock_ = clock ? std::move(clock) : std::make_shared<RealClock>();
}

Duration RunLoop::now() const {
    return clock()->now();
}

void RunLoop::post(Task task) {
    {
        std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
    }
    wake_.notify_all();
}

TimerId RunLoop::schedule(Duration delay, Duration interval, Task task) {
    TimerId id;
    {
        std::lock_guard lock(mutex_);
        id = nextTimerId_++;
        TimerKey key{clock_->now() + std::max(delay, Duration::zero()), sequence_++};
        timers_.emplace(key,
                        TimerEntry{id, std::max(interval, Duration::zero()), std::make_shared<Task>(std::move(task))});
        timerKeys_.emplace(id, key);
    }
    wake_.notify_all();
    return id;
}

void RunLoop::cancel(TimerId id) {
    std::lock_guard lock(mutex_);
    auto it = timerKeys_.find(id);
    if (it == timerKeys_.end()) return;
    timers_.erase(it->second);
    timerKeys_.erase(it);
}

bool RunLoop::isScheduled(TimerId id) const {
    std::lock_guard lock(mutex_);
    return timerKeys_.count(id) != 0;
}

bool RunLoop::runOneTask() {
    Task task;
    {
        std::lock_guard lock(mutex_);
        if (tasks_.empty()) return false;
        task = std::move(tasks_.front());
        tasks_.pop_front();
    }
    if (task) task();
    return true;
}

bool RunLoop::fireOneDueTimer(Duration now) {
    std::shared_ptr<Task> task;
    {
        std::lock_guard lock(mutex_);
        auto it = timers_.begin();
        if (it == timers_.end() || it->first.first > now) return false;
        TimerEntry entry = std::move(it->second);
        Duration deadline = it->first.first;
        timers_.erase(it);
        timerKeys_.erase(entry.id);
        task = entry.task;
        if (entry.interval > Duration::zero()) {
            // A repeating timer keeps its rhythm from its deadline, not from when it ran.
            Duration next = deadline + entry.interval;
            if (next <= now) next = now + entry.interval;
            TimerKey key{next, sequence_++};
            timerKeys_.emplace(entry.id, key);
            timers_.emplace(key, std::move(entry));
        }
    }
    (*task)();
    return true;
}

std::optional<Duration> RunLoop::nextDeadline() const {
    std::lock_guard lock(mutex_);
    if (timers_.empty()) return std::nullopt;
    return timers_.begin()->first.first;
}

std::size_t RunLoop::drain() {
    std::size_t ran = 0;
    // Work posted while draining waits for the next turn, so a task that re-posts itself
    // cannot starve timers.
    std::size_t pending;
    {
        std::lock_guard lock(mutex_);
        pending = tasks_.size();
    }
    while (pending-- > 0 && runOneTask()) ++ran;
    Duration now = this->now();
    while (fireOneDueTimer(now)) ++ran;
    return ran;
}

void RunLoop::waitForWork(Duration until) {
    std::unique_lock lock(mutex_);
    if (!tasks_.empty() || stopRequested_) return;
    Duration limit = until;
    if (!clock_->isVirtual() && !timers_.empty()) limit = std::min(limit, timers_.begin()->first.first);
    Duration now = clock_->now();
    if (clock_->isVirtual()) {
        // Virtual time does not pass while waiting: wait a real slice for posted work.
        wake_.wait_for(lock, std::chrono::milliseconds(5));
        return;
    }
    if (limit <= now) return;
    wake_.wait_for(lock, limit - now);
}

bool RunLoop::runUntil(const std::function<bool()>& done, Duration timeout) {
    auto clock = this->clock();
    const bool isVirtual = clock->isVirtual();
    const auto realDeadline = std::chrono::steady_clock::now() + timeout;
    const Duration deadline = clock->now() + timeout;
    while (true) {
        drain();
        if (done()) return true;
        {
            std::lock_guard lock(mutex_);
            if (stopRequested_) return false;
        }
        if (isVirtual) {
            if (std::chrono::steady_clock::now() >= realDeadline) return false;
            waitForWork(Duration::max());
        } else {
            if (clock->now() >= deadline) return false;
            waitForWork(deadline);
        }
    }
}

void RunLoop::runFor(Duration span) {
    if (clock()->isVirtual()) {
        advance(span);
        return;
    }
    runUntil([] { return false; }, span);
}

void RunLoop::advance(Duration span) {
    auto clock = std::dynamic_pointer_cast<VirtualClock>(this->clock());
    if (!clock) {
        runFor(span);
        return;
    }
    const Duration end = clock->now() + span;
    drain();
    while (true) {
        auto next = nextDeadline();
        if (!next || *next > end) break;
        if (*next > clock->now()) clock->setNow(*next);
        drain();
    }
    clock->setNow(end);
    drain();
}

void RunLoop::run() {
    {
        std::lock_guard lock(mutex_);
        stopRequested_ = false;
    }
    while (true) {
        drain();
        {
            std::lock_guard lock(mutex_);
            if (stopRequested_) {
                stopRequested_ = false;
                return;
            }
        }
        waitForWork(Duration::max());
    }
}

void RunLoop::stop() {
    {
        std::lock_guard lock(mutex_);
        stopRequested_ = true;
    }
    wake_.notify_all();
}

void RunLoop::reset() {
    std::deque<Task> tasks;
    std::map<TimerKey, TimerEntry> timers;
    {
        std::lock_guard lock(mutex_);
        tasks.swap(tasks_);
        timers.swap(timers_);
        timerKeys_.clear();
        stopRequested_ = false;
    }
    // Destroyed outside the lock: a task's captures may post or cancel on destruction.
}

std::size_t RunLoop::pendingTaskCount() const {
    std::lock_guard lock(mutex_);
    return tasks_.size();
}

std::size_t RunLoop::timerCount() const {
    std::lock_guard lock(mutex_);
    return timers_.size();
}

void dispatchMain(Task task) {
    RunLoop::main().post(std::move(task));
}

void dispatchMainSync(const Task& task) {
    RunLoop& loop = RunLoop::main();
    if (loop.isCurrentThread()) {
        task();
        return;
    }
    std::promise<void> done;
    auto finished = done.get_future();
    loop.post([&] {
        task();
        done.set_value();
    });
    finished.wait();
}

TimerId dispatchAfter(double delaySeconds, Task task) {
    return RunLoop::main().schedule(seconds(delaySeconds), Duration::zero(), std::move(task));
}

bool isMainThread() {
    return RunLoop::main().isCurrentThread();
}

std::shared_ptr<Timer> Timer::scheduled(double intervalSeconds, bool repeats, Callback callback, RunLoop& loop) {
    std::shared_ptr<Timer> timer(new Timer(intervalSeconds, repeats, std::move(callback), loop));
    timer->self_ = timer;
    std::weak_ptr<Timer> weak = timer;
    Duration interval = seconds(intervalSeconds);
    timer->id_ = loop.schedule(interval, repeats ? std::max(interval, Duration(1)) : Duration::zero(), [weak] {
        if (auto t = weak.lock()) t->fire();
    });
    return timer;
}

Timer::Timer(double interval, bool repeats, Callback callback, RunLoop& loop)
    : interval_(interval), repeats_(repeats), callback_(std::move(callback)), loop_(loop) {}

Timer::~Timer() {
    loop_.cancel(id_);
}

void Timer::invalidate() {
    if (!valid_) return;
    valid_ = false;
    loop_.cancel(id_);
    auto keep = std::move(self_);  // released when this call returns
}

bool Timer::isValid() const {
    return valid_;
}

void Timer::fire() {
    if (!valid_) return;
    auto keep = shared_from_this();
    if (callback_) callback_(*this);
    if (!repeats_) invalidate();
}

}  // namespace platform
