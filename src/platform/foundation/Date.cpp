#include "platform/foundation/Date.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <string_view>

#include <unicode/calendar.h>
#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include "platform/foundation/Log.hpp"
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

// What the C library reads when TZ names no file, and ICU when TZ names no zone it knows.
constexpr const char* kSystemZoneFile = "/etc/localtime";

// The zone file the C library opens for the value of TZ (GLib's zones open the same): with no
// TZ the system's; else, after a leading ':', a path, or a name under TZDIR (else the system's
// zone folder), "" standing for "Universal". None for a bare ":" (UTC, no file).
std::optional<std::filesystem::path> zoneFileFor(const char* tz) {
    if (!tz) return std::filesystem::path(kSystemZoneFile);
    std::string_view name = *tz ? tz : "Universal";
    if (name.front() == ':') name.remove_prefix(1);
    if (name.empty()) return std::nullopt;
    if (name.front() == '/') return std::filesystem::path(name);
    const char* folder = std::getenv("TZDIR");
    return std::filesystem::path(folder && *folder ? folder : "/usr/share/zoneinfo") / name;
}

// A file a zone read may open: a regular one, or none at all (the read then finds nothing).
// Anything else may block the opening for ever (a FIFO with no writer, a terminal).
bool safeToOpen(const std::filesystem::path& file) {
    struct stat status {};
    return ::stat(file.c_str(), &status) != 0 || S_ISREG(status.st_mode);
}

// ICU takes TZ as the zone's id when it names one it knows, and otherwise reads the system's
// zone file (and may compare it with every file of the zone folder).
bool icuReadsSystemZoneFile(const char* tz) {
    if (!tz) return true;
    std::string_view name(tz);
    if (name.starts_with(':')) name.remove_prefix(1);
    return !TimeZone::named(std::string(name));
}

// The first zone file the C library or ICU would open for the environment as it is, and that
// must not be opened.
std::optional<std::filesystem::path> refusedZoneFile() {
    const char* tz = std::getenv("TZ");
    if (auto file = zoneFileFor(tz); file && !safeToOpen(*file)) return file;
    if (icuReadsSystemZoneFile(tz) && !safeToOpen(kSystemZoneFile)) return std::filesystem::path(kSystemZoneFile);
    return std::nullopt;
}

// UTC for the C library, ICU and the programs the process starts, without a zone file to read.
void useUTC() {
    setenv("TZ", "UTC", 1);
    // UTC's own file is refused too (the zone folder's UTC links to the refused system zone):
    // the C library then finds no file under a folder that cannot hold one, and reads "UTC" as
    // the zone UTC itself.
    if (auto file = zoneFileFor("UTC"); file && !safeToOpen(*file)) setenv("TZDIR", "/dev/null", 1);
    tzset();
    icu::TimeZone::adoptDefault(icuZone("UTC").release());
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
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createDefault());
    icu::UnicodeString id;
    zone->getID(id);
    return TimeZone(utf8(id));
}

bool TimeZone::readLocal() {
    if (auto refused = refusedZoneFile()) {
        useUTC();
        log("The time zone file " + refused->string() + " is not a regular file; the device's time zone is UTC");
        return false;
    }
    // The C library and ICU each keep the zone they read last; both read it now, once.
    tzset();
    icu::TimeZone::adoptDefault(icu::TimeZone::detectHostTimeZone());
    return true;
}

bool TimeZone::setLocal(const std::string& id) {
    if (!named(id)) return false;
    setenv("TZ", id.c_str(), 1);
    readLocal();
    return true;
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
