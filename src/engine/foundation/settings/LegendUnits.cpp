/*
 * Picks the text of a legend label that suits the chosen units. The label type selects one of
 * three units, a mapping turns that unit's code into a unit system, and the system is the key into
 * the texts. LegendUnits::of copies the codes, so later preference changes do not reach it.
 */
#include "engine/foundation/settings/LegendUnits.hpp"

#include "engine/foundation/settings/KZJSettings.hpp"

namespace engine::legend {

int legendItemLabelTypeFromString(const std::string& text) {
    if (text == "SpeedType") return kLabelSpeed;
    if (text == "TemperatureType") return kLabelTemperature;
    if (text == "LengthType") return kLabelLength;
    return kLabelText;
}

int legendItemUnitFromWindUnits(int windUnit) {
    if (windUnit == 1) return kLegendMetric;
    if (windUnit == 2) return kLegendMarine;
    return kLegendImperial;
}

// Here 0 alone is imperial and an unlisted code turns metric, the reverse of the temperature
// mapping.
int legendItemUnitFromDistanceUnits(int distanceUnit) {
    return distanceUnit == 0 ? kLegendImperial : kLegendMetric;
}

int legendItemUnitFromTempUnits(int temperatureUnit) {
    return temperatureUnit == 1 ? kLegendMetric : kLegendImperial;
}

LegendUnits LegendUnits::of(const KZJSettings& settings) {
    return {settings.preferences().windUnit, settings.preferences().distanceMKmUnit,
            settings.preferences().temperatureUnit};
}

std::optional<std::string> getUnitsDependentStringFromDictionary(const LegendTexts& texts, int labelType,
                                                                 const LegendUnits& units) {
    int system = 0;
    switch (labelType) {
        case kLabelText:
            system = kLegendNoUnits;
            break;
        case kLabelSpeed:
            system = legendItemUnitFromWindUnits(units.wind);
            break;
        case kLabelLength:
            system = legendItemUnitFromDistanceUnits(units.distance);
            break;
        case kLabelTemperature:
            system = legendItemUnitFromTempUnits(units.temperature);
            break;
        default:
            return std::nullopt;
    }
    // There is no fallback: wind unit 2 asks for system 3, and texts holding only 1 and 2 give
    // nothing.
    auto it = texts.find(system);
    if (it == texts.end()) return std::nullopt;
    return it->second;
}

}  // namespace engine::legend
