#pragma once

#include <functional>
#include <memory>

#include "platform/foundation/RunLoop.hpp"

namespace platform::gl {

/// The display-refresh timer: calls its target once every `frameInterval` refreshes of a
/// 60 Hz screen, as a repeating timer of a run loop (so tests drive it with the virtual
/// clock). `duration` is the time of one refresh, whatever the frame interval; `timestamp`
/// is the loop's time of the last call. Made paused; `invalidate` ends it for good.
/// Main-thread object: created, changed and called on its run loop's thread.
class DisplayLink : public std::enable_shared_from_this<DisplayLink> {
public:
    static constexpr double kRefreshRate = 60.0;
    using Callback = std::function<void(DisplayLink&)>;

    static std::shared_ptr<DisplayLink> create(Callback callback);
    ~DisplayLink();
    DisplayLink(const DisplayLink&) = delete;
    DisplayLink& operator=(const DisplayLink&) = delete;

    /// Starts calling on `loop` (once only; later calls change nothing).
    void addToRunLoop(RunLoop& loop = RunLoop::main());
    void invalidate();
    bool isValid() const { return valid_; }

    bool isPaused() const { return paused_; }
    void setPaused(bool paused);

    /// Refreshes between two calls, at least 1.
    int frameInterval() const { return frameInterval_; }
    void setFrameInterval(int interval);

    double duration() const { return 1.0 / kRefreshRate; }
    double timestamp() const { return timestamp_; }

private:
    explicit DisplayLink(Callback callback) : callback_(std::move(callback)) {}
    void reschedule();
    void fire();

    Callback callback_;
    RunLoop* loop_ = nullptr;
    TimerId timer_ = 0;
    int frameInterval_ = 1;
    bool paused_ = true;
    bool valid_ = true;
    double timestamp_ = 0;
};

}  // namespace platform::gl
