#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/forecast/KZJBaseForecast.hpp"

namespace engine {

/// A day's forecast with sun, moon and snow data; also the current observation, whose
/// summary goes into `currentCondition` by display key.
class KZJDailyForecast : public KZJBaseForecast {
public:
    static constexpr const char* kClassName = "KZJDailyForecast";

    std::map<std::string, std::string> currentCondition;
    std::string timeParseFormat = "hh:mm:ss a";
    Text sunRise, sunSet, moonRise, moonSet;
    Text dayDesc, nightDesc;
    Text moonPhase;
    Text shortPhrase;
    /// 0 new … 7 waning crescent; 99 unknown.
    int moonPhaseType = 99;
    Text snowAmtIn, snowAmtCm;

    /// A time of day read with `timeParseFormat`, written in the device's locale on the
    /// 12- or 24-hour clock; empty when it cannot be read.
    std::string formatTime(const Text& time) const;
    std::string formatedSunrise() const { return formatTime(sunRise); }
    std::string formatedSunset() const { return formatTime(sunSet); }
    std::string formatedMoonrise() const { return formatTime(moonRise); }
    std::string formatedMoonset() const { return formatTime(moonSet); }
    std::string formatedDateWithMonth() const;
    static const std::vector<std::string>& currentConditionOrderedKeys();
    std::string englishMoonPhrase() const;
    /// The snow amount in the user's distance unit; the trace text between 0.2 and 0.6.
    std::string formatedSnowAmt(const KZJSettings& settings) const;
};

}  // namespace engine
