/*
 * Builds one hourly record from the attributes of each Hour start tag and appends it to the
 * inherited list, so the list follows document order. No state is kept between elements, and
 * neither units nor settings are consulted: values are stored in both scales where the document
 * has both.
 */
#include "engine/forecast/KZJHourlyDataSource.hpp"

#include "engine/forecast/ForecastAttributes.hpp"
#include "engine/foundation/localization/KZJLocalization.hpp"
#include "platform/xml/XmlParser.hpp"

namespace engine {

namespace a = forecast_attributes;

void KZJHourlyDataSource::didStartElement(platform::xml::XmlParser&, std::string_view name,
                                          const platform::xml::XmlAttributes& attributes) {
    // Hour is accepted at any depth, whatever element encloses it.
    if (name != "Hour") return;
    auto hour = std::make_shared<KZJHourlyForecast>();
    hour->iconID = a::integer(attributes, "IconCode");
    hour->minC = a::integer(attributes, "LoTempC");
    hour->maxC = a::integer(attributes, "HiTempC");
    hour->minF = a::integer(attributes, "LoTempF");
    hour->maxF = a::integer(attributes, "HiTempF");
    hour->tempC = a::integer(attributes, "TempC");
    hour->tempF = a::integer(attributes, "TempF");
    hour->heatIndexC = a::integer(attributes, "HeatIdxC");
    hour->heatIndexF = a::integer(attributes, "HeatIdxF");
    hour->wndChillC = a::integer(attributes, "WndChillC");
    hour->wndChillF = a::integer(attributes, "WndChillF");
    hour->date = a::text(attributes, "ValidDateLocal");
    hour->humidity = a::text(attributes, "RelHumidity");
    // Both fields carry the same text, so a change to one source must keep them in step.
    hour->relHumidity = hour->humidity;
    hour->precipChance = a::integer(attributes, "PrecipChance");
    // The direction is localized while reading, so the record keeps the language of that moment;
    // without the attribute the field is left alone.
    if (const auto cardinal = a::text(attributes, "WndDirCardinal"))
        hour->windDirection = KZJLocalization::localizedWindDirection(*cardinal);
    hour->dewPntC = a::integer(attributes, "DewPtC");
    hour->dewPntF = a::integer(attributes, "DewPtF");
    hour->visibilityKM = a::text(attributes, "VisibilityKm");
    hour->visibilityMI = a::text(attributes, "VisibilityMi");
    hour->uvIndex = a::text(attributes, "UvIdx");
    hour->uvDescr = a::text(attributes, "UvDescr");
    hour->windSpeedMph = a::text(attributes, "WndSpdMph");
    hour->windSpeedKm = a::text(attributes, "WndSpdKm");
    if (auto sky = a::text(attributes, "SkyShort")) {
        std::string spaced;
        // Sets blanks around each slash, so "Cloudy/Wind" becomes "Cloudy / Wind", which gives a
        // narrow cell a place to break the line.
        for (char c : *sky) spaced += c == '/' ? std::string(" / ") : std::string(1, c);
        hour->conditionDesc = std::move(spaced);
    }
    append(std::move(hour));
}

}  // namespace engine
