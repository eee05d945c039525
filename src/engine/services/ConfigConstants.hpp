#pragma once

#include <string_view>

// Names shared by the layer and overlay model and the configuration sections: provider
// parameter names, notification names and the accepted multi-layer definition ids.
namespace engine {

inline constexpr std::string_view gLayerPastIdKey = "tilvex30PastLayerId";
inline constexpr std::string_view gLayerFutureIdKey = "tilvex30FutureLayerId";
inline constexpr std::string_view gInrixLayerIdKey = "inrixLayerId";
inline constexpr std::string_view gTilvex30LayerIdKey = "tilvex30LayerId";
inline constexpr std::string_view gTilvex20LayerIdKey = "tilvex20FeatureId";
inline constexpr std::string_view gDataTypeParamName = "dataType";
inline constexpr std::string_view gOverlayParamLatitude = "latitude";
inline constexpr std::string_view gOverlayParamLongitude = "longitude";
inline constexpr std::string_view gOverlayParamRadius = "radius";

inline constexpr std::string_view gTileWasChanged = "tileWasChanged";
inline constexpr std::string_view gRasterLayerChanged = "RasterLayerChanged";
inline constexpr std::string_view gGeoObjectForceRefresh = "GeoObjectForceRefresh";
inline constexpr std::string_view gUpdateOverlay = "updateOverlay";
inline constexpr std::string_view gDistanceToolSwitchON = "kDistanceToolSwitchON";
inline constexpr std::string_view gDistanceToolSwitchOFF = "kDistanceToolSwitchOFF";

inline constexpr std::string_view gMLRadarAndSatellite = "MLRadarAndSatellite";
inline constexpr std::string_view gMLRadarOverSatellite = "MLRadarOverSatellite";
inline constexpr std::string_view gMLRoadWeatherAndTrafficFlow = "MLRoadWeatherAndTrafficFlow";
inline constexpr std::string_view gMLRadarAndTrafficFlow = "MLRadarAndTrafficFlow";
inline constexpr std::string_view gMLTrafficFlowAndRadar = "MLTrafficFlowAndRadar";
inline constexpr std::string_view gMLTrafficFlowAndRoadWeather = "MLTrafficFlowAndRoadWeather";

}  // namespace engine
