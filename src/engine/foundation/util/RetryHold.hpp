#pragma once

#include <optional>

#include "platform/foundation/Clock.hpp"

namespace engine {

/// How long something that keeps failing is left alone before it is asked for again. Each
/// failure in a row holds the next automatic attempt for a wait that doubles from
/// `kFirstWaitSeconds` up to a cap (the refresh interval of what is asked for); the first
/// success ends the hold and the count. What a user asks for goes past a hold: only the
/// repeats nobody asked for wait, so a service that keeps failing is not asked as fast as it
/// answers, and one that is back is asked at once when the user looks again.
///
/// Times are those of a run loop's clock (`platform::RunLoop::now`).
class RetryHold {
public:
    static constexpr double kFirstWaitSeconds = 2;

    /// Counts a failure at `now`: the next automatic attempt waits until `now` plus
    /// `kFirstWaitSeconds` doubled once for each failure before it in the row, at most `cap`.
    void failed(platform::Duration now, platform::Duration cap);
    /// Ends the hold and the row.
    void succeeded();

    /// Whether an automatic attempt at `now` must wait.
    bool holds(platform::Duration now) const { return failures_ > 0 && now < notBefore_; }
    /// The time before which no automatic attempt is made; none while nothing failed.
    std::optional<platform::Duration> notBefore() const;
    /// Failures since the last success.
    int failuresInARow() const { return failures_; }

private:
    int failures_ = 0;
    platform::Duration notBefore_{};
};

}  // namespace engine
