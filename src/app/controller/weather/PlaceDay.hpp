#pragma once

#include <chrono>
#include <optional>
#include <vector>

#include "app/model/WeatherRecords.hpp"
#include "platform/foundation/Date.hpp"

namespace app::weather {

/// An hour stamped up to this much early (13:58 for 14:00) still stands for that hour.
inline constexpr auto kEarlyStamp = std::chrono::minutes(29);

/// Whether an hourly entry stamped `time` stands for the hour that begins at `hourStart`.
bool standsForHour(platform::Date time, platform::Date hourStart);

/// A day of the forecast's place as the strip names it: from the reply's "day_start" to its
/// "day_end", with the zone its hours read in. The strip's names and dates are the place's
/// (the reply's "day_name", the date of the day's middle), so the hours shown under a day are
/// that day's, read on the place's clock, wherever the device is. The reply names no zone:
/// the device's is the place's when its midnights are the day's start and end (so a
/// daylight-saving change reads right); otherwise the day reads at the offset from GMT its
/// start tells, and a day of 23 or 25 hours, which holds a change of the place's clocks, in a
/// zone that changes from its start's offset to its end's that day.
class PlaceDay {
public:
    /// The day of a forecast tile; nothing without a start. A day without a later end lasts
    /// 24 hours.
    static std::optional<PlaceDay> of(const WeatherDay& day);
    /// The device's own day holding `date`: for a panel whose strip has no day holding it.
    static PlaceDay deviceDayHolding(platform::Date date);

    platform::Date start() const { return start_; }
    /// The day's last second.
    platform::Date end() const { return end_; }
    const platform::TimeZone& zone() const { return zone_; }

    bool holds(platform::Date date) const { return date >= start_ && date <= end_; }
    /// Whole hours from the day's start to `date`, kept within 0 … 24 (the hour track's last
    /// tick is the next day's midnight).
    int hourOf(platform::Date date) const;
    /// The start of hour `hour` of the track: `hour` hours after the day's start.
    platform::Date hourStart(int hour) const { return start_ + std::chrono::hours(hour); }

private:
    PlaceDay(platform::Date start, platform::Date end, platform::TimeZone zone)
        : start_(start), end_(end), zone_(std::move(zone)) {}

    platform::Date start_;
    platform::Date end_;
    platform::TimeZone zone_;
};

/// Whether the hourly list spans `day`, from its first hour to its last: the hours of a day
/// are offered only when the list has them. The day holding `now` needs them only from the
/// present hour on, as a list starts with the hour it was made in.
bool hoursCover(const std::vector<WeatherHour>& hours, const PlaceDay& day, platform::Date now);

}  // namespace app::weather
