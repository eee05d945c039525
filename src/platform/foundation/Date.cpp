#include "platform/foundation/Date.hpp"

#include <algorithm>
#include <cmath>
#include <mutex>

#include <unicode/calendar.h>
#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include "platform/foundation/RunLoop.hpp"

namespace platform {
namespace {

UDate toUDate(Date date) {
    return std::chrono::duration<double, std::milli>(date.time_since_epoch()).count();
}

// Two days inside the range of the nanosecond count, so neither rounding nor shifting a date
// by a zone's offset steps over its end.
const double kLimitSeconds = std::chrono::duration<double>(Date::duration::max()).count() - 2 * 86400;

bool inRange(double seconds) {
    return seconds >= -kLimitSeconds && seconds <= kLimitSeconds;  // false for NaN too
}

Date unchecked(double seconds) {
    return Date(std::chrono::duration_cast<Date::duration>(std::chrono::duration<double>(seconds)));
}

std::optional<Date> fromUDate(UDate ms) {
    if (!inRange(ms / 1000)) return std::nullopt;
    return Date(std::chrono::duration_cast<Date::duration>(std::chrono::duration<double, std::milli>(ms)));
}

std::unique_ptr<icu::TimeZone> icuZone(const std::string& id) {
    return std::unique_ptr<icu::TimeZone>(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(id)));
}

std::string utf8(const icu::UnicodeString& s) {
    std::string out;
    s.toUTF8String(out);
    return out;
}

}  // namespace

Date now() {
    return RunLoop::main().clock()->wallNow();
}

double secondsSince1970(Date date) {
    return std::chrono::duration<double>(date.time_since_epoch()).count();
}

std::optional<Date> representableDate(double seconds) {
    if (!inRange(seconds)) return std::nullopt;
    return unchecked(seconds);
}

Date dateFromSecondsSince1970(double seconds) {
    if (std::isnan(seconds)) return Date{};
    return unchecked(std::clamp(seconds, -kLimitSeconds, kLimitSeconds));
}

TimeZone TimeZone::utc() {
    return TimeZone("UTC");
}

TimeZone TimeZone::local() {
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::detectHostTimeZone());
    icu::UnicodeString id;
    zone->getID(id);
    return TimeZone(utf8(id));
}

std::optional<TimeZone> TimeZone::named(const std::string& id) {
    auto zone = icuZone(id);
    icu::UnicodeString resolved;
    zone->getID(resolved);
    if (*zone == icu::TimeZone::getUnknown()) return std::nullopt;
    return TimeZone(id);
}

std::string TimeZone::abbreviation(Date date, const std::string& locale) const {
    auto zone = icuZone(id_);
    UErrorCode status = U_ZERO_ERROR;
    int32_t raw = 0, dst = 0;
    zone->getOffset(toUDate(date), false, raw, dst, status);
    icu::UnicodeString name;
    zone->getDisplayName(U_SUCCESS(status) && dst != 0, icu::TimeZone::SHORT, icu::Locale(locale.c_str()), name);
    return utf8(name);
}

int TimeZone::secondsFromGMT(Date date) const {
    auto zone = icuZone(id_);
    UErrorCode status = U_ZERO_ERROR;
    int32_t raw = 0, dst = 0;
    zone->getOffset(toUDate(date), false, raw, dst, status);
    return U_SUCCESS(status) ? (raw + dst) / 1000 : 0;
}

struct DateFormatter::Impl {
    std::unique_ptr<icu::SimpleDateFormat> format;
    // ICU formatters are not safe to share between threads.
    std::mutex mutex;
};

DateFormatter::DateFormatter(std::string pattern, std::string locale, TimeZone zone)
    : pattern_(std::move(pattern)), impl_(std::make_unique<Impl>()) {
    UErrorCode status = U_ZERO_ERROR;
    auto format = std::make_unique<icu::SimpleDateFormat>(icu::UnicodeString::fromUTF8(pattern_),
                                                          icu::Locale(locale.c_str()), status);
    if (U_FAILURE(status)) return;
    format->adoptTimeZone(icuZone(zone.id()).release());
    format->setLenient(false);
    impl_->format = std::move(format);
}

DateFormatter::~DateFormatter() = default;
DateFormatter::DateFormatter(DateFormatter&&) noexcept = default;
DateFormatter& DateFormatter::operator=(DateFormatter&&) noexcept = default;

bool DateFormatter::isValid() const {
    return impl_ && impl_->format;
}

std::string DateFormatter::format(Date date) const {
    if (!isValid()) return {};
    std::lock_guard lock(impl_->mutex);
    icu::UnicodeString out;
    impl_->format->format(toUDate(date), out);
    return utf8(out);
}

std::optional<Date> DateFormatter::parse(const std::string& text) const {
    if (!isValid()) return std::nullopt;
    std::lock_guard lock(impl_->mutex);
    auto input = icu::UnicodeString::fromUTF8(text);
    icu::ParsePosition position(0);
    UDate result = impl_->format->parse(input, position);
    if (position.getErrorIndex() >= 0 || position.getIndex() != input.length()) return std::nullopt;
    // A well-formed text can still name a year no date holds ("2263-01-01 00:00:00").
    return fromUDate(result);
}

Calendar::Calendar(TimeZone zone) : zone_(std::move(zone)) {}

DateComponents Calendar::components(Date date) const {
    UErrorCode status = U_ZERO_ERROR;
    icu::GregorianCalendar cal(icuZone(zone_.id()).release(), icu::Locale("en_US_POSIX"), status);
    DateComponents c;
    if (U_FAILURE(status)) return c;
    cal.setTime(toUDate(date), status);
    c.year = cal.get(UCAL_YEAR, status);
    if (cal.get(UCAL_ERA, status) == icu::GregorianCalendar::BC) c.year = 1 - c.year;
    c.month = cal.get(UCAL_MONTH, status) + 1;
    c.day = cal.get(UCAL_DATE, status);
    c.hour = cal.get(UCAL_HOUR_OF_DAY, status);
    c.minute = cal.get(UCAL_MINUTE, status);
    c.second = cal.get(UCAL_SECOND, status);
    c.weekday = cal.get(UCAL_DAY_OF_WEEK, status);
    return c;
}

std::optional<Date> Calendar::date(const DateComponents& c) const {
    UErrorCode status = U_ZERO_ERROR;
    icu::GregorianCalendar cal(icuZone(zone_.id()).release(), icu::Locale("en_US_POSIX"), status);
    if (U_FAILURE(status)) return std::nullopt;
    cal.clear();
    cal.set(c.year, c.month - 1, c.day, c.hour, c.minute, c.second);
    UDate d = cal.getTime(status);
    if (U_FAILURE(status)) return std::nullopt;
    return fromUDate(d);
}

Date Calendar::startOfDay(Date date) const {
    auto c = components(date);
    c.hour = c.minute = c.second = 0;
    return this->date(c).value_or(date);
}

}  // namespace platform
