#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace engine {

class KZJSettings;

/// One observation or forecast period of the weather-data service: the raw texts and
/// numbers as the document gives them, and their display texts in the units of the engine
/// settings handed in and the engine localization's language, computed afresh on every call.
/// Filled once by a reader, then only read.
class KZJBaseForecast {
public:
    using Text = std::optional<std::string>;

    /// Day, month and year of a "M/d/yyyy …" date text; 0 for a missing piece.
    struct DateParts {
        int day = 0;
        int month = 0;
        int year = 0;
    };

    KZJBaseForecast() = default;
    virtual ~KZJBaseForecast() = default;

    std::string dateTimeParseFormat = "MM/d/yyyy h:mm:ss a";
    int iconID = 0;
    float timeZone = 0;
    bool isDaylightSavings = false;
    int minC = 0, maxC = 0, minF = 0, maxF = 0;
    std::optional<int> tempC, tempF;
    int dewPntC = 0, dewPntF = 0;
    int feelsLikeC = 0, feelsLikeF = 0;
    int heatIndexC = 0, heatIndexF = 0;
    int wndChillC = 0, wndChillF = 0;
    Text date;
    Text humidity, probOfPrecip, relHumidity;
    int precipChance = 0;
    Text conditionDesc;
    Text windDirection, windDirectionDegree;
    Text windSpeedMph, windSpeedKm, windSpeedKts, windGustMph, windGustKM;
    Text visibilityKM, visibilityMI;
    Text uvIndex, uvDescr;
    Text pressure;
    Text weather, sky;
    bool isNight = false;
    /// 0 "HIGHER", 1 "LOWER", 2 "STEADY", 3 "NA".
    int tempTrend = 3;

    /// The temperature in the user's unit ("--" when unknown) and the degree sign, with
    /// "C" or "F" when asked.
    std::string formattedTemperatureWithSymbol(bool withSymbol, const KZJSettings& settings) const;
    /// Heat index above 70 °F (21 °C), wind chill below 40 °F (5 °C), else the temperature.
    std::string formattedFeelsLikeWithSymbol(bool withSymbol, const KZJSettings& settings) const;
    std::string formattedDewPointWithSymbol(bool withSymbol, const KZJSettings& settings) const;
    /// The temperature in the user's unit, 0 when unknown.
    int formatedTemperature(const KZJSettings& settings) const;
    /// Whole days from now until the date, counting a started day; 0 for a date in the past
    /// or one that cannot be read.
    unsigned daysSinceNow() const;
    /// The date moved by `offsetSeconds`, written with the device locale's best pattern for
    /// the template; empty when the date cannot be read.
    std::string stringFromDateWithFormatTimeOffset(const std::string& dateTemplate, double offsetSeconds) const;
    std::string stringFromDateWithFormat(const std::string& dateTemplate) const;
    virtual std::string formatedDate() const;
    std::string formatedHour() const;
    /// The localized short (or full) weekday name of the date, from the Gregorian calendar;
    /// empty for a date that names no real day.
    std::string dayOfWeek(bool fullName) const;
    DateParts separateDate() const;
    /// "<uvIndex>-<uvDescr>".
    std::string uiIndex() const;
    /// The weather type (1 tornado … 11 overcast, 0 none) of an icon id.
    static int getWeatherTypeById(int iconID);
    /// "banner_<word>.png" for the record's weather; "banner.png" without sky and weather.
    std::string weatherBannerName() const;
    /// The other weather company's icon code of the record's icon.
    std::int16_t partnerIconID() const;

    /// Whether the settings' temperature unit is Celsius.
    static bool celsius(const KZJSettings& settings);
};

}  // namespace engine
