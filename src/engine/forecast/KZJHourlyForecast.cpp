#include "engine/forecast/KZJHourlyForecast.hpp"

#include "engine/forecast/ForecastText.hpp"
#include "engine/foundation/localization/KZJLocalization.hpp"
#include "engine/foundation/util/KZJUtilString.hpp"
#include "platform/foundation/Date.hpp"

namespace engine {

namespace {

int dayOfYear(platform::Date date) {
    const platform::Calendar calendar;
    const auto parts = calendar.components(date);
    platform::DateComponents january{};
    january.year = parts.year;
    january.month = 1;
    january.day = 1;
    const auto start = calendar.date(january);
    const auto day = calendar.startOfDay(date);
    if (!start) return -1;
    // Whole days between two midnights; rounding absorbs a daylight-saving hour.
    const double days = std::chrono::duration<double>(day - *start).count() / 86400.0;
    return static_cast<int>(days + 0.5) + 1;
}

}  // namespace

bool KZJHourlyForecast::isToday() const {
    if (!date) return false;
    const auto blank = date->find(' ');
    if (blank == std::string::npos) return false;
    // One pattern for "03/01/2023" and the service's "03/1/2023": the strict reader takes
    // a single-letter field with one or two digits, a two-letter one with two only.
    const auto day = forecast_text::parsePosix(date->substr(0, blank), "M/d/yyyy");
    if (!day) return false;
    return dayOfYear(*day) == dayOfYear(platform::now());
}

std::string KZJHourlyForecast::formatedDate() const {
    const auto pattern =
        KZJLocalization::localizedString(isToday() ? "today_date_pattern_text" : "tomorrow_date_pattern_text");
    return KZJUtilString::stringWithFormat(
        pattern,
        {stringFromDateWithFormatTimeOffset(KZJLocalization::localizedString("hourly_forecast_date_pattern"), 0)});
}

}  // namespace engine
