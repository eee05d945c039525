/*
 * Stateless helpers for the native ads of the feed: how many ads a list of a given length wants,
 * an age in words, a colour from hex text and a readable device name. The functions share no
 * mutable state, so they can be called in any order. getDeviceModel only reads the machine
 * identifier and leaves the naming to deviceModelForIdentifier.
 */
#include "app/controller/newsfeed/GeminiUtil.hpp"

#include <sys/utsname.h>

#include <cstdint>
#include <cstdio>
#include <map>

#include "platform/foundation/Text.hpp"

namespace app {

std::size_t GeminiUtil::numAdsRequiredForContentAmount(std::size_t count) {
    // Testing for fewer than 6 first also keeps the unsigned subtraction from wrapping. Counts of
    // 6 to 9 give 1, 10 gives 2 and 14 gives 3.
    return count < 6 ? 0 : 1 + (count - 6) / 4;
}

std::string GeminiUtil::timeAgoStringFromDate(platform::Date date) {
    auto seconds = std::chrono::duration_cast<std::chrono::seconds>(platform::now() - date).count();
    // Each unit is truncated and used only from 2 upwards: 119 minutes stay minutes, 47 hours stay
    // hours and 400 days stay days. A date in the future gives counts below 2 and ends as "1
    // minute ago".
    const std::int64_t minutes = seconds / 60;
    const std::int64_t hours = minutes / 60;
    const std::int64_t days = hours / 24;
    // 730 / 365.25 truncates to 1, so the text changes to years at 731 days.
    const auto years = static_cast<std::int64_t>(static_cast<double>(days) / 365.25);
    char text[64];
    if (years >= 2)
        std::snprintf(text, sizeof text, "%lld years ago", static_cast<long long>(years));
    else if (days >= 2)
        std::snprintf(text, sizeof text, "%lld days ago", static_cast<long long>(days));
    else if (hours >= 2)
        std::snprintf(text, sizeof text, "%lld hours ago", static_cast<long long>(hours));
    else if (minutes >= 2)
        std::snprintf(text, sizeof text, "%lld minutes ago", static_cast<long long>(minutes));
    else
        return "1 minute ago";
    return text;
}

platform::ui::Color GeminiUtil::colorFromHexString(const std::string& text) {
    unsigned value = 0;
    // substr(1) throws on an empty string, so text that short skips the loop and leaves 0.
    if (text.size() > 1) {
        for (char c : text.substr(1)) {
            const int d = platform::hexValue(c);
            // Reading stops at the first character that is no hex digit; the digits before it
            // still count.
            if (d < 0) break;
            // Each digit pushes the earlier ones up four bits: "#ff8000" ends as 0xff8000, split
            // below into 255, 128 and 0.
            value = (value << 4) | static_cast<unsigned>(d);
        }
    }
    return platform::ui::Color::rgb255((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
}

std::string GeminiUtil::deviceModelForIdentifier(const std::string& identifier) {
    // Built once, on the first call, and only read afterwards.
    static const std::map<std::string, std::string> names = {
        {"iPod5,1", "iPod Touch 5"},     {"iPod7,1", "iPod Touch 6"},    {"iPhone3,1", "iPhone 4"},
        {"iPhone3,2", "iPhone 4"},       {"iPhone3,3", "iPhone 4"},      {"iPhone4,1", "iPhone 4s"},
        {"iPhone5,1", "iPhone 5"},       {"iPhone5,2", "iPhone 5"},      {"iPhone5,3", "iPhone 5c"},
        {"iPhone5,4", "iPhone 5c"},      {"iPhone6,1", "iPhone 5s"},     {"iPhone6,2", "iPhone 5s"},
        {"iPhone7,2", "iPhone 6"},       {"iPhone7,1", "iPhone 6 Plus"}, {"iPhone8,1", "iPhone 6s"},
        {"iPhone8,2", "iPhone 6s Plus"}, {"iPad2,1", "iPad 2"},          {"iPad2,2", "iPad 2"},
        {"iPad2,3", "iPad 2"},           {"iPad2,4", "iPad 2"},          {"iPad3,1", "iPad 3"},
        {"iPad3,2", "iPad 3"},           {"iPad3,3", "iPad 3"},          {"iPad3,4", "iPad 4"},
        {"iPad3,5", "iPad 4"},           {"iPad3,6", "iPad 4"},          {"iPad4,1", "iPad Air"},
        {"iPad4,2", "iPad Air"},         {"iPad4,3", "iPad Air"},        {"iPad5,1", "iPad Air 2"},
        {"iPad5,3", "iPad Air 2"},       {"iPad5,4", "iPad Air 2"},      {"iPad2,5", "iPad Mini"},
        {"iPad2,6", "iPad Mini"},        {"iPad2,7", "iPad Mini"},       {"iPad4,4", "iPad Mini 2"},
        {"iPad4,5", "iPad Mini 2"},      {"iPad4,6", "iPad Mini 2"},     {"iPad4,7", "iPad Mini 3"},
        {"iPad4,8", "iPad Mini 3"},      {"iPad4,9", "iPad Mini 3"},     {"iPad5,2", "iPad Mini 4"},
        {"i386", "Simulator"},           {"x86_64", "Simulator"}};
    auto it = names.find(identifier);
    return it == names.end() ? identifier : it->second;
}

std::string GeminiUtil::getDeviceModel() {
    struct utsname info {};
    // A failed system call gives an empty string, not an identifier.
    if (uname(&info) != 0) return {};
    return deviceModelForIdentifier(info.machine);
}

}  // namespace app
