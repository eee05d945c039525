#pragma once

#include <poll.h>

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/foundation/Clock.hpp"

namespace platform {

using Task = std::function<void()>;
using TimerId = std::uint64_t;

/// Something with its own events that runs inside the run loop: a file descriptor to watch,
/// or a library's own main context (GLib's, SDL's events) that needs a slice of the loop.
/// Each turn the loop asks every source to `prepare` (which descriptors to watch, how long
/// the loop may sleep), sleeps in one poll(2) on all of them and its own wake-up descriptor,
/// then calls `dispatch` of every source it prepared, once, with what happened to that
/// source's descriptors. So a source is never polled in a busy loop: the loop sleeps until
/// a descriptor is ready, a posted task or timer is due, or a source's timeout passes.
///
/// Sources run on the loop's thread; a task they run may nest `runUntil`, which gives every
/// source further turns (a source must accept that, as GLib's context does).
class RunLoopSource {
public:
    virtual ~RunLoopSource() = default;
    /// Adds the descriptors to watch to `fds` and answers the longest the loop may sleep
    /// for this source's sake, in real time (none: no limit; zero: it has work now).
    virtual std::optional<Duration> prepare(std::vector<pollfd>& fds) = 0;
    /// The source's slice: `fds` are the descriptors it added, with `revents` filled in
    /// (all zero when the loop woke for another reason). Always follows a `prepare`.
    virtual void dispatch(std::span<const pollfd> fds) = 0;
};

using SourceId = std::uint64_t;

/// The main run loop: all UI and app work runs here. Posted tasks run in order; timers
/// fire in deadline order (ties in scheduling order). Other threads hand work to it with
/// `post`; it is the only thread that runs what it holds.
///
/// Time comes from its clock. With a virtual clock nothing fires until the clock is
/// moved with `advance`, which walks through every deadline in order, so "after 2.5 s,
/// then every 0.25 s" is tested without sleeping.
///
/// While it waits it sleeps in poll(2) on its wake-up descriptor (an eventfd that `post`,
/// `schedule` and `stop` write) and on the descriptors of its sources (`addSource`).
class RunLoop {
public:
    static RunLoop& main();

    RunLoop();
    ~RunLoop();
    RunLoop(const RunLoop&) = delete;
    RunLoop& operator=(const RunLoop&) = delete;

    /// The thread that runs this loop: the one that first asked for the main loop, or
    /// the one that called `adoptCurrentThread`.
    bool isCurrentThread() const;
    void adoptCurrentThread();

    std::shared_ptr<Clock> clock() const;
    void setClock(std::shared_ptr<Clock> clock);
    Duration now() const;

    void post(Task task);
    /// A timer that first fires after `delay` and then every `interval` (zero: once).
    TimerId schedule(Duration delay, Duration interval, Task task);
    void cancel(TimerId id);
    bool isScheduled(TimerId id) const;

    /// Runs everything that is ready now: posted tasks and due timers. Returns how many ran.
    std::size_t drain();

    /// Runs the loop until `done` answers true or `timeout` passes; nests safely inside
    /// a task of the same loop (a modal alert spins one this way). With a virtual clock the
    /// timeout is real time and the virtual clock stands still.
    bool runUntil(const std::function<bool()>& done, Duration timeout);

    /// Runs the loop for a span of its own time: real time waits, virtual time advances.
    void runFor(Duration span);

    /// Moves a virtual clock forward by `span`, firing each due timer at its own deadline
    /// and running posted work in between.
    void advance(Duration span);

    /// Runs until `stop` is called.
    void run();
    void stop();

    /// Adds a source; it takes part in every turn of `runUntil`, `runFor` (real clock) and
    /// `run` from the next turn on, until removed. Any thread.
    SourceId addSource(std::shared_ptr<RunLoopSource> source);
    /// Removes a source; called on the loop's thread, its `dispatch` never runs again.
    void removeSource(SourceId id);
    /// Watches `fd` for `events` (POLLIN…); `callback` runs on the loop with the events
    /// that happened, each turn the descriptor is ready.
    SourceId addFileDescriptor(int fd, short events, std::function<void(short revents)> callback);
    /// A "give me a slice" hook: `slice` runs once every turn and answers how long (real
    /// time) until it wants its next slice even if nothing else wakes the loop (none: only
    /// when something does; zero: at once).
    SourceId addSlice(std::function<std::optional<Duration>()> slice);
    std::size_t sourceCount() const;
    /// How many tasks and timers have run, and turns in which a source's descriptor was
    /// ready. A display compares it between frames: when it has not moved, nothing that could
    /// change the screen has run and the frame can be skipped.
    std::uint64_t workCount() const { return workCount_.load(std::memory_order_relaxed); }

    /// Forgets all pending tasks and timers (between tests).
    void reset();
    /// Forgets the pending tasks and refuses, from now on, those another thread would wait for
    /// (`dispatchMainSync` then returns without running its task): the process is ending its
    /// work, and a worker must not wait for a main thread that waits for the worker.
    void endServingWaiters();
    std::size_t pendingTaskCount() const;
    std::size_t timerCount() const;

private:
    struct TimerEntry {
        TimerId id;
        Duration interval;
        std::shared_ptr<Task> task;
    };
    using TimerKey = std::pair<Duration, std::uint64_t>;

    struct SourceEntry {
        SourceId id;
        std::shared_ptr<RunLoopSource> source;
        std::shared_ptr<std::atomic<bool>> active;
    };

    std::atomic<std::uint64_t> workCount_{0};

    friend void dispatchMainSync(const Task& task);

    explicit RunLoop(std::thread::id thread);
    /// Posts a task another thread waits for; after `endServingWaiters` it is dropped instead.
    void postForWaiter(Task task);
    bool runOneTask();
    bool fireOneDueTimer(Duration now);
    std::optional<Duration> nextDeadline() const;
    /// One wait: sleeps in poll(2) until woken, a source's descriptor is ready or `maxWait`
    /// (real time) passes, then gives every source its slice.
    void waitForWork(std::optional<Duration> maxWait);
    void wake();

    mutable std::mutex mutex_;
    int wakeFd_ = -1;
    std::vector<SourceEntry> sources_;
    SourceId nextSourceId_ = 1;
    std::deque<Task> tasks_;
    std::map<TimerKey, TimerEntry> timers_;
    std::unordered_map<TimerId, TimerKey> timerKeys_;
    std::uint64_t sequence_ = 0;
    TimerId nextTimerId_ = 1;
    std::shared_ptr<Clock> clock_;
    std::atomic<std::thread::id> thread_;
    bool stopRequested_ = false;
    bool waitersRefused_ = false;
};

/// Runs `task` on the main run loop, later, from any thread.
void dispatchMain(Task task);
/// Runs `task` on the main run loop and waits for it; runs it at once on the main thread.
/// Returns without running it when the loop forgets its pending tasks first (`reset`), or once
/// the process is ending its work (`endServingWaiters`).
void dispatchMainSync(const Task& task);
/// Runs `task` on the main run loop after `delaySeconds`.
TimerId dispatchAfter(double delaySeconds, Task task);
/// Drops this reference to `object` on the main run loop. A worker that held an object
/// owning views or main-loop timers must not be the one to destroy it, should its owner
/// have let go meanwhile.
template <class T>
void releaseOnMain(std::shared_ptr<T> object) {
    if (object) dispatchMain([object = std::move(object)] {});
}
bool isMainThread();

/// A scheduled timer object, the way the app's code keeps one to invalidate later.
/// The run loop keeps a scheduled timer alive until it is invalidated or has fired once
/// (non-repeating).
class Timer : public std::enable_shared_from_this<Timer> {
public:
    using Callback = std::function<void(Timer&)>;

    static std::shared_ptr<Timer> scheduled(double intervalSeconds, bool repeats, Callback callback,
                                            RunLoop& loop = RunLoop::main());
    ~Timer();

    void invalidate();
    bool isValid() const;
    double interval() const { return interval_; }
    /// Fires now, out of schedule, like the platform's `fire`.
    void fire();

private:
    Timer(double interval, bool repeats, Callback callback, RunLoop& loop);

    double interval_;
    bool repeats_;
    Callback callback_;
    RunLoop& loop_;
    TimerId id_ = 0;
    bool valid_ = true;
    std::shared_ptr<Timer> self_;
};

}  // namespace platform
