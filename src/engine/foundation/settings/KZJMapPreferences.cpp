/*
 * Moves the user's map choices between memory and the user defaults. A few flags and the station's
 * names are restored when the settings are made; the rest is loaded after the configuration has
 * set its values, so that stored choices replace them. Saving writes both groups back under the
 * same keys. Unit and survey codes are stored so that no real value is 0, which leaves 0 free to
 * mean that nothing is stored.
 */
#include "engine/foundation/settings/KZJMapPreferences.hpp"

#include <iterator>

#include "engine/foundation/util/KZJConstants.hpp"
#include "platform/foundation/Bundle.hpp"
#include "platform/foundation/UserDefaults.hpp"

namespace engine {

namespace {

// Paired by position with the unit arrays in loadFromDefaults and saveToDefaults; a new order here
// alone would swap the stored units.
const char* const kUnitKeys[] = {"TemperatureUnit", "WindUnit", "PressureUnit", "DistanceMKmUnit", "DistanceFMUnit"};
const std::vector<std::string> kDefaultTimersValues = {"1", "5", "30", "30", "1"};
// Both survey states are non-zero, so a stored 0 leaves the present flag alone.
constexpr std::int32_t kSurveyNotificationsOn = 2;
constexpr std::int32_t kSurveyNotificationsOff = 1;

}  // namespace

void KZJMapPreferences::restoreAtCreation(platform::UserDefaults& defaults) {
    stationBundleName = defaults.stringForKey("StationBundleName");
    stationProfileName = defaults.stringForKey("StationProfileName");
    // The key holds the negated flag: a missing key reads as false and makes this the first run.
    // saveToDefaults writes true, which ends the first run for the next start.
    isVeryFirstRun = !defaults.boolForKey("isNOTVeryFirstRunKey");
    didUserSelectLocationOnStartup = defaults.boolForKey("DidUserSelectLocationOnStartupKey");
    stationReset = defaults.boolForKey("StationReset");
    mapLayerPromptDidShow = defaults.boolForKey("MapLayerPromptDidShowKey");
}

void KZJMapPreferences::loadFromDefaults(platform::UserDefaults& defaults, const char* noneLayer) {
    sweepingRadarAutoZoomEnabled = defaults.boolForKey("sweepingRadarAutoZoomEnabled");
    isMapWeatherPanelClosed = defaults.boolForKey("IsMapWeatherPanelClosed");

    if (auto stored = defaults.stringForKey("ActiveLayerID")) {
        activeLayerID = *stored;
    } else {
        // With nothing stored, a layer already set from the configuration stays; noneLayer fills
        // in only where there is no value at all.
        if (!activeLayerID) activeLayerID = noneLayer;
        defaults.removeObjectForKey("ActiveLayer");
    }

    // Entries that are not strings are skipped, and an empty result falls back to the five default
    // values.
    timersValues.clear();
    const auto timers = defaults.arrayForKey("TimersValues");
    if (timers.is_array())
        for (const auto& value : timers)
            if (value.is_string()) timersValues.push_back(value.get<std::string>());
    if (timersValues.empty()) timersValues = kDefaultTimersValues;

    // On the first run no choice is stored yet, so both display flags are switched on here instead
    // of being read.
    if (isVeryFirstRun) {
        defaults.setInteger(gMapTypeUserDefaultsKey, 2);
        isLegendVisible = true;
        isPrecipChartShowOnStartup = true;
    } else {
        isLegendVisible = defaults.boolForKey("IsLegendVisible");
        isPrecipChartShowOnStartup = defaults.boolForKey("IsPrecipChartShowOnStartup");
    }
    isShowRangeRings = defaults.boolForKey("isShowRangeRings");

    int* units[] = {&temperatureUnit, &windUnit, &pressureUnit, &distanceMKmUnit, &distanceFMUnit};
    for (std::size_t i = 0; i < std::size(units); ++i) {
        const auto stored = defaults.integerForKey(kUnitKeys[i]);
        // A stored 3 for WindUnit becomes 2, knots; a stored 0 keeps the unit set before this
        // call.
        if (stored != 0) *units[i] = static_cast<int>(stored - 1);
    }

    if (const auto survey = defaults.integerForKey("SurveyNotificationsEnabled"); survey != 0)
        surveyNotificationsEnabled = survey == kSurveyNotificationsOn;

    const double transparency = defaults.doubleForKey("RadarTransparency");
    // A value outside 0 to 100, or one that is not a number, fails the test and leaves the present
    // transparency.
    if (transparency >= 0 && transparency <= 100) radarTransparency.store(static_cast<float>(transparency));

    alreadyDisplayedMessageToUser = defaults.boolForKey("AlreadyDisplayedMessageToUser");
    loadSurveyLocalData(defaults);

    if (auto token = defaults.dataForKey("PushToken")) pushToken = std::move(token);
    if (auto location = defaults.stringForKey("PushLocation")) pushLocation = std::move(location);
    // Index 0 is a valid basemap, so the key's presence is tested and not the value.
    if (defaults.hasKey("ActiveBasemapIndex"))
        activeBasemapIndex = static_cast<int>(defaults.integerForKey("ActiveBasemapIndex"));
}

void KZJMapPreferences::saveToDefaults(platform::UserDefaults& defaults) const {
    defaults.setBool("sweepingRadarAutoZoomEnabled", sweepingRadarAutoZoomEnabled);
    defaults.setBool("IsPrecipChartShowOnStartup", isPrecipChartShowOnStartup);
    defaults.setBool("IsMapWeatherPanelClosed", isMapWeatherPanelClosed);
    // Without the removal, a layer stored earlier would come back at the next load.
    if (activeLayerID)
        defaults.setString("ActiveLayerID", *activeLayerID);
    else
        defaults.removeObjectForKey("ActiveLayerID");
    defaults.setObject("TimersValues", timersValues);
    defaults.setBool("IsLegendVisible", isLegendVisible);
    defaults.setBool("isShowRangeRings", isShowRangeRings);
    const int units[] = {temperatureUnit, windUnit, pressureUnit, distanceMKmUnit, distanceFMUnit};
    for (std::size_t i = 0; i < std::size(units); ++i) defaults.setInteger(kUnitKeys[i], units[i] + 1);
    defaults.setInteger("SurveyNotificationsEnabled",
                        surveyNotificationsEnabled ? kSurveyNotificationsOn : kSurveyNotificationsOff);
    defaults.setFloat("RadarTransparency", radarTransparency.load());
    defaults.setBool("AlreadyDisplayedMessageToUser", alreadyDisplayedMessageToUser);
    saveSurveyLocalData(defaults);
    // An empty optional writes nothing here, so a value stored earlier stays under its key.
    if (pushToken) defaults.setData("PushToken", *pushToken);
    if (pushLocation) defaults.setString("PushLocation", *pushLocation);
    if (stationBundleName) defaults.setString("StationBundleName", *stationBundleName);
    if (stationProfileName) defaults.setString("StationProfileName", *stationProfileName);
    defaults.setBool("isNOTVeryFirstRunKey", true);
    defaults.setBool("DidUserSelectLocationOnStartupKey", didUserSelectLocationOnStartup);
    defaults.setBool("StationReset", stationReset);
    defaults.setBool("MapLayerPromptDidShowKey", mapLayerPromptDidShow);
    defaults.setInteger("ActiveBasemapIndex", activeBasemapIndex);
    const auto& bundle = platform::Bundle::main();
    for (const char* key : {"CFBundleVersion", "CFBundleName"}) defaults.setString(key, bundle.infoString(key));
}

void KZJMapPreferences::loadSurveyLocalData(platform::UserDefaults& defaults) {
    const auto stored = defaults.dictionaryForKey("SurveyLocalData");
    if (!stored.is_object()) return;
    // Stored answers are merged by key: an equal key is replaced, other answers in memory stay.
    for (const auto& [key, value] : stored.items()) surveyLocalData[key] = value;
}

void KZJMapPreferences::saveSurveyLocalData(platform::UserDefaults& defaults) const {
    defaults.setObject("SurveyLocalData", surveyLocalData);
}

}  // namespace engine
