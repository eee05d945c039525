#pragma once

#include <cstddef>
#include <string>

#include "platform/foundation/Date.hpp"
#include "platform/ui/Color.hpp"

namespace app {

/// Small helpers of the native-ad rows.
class GeminiUtil {
public:
    /// 0 below 6 articles, else 1 + (count - 6) / 4.
    static std::size_t numAdsRequiredForContentAmount(std::size_t count);
    /// "N years ago", "N days ago", "N hours ago", "N minutes ago" or "1 minute ago".
    static std::string timeAgoStringFromDate(platform::Date date);
    /// "#rrggbb" (the first character is skipped) as an opaque colour; black when unreadable.
    static platform::ui::Color colorFromHexString(const std::string& text);
    /// The machine's product name for known identifiers, else the identifier itself.
    static std::string getDeviceModel();
    static std::string deviceModelForIdentifier(const std::string& identifier);
    static bool isAdIndex(std::size_t) { return false; }
};

}  // namespace app
