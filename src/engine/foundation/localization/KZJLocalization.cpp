#include "engine/foundation/localization/KZJLocalization.hpp"

#include "engine/foundation/util/KZJUtil.hpp"
#include "platform/foundation/Bundle.hpp"

namespace engine {

std::string KZJLocalization::localizedString(const std::string& key) {
    auto& bundle = platform::Bundle::main();
    auto text = bundle.localizedString(key);
    if (text == key) text = bundle.localizedString(key, engineTable);
    return KZJUtil::stringWithCorrectedPatternFormat(text);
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
    for (std::size_t i = 0; i < texts.size() && i < keys.size(); ++i) {
        if (texts[i].empty()) continue;
        auto replacement = localizedString(keys[i]);
        std::string next;
        std::size_t from = 0;
        for (auto at = result.find(texts[i]); at != std::string::npos; at = result.find(texts[i], from)) {
            next.append(result, from, at - from).append(replacement);
            from = at + texts[i].size();
        }
        next.append(result, from);
        result = std::move(next);
    }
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
    platform::DateFormatter formatter(localizedString(formatKey), KZJUtil::preferredLanguage(),
                                      platform::TimeZone::local());
    return formatter.format(date);
}

}  // namespace engine
