#include "support/TimeZoneScope.hpp"

#include <cstdlib>
#include <ctime>

#include <unicode/timezone.h>

#include "platform/foundation/Date.hpp"

namespace testing_support {
namespace {

// The C library and ICU each keep the zone they read last; both are told again.
void applyZone() {
    tzset();
    icu::TimeZone::adoptDefault(icu::TimeZone::detectHostTimeZone());
}

}  // namespace

TimeZoneScope::TimeZoneScope(const std::string& zone) {
    if (const char* current = std::getenv("TZ")) previous_ = current;
    setenv("TZ", zone.c_str(), 1);
    applyZone();
}

TimeZoneScope::~TimeZoneScope() {
    if (previous_)
        setenv("TZ", previous_->c_str(), 1);
    else
        unsetenv("TZ");
    applyZone();
}

}  // namespace testing_support
