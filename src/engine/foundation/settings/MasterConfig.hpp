#pragma once

#include <string>
#include <string_view>

namespace engine {

/// The fixed fragments the built-in documents are made of: one overlay, category or raster
/// layer each (the weather-alert container holds its six categories).
extern const std::string gCategoriesBase;
extern const std::string gCategoryWeatherAlertsTropical;
extern const std::string gCategoryWeatherAlertsSevere;
extern const std::string gCategoryWeatherAlertsFlood;
extern const std::string gCategoryWeatherAlertsWinter;
extern const std::string gCategoryWeatherAlertsMarine;
extern const std::string gCategoryWeatherAlertsOther;
extern const std::string gOverlayEarthquakes;
extern const std::string gOverlayStormTracks;
extern const std::string gOverlayTropicalTracks;
extern const std::string gOverlayStormCellDetails;
extern const std::string gOverlayTrafficIncidents;
extern const std::string gLayerRadar;
extern const std::string gLayerRadarConus;
extern const std::string gLayerSatellite;
extern const std::string gLayerHDSatelliteNAmerica;
extern const std::string gLayerHDSatelliteTropics;
extern const std::string gLayerRadarOverSatelliteMosaic;
extern const std::string gLayerRadarOverSatellite;
extern const std::string gLayerTemperatureConus;
extern const std::string gLayerWaterTemperature;
extern const std::string gLayerWindSpeed;
extern const std::string gLayerSnowCoverConus;
extern const std::string gLayerRoadWeather;
extern const std::string gLayerTraffic;
extern const std::string gLayerTrafficOverRadar;
extern const std::string gLayerTrafficOverRoadWeather;

/// The engine's built-in configuration documents, used when the app bundle carries none:
/// the master document (service access, overlays, raster layers, units, looping), the
/// map-layers document (the provider ids of every layer and overlay) and the legends
/// document. The service addresses and the credentials (weather XML service id, tile
/// member and map ids, traffic token and vendor id) are app settings ("Engine…" keys of
/// the app information file), XML-escaped where they are inserted.
class MasterConfig {
public:
    /// Where the host's local radars go in the master and map-layers documents. An XML
    /// comment, so an escaped value can never look like it and an unfilled slot is inert.
    static constexpr std::string_view kLocalRadarSlot = "<!--local radars-->";

    static std::string getAccessString();
    static std::string getWeatherOverlaysString();
    static std::string getTrafficOverlaysString();
    static std::string getWeatherCategoriesString();
    static std::string getTrafficCategoriesString();
    /// The weather raster layers, the local-radar slot after the seventh.
    static std::string getWeatherRasterLayersString();
    static std::string getTrafficRasterLayersString();
    static std::string getConfigOverlaysString();
    static std::string getConfigCategoriesString();
    static std::string getConfigRasterLayersString();
    /// The sponsor's logo ("sponsorImage", both screen classes) from the app settings
    /// "EngineSponsorLogoURL" and "EngineSponsorLogoLandscapeURL"; nothing when neither is set.
    static std::string getSponsorImagesString();
    /// The master document ("Configuration") with its local-radar slot.
    static std::string getMasterConfigString();
    /// The map-layers document ("MapLayersConfiguration") with its local-radar slot.
    static std::string getMapLayersConfigString();
    /// The legends document ("LegendsConfig").
    static std::string getLegendsConfigString();
};

}  // namespace engine
