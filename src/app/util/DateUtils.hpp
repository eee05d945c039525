#pragma once

#include <optional>
#include <string>

#include "platform/foundation/Date.hpp"

/// Date arithmetic in the device's zone and calendar.
namespace app::date {

/// Moved forward by the local zone's offset from GMT at that date (back for a negative one).
platform::Date toLocalTime(platform::Date date);
/// Moved back by that offset.
platform::Date toGlobalTime(platform::Date date);
platform::Date startOfDay(platform::Date date);
/// One second before the start of the next day.
platform::Date endOfDay(platform::Date date);
/// Reads "2026-03-04T09:05:00Z" or "2026-03-04T09:05:00+00:00" and other offsets; nothing
/// for no text or text that does not read.
std::optional<platform::Date> dateFromISO8601String(const std::optional<std::string>& text);

}  // namespace app::date
