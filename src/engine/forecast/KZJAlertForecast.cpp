/*
 * Holds the display side of an alert: its GMT time texts become local ones, and its free-form type
 * text becomes a severity number. Both work on the raw texts and fall back quietly, to an empty
 * string or to 1.
 */
#include "engine/forecast/KZJAlertForecast.hpp"

#include <algorithm>
#include <cctype>

#include "engine/forecast/ForecastText.hpp"
#include "engine/foundation/localization/KZJLocalization.hpp"
#include "engine/foundation/util/KZJConstants.hpp"
#include "engine/foundation/util/KZJUtilTime.hpp"

namespace engine {

std::string KZJAlertForecast::formatDate(const Text& text) {
    if (!text) return {};
    const auto when = KZJUtilTime::stringToDateMaskTimeZoneNameLocaleIdentifier(*text, "yy:MM:dd:HH:mm:ss", "GMT",
                                                                                gDefaulfLocaleIdentifer);
    if (!when) return {};
    return forecast_text::formatLocal(
        *when, KZJLocalization::localizedString(KZJUtilTime::timeIs24HourFormat() ? "alerts_actual_time_pattern_h24"
                                                                                  : "alerts_actual_time_pattern"));
}

int KZJAlertForecast::messageType() const {
    if (!alertType) return 1;
    std::string lower = *alertType;
    // The cast to unsigned char matters because std::tolower is undefined for negative values,
    // which non-ASCII bytes can be.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    static const std::pair<const char*, int> kTypes[] = {
        {"advisory", 1}, {"statement", 0}, {"warning", 3}, {"watch", 2}};
    // The first word found wins, not the most severe: a type holding both "Warning" and
    // "Statement" gives 0.
    for (const auto& [word, type] : kTypes)
        if (lower.find(word) != std::string::npos) return type;
    return 1;
}

}  // namespace engine
