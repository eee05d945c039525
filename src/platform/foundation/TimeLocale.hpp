#pragma once

#include <string>

#include "platform/foundation/Date.hpp"

namespace platform {

/// The locale of dates and times shown to the user: the installed device's
/// (`Device::timeLocale`).
std::string timeLocale();

/// The whole days from `from` to `to` on `calendar`: a day runs from a time to the same time
/// on the next date, so a day across a daylight-saving change counts whole although it is 23
/// or 25 hours long. Negative when `to` lies before `from`.
int wholeDays(const Calendar& calendar, Date from, Date to);

}  // namespace platform
