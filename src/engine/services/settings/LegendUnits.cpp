/*
 * Picks the text of a legend item that fits the chosen units: the label type selects which unit
 * setting of the shared KZJSettings counts, that setting maps to a unit system, and the system is
 * the key into the texts.
 */
#include "engine/services/settings/LegendUnits.hpp"

#include "engine/services/settings/KZJSettings.hpp"

namespace engine::legend {

int legendItemLabelTypeFromString(const std::string& text) {
    if (text == "SpeedType") return kLabelSpeed;
    if (text == "TemperatureType") return kLabelTemperature;
    if (text == "LengthType") return kLabelLength;
    // An unknown name is treated as plain text, which is looked up under kLegendNoUnits.
    return kLabelText;
}

int legendItemUnitFromWindUnits(int windUnit) {
    if (windUnit == 1) return kLegendMetric;
    if (windUnit == 2) return kLegendMarine;
    return kLegendImperial;
}

int legendItemUnitFromDistanceUnits(int distanceUnit) {
    return distanceUnit == 0 ? kLegendImperial : kLegendMetric;
}

int legendItemUnitFromTempUnits(int temperatureUnit) {
    return temperatureUnit == 1 ? kLegendMetric : kLegendImperial;
}

std::optional<std::string> getUnitsDependentStringFromDictionary(const LegendTexts& texts, int labelType) {
    const auto& settings = KZJSettings::sharedSettings();
    int system = 0;
    switch (labelType) {
        case kLabelText:
            system = kLegendNoUnits;
            break;
        case kLabelSpeed:
            system = legendItemUnitFromWindUnits(settings.windUnit());
            break;
        case kLabelLength:
            system = legendItemUnitFromDistanceUnits(settings.distanceMKmUnit());
            break;
        case kLabelTemperature:
            system = legendItemUnitFromTempUnits(settings.temperatureUnit());
            break;
        default:
            return std::nullopt;
    }
    auto it = texts.find(system);
    // There is no fallback to another system: with wind unit 2 and only a metric text present, a
    // speed label gives nullopt.
    if (it == texts.end()) return std::nullopt;
    return it->second;
}

}  // namespace engine::legend
