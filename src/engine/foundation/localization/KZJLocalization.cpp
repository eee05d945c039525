/*
 * Looks texts up by key in the main bundle and rewrites their placeholders on the way out. The
 * list, wind and date functions fetch their texts through localizedString, so they share its table
 * fallback and its rewriting. Wind names come from two static lists paired by index, the second
 * derived from the first. No state is kept beyond those two lists, which are built on first use.
 */
#include "engine/foundation/localization/KZJLocalization.hpp"

#include "platform/foundation/Bundle.hpp"
#include "platform/foundation/Device.hpp"
#include "platform/foundation/Text.hpp"

namespace engine {

std::string KZJLocalization::localizedString(const std::string& key) {
    auto& bundle = platform::Bundle::main();
    auto text = bundle.localizedString(key);
    // The bundle answers a missing key with the key itself, so equality is the sign of a miss. A
    // text that equals its key takes the second look-up too.
    if (text == key) text = bundle.localizedString(key, engineTable);
    return stringWithCorrectedPatternFormat(text);
}

std::string KZJLocalization::localizedStringComment(const std::string& key, const std::string&) {
    return localizedString(key);
}

std::string KZJLocalization::localizedStringWithKeysWithValues(const std::string& text,
                                                               const std::vector<std::string>& texts,
                                                               const std::vector<std::string>& keys) {
    for (std::size_t i = 0; i < texts.size(); ++i)
        if (texts[i] == text) return i < keys.size() ? localizedString(keys[i]) : text;
    return text;
}

std::string KZJLocalization::localizedSubString(const std::string& text, const std::vector<std::string>& texts,
                                                const std::vector<std::string>& keys) {
    std::string result = text;
    // Each replacement works on the result of the ones before it, so a text put in for texts[0]
    // can itself be changed by texts[1]. The order of the lists therefore matters.
    for (std::size_t i = 0; i < texts.size() && i < keys.size(); ++i)
        platform::replaceAll(result, texts[i], localizedString(keys[i]));
    return result;
}

const std::vector<std::string>& KZJLocalization::compassPoints() {
    static const std::vector<std::string> points{"N", "NNE", "NE", "ENE", "E", "ESE", "SE", "SSE",
                                                 "S", "SSW", "SW", "WSW", "W", "WNW", "NW", "NNW"};
    return points;
}

const std::vector<std::string>& KZJLocalization::compassPointKeys() {
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> result;
        for (const auto& point : compassPoints()) {
            std::string key = "wind_direction_";
            // The points consist of capital ASCII letters, so adding the offset is enough to lower
            // them: "SSW" gives "wind_direction_ssw".
            for (char c : point) key += static_cast<char>(c - 'A' + 'a');
            result.push_back(key);
        }
        return result;
    }();
    return keys;
}

std::string KZJLocalization::localizedWindDirection(const std::string& compassPoint) {
    return localizedStringWithKeysWithValues(compassPoint, compassPoints(), compassPointKeys());
}

std::string KZJLocalization::localizedDateStringfromDate(platform::Date date, const std::string& formatKey) {
    platform::DateFormatter formatter(localizedString(formatKey), preferredLanguage(), platform::TimeZone::local());
    return formatter.format(date);
}

std::string KZJLocalization::stringWithCorrectedPatternFormat(const std::string& pattern) {
    auto result = pattern;
    platform::replaceAll(result, "%s", "%@");
    for (unsigned i = 0; i <= 4; ++i)
        platform::replaceAll(result, "{" + std::to_string(i) + "}", "%" + std::to_string(i + 1) + "$@");
    return result;
}

std::string KZJLocalization::preferredLanguage() {
    auto languages = platform::Device::current().preferredLanguages();
    return languages.empty() ? "en" : languages.front();
}

}  // namespace engine
