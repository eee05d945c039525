#pragma once

#include <map>
#include <optional>
#include <string>

namespace engine {

class KZJSettings;

/// Unit systems under which legend texts are stored.
enum LegendUnitSystem : int { kLegendNoUnits = 0, kLegendMetric = 1, kLegendImperial = 2, kLegendMarine = 3 };
/// Which engine unit picks a legend text's unit system.
enum LegendLabelType : int { kLabelText = 0, kLabelSpeed = 1, kLabelLength = 2, kLabelTemperature = 3 };

using LegendTexts = std::map<int, std::string>;

namespace legend {

/// The units an engine shows its legends in (its settings' wind, distance and temperature
/// units), read once where a legend is made.
struct LegendUnits {
    int wind = 0;
    int distance = 0;
    int temperature = 0;

    static LegendUnits of(const KZJSettings& settings);
};

int legendItemLabelTypeFromString(const std::string& text);
int legendItemUnitFromWindUnits(int windUnit);
int legendItemUnitFromDistanceUnits(int distanceUnit);
int legendItemUnitFromTempUnits(int temperatureUnit);
/// The text of `texts` for the unit system that `labelType` selects from `units`; nothing
/// for an unknown label type or a missing text.
std::optional<std::string> getUnitsDependentStringFromDictionary(const LegendTexts& texts, int labelType,
                                                                 const LegendUnits& units);

}  // namespace legend
}  // namespace engine
