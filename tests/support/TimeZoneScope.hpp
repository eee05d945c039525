#pragma once

#include <optional>
#include <string>

namespace testing_support {

/// Makes `zone` ("America/New_York") the process's local time zone until destroyed, then
/// puts the previous one back, so a test that reads local times passes in any zone.
class TimeZoneScope {
public:
    explicit TimeZoneScope(const std::string& zone);
    ~TimeZoneScope();
    TimeZoneScope(const TimeZoneScope&) = delete;
    TimeZoneScope& operator=(const TimeZoneScope&) = delete;

private:
    std::optional<std::string> previous_;
};

}  // namespace testing_support
