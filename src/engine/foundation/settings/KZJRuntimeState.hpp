#pragma once

#include <atomic>
#include <optional>
#include <string>
#include <vector>

namespace engine {

/// What the map's screens and device services set while the app runs and nothing stores:
/// the loop and direction flags, the device's facts, the distance tool, and
/// the survey's and the map-layer prompt's texts, which no configuration element sets.
struct KZJRuntimeState {
    bool isLoopingPlay = false;
    bool isShowDirection = false;
    bool isCompassAvailable = false;
    bool isAuthorizedForLocationServices = false;
    std::optional<std::string> actualTileTime;
    bool didReceiveMemoryWarning = false;
    bool distanceToolIsON = false;
    /// The type of the tab the host shows now; the map skips its refreshes while it is
    /// `kTabTypeWithoutMapRefresh`. Read by workers while the main thread may change it.
    std::atomic<int> tabType{0};
    static constexpr int kTabTypeWithoutMapRefresh = 12;
    /// A spare active-layer index; nothing changes it.
    int outOfBoundsActiveLayer = -1;

    std::optional<std::string> yourSayName, surveyGetServerURL, surveySetServerURL;
    std::vector<std::string> mapLayerPromptLayerIDs;
    std::optional<std::string> mapLayerPromptTitle, mapLayerPromptMessage, mapLayerPromptAcceptButtonText,
        mapLayerPromptIgnoreButtonText, mapLayerPromptEndDate;
    bool mapLayerPromptShowForFreshInstalls = false;
    bool mapLayerPromptShowEvenIfAllLayersEnabled = true;

    /// The survey works only with both of its server addresses.
    bool surveyFunctionalityEnabled() const { return surveyGetServerURL && surveySetServerURL; }
};

}  // namespace engine
