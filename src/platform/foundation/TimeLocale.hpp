#pragma once

#include <string>

#include "platform/foundation/Date.hpp"

namespace platform {

/// The locale of dates and times shown to the user: the installed device's
/// (`Device::timeLocale`).
std::string timeLocale();

/// Makes the zone named `id` ("America/New_York") the device's for the rest of the process and
/// the programs it starts, as the C library and ICU read it (TZ); false, changing nothing, for a
/// zone ICU does not know.
bool setDeviceTimeZone(const std::string& id);

}  // namespace platform
