// The clocks a run loop runs on: the shifted clock's calendar.
#include "platform/foundation/Clock.hpp"

#include <chrono>

#include <gtest/gtest.h>

namespace {

using std::chrono::system_clock;

// The calendar begins at the chosen instant, in the past or the future, and runs on at the
// real pace, while the loop's own time (its timers, its waits) stays the machine's monotonic
// time. Each reading is bracketed by the machine's clocks read around it, so a slow or loaded
// machine only widens the bracket.
TEST(ClockTest, AShiftedClockBeginsItsCalendarAtTheChosenInstantAndRunsOnAtTheRealPace) {
    const struct {
        const char* name;
        system_clock::time_point start;
    } starts[] = {
        {"2026-03-08 07:10 UTC, the night New York's clocks go forward",
         system_clock::time_point(std::chrono::seconds(1'772'953'800))},
        {"1999-12-31 23:30 UTC", system_clock::time_point(std::chrono::seconds(946'683'000))},
        {"2100-01-01 00:00 UTC", system_clock::time_point(std::chrono::seconds(4'102'444'800))},
    };
    for (const auto& [name, start] : starts) {
        SCOPED_TRACE(name);
        const auto beforeMaking = system_clock::now();
        const platform::ShiftedClock clock(start);
        const auto first = clock.wallNow();
        const auto afterFirst = system_clock::now();
        EXPECT_GE(first, start);
        EXPECT_LE(first - start, afterFirst - beforeMaking);

        const auto beforeSecond = system_clock::now();
        const auto second = clock.wallNow();
        const auto afterSecond = system_clock::now();
        EXPECT_GE(second - first, beforeSecond - afterFirst);
        EXPECT_LE(second - first, afterSecond - beforeMaking);

        const auto beforeNow = std::chrono::steady_clock::now().time_since_epoch();
        const auto now = clock.now();
        const auto afterNow = std::chrono::steady_clock::now().time_since_epoch();
        EXPECT_GE(now, beforeNow);
        EXPECT_LE(now, afterNow);
        EXPECT_FALSE(clock.isVirtual());
    }
}

}  // namespace
