/*
 * Shifts dates by the local zone's offset, finds the bounds of a day and reads ISO 8601 text. The
 * functions keep no state between calls except the reader, which is built once.
 */
#include "app/util/DateUtils.hpp"

#include <chrono>

#include "app/text/StringUtils.hpp"
#include "app/text/UtilitiesManager.hpp"

namespace app::date {

platform::Date toLocalTime(platform::Date date) {
    return date + std::chrono::seconds(platform::TimeZone::local().secondsFromGMT(date));
}

platform::Date toGlobalTime(platform::Date date) {
    return date - std::chrono::seconds(platform::TimeZone::local().secondsFromGMT(date));
}

platform::Date startOfDay(platform::Date date) {
    return platform::Calendar().startOfDay(date);
}

platform::Date endOfDay(platform::Date date) {
    // Days last 23 to 25 hours, so 30 hours after midnight always falls on the next day.
    platform::Calendar calendar;
    // Midnight plus 30 hours is 06:00 on the next day, or 05:00 or 07:00 when the clocks change;
    // startOfDay then brings it back to midnight.
    auto nextDay = calendar.startOfDay(calendar.startOfDay(date) + std::chrono::hours(30));
    return nextDay - std::chrono::seconds(1);
}

std::optional<platform::Date> dateFromISO8601String(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    std::string value = *text;
    // The pattern wants a numeric offset without colons, so "2026-03-04T09:05:00Z" becomes
    // "2026-03-04T090500-0000".
    if (!value.empty() && value.back() == 'Z') value = value.substr(0, value.size() - 1) + "-0000";
    value = string::replaceString(value, ":", "");
    static const platform::DateFormatter reader("yyyy-MM-dd'T'HHmmssZ", UtilitiesManager::deviceLocale());
    return reader.parse(value);
}

}  // namespace app::date
