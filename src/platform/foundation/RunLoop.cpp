#include "platform/foundation/RunLoop.hpp"
#include "platform/foundation/RunLoopNesting.hpp"

#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <sstream>
#include <system_error>

#include "platform/foundation/MainThread.hpp"

namespace platform {

namespace {

/// While the clock is virtual, virtual time does not pass while the loop waits; it waits
/// real slices this long for posted work and for predicates other threads make true.
constexpr Duration kVirtualWaitSlice = std::chrono::milliseconds(5);

/// A descriptor watched for events; the callback runs each turn it is ready.
class FileDescriptorSource : public RunLoopSource {
public:
    FileDescriptorSource(int fd, short events, std::function<void(short)> callback)
        : fd_(fd), events_(events), callback_(std::move(callback)) {}

    std::optional<Duration> prepare(std::vector<pollfd>& fds) override {
        fds.push_back({fd_, events_, 0});
        return std::nullopt;
    }
    void dispatch(std::span<const pollfd> fds) override {
        if (!fds.empty() && fds[0].revents != 0) callback_(fds[0].revents);
    }

private:
    int fd_;
    short events_;
    std::function<void(short)> callback_;
};

/// A hook that gets a slice every turn and says when it wants the next one.
class SliceSource : public RunLoopSource {
public:
    explicit SliceSource(std::function<std::optional<Duration>()> slice) : slice_(std::move(slice)) {}

    std::optional<Duration> prepare(std::vector<pollfd>&) override {
        if (!wanted_) return std::nullopt;
        Duration left = *wanted_ - (std::chrono::steady_clock::now() - since_);
        return std::max(left, Duration::zero());
    }
    void dispatch(std::span<const pollfd>) override {
        wanted_ = slice_();
        since_ = std::chrono::steady_clock::now();
    }

private:
    std::function<std::optional<Duration>()> slice_;
    // The first turn gives the hook its first slice at once.
    std::optional<Duration> wanted_ = Duration::zero();
    std::chrono::steady_clock::time_point since_ = std::chrono::steady_clock::now();
};

/// The thread that runs the process's static initialisers, main()'s thread: the main loop's
/// thread unless another adopts it, whichever thread first asks for the loop.
const std::thread::id initialThread = std::this_thread::get_id();

int pollTimeout(std::optional<Duration> wait) {
    if (!wait) return -1;
    if (*wait <= Duration::zero()) return 0;
    // Rounded up: a wait rounded down to 0 ms would spin until the deadline.
    auto ms = std::chrono::ceil<std::chrono::milliseconds>(*wait).count();
    return static_cast<int>(std::min<long long>(ms, INT_MAX));
}

}  // namespace

RunLoop& RunLoop::main() {
    // Asked for during static initialisation (before `initialThread` is set): the asker's.
    // Never destroyed: workers still finishing at exit may post to it, and a destroyed loop
    // would take their tasks into freed memory and their wake-ups into a reused descriptor.
    static auto* loop = new RunLoop(initialThread == std::thread::id() ? std::this_thread::get_id() : initialThread);
    return *loop;
}

RunLoop::RunLoop() : RunLoop(std::this_thread::get_id()) {}

RunLoop::RunLoop(std::thread::id thread) : clock_(std::make_shared<RealClock>()), thread_(thread) {
    wakeFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wakeFd_ < 0) throw std::system_error(errno, std::generic_category(), "run loop wake-up descriptor");
}

RunLoop::~RunLoop() {
    ::close(wakeFd_);
}

void RunLoop::wake() {
    const std::uint64_t one = 1;
    // A full counter (never in practice) still leaves the descriptor readable.
    [[maybe_unused]] auto written = ::write(wakeFd_, &one, sizeof one);
}

bool RunLoop::isCurrentThread() const {
    return thread_.load() == std::this_thread::get_id();
}

void RunLoop::adoptCurrentThread() {
    thread_.store(std::this_thread::get_id());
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
    wake();
}

void RunLoop::postForWaiter(Task task) {
    {
        std::lock_guard lock(mutex_);
        if (waitersRefused_) return;
        tasks_.push_back(std::move(task));
    }
    wake();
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
    wake();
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
    workCount_.fetch_add(1, std::memory_order_relaxed);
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
    workCount_.fetch_add(1, std::memory_order_relaxed);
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

void RunLoop::waitForWork(std::optional<Duration> maxWait) {
    std::vector<SourceEntry> sources;
    {
        std::lock_guard lock(mutex_);
        if (!tasks_.empty() || stopRequested_) maxWait = Duration::zero();
        if (!clock_->isVirtual() && !timers_.empty()) {
            Duration untilTimer = std::max(timers_.begin()->first.first - clock_->now(), Duration::zero());
            maxWait = maxWait ? std::min(*maxWait, untilTimer) : untilTimer;
        }
        sources = sources_;
    }
    std::vector<pollfd> fds{{wakeFd_, POLLIN, 0}};
    std::vector<std::pair<std::size_t, std::size_t>> ranges;  // each prepared source's descriptors
    std::vector<const SourceEntry*> prepared;
    for (const auto& entry : sources) {
        if (!entry.active->load()) continue;
        std::size_t first = fds.size();
        if (auto wanted = entry.source->prepare(fds)) maxWait = maxWait ? std::min(*maxWait, *wanted) : *wanted;
        prepared.push_back(&entry);
        ranges.emplace_back(first, fds.size() - first);
    }
    if (::poll(fds.data(), fds.size(), pollTimeout(maxWait)) < 0)
        for (auto& fd : fds) fd.revents = 0;  // interrupted: a turn with nothing ready
    if (fds[0].revents & POLLIN) {
        std::uint64_t count;
        [[maybe_unused]] auto read = ::read(wakeFd_, &count, sizeof count);
    }
    if (std::any_of(fds.begin() + 1, fds.end(), [](const pollfd& fd) { return fd.revents != 0; }))
        workCount_.fetch_add(1, std::memory_order_relaxed);
    const std::span<const pollfd> all(fds);
    for (std::size_t i = 0; i < prepared.size(); ++i)
        if (prepared[i]->active->load()) prepared[i]->source->dispatch(all.subspan(ranges[i].first, ranges[i].second));
}

namespace {

thread_local int tNestingDepth = 0;

/// Counts one level of a running loop for as long as it runs.
class NestingLevel {
public:
    NestingLevel() { ++tNestingDepth; }
    ~NestingLevel() { --tNestingDepth; }
    NestingLevel(const NestingLevel&) = delete;
    NestingLevel& operator=(const NestingLevel&) = delete;
};

}  // namespace

int runLoopNestingDepth() {
    return tNestingDepth;
}

bool RunLoop::runUntil(const std::function<bool()>& done, Duration timeout) {
    const NestingLevel level;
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
            auto now = std::chrono::steady_clock::now();
            if (now >= realDeadline) return false;
            waitForWork(std::min<Duration>(kVirtualWaitSlice, realDeadline - now));
        } else {
            Duration now = clock->now();
            if (now >= deadline) return false;
            waitForWork(deadline - now);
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
    // A task may have nested an advance of its own that went further: time never runs back.
    if (end > clock->now()) clock->setNow(end);
    drain();
}

void RunLoop::run() {
    const NestingLevel level;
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
        waitForWork(clock()->isVirtual() ? std::optional<Duration>(kVirtualWaitSlice) : std::nullopt);
    }
}

void RunLoop::stop() {
    {
        std::lock_guard lock(mutex_);
        stopRequested_ = true;
    }
    wake();
}

SourceId RunLoop::addSource(std::shared_ptr<RunLoopSource> source) {
    SourceId id;
    {
        std::lock_guard lock(mutex_);
        id = nextSourceId_++;
        sources_.push_back({id, std::move(source), std::make_shared<std::atomic<bool>>(true)});
    }
    wake();
    return id;
}

void RunLoop::removeSource(SourceId id) {
    std::shared_ptr<RunLoopSource> removed;  // released outside the lock
    std::lock_guard lock(mutex_);
    auto it = std::find_if(sources_.begin(), sources_.end(), [id](const SourceEntry& e) { return e.id == id; });
    if (it == sources_.end()) return;
    it->active->store(false);
    removed = std::move(it->source);
    sources_.erase(it);
}

SourceId RunLoop::addFileDescriptor(int fd, short events, std::function<void(short revents)> callback) {
    return addSource(std::make_shared<FileDescriptorSource>(fd, events, std::move(callback)));
}

SourceId RunLoop::addSlice(std::function<std::optional<Duration>()> slice) {
    return addSource(std::make_shared<SliceSource>(std::move(slice)));
}

std::size_t RunLoop::sourceCount() const {
    std::lock_guard lock(mutex_);
    return sources_.size();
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

void RunLoop::endServingWaiters() {
    std::deque<Task> tasks;
    {
        std::lock_guard lock(mutex_);
        waitersRefused_ = true;
        tasks.swap(tasks_);
    }
    // Each waiter's task releases its thread as it is destroyed, here, outside the lock.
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
    // The waiter is released when the posted task is destroyed, run or not: a loop that
    // forgets its pending tasks (reset between tests, or its end) must not leave this thread
    // waiting for ever on a task that will never run.
    struct Release {
        std::promise<void> done;
        bool released = false;
        void now() {
            if (released) return;
            released = true;
            done.set_value();
        }
        ~Release() { now(); }
    };
    auto release = std::make_shared<Release>();
    auto finished = release->done.get_future();
    // A refused task is destroyed unrun, which releases the waiter at once.
    loop.postForWaiter([&task, release] {
        task();
        release->now();
    });
    release.reset();
    finished.wait();
}

TimerId dispatchAfter(double delaySeconds, Task task) {
    return RunLoop::main().schedule(seconds(delaySeconds), Duration::zero(), std::move(task));
}

bool isMainThread() {
    return RunLoop::main().isCurrentThread();
}

void failOffMainThread(const char* where) {
    std::ostringstream thread;
    thread << std::this_thread::get_id();
    std::fprintf(stderr, "%s called off the main thread (thread %s); UI objects are touched only on the main thread\n",
                 where, thread.str().c_str());
    std::abort();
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
