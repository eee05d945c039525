/*
 * Reads and writes dates as text through the platform's formatter and chooses between 12-hour and
 * 24-hour masks. Reading uses a fixed locale unless the caller names one, while writing uses the
 * device locale, so a text with month names may not read back. The clock choice comes from
 * formatting the present time and looking for an AM or PM symbol. One function stands apart and
 * changes the platform's table of zone abbreviations.
 */
#include "engine/foundation/util/KZJUtilTime.hpp"

#include <memory>

#include <unicode/datefmt.h>
#include <unicode/dtfmtsym.h>
#include <unicode/locid.h>

#include "engine/foundation/util/KZJConstants.hpp"
#include "platform/foundation/Device.hpp"
#include "platform/foundation/Log.hpp"
#include "platform/foundation/TimeZoneAbbreviations.hpp"

namespace engine {

bool KZJUtilTime::timeIs24HourFormat() {
    return timeIs24HourFormatInLocale(platform::Device::current().localeIdentifier());
}

// Judges by example: the present time is written in the locale's short style and searched for the
// locale's own AM and PM symbols. "3:05 PM" in an English (US) locale contains "PM" and gives
// false.
bool KZJUtilTime::timeIs24HourFormatInLocale(const std::string& localeIdentifier) {
    icu::Locale locale(localeIdentifier.c_str());
    std::unique_ptr<icu::DateFormat> formatter(icu::DateFormat::createTimeInstance(icu::DateFormat::kShort, locale));
    UErrorCode status = U_ZERO_ERROR;
    icu::DateFormatSymbols symbols(locale, status);
    // Without a formatter or symbols there is nothing to compare, and the answer falls back to the
    // 24-hour clock.
    if (!formatter || U_FAILURE(status)) return true;
    icu::UnicodeString text;
    // ICU counts dates in milliseconds, the platform in seconds, hence the factor 1000.
    formatter->format(platform::secondsSince1970(platform::now()) * 1000.0, text);
    int32_t count = 0;
    // The array belongs to symbols, which must stay alive during the loop. Both symbols are tried
    // because the present time may fall in either half of the day.
    const icu::UnicodeString* amPm = symbols.getAmPmStrings(count);
    for (int32_t i = 0; i < count; ++i)
        if (!amPm[i].isEmpty() && text.indexOf(amPm[i]) >= 0) return false;
    return true;
}

double KZJUtilTime::getTimeSince1970() {
    return platform::secondsSince1970(platform::now());
}

std::optional<platform::Date> KZJUtilTime::stringToDateMaskTimeZoneNameLocaleIdentifier(
    const std::string& text, const std::string& mask, const std::string& timeZoneName,
    const std::string& localeIdentifier) {
    auto zone = platform::TimeZone::named(timeZoneName);
    if (!zone) return std::nullopt;
    return platform::DateFormatter(mask, localeIdentifier, *zone).parse(text);
}

std::optional<platform::Date> KZJUtilTime::stringToDateMaskTimeZoneName(const std::string& text,
                                                                        const std::string& mask,
                                                                        const std::string& timeZoneName) {
    // The fixed locale keeps the reading of month and day names independent of the device's
    // language.
    return stringToDateMaskTimeZoneNameLocaleIdentifier(text, mask, timeZoneName, gDefaulfLocaleIdentifer);
}

std::optional<platform::Date> KZJUtilTime::stringToDateMask(const std::string& text, const std::string& mask) {
    return platform::DateFormatter(mask, gDefaulfLocaleIdentifer, platform::TimeZone::local()).parse(text);
}

std::string KZJUtilTime::stringFromDateMaskTimeZone(platform::Date date, const std::string& mask,
                                                    const platform::TimeZone& zone) {
    return platform::DateFormatter(mask, platform::Device::current().localeIdentifier(), zone).format(date);
}

std::string KZJUtilTime::stringFromDateMask(platform::Date date, const std::string& mask) {
    return stringFromDateMaskTimeZone(date, mask, platform::TimeZone::local());
}

std::string KZJUtilTime::stringFromDateMask12hMask24h(platform::Date date, const std::string& mask12h,
                                                      const std::string& mask24h) {
    // The clock test runs again at each call, so a changed device locale takes effect with the
    // next text written.
    return stringFromDateMask(date, timeIs24HourFormat() ? mask24h : mask12h);
}

void KZJUtilTime::reportTimeZone() {
    const auto zone = platform::TimeZone::local();
    const auto& name = zone.id();
    bool ukrainian = false;
    for (const char* city : {"Kiev", "Simferopol", "Uzhgorod", "Zaporozhye"}) {
        // For "Europe/Kiev" the last 4 of 11 characters are compared, from position 7. The size
        // test comes first because the subtraction would wrap for a shorter name and compare would
        // throw.
        const std::string suffix(city);
        if (name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
            ukrainian = true;
    }
    if (!ukrainian) return;
    // This is a copy, so the new entry takes effect only once the table is set again below. The
    // other abbreviations are kept, and an "EET" entry already there is replaced.
    auto table = platform::timeZoneAbbreviationDictionary();
    table["EET"] = name;
    platform::setTimeZoneAbbreviationDictionary(std::move(table));
    platform::log("corrected system time zone = " + name + " (EET) offset " +
                  std::to_string(zone.secondsFromGMT(platform::now())));
}

}  // namespace engine
