/*
 * Turns the XML parser's start-tag attributes into forecast records; no element text is gathered.
 * Each Day inside a DailyForecast becomes a new record appended to the inherited list, while City
 * and CurrentObservation both fill the one current record that exists from construction. The only
 * state carried between callbacks is the flag for being inside DailyForecast. Phrases and the
 * observation's summary texts are settled by the settings at the moment of reading, so a later
 * change of units reaches them only when a document is read again.
 */
#include "engine/forecast/KZJDailyDataSource.hpp"

#include "engine/forecast/ForecastAttributes.hpp"
#include "engine/foundation/localization/KZJLocalization.hpp"
#include "engine/foundation/settings/ConfigText.hpp"
#include "engine/foundation/settings/KZJSettings.hpp"
#include "engine/foundation/util/KZJUnitsConvertor.hpp"
#include "engine/foundation/util/KZJUtilString.hpp"
#include "platform/xml/XmlParser.hpp"

namespace engine {

namespace a = forecast_attributes;

void KZJDailyDataSource::didStartElement(platform::xml::XmlParser&, std::string_view name,
                                         const platform::xml::XmlAttributes& attributes) {
    // A Day outside DailyForecast is dropped. The other elements are accepted wherever they stand,
    // and City and CurrentObservation may come in either order because they write different fields
    // of the same record.
    if (name == "Day") {
        if (insideDailyForecast_) readDay(attributes);
    } else if (name == "CurrentObservation") {
        readCurrentObservation(attributes);
    } else if (name == "City") {
        currentForecast_->timeZone = a::number(attributes, "TimeZone");
        currentForecast_->isDaylightSavings =
            config_text::isTruthValue(attributes.value("IsDaylightSavings").value_or(std::string_view{}));
    } else if (name == "DailyForecast") {
        insideDailyForecast_ = true;
    }
}

// The flag is a plain bool and not a depth count, so the first closing DailyForecast ends the
// reading of days.
void KZJDailyDataSource::didEndElement(platform::xml::XmlParser&, std::string_view name) {
    if (name == "DailyForecast") insideDailyForecast_ = false;
}

void KZJDailyDataSource::readDay(const platform::xml::XmlAttributes& attributes) {
    auto day = std::make_shared<KZJDailyForecast>();
    // This picks only the language of the phrases below. Both temperature scales are stored side
    // by side, so a display can switch between them without a new document, but only one of the
    // two phrase variants is kept.
    const bool celsius = KZJBaseForecast::celsius(settings_);
    day->iconID = a::integer(attributes, "IconCode");
    day->minC = a::integer(attributes, "LoTempC");
    day->maxC = a::integer(attributes, "HiTempC");
    day->minF = a::integer(attributes, "LoTempF");
    day->maxF = a::integer(attributes, "HiTempF");
    day->tempC = a::integer(attributes, "TempC");
    day->tempF = a::integer(attributes, "TempF");
    day->date = a::text(attributes, "ValidDateLocal");
    day->humidity = a::text(attributes, "RelHumidity");
    day->probOfPrecip = a::text(attributes, "PrecipChance");
    day->uvIndex = a::text(attributes, "UvIdx");
    day->uvDescr = a::text(attributes, "UvDescr");
    day->sunRise = a::text(attributes, "Sunrise");
    day->sunSet = a::text(attributes, "Sunset");
    day->moonRise = a::text(attributes, "Moonrise");
    day->moonSet = a::text(attributes, "Moonset");
    day->dayDesc = a::text(attributes, celsius ? "PhraseDayC" : "PhraseDay");
    day->nightDesc = a::text(attributes, celsius ? "PhraseNightC" : "PhraseNight");
    day->shortPhrase = a::text(attributes, "ShortPhrase");
    day->moonPhase = a::text(attributes, "MoonPhaseText");
    day->moonPhaseType = a::integer(attributes, "MoonPhase");
    day->windDirection = a::text(attributes, "WndDirCardinal");
    day->windDirectionDegree = a::text(attributes, "WndDirDegr");
    day->windSpeedMph = a::text(attributes, "WndSpdMph");
    day->windSpeedKm = a::text(attributes, "WndSpdKm");
    day->windSpeedKts = a::text(attributes, "WndSpdKn");
    day->windGustMph = a::text(attributes, "WndGustMph");
    // The kilometre gust is worked out from the mph text stored just above, so that line must run
    // first. It is assigned even when the document gives no gust, since an empty text then stands
    // in for the missing one.
    day->windGustKM = forecast_text::fixed(
        KZJUnitsConvertor::kilometersFromMiles(forecast_text::floatValue(day->windGustMph.value_or(""))), 6);
    day->snowAmtIn = a::text(attributes, "SnowAmtIn");
    day->snowAmtCm = a::text(attributes, "SnowAmtCm");
    append(std::move(day));
}

void KZJDailyDataSource::readCurrentObservation(const platform::xml::XmlAttributes& attributes) {
    auto& current = *currentForecast_;
    auto localized = [](const char* key) { return KZJLocalization::localizedString(key); };
    // Treats an empty attribute like a missing one, so that the value_or fallbacks below cover
    // both cases.
    auto nonEmpty = [&](std::string_view name) {
        auto value = a::text(attributes, name);
        return value && !value->empty() ? value : std::nullopt;
    };

    current.iconID = a::integer(attributes, "IconCode");
    current.tempC = a::integer(attributes, "TempC");
    current.tempF = a::integer(attributes, "TempF");
    current.dewPntC = a::integer(attributes, "DewPtC");
    current.dewPntF = a::integer(attributes, "DewPtF");
    current.feelsLikeC = a::integer(attributes, "FeelsLikeC");
    current.feelsLikeF = a::integer(attributes, "FeelsLikeF");
    current.heatIndexC = a::integer(attributes, "HeatIdxC");
    current.heatIndexF = a::integer(attributes, "HeatIdxF");
    current.wndChillC = a::integer(attributes, "WndChillC");
    current.wndChillF = a::integer(attributes, "WndChillF");

    // A missing or empty humidity still goes through the pattern, with "-" in place of the number.
    const std::string humidity = KZJUtilString::stringWithFormat(localized("hourly_precip_chance_pattern_text"),
                                                                 {nonEmpty("RelHumidity").value_or("-")});
    current.humidity = humidity;
    current.currentCondition["Humidity"] = humidity;

    current.windDirectionDegree = a::text(attributes, "WndDirDegr");

    std::string direction, speed;
    const float mph = a::number(attributes, "WndSpdMph");
    // Zero or a negative speed takes the calm branch: the direction stays empty and the speed
    // becomes the localized calm text. A direction sent along with a zero speed is therefore not
    // shown.
    if (mph > 0) {
        direction = nonEmpty("WndDirCardinal").value_or("");
        speed = settings_.preferences().windUnit != 0
                    ? KZJUnitsConvertor::stringKilometers(KZJUnitsConvertor::kilometersFromMiles(mph))
                    : KZJUnitsConvertor::stringMiles(mph);
    } else {
        speed = localized("current_wind_calm");
    }
    current.windDirection = direction;
    current.currentCondition["Wind Dir"] = direction;
    // Here the field holds finished display text in the chosen unit, or the calm text, whereas
    // readDay stores the raw attribute in it. Code that wants a number must not parse the current
    // record's value as mph.
    current.windSpeedMph = speed;
    current.currentCondition["Wind Speed"] = speed;

    const float visibility = a::number(attributes, "Visibility");
    // Visibility has no unit setting of its own here: the wind unit decides, and only the field
    // belonging to that unit is written.
    if (settings_.preferences().windUnit != 0)
        current.visibilityKM = KZJUnitsConvertor::stringKM(KZJUnitsConvertor::kilometersFromMiles(visibility));
    else
        current.visibilityMI = KZJUnitsConvertor::stringMI(visibility);

    const float inches = a::number(attributes, "Pressure");
    // The attribute is taken as inches; pressure unit 0 keeps them and any other value converts to
    // millibars.
    current.pressure = settings_.preferences().pressureUnit != 0
                           ? KZJUnitsConvertor::stringMillibars(KZJUnitsConvertor::inchesToMillibars(inches))
                           : KZJUnitsConvertor::stringInches(inches);

    current.weather = a::text(attributes, "Weather");
    current.sky = a::text(attributes, "Sky");
    // Without the attribute the earlier value stays; any text other than exactly "N" means day.
    if (const auto dayNight = attributes.value("DayNight")) current.isNight = *dayNight == "N";
    if (const auto trend = attributes.value("TempTrend")) {
        static const char* const kTrends[] = {"HIGHER", "LOWER", "STEADY", "NA"};
        // The trend is stored as its index in the table, so "LOWER" gives 1 and "NA" gives 3. The
        // order of the table is thus part of the data, and an unlisted text leaves the field
        // unchanged.
        for (int i = 0; i < 4; ++i)
            if (*trend == kTrends[i]) current.tempTrend = i;
    }

    const bool celsius = KZJBaseForecast::celsius(settings_);
    // The text is read again instead of using the integers stored above, so that a missing
    // temperature shows as "-" and cannot be mistaken for a real reading.
    const auto temperature = nonEmpty(celsius ? "TempC" : "TempF");
    current.currentCondition["Temp"] =
        temperature ? *temperature + localized(celsius ? "degree_c_sign" : "degree_f_sign") : std::string("-");
}

}  // namespace engine
