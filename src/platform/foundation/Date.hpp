#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>

namespace platform {

/// A point in calendar time.
using Date = std::chrono::system_clock::time_point;

/// The current date from the main run loop's clock (virtual in tests).
Date now();
double secondsSince1970(Date date);
/// The date `seconds` after 1970, or nothing when that is not a number or lies beyond what a
/// date holds (about 292 years either side of 1970). Dates read from outside go through here,
/// so an absurd one is unset rather than wrapped around.
std::optional<Date> representableDate(double seconds);
/// The same for values the program made itself; one out of range is pinned to the nearest
/// date a date holds (and NaN to 1970).
Date dateFromSecondsSince1970(double seconds);

/// A time zone by its ICU id ("UTC", "America/New_York"), or the device's own.
class TimeZone {
public:
    static TimeZone utc();
    /// The device's zone as last read (`readLocal`) or set (`setLocal`), the one the C library
    /// and ICU use: a copy of ICU's default zone, which is not read again. Any thread.
    static TimeZone local();
    /// Nothing for an id ICU does not know.
    static std::optional<TimeZone> named(const std::string& id);

    /// Reads the device's zone from the environment (TZ, TZDIR, /etc/localtime) for the C
    /// library and ICU alike; a program does so once at its start, before anything reads a
    /// date. The zone file either would open must be a regular file, or be absent: one that is
    /// not (a FIFO, whose read waits for a writer for ever; a device) is never opened. The
    /// process then runs on UTC (TZ=UTC and ICU's default), and the log says which file was
    /// refused. False then.
    static bool readLocal();
    /// Makes the zone named `id` ("America/New_York") the device's for the rest of the
    /// process: its C library and ICU (TZ, read as `readLocal` reads it) and the programs that
    /// inherit its environment (the web engine's). The programs started for the user (a
    /// browser, `platform::userEnvironment`) keep the zone the user started the app in. False,
    /// changing nothing, for a zone ICU does not know.
    static bool setLocal(const std::string& id);

    const std::string& id() const { return id_; }
    /// The short name in the given locale ("EST", "EDT", "GMT+1"), as the zone shows it at `date`.
    std::string abbreviation(Date date, const std::string& locale = "en_US") const;
    int secondsFromGMT(Date date) const;

private:
    explicit TimeZone(std::string id) : id_(std::move(id)) {}
    std::string id_;
};

/// Formats and parses dates with ICU patterns ("yyyy-MM-dd HH:mm:ss") in a locale and zone.
class DateFormatter {
public:
    DateFormatter(std::string pattern, std::string locale = "en_US_POSIX", TimeZone zone = TimeZone::local());
    ~DateFormatter();
    DateFormatter(DateFormatter&&) noexcept;
    DateFormatter& operator=(DateFormatter&&) noexcept;

    std::string format(Date date) const;
    /// The date the whole text names; nothing when the text does not match the pattern.
    std::optional<Date> parse(const std::string& text) const;
    bool isValid() const;
    const std::string& pattern() const { return pattern_; }

private:
    struct Impl;
    std::string pattern_;
    std::unique_ptr<Impl> impl_;
};

struct DateComponents {
    int year = 0;
    int month = 0;  // 1-12
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int weekday = 0;  // 1 Sunday ... 7 Saturday
};

/// Gregorian calendar arithmetic in a zone.
class Calendar {
public:
    explicit Calendar(TimeZone zone = TimeZone::local());
    DateComponents components(Date date) const;
    std::optional<Date> date(const DateComponents& components) const;
    /// Midnight at the start of the day that holds `date`.
    Date startOfDay(Date date) const;
    const TimeZone& timeZone() const { return zone_; }

private:
    TimeZone zone_;
};

}  // namespace platform
