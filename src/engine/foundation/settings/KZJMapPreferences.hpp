#pragma once

#include <atomic>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform {
class UserDefaults;
}

namespace engine {

/// The user's map choices that survive a restart, kept in the user defaults: the active
/// layer and basemap, the units, the display flags, the radar transparency, the survey's
/// answers, the push registration and the station's folder. The configuration gives the
/// units their first values; what the user stored wins when the settings restore it.
struct KZJMapPreferences {
    std::optional<std::string> activeLayerID;
    int activeBasemapIndex = -1;
    /// Units: 0 imperial, 1 metric (wind 2 knots).
    int temperatureUnit = 0, windUnit = 0, pressureUnit = 0, distanceMKmUnit = 0, distanceFMUnit = 0;
    std::vector<std::string> timersValues;
    /// Read by tile workers while the main thread may change it.
    std::atomic<float> radarTransparency{0};
    bool isLegendVisible = false;
    bool isPrecipChartShowOnStartup = false;
    bool isMapWeatherPanelClosed = false;
    bool isShowRangeRings = false;
    bool sweepingRadarAutoZoomEnabled = false;
    bool surveyNotificationsEnabled = false;
    nlohmann::json surveyLocalData = nlohmann::json::object();
    bool alreadyDisplayedMessageToUser = false;
    /// The push registration token (bytes) and the location registered for pushes.
    std::optional<std::string> pushToken, pushLocation;
    std::optional<std::string> stationBundleName, stationProfileName;
    bool isVeryFirstRun = false;
    bool didUserSelectLocationOnStartup = false;
    bool stationReset = false;
    bool mapLayerPromptDidShow = false;

    /// The values read once, when the settings are made.
    void restoreAtCreation(platform::UserDefaults& defaults);
    /// Restores the stored values over the present ones (units stored as value + 1, so a
    /// stored 0 means nothing stored); with none stored, the active layer is `noneLayer`.
    void loadFromDefaults(platform::UserDefaults& defaults, const char* noneLayer);
    void saveToDefaults(platform::UserDefaults& defaults) const;
    void loadSurveyLocalData(platform::UserDefaults& defaults);
    void saveSurveyLocalData(platform::UserDefaults& defaults) const;
};

}  // namespace engine
