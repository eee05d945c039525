/*
 * Makes display texts from a buoy report's raw strings. Numbers are parsed only when shown,
 * through forecast_text, so text that is not a number counts as 0. Wind methods take the speed
 * unit from the settings passed in, while position, name and date need no settings. A missing
 * source value gives no value or an empty text, except in the name, which is built even without an
 * id.
 */
#include "engine/forecast/KZJBuoyForecast.hpp"

#include <cmath>

#include "engine/forecast/ForecastText.hpp"
#include "engine/foundation/localization/KZJLocalization.hpp"
#include "engine/foundation/settings/KZJSettings.hpp"
#include "engine/foundation/util/KZJConstants.hpp"
#include "engine/foundation/util/KZJUnitsConvertor.hpp"
#include "engine/foundation/util/KZJUtilTime.hpp"
#include "platform/foundation/Date.hpp"

namespace engine {

namespace {

std::optional<std::string> hemisphere(const std::optional<std::string>& text, const char* positiveKey,
                                      const char* negativeKey) {
    if (!text) return std::nullopt;
    const float value = forecast_text::floatValue(*text);
    if (value > 0) return *text + KZJLocalization::localizedString(positiveKey);
    // The sign is replaced by the hemisphere letter, and only this side is rounded: "-80.126"
    // becomes "80.13" plus the negative letter, while "25.7" keeps its own text. Zero or
    // unreadable text is returned without a letter.
    if (value < 0) return forecast_text::fixed(std::fabs(value), 2) + KZJLocalization::localizedString(negativeKey);
    return *text;
}

}  // namespace

std::string KZJBuoyForecast::formatedName() const {
    const std::string id = buoyId.value_or("");
    // An id made only of digits, such as "123", is labelled a buoy; one with any other character,
    // or an empty one, is labelled a station.
    const bool numeric = !id.empty() && id.find_first_not_of("0123456789") == std::string::npos;
    return KZJLocalization::localizedString(numeric ? "buoy_buoy" : "buoy_station") + " " + id;
}

std::string KZJBuoyForecast::formatedDate() const {
    if (!reportTime) return {};
    // The report names no year; it is a recent report, so it belongs to this year (or to
    // the last one when that would put it in the future), which gives the right
    // daylight-saving offset when it is shown.
    const auto gmt = platform::TimeZone::utc();
    // The year is taken in UTC because the report time is in GMT; around New Year the local year
    // can differ.
    const int year = platform::Calendar(gmt).components(platform::now()).year;
    auto read = [&](int y) {
        return KZJUtilTime::stringToDateMaskTimeZoneNameLocaleIdentifier(std::to_string(y) + *reportTime, "yyyyMMddHH",
                                                                         "GMT", gDefaulfLocaleIdentifer);
    };
    auto when = read(year);
    // Read in early January, "123118" lands almost a year ahead and is read again with the
    // previous year. The 48 hours of slack leave a time slightly ahead of the device's clock in
    // this year.
    if (when && *when > platform::now() + std::chrono::hours(48)) when = read(year - 1);
    if (!when) return {};
    const auto zone = platform::TimeZone::local();
    return KZJUtilTime::stringFromDateMaskTimeZone(*when, "MMM dd ha", zone) + " " +
           KZJUnitsConvertor::abbreviationForTimeZone(zone);
}

// The input is in km/h, whatever the method's name suggests. Unit 0 gives mph, 1 km/h and 2 knots,
// rounded to whole numbers, so "36.4" with unit 1 shows 36; any other unit gives no value.
std::optional<std::string> KZJBuoyForecast::convertMsSpeedToUnits(const Text& kmh, int windUnit) {
    if (!kmh) return std::nullopt;
    const float value = forecast_text::floatValue(*kmh);
    switch (windUnit) {
        case 0:
            return forecast_text::fixed(KZJUnitsConvertor::mphFromKmh(value), 0) +
                   KZJLocalization::localizedString("mph_sign");
        case 1:
            return forecast_text::fixed(value, 0) + KZJLocalization::localizedString("kph_sign");
        case 2:
            return forecast_text::fixed(KZJUnitsConvertor::knotsFromKmh(value), 0) +
                   KZJLocalization::localizedString("knots_sign");
        default:
            return std::nullopt;
    }
}

// Without a direction there is no text, even if a speed is known. Without a speed the direction
// stands alone, followed by a blank.
std::optional<std::string> KZJBuoyForecast::formatedWind(const KZJSettings& settings) const {
    if (!windDir) return std::nullopt;
    return KZJUnitsConvertor::strDirectionFromAzimuth(forecast_text::floatValue(*windDir)) + " " +
           convertMsSpeedToUnits(windSpdKPH, settings.preferences().windUnit).value_or("");
}

std::optional<std::string> KZJBuoyForecast::formatedWindGust(const KZJSettings& settings) const {
    if (!windGustKPH) return std::nullopt;
    return convertMsSpeedToUnits(windGustKPH, settings.preferences().windUnit);
}

std::optional<std::string> KZJBuoyForecast::formatedLatitude() const {
    return hemisphere(latitude, "wind_direction_n", "wind_direction_s");
}

std::optional<std::string> KZJBuoyForecast::formatedLongitude() const {
    return hemisphere(longitude, "wind_direction_e", "wind_direction_w");
}

}  // namespace engine
