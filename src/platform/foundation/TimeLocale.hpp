#pragma once

#include <string>

#include "platform/foundation/Date.hpp"

namespace platform {

/// The locale of dates and times shown to the user: the installed device's
/// (`Device::timeLocale`).
std::string timeLocale();

}  // namespace platform
