#pragma once

#include <optional>
#include <string>

#include "platform/foundation/Date.hpp"

namespace engine {

/// The 24-hour clock test and date reading and writing with patterns, zones and locales.
class KZJUtilTime {
public:
    /// True when the device locale's short time format shows neither its AM nor its PM symbol.
    static bool timeIs24HourFormat();
    static bool timeIs24HourFormatInLocale(const std::string& localeIdentifier);
    static double getTimeSince1970();

    /// The date the whole text names read with `mask`; nothing when it does not fit (or
    /// the zone is unknown).
    static std::optional<platform::Date> stringToDateMaskTimeZoneNameLocaleIdentifier(
        const std::string& text, const std::string& mask, const std::string& timeZoneName,
        const std::string& localeIdentifier);
    /// In the locale "en_US_POSIX".
    static std::optional<platform::Date> stringToDateMaskTimeZoneName(const std::string& text, const std::string& mask,
                                                                      const std::string& timeZoneName);
    /// In the local time zone and "en_US_POSIX".
    static std::optional<platform::Date> stringToDateMask(const std::string& text, const std::string& mask);

    /// The date written with `mask` in the zone and the device locale.
    static std::string stringFromDateMaskTimeZone(platform::Date date, const std::string& mask,
                                                  const platform::TimeZone& zone);
    static std::string stringFromDateMask(platform::Date date, const std::string& mask);
    static std::string stringFromDateMask12hMask24h(platform::Date date, const std::string& mask12h,
                                                    const std::string& mask24h);

    /// Where the local zone is one of the Ukrainian zones whose abbreviation the platform
    /// table lacks, makes "EET" stand for it and logs the corrected zone.
    static void reportTimeZone();
};

}  // namespace engine
