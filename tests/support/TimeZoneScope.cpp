/*
 * Swaps the TZ variable and has the platform read its zone again after each change; a TZ that was
 * unset is remembered as empty and unset again.
 */
#include "support/TimeZoneScope.hpp"

#include <cstdlib>

#include "platform/foundation/Date.hpp"

namespace testing_support {

TimeZoneScope::TimeZoneScope(const std::string& zone) {
    if (const char* current = std::getenv("TZ")) previous_ = current;
    setenv("TZ", zone.c_str(), 1);
    platform::TimeZone::readLocal();
}

TimeZoneScope::~TimeZoneScope() {
    if (previous_)
        setenv("TZ", previous_->c_str(), 1);
    else
        unsetenv("TZ");
    platform::TimeZone::readLocal();
}

}  // namespace testing_support
