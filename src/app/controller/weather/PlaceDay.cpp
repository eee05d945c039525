#include "app/controller/weather/PlaceDay.hpp"

#include <algorithm>
#include <cstdio>

#include "app/controller/weather/WeatherText.hpp"
#include "app/util/DateUtils.hpp"
#include "platform/foundation/TimeZones.hpp"

namespace app::weather {

namespace {

constexpr auto kOneHour = std::chrono::hours(1);
constexpr auto kOneDay = std::chrono::hours(24);
/// The most a change of clocks moves them (a day of 22 to 26 hours is one).
constexpr auto kLongestClockChange = std::chrono::hours(2);

/// The zone at `offset` from GMT all year ("GMT-05:00").
platform::TimeZone fixedZone(std::chrono::seconds offset) {
    const auto minutes = std::chrono::duration_cast<std::chrono::minutes>(offset).count();
    const int magnitude = static_cast<int>(std::min<decltype(minutes)>(minutes < 0 ? -minutes : minutes, 23 * 60 + 59));
    char id[32];
    std::snprintf(id, sizeof id, "GMT%c%02d:%02d", minutes < 0 ? '-' : '+', magnitude / 60, magnitude % 60);
    return platform::TimeZone::named(id).value_or(platform::TimeZone::utc());
}

/// A zone whose clock reads midnight at `start` and again at `next`, `startOffset` and
/// `nextOffset` from GMT: one that changes its clocks in that day, as the place did. The bounds
/// do not tell the hour of the change, but zones that agree on both offsets of a date keep the
/// same rule (the United States' at 02:00, Europe's at 01:00 GMT).
std::optional<platform::TimeZone> zoneChangingBetween(platform::Date start, std::chrono::seconds startOffset,
                                                      platform::Date next, std::chrono::seconds nextOffset) {
    for (const auto standard : {std::min(startOffset, nextOffset), std::max(startOffset, nextOffset)}) {
        for (auto& zone : platform::zonesWithStandardOffset(standard)) {
            if (zone.secondsFromGMT(start) == startOffset.count() && zone.secondsFromGMT(next) == nextOffset.count())
                return zone;
        }
    }
    return std::nullopt;
}

}  // namespace

bool standsForHour(platform::Date time, platform::Date hourStart) {
    return time >= hourStart - kEarlyStamp && time < hourStart + kOneHour;
}

std::optional<PlaceDay> PlaceDay::of(const WeatherDay& day) {
    const auto middle = dayMiddle(day);
    if (!middle) return std::nullopt;
    const auto start = *day.dayStart;
    const auto end =
        day.dayEnd && *day.dayEnd > start ? *day.dayEnd : start + std::chrono::hours(24) - std::chrono::seconds(1);
    const platform::Calendar device;
    if (device.startOfDay(start) == start && date::endOfDay(start) == end)
        return PlaceDay(start, end, device.timeZone());
    // The day's middle lies on the place's date in UTC, so that date's midnight in UTC is as far
    // from the day's start as the place is from GMT.
    const auto placeDateInUTC = std::chrono::floor<std::chrono::days>(*middle);
    const auto offset = std::chrono::duration_cast<std::chrono::seconds>(placeDateInUTC - start);
    // A day of 23 or 25 hours holds a change of the place's clocks: read at its start's offset
    // all day, its hours after the change would read an hour off.
    const auto next = end + std::chrono::seconds(1);
    const auto nextOffset = offset + std::chrono::duration_cast<std::chrono::seconds>(start + kOneDay - next);
    if (nextOffset != offset && std::chrono::abs(next - start - kOneDay) <= kLongestClockChange) {
        if (auto zone = zoneChangingBetween(start, offset, next, nextOffset)) return PlaceDay(start, end, *zone);
    }
    return PlaceDay(start, end, fixedZone(offset));
}

PlaceDay PlaceDay::deviceDayHolding(platform::Date date) {
    const platform::Calendar device;
    return PlaceDay(device.startOfDay(date), date::endOfDay(date), device.timeZone());
}

int PlaceDay::hourOf(platform::Date date) const {
    const auto hours = std::chrono::floor<std::chrono::hours>(date - start_).count();
    return static_cast<int>(std::clamp<decltype(hours)>(hours, 0, 24));
}

bool hoursCover(const std::vector<WeatherHour>& hours, const PlaceDay& day, platform::Date now) {
    std::optional<platform::Date> earliest, latest;
    for (const auto& hour : hours) {
        if (!hour.time) continue;
        earliest = std::min(earliest.value_or(*hour.time), *hour.time);
        latest = std::max(latest.value_or(*hour.time), *hour.time);
    }
    if (!earliest) return false;
    const auto first = day.holds(now) ? day.hourStart(day.hourOf(now)) : day.start();
    const auto last = day.end() + std::chrono::seconds(1) - kOneHour;
    return *earliest < first + kOneHour && *latest >= last - kEarlyStamp;
}

}  // namespace app::weather
