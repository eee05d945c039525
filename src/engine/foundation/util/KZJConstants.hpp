#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Error.hpp"
#include "platform/foundation/TypedNotification.hpp"
#include "platform/location/Coordinate.hpp"
#include "platform/ui/Geometry.hpp"

namespace platform::ui {
struct Color;
class Image;
}  // namespace platform::ui

namespace engine {

class KZJOverlay;
struct KZJStationResources;

/// What a map gesture's notifications carry: the touch points in the map view's coordinates,
/// in touch order (one for a tap, two for a pinch).
struct KZJGestureTouches {
    std::vector<platform::ui::Point> points;
};

/// A region to show around `center`: both distances across it, or, without them, 2 by 2
/// degrees.
struct KZJCenterOnLocation {
    struct Distances {
        double northToSouthMiles = 0;
        double eastToWestMiles = 0;
    };
    platform::location::Coordinate center;
    std::optional<Distances> distances;
};

class GeoObject;

/// What a geo object's style notifications carry: the object, whose family's drawer keeps the
/// styles, and the style to add (empty for a reload). The notification is delivered on the
/// posting thread while the object is alive; an observer does not keep the pointer.
struct GeoStyleChange {
    const GeoObject* object = nullptr;
    std::string styleName;
};

/// What the tile service's error notification carries: the text the host shows, and the
/// refusal or parse failure behind it.
struct KZJTileServiceError {
    std::string message;
    platform::Error cause;
};

/// The times a tiles loop shows, for the facade's host: the first, last and current frame's
/// times and the current frame's index.
struct KZJLoopTimes {
    std::string startTime;
    std::string stopTime;
    std::string currentTime;
    std::uint32_t loopIndex = 0;
};

/// A width and height in points.
struct KZJFloatSize {
    float width;
    float height;
};

// Numbers shared across the engine.
inline constexpr float gDegToRad = 0.017453292f;
inline constexpr double gTimeoutURLConnection = 20.0;
inline constexpr double gTimeoutDataToken = 3600.0;
inline constexpr double gTimeoutDisplaySplashScreen = 2.0;
inline constexpr float gEarthExtent = 40030.23f;   // km, the circumference
inline constexpr float gEarthRadius = 6371.0088f;  // km
inline constexpr float gCloseIconWidth = 20.0f;
inline constexpr float gCloseIconHeigh = 17.5f;
inline constexpr float gWnWSeparationPointValue = -1000.0f;
inline constexpr float gStormCellIconWidth = 24.0f;
inline constexpr float gStormCellIconHeight = 24.0f;
inline constexpr int gZoomForConeDrawing = 7;
inline constexpr float gKilometersInMile = 1.609344f;
inline constexpr float gKilometersInNauticalMile = 1.852f;
inline constexpr float gMetersInFoot = 0.3048f;
inline constexpr float gMsInKmh = 3.6f;
inline constexpr float gTileSize = 256.0f;
inline constexpr float gLoopingDelayTime = 2.0f;
inline constexpr KZJFloatSize gDefaultBannerSize{320.0f, 53.0f};
inline constexpr int gHourlyForecastItemsCount = 24;
inline constexpr int gGeoDrawerStyleIsNotSet = -1;
inline constexpr int kHTTPResponseCodeOK = 200;

// Notification names, dictionary keys and fixed identifiers; their texts are part of the
// engine's interface.
inline constexpr char gKZJSDK_LayerTrafficFlow[] = "kzjsdk_LayerTrafficFlow";
inline constexpr char gKZJSDK_LayerTrafficFlowAndRadarConus[] = "kzjsdk_LayerTrafficFlowAndRadarConus";
inline constexpr char gKZJSDK_LayerTrafficFlowAndRoadWeather[] = "kzjsdk_LayerTrafficFlowAndRoadWeather";
inline constexpr char gKZJSDK_OverlayTrafficIncidents[] = "kzjsdk_OverlayTrafficIncidents";
inline constexpr char gGeoObjectCellWidth[] = "GeoObjectCellWidth";
inline constexpr char gGeoObjectCellHeight[] = "GeoObjectCellHeight";
inline constexpr char gGeoObjectWideCellWidth[] = "kGeoObjectWideCellWidth";
inline constexpr char gGeoObjectWideCellHeight[] = "GeoObjectWideCellHeight";
inline constexpr char gGeoObjectCellLabelHeight[] = "GeoObjectCellLabelHeight";
inline constexpr char gGeoObjectFirstColMargin[] = "GeoObjectFirstColMargin";
inline constexpr char gGeoObjectSecondColMargin[] = "GeoObjectSecondColMargin";
inline constexpr char gGeoObjectThirdColMargin[] = "GeoObjectThirdColMargin";
inline constexpr char gGeoObjectFirstColumnWidth[] = "GeoObjectFirstColumnWidth";
inline constexpr char gGeoObjectSecondColumnWidth[] = "GeoObjectSecondColumnWidth";
inline constexpr char gGeoObjectMarginX[] = "GeoObjectMarginX";
inline constexpr char gGeoObjectMarginY[] = "GeoObjectMarginY";
inline constexpr char gGeoObjectInfoLabelMarginX[] = "GeoObjectInfoLabelMarginX";
inline constexpr char gGeoObjectInfoLabelMarginY[] = "GeoObjectInfoLabelMarginY";
inline constexpr platform::NotificationKind<std::shared_ptr<KZJOverlay>> gGeoObjectForceRefresh{
    "GeoObjectForceRefresh"};
inline constexpr char gVRDNCellWidth[] = "VRDNCellWidth";
inline constexpr char gVRDNCellHeight[] = "gVRDNCellHeight";
inline constexpr char gVRDNLegendWidth[] = "VRDNLegendWidth";
inline constexpr platform::NotificationKind<platform::location::Coordinate> gChangeUserLocation{"Change user location"};
inline constexpr platform::NotificationKind<std::optional<std::string>> gUpdateWeatherPanels{"update weather panels"};
inline constexpr char gConnectionManagerIsON[] = "Connection Manager Is ON";
inline constexpr char gConnectionWasLostNotification[] = "Connection state was changed";
/// Posted when the network comes back after it was off; the data-provider registry reloads
/// its providers then, so the connection manager never calls into the providers itself.
inline constexpr char gConnectionWasRestoredNotification[] = "Connection was restored";
inline constexpr char gStartMapIndicator[] = "start map activity indicator";
inline constexpr char gStopMapIndicator[] = "stop map activity indicator";
inline constexpr platform::NotificationKind<bool> gSwitchLoopNotificationName{"SwitchLoopNotificationName"};
/// Posted by a map, on the main thread, whenever its loop is switched on or off for any
/// reason (a host, the other facade, a layer change); the sender is the map's view.
inline constexpr char gLoopStateDidChangeNotificationName[] = "LoopStateDidChangeNotificationName";
inline constexpr char gUpdateLocationManager[] = "update location manager";
inline constexpr char gMoveMapToDefaultCoordinates[] = "moveMapToDefaultCoordinates";
inline constexpr char gChangeTileTransparencyNotificationName[] = "ChangeTileTransparencyNotificationName";
inline constexpr char gForceTileViewRedrawing[] = "force tile view re-drawing";
inline constexpr char gTabIndexWasChanged[] = "AppTabWasSelected";
inline constexpr platform::NotificationKind<int> gPlaceholderWillChangeTabToIndexNotification{
    "placeholderWillChangeTabToIndexNotification"};
inline constexpr platform::NotificationKind<int> gPlaceholderDidChangeTabToIndexNotification{
    "PlaceholderDidChangeTabToIndexNotification"};
inline constexpr char gOpenSettingsNotification[] = "openSettingsNotification";
inline constexpr platform::NotificationKind<bool> gTileWasChanged{"tileWasChanged"};
inline constexpr platform::NotificationKind<std::string> gRasterLayerChanged{"RasterLayerChanged"};
inline constexpr char gLocationDidChangedNotification[] = "locationDidChangedNotification";
inline constexpr char gSelectLocationGotLocationNotification[] = "selectLocationGotLocationNotification";
inline constexpr char gSelectLocationFailedNotification[] = "selectLocationFailedNotification";
inline constexpr char gMLRadarAndSatellite[] = "MLRadarAndSatellite";
inline constexpr char gMLRadarOverSatellite[] = "MLRadarOverSatellite";
inline constexpr char gMLRoadWeatherAndTrafficFlow[] = "MLRoadWeatherAndTrafficFlow";
inline constexpr char gMLRadarAndTrafficFlow[] = "MLRadarAndTrafficFlow";
inline constexpr char gMLTrafficFlowAndRadar[] = "MLTrafficFlowAndRadar";
inline constexpr char gMLTrafficFlowAndRoadWeather[] = "MLTrafficFlowAndRoadWeather";
inline constexpr char gTokenFile[] = "token.axd";
inline constexpr char gTileMapsFile[] = "tiles.axd";
inline constexpr char gUpdateLocationBar[] = "update location bar";
inline constexpr char gRecenterLocationNotification[] = "recenter location";
inline constexpr platform::NotificationKind<std::shared_ptr<KZJOverlay>> gGeoDataManagerDidRefreshByOverlayNotification{
    "geoDataManagerDidRefreshByOverlayNotification"};
inline constexpr char gMapViewNotificationNameWasRefreshed[] = "mapViewNotificationNameWasRefreshed";
inline constexpr char gUpdateGeoDataSourceNotification[] = "UpdateGeoDataSourceNotification";
inline constexpr platform::NotificationKind<std::shared_ptr<KZJOverlay>> gUpdateOverlay{"updateOverlay"};
inline constexpr char gUpdateOverlays[] = "updateOverlays";
inline constexpr char gUpdateGeoViewNotification[] = "updateGeoViewNotification";
inline constexpr char gRedrawGeoObjectsNotificationName[] = "redrawGeoObjectsNotificationName";
inline constexpr char gUpdateGeoViewScreenPosNotificationName[] = "updateGeoViewScreenPosNotificationName";
inline constexpr platform::NotificationKind<KZJGestureTouches> gOneFingerTapEndedNotification{
    "oneFingerTapEndedNotification"};
inline constexpr char gTapPositionKey[] = "tapPositionKey";
inline constexpr platform::NotificationKind<KZJGestureTouches> gDoubleTapZoomInEndedNotification{
    "doubleTapZoomInEndedNotification"};
inline constexpr platform::NotificationKind<KZJGestureTouches> gTwoFingerTapZoomOutEndedNotification{
    "twoFingerTapZoomOutEndedNotification"};
inline constexpr platform::NotificationKind<KZJGestureTouches> gPanBeganNotification{"panBeganNotification"};
inline constexpr platform::NotificationKind<KZJGestureTouches> gPanMovedNotification{"panMovedNotification"};
inline constexpr platform::NotificationKind<KZJGestureTouches> gPanEndedNotification{"panEndedNotification"};
inline constexpr platform::NotificationKind<KZJGestureTouches> gPinchBeganNotification{"pinchBeganNotification"};
inline constexpr platform::NotificationKind<KZJGestureTouches> gPinchChangedNotification{"pinchChangedNotification"};
inline constexpr platform::NotificationKind<KZJGestureTouches> gPinchEndedNotification{"pinchEndedNotification"};
inline constexpr char gMapViewChangeStartedNotification[] = "gMapViewChangeStartedNotification";
inline constexpr char gMapViewChangeEndedNotification[] = "gMapViewChangeEndedNotification";
inline constexpr platform::NotificationKind<GeoStyleChange> gReloadStylesNotificationName{
    "reloadStylesNotificationName"};
inline constexpr platform::NotificationKind<GeoStyleChange> gAddStyleNameNotificationName{
    "addStyleNameNotificationName"};
/// The map shows the region of `KZJCenterOnLocation`.
inline constexpr platform::NotificationKind<KZJCenterOnLocation> gCenterOnLocationNotification{
    "centerOnLocationNotification"};
inline constexpr char gUpdateUserLocationNotificationName[] = "UpdateUserLocationNotificationName";
/// The station's place: its marker moves there; (0, 0) takes the marker away.
inline constexpr platform::NotificationKind<platform::location::Coordinate> gUpdateStationLocationNotificationName{
    "UpdateStationLocationNotificationName"};
inline constexpr char gRedrawDirectionNotificationName[] = "RedrawDirectionNotificationName";
inline constexpr char gUpdateRangeRingsVisibilityNotificationName[] = "updateRangeRingsVisibilityNotificationName";
inline constexpr char gCloseCalloutNotificationName[] = "closeCalloutNotificationName";
inline constexpr platform::NotificationKind<platform::NoPayload> gUpdateCalloutTable{"updateCalloutTable"};
inline constexpr platform::NotificationKind<int> gChangeRadarGridTypeNotification{"changeRadarGridTypeNotification"};
inline constexpr char gRadarGridTypeKey[] = "radarGridTypeKey";
inline constexpr char gCalloutWasOpenedNotificationName[] = "gCalloutWasOpenedNotificationName";
inline constexpr char gCalloutWasClosedNotificationName[] = "gCalloutWasClosedNotificationName";
inline constexpr char gReloadLocationsNotificationName[] = "ReloadLocationsNotificationName";
inline constexpr char gFormBoundary[] = "---------------------------14737809831466499882746641449";
inline constexpr platform::NotificationKind<std::string> gPostRequestFinishedWithResultNotification{
    "postRequestFinishedWithResultNotification"};
inline constexpr platform::NotificationKind<std::optional<platform::location::Coordinate>>
    gGPSFoundNewCoordinatesNotification{"GPSFoundNewCoordinatesNotification"};
inline constexpr char gLongitudeName[] = "Longitude";
inline constexpr char gLatitudeName[] = "Latitude";
inline constexpr char gCurrentGPSName[] = "GPSLocation";
inline constexpr char gMapTypeUserDefaultsKey[] = "mapTypeUserDefaultsKey";
inline constexpr char gDefaulfLocaleIdentifer[] = "en_US_POSIX";
inline constexpr char gUpdateRangeRingsNotificationName[] = "updateRangeRingsNotificationName";
inline constexpr platform::NotificationKind<platform::NoPayload> gDataProviderWasUpdated{"dataProviderWasUpdated"};
inline constexpr platform::NotificationKind<int> gViewShowLoop{"viewShowLoop"};
inline constexpr platform::NotificationKind<KZJLoopTimes> gUpdateTimesOnUI{"updateTimesOnUI"};
inline constexpr char gAddWindAnimationIntoMap[] = "addWindAnimationIntoMap";
inline constexpr char gRemoveWindAnimationFromMap[] = "removeWindAnimationFromMap";
inline constexpr char gOrientationWasChangedBroadcastNotification[] = "orientationWasChangedBroadcastNotification";
inline constexpr char gSettingsUnitMKmWasChangedNotification[] = "gSettingsUnitMKmWasChangedNotification";
inline constexpr char gDistanceToolSwitchON[] = "kDistanceToolSwitchON";
inline constexpr char gDistanceToolSwitchOFF[] = "kDistanceToolSwitchOFF";
inline constexpr platform::NotificationKind<KZJTileServiceError> gTilvexServerError{"TilvexServerError"};
inline constexpr char gInvalidInrixVendorErrorNotification[] = "InvalidInrixVendorError";
inline constexpr platform::NotificationKind<platform::NoPayload> gDidShowVRDNExtendedInfoCell{
    "DidShowVRDNExtendedInfoCell"};
inline constexpr platform::NotificationKind<platform::NoPayload> gDidScrollVRDNExtendedInfoCell{
    "DidScrollVRDNExtendedInfoCell"};
/// A loop step answered the screenshot query: the map shows the frame asked for.
inline constexpr platform::NotificationKind<platform::NoPayload> gDidUpdateTiles{"gDidUpdateTiles"};
inline constexpr char gAttributeLocale[] = "locale";
inline constexpr char gLayerPastIdKey[] = "tilvex30PastLayerId";
inline constexpr char gLayerFutureIdKey[] = "tilvex30FutureLayerId";
inline constexpr char gInrixLayerIdKey[] = "inrixLayerId";
inline constexpr char gTilvex20LayerIdKey[] = "tilvex20FeatureId";
inline constexpr char gTilvex30LayerIdKey[] = "tilvex30LayerId";
inline constexpr char gDataTypeParamName[] = "dataType";
inline constexpr char gOverlayParamLatitude[] = "latitude";
inline constexpr char gOverlayParamLongitude[] = "longitude";
inline constexpr char gOverlayParamRadius[] = "radius";

// Names the engine publishes that nothing in this program reads, kept for a host built on
// the engine: the tile files' name pattern (its "%@" is the version; the tile cache formats
// the names itself), and the dictionary keys of gesture, overlay and region notifications,
// whose payloads are typed here (`KZJGestureTouches`, `KZJCenterOnLocation`).
inline constexpr char gTileFilePattern[] = "Z%d-X%d-Y%d-V%@.png";
inline constexpr char gOverlayKey[] = "OverlayKey";
inline constexpr char gEventKey[] = "UIEvent";
inline constexpr char gRadarManagerParamName[] = "Sweeping Radar Manager";
inline constexpr char gViewAtTapPositionKey[] = "viewAtTapPositionKey";
inline constexpr char gToolsPanelHeightKeyForCallout[] = "ToolsPanelHeightKeyForCallout";
inline constexpr char gNorthToSouthInMiles[] = "North-To-South In Miles";
inline constexpr char gEastToWestInMiles[] = "East-To-West In Miles";

/// The addresses of the weather services, as the engine's configuration gives them
/// (`KZJSettings::serviceAddresses`).
struct KZJServiceAddresses {
    std::string layerTilesURL;        // LayerTilesURL
    std::string servicesURL;          // ServicesURL
    std::string locationServicesURL;  // LocationServicesURL, empty when not set
    std::string serviceID;            // ServiceID, empty when not set
};

/// Service addresses, cache and preference paths, callout titles and panel metrics.
class KZJConstants {
public:
    // The service addresses built from an engine's addresses.
    static std::string baseURL(const KZJServiceAddresses& a);
    /// The configuration's ServicesURL, under which the location services are reached too
    /// unless LocationServicesURL names their own host.
    static std::string defaultServicesURL(const KZJServiceAddresses& a);
    static std::string servicesURL(const KZJServiceAddresses& a);
    static std::string locationServiceURL(const KZJServiceAddresses& a);
    static std::string airportLocationServiceURL(const KZJServiceAddresses& a);
    static std::string marineServiceURL(const KZJServiceAddresses& a);
    static std::string weatherServiceURL(const KZJServiceAddresses& a);
    static std::string stormCellsServiceURL(const KZJServiceAddresses& a);

    static std::filesystem::path cachePath();
    static std::filesystem::path cacheDataPath();
    static std::filesystem::path cacheIndexPath();
    static std::filesystem::path cacheGeoDataPath();
    static std::filesystem::path preferencesPath();

    static std::string stormCellCalloutTitle();
    static std::string earthQuakeCalloutTitle();
    static std::string ferroxStormCellCalloutTitle();

    // Panel layout metrics in points; orientations 1 and 2 are portrait, anything else landscape.
    static float horizontalSeparator(int orientation, bool isTwoColumn);
    static float verticalSeparator(int orientation);
    static float currentConditionHeight(int orientation);
    static float currentConditionIconViewOriginX(int orientation);
    static float currentConditionIconViewOriginY(int orientation);
    static float currentConditionTempLabelOriginX(int orientation);
    static float currentConditionTempLabelOriginY(int orientation);
    static float currentConditionFirstTitleOriginX(int orientation);
    static float currentConditionFirstTitleOriginY(int orientation);
    static float currentConditionSeparatorOriginX(int orientation);
    static float currentConditionSeparatorOriginY(int orientation);
    static float currentConditionSeparatorWidth(int orientation);
    static float currentConditionSeparatorHeight(int orientation);
    static float currentHeaderWidth(int orientation);
    static float mapWeatherWidgetHorizontalSeparator(int orientation);
    static float mapWeatherWidgetVerticalSeparator(int orientation);
    /// The image file names of the panel's separator and header.
    static std::string currentSeparatorImageName(int orientation);
    static std::string currentHeaderImageName(int orientation);
    /// Those images, loaded by the engine's image loader from `resources`.
    static std::shared_ptr<platform::ui::Image> currentSeparatorImage(int orientation,
                                                                      const KZJStationResources& resources);
    static std::shared_ptr<platform::ui::Image> currentHeaderImage(int orientation,
                                                                   const KZJStationResources& resources);

    // Fixed drawing colours of storm cells, flight data, TFRs and turbulence reports.
    static platform::ui::Color greenStormCellColor();
    static platform::ui::Color blueStormCellColor();
    static platform::ui::Color yellowStormCellColor();
    static platform::ui::Color redStormCellColor();
    static platform::ui::Color flightWaypointsColor();
    static platform::ui::Color vfrMETARsColor();
    static platform::ui::Color mvfrMETARsColor();
    static platform::ui::Color ifrMETARsColor();
    static platform::ui::Color lifrMETARsColor();
    static platform::ui::Color cat1METARsColor();
    static platform::ui::Color unkMETARsColor();
    static platform::ui::Color fillTFRsColor();
    static platform::ui::Color strokeTFRsColor();
    static platform::ui::Color noTurbTAPSColor();
    static platform::ui::Color smoothTAPSColor();
    static platform::ui::Color rideQualityTAPSColor();
    static platform::ui::Color lightTAPSColor();
    static platform::ui::Color moderateTAPSColor();
    static platform::ui::Color severeTAPSColor();
};

}  // namespace engine
