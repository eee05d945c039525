#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>

namespace platform {

using Duration = std::chrono::nanoseconds;
using Seconds = std::chrono::duration<double>;

/// Converts seconds given as a floating-point number (the unit the app's code speaks)
/// into the run loop's duration.
constexpr Duration seconds(double s) {
    return std::chrono::duration_cast<Duration>(Seconds(s));
}

/// The time source of a run loop. `now()` is monotonic and drives timers; `wallNow()`
/// is the calendar time that dates are made from.
class Clock {
public:
    virtual ~Clock() = default;
    virtual Duration now() const = 0;
    virtual std::chrono::system_clock::time_point wallNow() const = 0;
    virtual bool isVirtual() const { return false; }
};

class RealClock final : public Clock {
public:
    Duration now() const override;
    std::chrono::system_clock::time_point wallNow() const override;
};

/// Real time on a calendar moved to begin at a chosen instant, running on from there at the
/// real pace: the app meets another day and hour than the machine's, while its timers and
/// waits stay real.
class ShiftedClock final : public Clock {
public:
    explicit ShiftedClock(std::chrono::system_clock::time_point start);
    Duration now() const override;
    std::chrono::system_clock::time_point wallNow() const override;

private:
    RealClock real_;
    std::chrono::system_clock::duration shift_;
};

/// A clock that moves only when told to. Its calendar time starts at a pinned instant,
/// so dates in tests are repeatable.
class VirtualClock final : public Clock {
public:
    explicit VirtualClock(std::chrono::system_clock::time_point wallStart =
                              std::chrono::system_clock::time_point(std::chrono::seconds(1'767'225'600)));
    Duration now() const override;
    std::chrono::system_clock::time_point wallNow() const override;
    bool isVirtual() const override { return true; }

    void advance(Duration d);
    void setNow(Duration t);

private:
    std::chrono::system_clock::time_point wallStart_;
    std::atomic<Duration::rep> now_{0};
};

}  // namespace platform
