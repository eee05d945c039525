#include "platform/foundation/TimeLocale.hpp"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <mutex>

#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

namespace platform {

namespace {

std::mutex& overrideMutex() {
    static std::mutex mutex;
    return mutex;
}

std::optional<std::string>& overridden() {
    static std::optional<std::string> locale;
    return locale;
}

}  // namespace

std::string timeLocale() {
    {
        std::lock_guard lock(overrideMutex());
        if (overridden()) return *overridden();
    }
    for (const char* name : {"LC_ALL", "LC_TIME", "LANG"}) {
        const char* value = std::getenv(name);
        if (!value || !*value) continue;
        const std::string text(value);
        const auto locale = text.substr(0, text.find_first_of(".@"));
        // ICU takes any text as a locale name: only a plain "ll_CC" form is passed on.
        const bool plain = !locale.empty() && locale != "C" && locale != "POSIX" &&
                           std::all_of(locale.begin(), locale.end(),
                                       [](unsigned char c) { return std::isalnum(c) || c == '_' || c == '-'; });
        return plain ? locale : "en_US";
    }
    return "en_US";
}

void setTimeLocale(std::optional<std::string> locale) {
    std::lock_guard lock(overrideMutex());
    overridden() = std::move(locale);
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
