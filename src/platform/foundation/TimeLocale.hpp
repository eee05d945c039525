#pragma once

#include <optional>
#include <string>

#include "platform/foundation/Date.hpp"

namespace platform {

/// The locale of dates and times shown to the user, as ICU names it ("de_DE"): from LC_ALL,
/// else LC_TIME, else LANG, without its encoding; "en_US" when none is set, it is C/POSIX, or
/// it is not a plain locale name. A locale set with `setTimeLocale` wins (tests).
std::string timeLocale();
void setTimeLocale(std::optional<std::string> locale);

/// The whole days from `from` to `to` on `calendar`: a day runs from a time to the same time
/// on the next date, so a day across a daylight-saving change counts whole although it is 23
/// or 25 hours long. Negative when `to` lies before `from`.
int wholeDays(const Calendar& calendar, Date from, Date to);

}  // namespace platform
