/*
 * Provides time from the machine, from the machine with its calendar shifted, and from a counter
 * moved by hand. Each source pairs a steady count for timers with a wall time for dates.
 */
#include "platform/foundation/Clock.hpp"

namespace platform {

Duration RealClock::now() const {
    return std::chrono::duration_cast<Duration>(std::chrono::steady_clock::now().time_since_epoch());
}

std::chrono::system_clock::time_point RealClock::wallNow() const {
    return std::chrono::system_clock::now();
}

// The offset is taken once: a start two hours ahead stays two hours ahead.
ShiftedClock::ShiftedClock(std::chrono::system_clock::time_point start)
    : shift_(start - std::chrono::system_clock::now()) {}

Duration ShiftedClock::now() const {
    return real_.now();
}

std::chrono::system_clock::time_point ShiftedClock::wallNow() const {
    return real_.wallNow() + shift_;
}

VirtualClock::VirtualClock(std::chrono::system_clock::time_point wallStart) : wallStart_(wallStart) {}

Duration VirtualClock::now() const {
    return Duration(now_.load());
}

// Derived from the same counter as now(), so moving the clock moves timers and dates together.
std::chrono::system_clock::time_point VirtualClock::wallNow() const {
    return wallStart_ + std::chrono::duration_cast<std::chrono::system_clock::duration>(now());
}

void VirtualClock::advance(Duration d) {
    now_.fetch_add(d.count());
}

void VirtualClock::setNow(Duration t) {
    now_.store(t.count());
}

}  // namespace platform
