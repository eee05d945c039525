/*
 * Drives a callback from a repeating run-loop timer. Joining a loop, pausing and changing the
 * interval all go through `reschedule`, which cancels the old timer and starts a new one only
 * while the link is valid and not paused.
 */
#include "platform/gl/DisplayLink.hpp"

#include <algorithm>
#include <chrono>

namespace platform::gl {

std::shared_ptr<DisplayLink> DisplayLink::create(Callback callback) {
    return std::shared_ptr<DisplayLink>(new DisplayLink(std::move(callback)));
}

DisplayLink::~DisplayLink() {
    if (loop_ && timer_) loop_->cancel(timer_);
}

void DisplayLink::addToRunLoop(RunLoop& loop) {
    if (loop_ || !valid_) return;
    loop_ = &loop;
    reschedule();
}

void DisplayLink::invalidate() {
    valid_ = false;
    if (loop_ && timer_) loop_->cancel(timer_);
    timer_ = 0;
}

void DisplayLink::setPaused(bool paused) {
    if (paused_ == paused) return;
    paused_ = paused;
    reschedule();
}

void DisplayLink::setFrameInterval(int interval) {
    interval = std::max(1, interval);
    if (frameInterval_ == interval) return;
    frameInterval_ = interval;
    reschedule();
}

void DisplayLink::reschedule() {
    if (!loop_) return;
    if (timer_) loop_->cancel(timer_);
    timer_ = 0;
    if (paused_ || !valid_) return;
    // An interval of 2 gives 2 / 60.0, about 0.033 seconds; the double rate keeps the division
    // from truncating.
    const Duration period = platform::seconds(frameInterval_ / kRefreshRate);
    // The timer holds the link weakly, so a scheduled link can still lose its last owner and
    // cancel the timer in its destructor.
    std::weak_ptr<DisplayLink> weak = weak_from_this();
    timer_ = loop_->schedule(period, period, [weak] {
        if (auto link = weak.lock()) link->fire();
    });
}

void DisplayLink::fire() {
    if (paused_ || !valid_) return;
    timestamp_ = std::chrono::duration<double>(loop_->now()).count();
    // The callback may drop the last owner of this link; keep it until the call returns.
    auto self = shared_from_this();
    callback_(*this);
}

}  // namespace platform::gl
