/*
 * Asks ICU for the canonical location zones whose raw offset matches, and turns each identifier
 * into a `TimeZone`, giving an empty list when ICU reports an error at the start.
 */
#include "platform/foundation/TimeZones.hpp"

#include <cstdint>
#include <memory>
#include <string>

#include <unicode/strenum.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

namespace platform {

std::vector<TimeZone> zonesWithStandardOffset(std::chrono::seconds offset) {
    std::vector<TimeZone> zones;
    // No place is a day or more from GMT; the bound also keeps the milliseconds within ICU's int.
    if (offset <= -std::chrono::hours(24) || offset >= std::chrono::hours(24)) return zones;
    // ICU counts offsets in milliseconds: 5 h 30 min is 19,800 s, passed as 19,800,000.
    const auto milliseconds = static_cast<int32_t>(std::chrono::milliseconds(offset).count());
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::StringEnumeration> ids(
        icu::TimeZone::createTimeZoneIDEnumeration(UCAL_ZONE_TYPE_CANONICAL_LOCATION, nullptr, &milliseconds, status));
    if (U_FAILURE(status) || !ids) return zones;
    while (const icu::UnicodeString* id = ids->snext(status)) {
        if (U_FAILURE(status)) break;
        std::string text;
        id->toUTF8String(text);
        // An identifier that `TimeZone::named` gives nothing for is skipped.
        if (auto zone = TimeZone::named(text)) zones.push_back(std::move(*zone));
    }
    return zones;
}

}  // namespace platform
