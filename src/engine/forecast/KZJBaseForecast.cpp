/*
 * Turns the raw values of one weather record into display texts, picking Celsius or Fahrenheit
 * from the settings passed in. Date methods take one of two paths: most parse the whole text to a
 * point in time, while the weekday comes from the bare month, day and year numbers. Icon methods
 * treat the icon id as a character code and look its letter up in fixed tables. Missing or
 * unreadable values give placeholders, zeros or empty texts instead of errors, and the methods
 * here change no field of the record.
 */
#include "engine/forecast/KZJBaseForecast.hpp"

#include <chrono>
#include <memory>

#include <unicode/calendar.h>
#include <unicode/gregocal.h>
#include <unicode/timezone.h>

#include "engine/forecast/ForecastText.hpp"
#include "engine/foundation/localization/KZJLocalization.hpp"
#include "engine/foundation/settings/KZJSettings.hpp"
#include "engine/foundation/util/KZJConstants.hpp"
#include "engine/foundation/util/KZJUtil.hpp"
#include "engine/foundation/util/KZJUtilTime.hpp"
#include "platform/foundation/Date.hpp"
#include "platform/foundation/Log.hpp"

namespace engine {

namespace {

std::string localized(const char* key) {
    return KZJLocalization::localizedString(key);
}

std::string unitLetter(bool celsius) {
    return celsius ? "C" : "F";
}

// The icon letters of each weather type, type 1 first.
constexpr const char* kWeatherTypeLetters[] = {"N",      "Tt", "JMSlmr", "Q",  "YZop", "Xn",
                                               "LRWijk", "Ua", "Fh",     "Bb", "Cg"};

struct PartnerCode {
    std::int16_t code;
    const char* letters;
};
// Rows are searched from the top and letters are case-sensitive: 84 ('T') gives 4, but 116 ('t')
// gives 1.
constexpr PartnerCode kPartnerCodes[] = {
    {1, "t"},     {4, "T"},  {5, "O"},   {6, "Xn"},   {8, "Zo"}, {9, "LWij"}, {10, "Yp"},
    {13, "Ml"},   {15, "Q"}, {19, "D"},  {20, "Fh"},  {21, "H"}, {22, "K"},   {24, "N"},
    {26, "CEcg"}, {27, "b"}, {31, "af"}, {32, "AIU"}, {34, "B"}, {37, "`"},   {38, "_"},
    {40, "Rk"},   {41, "J"}, {42, "Sm"}, {43, "P"},   {44, "V"}, {46, "r"},   {47, "e"},
};

bool letterIn(int iconID, const char* letters) {
    // Without the range check the cast to char could wrap a large id onto a letter, such as 334
    // onto 78 ('N').
    if (iconID <= 0 || iconID > 127) return false;
    for (const char* c = letters; *c; ++c)
        if (*c == static_cast<char>(iconID)) return true;
    return false;
}

}  // namespace

// Unit 1 means Celsius; any other value is treated as Fahrenheit.
bool KZJBaseForecast::celsius(const KZJSettings& settings) {
    return settings.preferences().temperatureUnit == 1;
}

std::string KZJBaseForecast::formattedTemperatureWithSymbol(bool withSymbol, const KZJSettings& settings) const {
    const auto& value = celsius(settings) ? tempC : tempF;
    std::string text = (value ? std::to_string(*value) : std::string("--")) + localized("degree_sign");
    if (withSymbol) text += unitLetter(celsius(settings));
    return text;
}

std::string KZJBaseForecast::formattedFeelsLikeWithSymbol(bool withSymbol, const KZJSettings& settings) const {
    std::string text;
    if (!celsius(settings) && tempF) {
        // With tempF at 75 the heat index is shown, at 30 the wind chill, and at 55 the
        // temperature itself. The feelsLike fields play no part here.
        const int t = *tempF;
        text = KZJUtil::formatedTemperature(t >= 71 ? heatIndexF : t <= 39 ? wndChillF : t);
    } else if (tempC) {
        const int t = *tempC;
        text = KZJUtil::formatedTemperature(t >= 22 ? heatIndexC : t <= 4 ? wndChillC : t);
    } else {
        text = "-" + localized("degree_sign");
    }
    if (withSymbol) text += unitLetter(celsius(settings));
    return text;
}

std::string KZJBaseForecast::formattedDewPointWithSymbol(bool withSymbol, const KZJSettings& settings) const {
    std::string text = KZJUtil::formatedTemperature(celsius(settings) ? dewPntC : dewPntF);
    if (withSymbol) text += unitLetter(celsius(settings));
    return text;
}

// An unknown temperature looks the same as a real 0 here; check tempC or tempF where the
// difference matters.
int KZJBaseForecast::formatedTemperature(const KZJSettings& settings) const {
    return (celsius(settings) ? tempC : tempF).value_or(0);
}

unsigned KZJBaseForecast::daysSinceNow() const {
    if (!date) return 0;
    const auto when = forecast_text::parsePosix(*date, dateTimeParseFormat);
    if (!when) return 0;
    const platform::Date now = platform::now();
    if (*when <= now) return 0;
    // The calendar counts whole days across daylight-saving changes the way a user does.
    UErrorCode status = U_ZERO_ERROR;
    // The calendar takes ownership of the time zone, so it must not be deleted here.
    icu::GregorianCalendar calendar(icu::TimeZone::createDefault(), status);
    if (U_FAILURE(status)) return 0;
    const UDate from = platform::secondsSince1970(now) * 1000.0;
    const UDate to = platform::secondsSince1970(*when) * 1000.0;
    calendar.setTime(from, status);
    // Each fieldDifference call moves the calendar forward by what it counted, so the hours below
    // are only the rest after the whole days. The order must stay. From Monday 10:00 to Wednesday
    // 15:00 it finds 2 days, then 5 hours, and the result is 3; a rest shorter than one hour adds
    // nothing.
    const int32_t days = calendar.fieldDifference(to, UCAL_DATE, status);
    const int32_t hours = calendar.fieldDifference(to, UCAL_HOUR_OF_DAY, status);
    // ICU calls do nothing once status holds a failure, so this one check covers the three calls
    // above.
    if (U_FAILURE(status) || days < 0) return 0;
    return static_cast<unsigned>(days) + (hours > 0 ? 1u : 0u);
}

std::string KZJBaseForecast::stringFromDateWithFormatTimeOffset(const std::string& dateTemplate,
                                                                double offsetSeconds) const {
    if (!date) return {};
    const auto when = forecast_text::parsePosix(*date, dateTimeParseFormat);
    if (!when) return {};
    // The shift happens before formatting, so an offset of 3600 carries 11:30 PM into the next
    // day's text.
    const auto moved =
        *when + std::chrono::duration_cast<platform::Date::duration>(std::chrono::duration<double>(offsetSeconds));
    return forecast_text::formatLocal(moved, forecast_text::bestPattern(dateTemplate));
}

std::string KZJBaseForecast::stringFromDateWithFormat(const std::string& dateTemplate) const {
    return stringFromDateWithFormatTimeOffset(dateTemplate, 0);
}

std::string KZJBaseForecast::formatedDate() const {
    return stringFromDateWithFormat(localized("ten_day_month_day_pattern"));
}

std::string KZJBaseForecast::formatedHour() const {
    if (!date) return {};
    const auto when = forecast_text::parsePosix(*date, dateTimeParseFormat);
    if (!when) return {};
    const auto pattern = localized(KZJUtilTime::timeIs24HourFormat() ? "hourly_forecast_time_pattern_h24"
                                                                     : "hourly_forecast_time_pattern");
    // The localized pattern is used as it stands, with the fixed locale instead of the device's
    // and without going through bestPattern.
    return platform::DateFormatter(pattern, gDefaulfLocaleIdentifer, platform::TimeZone::local()).format(*when);
}

// Works from the numbers of separateDate, so neither the time of day nor a time zone can shift the
// weekday.
std::string KZJBaseForecast::dayOfWeek(bool fullName) const {
    static const char* const kDays[] = {"sunday", "monday", "tuesday", "wednesday", "thursday", "friday", "saturday"};
    const DateParts parts = separateDate();
    const std::chrono::year_month_day day{std::chrono::year(parts.year),
                                          std::chrono::month(static_cast<unsigned>(parts.month)),
                                          std::chrono::day(static_cast<unsigned>(parts.day))};
    // The ranges are tested on the plain ints because the chrono types store narrower values that
    // a large number would not survive. A missing piece is 0 and fails here or in ok(), which also
    // refuses 30 February.
    if (parts.month < 1 || parts.month > 12 || parts.day < 1 || parts.day > 31 || parts.year < -32767 ||
        parts.year > 32767 || !day.ok())
        return {};
    const unsigned weekday = std::chrono::weekday(std::chrono::sys_days(day)).c_encoding();  // 0 Sunday
    return localized((std::string(kDays[weekday]) + (fullName ? "_full" : "")).c_str());
}

// Splits at the first two slashes and stops at the first one missing, leaving the later parts 0:
// "7/4" gives month 7, day 4, year 0.
KZJBaseForecast::DateParts KZJBaseForecast::separateDate() const {
    DateParts parts;
    if (!date) return parts;
    const std::string& text = *date;
    const auto first = text.find('/');
    parts.month = forecast_text::intValue(text.substr(0, first));
    if (first == std::string::npos) return parts;
    const auto second = text.find('/', first + 1);
    // Without a second slash the length comes out huge, and substr cuts it to the end of the text.
    parts.day = forecast_text::intValue(text.substr(first + 1, second - first - 1));
    if (second == std::string::npos) return parts;
    const auto blank = text.find(' ', second + 1);
    parts.year =
        forecast_text::intValue(text.substr(second + 1, blank == std::string::npos ? blank : blank - second - 1));
    return parts;
}

std::string KZJBaseForecast::uiIndex() const {
    return uvIndex.value_or("") + "-" + uvDescr.value_or("");
}

// Type n belongs to entry n - 1 of the letter table, and case matters: 78 ('N') is type 1, 110
// ('n') is type 6.
int KZJBaseForecast::getWeatherTypeById(int id) {
    for (int type = 1; type <= 11; ++type)
        if (letterIn(id, kWeatherTypeLetters[type - 1])) return type;
    return 0;
}

std::string KZJBaseForecast::weatherBannerName() const {
    if (!sky && !weather) return "banner.png";
    static const char* const kWords[] = {"clear", "tornado", "storm", "snow", "blizzard", "frost",
                                         "hail",  "rain",    "clear", "fog",  "clouds",   "overcast"};
    // The type indexes kWords directly, so the array needs an entry for 0 and for each of the 11
    // types. Icon 66 ('B') is type 10 and gives "clouds", or "clouds_night" at night.
    const int type = getWeatherTypeById(iconID);
    std::string word = kWords[type];
    if ((type == 8 || type == 10 || type == 11) && isNight) word += "_night";
    // Comes last so that sand or dust replaces the icon's word together with any night suffix. The
    // match is exact, including case.
    if (weather &&
        (*weather == "Sand" || *weather == "Dust" || *weather == "Blowing Sand" || *weather == "Blowing Dust"))
        word = "sand";
    return "banner_" + word + ".png";
}

// The first row holding the icon's letter decides: 81 ('Q') gives 15. An icon in no row gets 44
// and a log line.
std::int16_t KZJBaseForecast::partnerIconID() const {
    for (const auto& entry : kPartnerCodes)
        if (letterIn(iconID, entry.letters)) return entry.code;
    if (!letterIn(iconID, "V")) platform::log("Unknown icon id " + std::to_string(iconID));
    return 44;
}

}  // namespace engine
