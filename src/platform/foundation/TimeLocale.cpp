#include "platform/foundation/TimeLocale.hpp"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <memory>

#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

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

int wholeDays(const Calendar& calendar, Date from, Date to) {
    UErrorCode status = U_ZERO_ERROR;
    const auto zone = std::unique_ptr<icu::TimeZone>(
        icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(calendar.timeZone().id())));
    icu::GregorianCalendar cal(zone->clone(), icu::Locale("en_US_POSIX"), status);
    if (U_FAILURE(status)) return 0;
    const auto toUDate = [](Date date) {
        return std::chrono::duration<double, std::milli>(date.time_since_epoch()).count();
    };
    cal.setTime(toUDate(from), status);
    const int days = cal.fieldDifference(toUDate(to), UCAL_DATE, status);
    return U_FAILURE(status) ? 0 : days;
}

}  // namespace platform
