#pragma once

#include <map>
#include <string>

namespace platform {

/// The platform's table of common time-zone abbreviations and the zone each stands for
/// ("EST" -> "America/New_York"). The table may be replaced for the running process.
std::map<std::string, std::string> timeZoneAbbreviationDictionary();
void setTimeZoneAbbreviationDictionary(std::map<std::string, std::string> table);
/// Restores the built-in table.
void resetTimeZoneAbbreviationDictionary();

}  // namespace platform
