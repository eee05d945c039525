#include "platform/foundation/TimeLocale.hpp"

#include <cstdlib>
#include <ctime>

#include <unicode/timezone.h>

#include "platform/foundation/Device.hpp"

namespace platform {

std::string timeLocale() {
    return Device::current().timeLocale();
}

bool setDeviceTimeZone(const std::string& id) {
    if (!TimeZone::named(id)) return false;
    setenv("TZ", id.c_str(), 1);
    // The C library and ICU each keep the zone they read last.
    tzset();
    icu::TimeZone::adoptDefault(icu::TimeZone::detectHostTimeZone());
    return true;
}

}  // namespace platform
