/*
 * Makes display texts from a daily record: times of day, the long date, the moon phase and the
 * snow amount. The methods change nothing in the record and work from the raw texts and numbers
 * its reader stored, so missing input shows up here as empty or fallback text. Units and the clock
 * format are looked up at each call.
 */
#include "engine/forecast/KZJDailyForecast.hpp"

#include <cmath>

#include "engine/forecast/ForecastText.hpp"
#include "engine/foundation/localization/KZJLocalization.hpp"
#include "engine/foundation/settings/KZJSettings.hpp"
#include "engine/foundation/util/KZJUtilTime.hpp"

namespace engine {

std::string KZJDailyForecast::formatTime(const Text& time) const {
    if (!time) return {};
    const auto when = forecast_text::parsePosix(*time, timeParseFormat);
    // A text that does not fit timeParseFormat ends like a missing one, in an empty string.
    if (!when) return {};
    return forecast_text::formatLocal(
        *when, KZJLocalization::localizedString(KZJUtilTime::timeIs24HourFormat() ? "ten_day_detailed_time_pattern_h24"
                                                                                  : "ten_day_detailed_time_pattern"));
}

std::string KZJDailyForecast::formatedDateWithMonth() const {
    return stringFromDateWithFormat(KZJLocalization::localizedString("ten_day_detailed_date_pattern"));
}

const std::vector<std::string>& KZJDailyForecast::currentConditionOrderedKeys() {
    static const std::vector<std::string> keys{"Temp", "Humidity", "Wind Dir", "Wind Speed"};
    return keys;
}

std::string KZJDailyForecast::englishMoonPhrase() const {
    static const char* const kPhrases[] = {"New",  "Waxing Crescent", "First Quarter", "Waxing Gibbous",
                                           "Full", "Waning Gibbous",  "Last Quarter",  "Waning Crescent"};
    // Keeps the index within the eight phrases; the default of 99 ends up here as well.
    if (moonPhaseType < 0 || moonPhaseType > 7) return "Unknown";
    return kPhrases[moonPhaseType];
}

std::string KZJDailyForecast::formatedSnowAmt(const KZJSettings& settings) const {
    const bool kilometres = settings.preferences().distanceMKmUnit != 0;
    const Text& amount = kilometres ? snowAmtCm : snowAmtIn;
    const float a = forecast_text::floatValue(amount.value_or(""));
    // The limits are compared in double, where the float nearest 0.2 is slightly above 0.2 and the
    // one nearest 0.6 slightly above 0.6. An amount of "0.2" therefore counts as a trace, while
    // "0.6" does not and is rounded to 1.
    const double wide = a;
    if (wide > 0.2 && wide < 0.6) return KZJLocalization::localizedString("snowfall_trace");
    // floatValue keeps the amount within the float range; the int range is narrower.
    const float rounded = std::round(a);
    // As a float, 2147483647 becomes 2147483648, so the comparison catches each value too large
    // for an int before the cast.
    const long whole = rounded >= 2147483647.0f    ? 2147483647L
                       : rounded <= -2147483648.0f ? -2147483648L
                                                   : static_cast<long>(rounded);
    // The unit signs carry their own leading blank for "12 in"-style texts; one blank is enough.
    std::string sign = KZJLocalization::localizedString(kilometres ? "cm_sign" : "in_sign");
    // A sign made up only of blanks is erased whole, because find_first_not_of then finds nothing.
    sign.erase(0, sign.find_first_not_of(' ') == std::string::npos ? sign.size() : sign.find_first_not_of(' '));
    return std::to_string(whole) + " " + sign;
}

}  // namespace engine
