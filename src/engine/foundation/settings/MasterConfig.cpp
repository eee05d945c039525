/*
 * Builds the engine's built-in configuration as three XML documents: the master configuration, the
 * map-layer definitions and the legends. Small helpers turn rows of strings into elements, the
 * overlay, category and layer constants are assembled from them once at program start, and the
 * MasterConfig methods join those constants with app settings read on each call. Ids tie the
 * documents together, such as the layer id Radar and the legend id PrecipRadar, so a renamed id
 * must change in each document that uses it. Literals are pasted in without escaping and must
 * already be valid XML.
 */
#include "engine/foundation/settings/MasterConfig.hpp"

#include <initializer_list>
#include <utility>

#include "platform/foundation/Bundle.hpp"
#include "platform/xml/XmlEscaping.hpp"

namespace engine {

namespace {

// App settings behind the built-in documents, with the values they default to.
struct InfoSetting {
    const char* key;
    const char* fallback;
};
// Each constant pairs a key with the text used when the app sets nothing. They hold only pointers
// to literals, so they are ready at compile time; the lookup itself happens in setting(), on each
// call.
constexpr InfoSetting kXMLServiceID{"EngineXMLServiceID", "560493728"};
constexpr InfoSetting kTileServiceDomain{"EngineTileServiceDomain", "https://tiles.weather.example.com"};
constexpr InfoSetting kTileServiceMemberID{"EngineTileServiceMemberID", "????"};
constexpr InfoSetting kTileServiceMapID{"EngineTileServiceMapID", "????"};
constexpr InfoSetting kTrafficServiceDomain{"EngineTrafficServiceDomain",
                                            "https://traffic.example.com/MobileGateway/Mobile.ashx"};
constexpr InfoSetting kTrafficMobileToken{"EngineTrafficMobileToken", "7f0e2d16-4b3a-4e51-a7c2-d08f5e61b9c4"};
constexpr InfoSetting kTrafficVendorID{"EngineTrafficVendorID", "463017042"};
constexpr InfoSetting kServicesURL{"EngineServicesURL", "https://services.weather.example.com"};
constexpr InfoSetting kLayerTilesURL{"EngineLayerTilesURL", "https://tiles.weather.example.com"};
constexpr InfoSetting kPushRegisterURL{"EnginePushRegisterURL",
                                       "https://alerts.weather.example.com/pushalerts/register"};
constexpr InfoSetting kPushUnregisterURL{"EnginePushUnregisterURL",
                                         "https://alerts.weather.example.com/pushalerts/unregister"};
constexpr InfoSetting kSiteCode{"EngineSiteCode", "QZX"};

// The sponsor's logo addresses (portrait, landscape); none configured unless set.
constexpr const char* kSponsorLogoURLKey = "EngineSponsorLogoURL";
// The logo keys have no fallback, so they are not InfoSetting values and getSponsorImagesString
// tests them itself.
constexpr const char* kSponsorLogoLandscapeURLKey = "EngineSponsorLogoLandscapeURL";

// The setting's value, XML-escaped; a number in the file is taken as its text.
std::string setting(const InfoSetting& s) {
    const auto value = platform::Bundle::main().objectForInfoDictionaryKey(s.key);
    // Escaping happens here because element() writes its text as it is: a value such as A&B would
    // otherwise make the whole document malformed. A string that is present but empty is used as
    // well and does not bring in the fallback.
    if (value.is_string()) return platform::xml::escaped(value.get<std::string>());
    // An integer 12345 becomes the text 12345, which needs no escaping. A missing key, a boolean
    // or a fractional number fails both tests and ends in the fallback below.
    if (value.is_number_integer()) return std::to_string(value.get<long long>());
    return platform::xml::escaped(s.fallback);
}

// Name, text and attributes go in unchanged, so the text may itself be XML and anything else must
// be escaped by the caller. Empty attributes leave no stray space in the tag. The name Polling
// with text 300 and attribute units="sec" gives an opening Polling tag with that attribute, then
// 300, then the closing tag. Never pass a null C string, as a string_view cannot be made from one.
std::string element(std::string_view name, std::string_view text, std::string_view attributes = {}) {
    std::string out = "<";
    out.append(name);
    if (!attributes.empty()) out.append(" ").append(attributes);
    out.append(">").append(text).append("</").append(name).append(">");
    return out;
}

// ---- Overlays ---------------------------------------------------------------------------

struct OverlayRow {
    // The pointers are borrowed and need to live only until overlay() returns, since its result is
    // a string of its own. Fields without a null note below must be set.
    const char* definitionId;
    const char* overlayId;
    const char* name;
    const char* polling;
    const char* decluttering;
    const char* turnOnByDefault;  // null: no element
    const char* logoName;         // null: no element
    // Finished XML placed just before the closing tag. Pass an empty string for nothing extra:
    // appending a null pointer to a string is undefined behaviour.
    const char* more;
};

// Writes the fields in row order. The Tides row gives polling 3600 with the unit sec, so one hour,
// decluttering TRUE and turned on by default FALSE. A null optional field drops its element
// altogether instead of writing an empty one.
std::string overlay(const OverlayRow& row) {
    std::string out = "<Overlay>";
    out += element("OverlayDefinitionId", row.definitionId);
    out += element("OverlayID", row.overlayId);
    out += element("Name", row.name);
    out += element("Polling", row.polling, "units=\"sec\"");
    out += element("Decluttering", row.decluttering);
    if (row.turnOnByDefault) out += element("TurnOnByDefault", row.turnOnByDefault);
    if (row.logoName) out += element("LogoName", row.logoName);
    return out + row.more + "</Overlay>";
}

// Goes into the last field of the StormTracks row: a day range from 3/16 to 9/30 and a height of
// at most 340 feet. Nothing here evaluates these conditions; they are only passed along as text.
const char* const kStormTracksExclusion =
    "<ExcludeOptions><ValidDate><SinceDay>3/16</SinceDay><UpToDay>9/30</UpToDay></ValidDate>"
    "<Height><LessOrEqual units=\"feet\">340</LessOrEqual></Height></ExcludeOptions>";
// Goes into the last field of the traffic incidents row. The position and radius are fixed text
// and do not follow the device.
const char* const kTrafficIncidentsParameters =
    "<Parameters><Parameter name=\"latitude\">42.696625</Parameter><Parameter name=\"longitude\">-71.211301"
    "</Parameter><Parameter name=\"radius\">50.0</Parameter></Parameters>";

// ---- Raster layers ----------------------------------------------------------------------

struct LayerRow {
    // The rows below are positional and each field has the same type, so two swapped values still
    // compile. Read against this list, the Radar row means polling 120, legend shown, legend
    // PrecipRadar, loop TRUE, no unit dependence and transparency 40.
    const char* definitionId;
    const char* name;
    const char* polling;  // null: no element
    const char* showLegend;
    const char* legendId;       // null: no element
    const char* showLoop;       // null: no element
    const char* unitDependent;  // null: no element
    const char* transparency;   // null: no element
    const char* logoName;       // null: no element
};

// Leaves off the enclosing tag so that layer() and multiLayer() can both wrap the result. An
// optional field that is null writes no element, which a reader can tell apart from an explicit
// FALSE.
std::string layerBody(const LayerRow& row) {
    std::string out = element("LayerDefinitionId", row.definitionId) + element("Name", row.name);
    if (row.polling) out += element("Polling", row.polling, "units=\"sec\"");
    out += element("ShowLegend", row.showLegend);
    if (row.legendId) out += element("LayerLegendId", row.legendId);
    if (row.showLoop) out += element("ShowLoop", row.showLoop);
    if (row.unitDependent) out += element("UnitDependent", row.unitDependent);
    if (row.transparency) out += element("Transparency", row.transparency, "units=\"percent\"");
    if (row.logoName) out += element("LogoName", row.logoName);
    return out;
}

std::string layer(const LayerRow& row) {
    return "<Layer>" + layerBody(row) + "</Layer>";
}

// Puts the container's own elements first and then each sublayer as a complete Layer element, in
// list order. The containers below pass null for polling and transparency, as their sublayers
// bring their own values.
std::string multiLayer(const LayerRow& row, std::initializer_list<LayerRow> sublayers) {
    std::string out = "<MultiLayer>" + layerBody(row);
    for (const auto& sublayer : sublayers) out += layer(sublayer);
    return out + "</MultiLayer>";
}

// One word yields the id, the name key and the logo file: Severe gives WeatherAlertsSevere,
// kzjsdk_WeatherAlertsSevere and QuickPick_Alert_Severe.png. The id must match an overlay
// definition in getMapLayersConfigString, so a new kind needs a row there too.
std::string category(const char* kind) {
    const std::string id = std::string("WeatherAlerts") + kind;
    return "<Category>" + element("OverlayDefinitionId", id) + element("Name", "kzjsdk_" + id) +
           element("LogoName", std::string("QuickPick_Alert_") + kind + ".png") + "</Category>";
}

// Fixes what a sublayer leaves to its container: ShowLegend is FALSE, and legend id, unit
// dependence and logo are absent. Only polling, looping and transparency vary, because the same
// layer may use other values inside a container than alone.
LayerRow sublayer(const char* id, const char* name, const char* polling, const char* showLoop,
                  const char* transparency) {
    return {id, name, polling, "FALSE", nullptr, showLoop, nullptr, transparency, nullptr};
}

// ---- Map-layers document ----------------------------------------------------------------

std::string definition(const char* kind, const char* id, const char* provider,
                       std::initializer_list<std::pair<const char*, const char*>> parameters) {
    // The kind becomes the tag name, and id and provider become attribute values, so none of them
    // may contain a quote or an angle bracket. Radar with its two parameters gives one Layer with
    // a single DataProvider holding two Parameter elements, in list order.
    std::string out =
        std::string("<") + kind + " id=\"" + id + "\"><DataProvider type=\"" + provider + "\"><Parameters>";
    for (const auto& [name, value] : parameters)
        out += element("Parameter", value, std::string("name=\"") + name + "\"");
    return out + "</Parameters></DataProvider></" + kind + ">";
}

// For a layer whose only parameter is a past layer id. One that has a future layer id as well,
// such as Radar, calls definition() directly.
std::string pastLayer(const char* id, const char* pastId) {
    return definition("Layer", id, "TilVex30", {{"tilvex30PastLayerId", pastId}});
}

// Overlays name their parameter tilvex30LayerId where layers use tilvex30PastLayerId, so the two
// shorthands cannot stand in for each other.
std::string tileOverlay(const char* id, const char* layerId) {
    return definition("Overlay", id, "TilVex30", {{"tilvex30LayerId", layerId}});
}

// ---- Legends document -------------------------------------------------------------------

std::string legendXml(const char* id, const char* order, const char* margins[4], const std::string& items) {
    // The background image is the same for each legend; the items arrive as finished XML from
    // box() or line().
    std::string out = std::string("<LayerLegend id=\"") + id + "\">" +
                      element("BackgroundImageName", "map_legend.png") + element("LegendItemsOrder", order);
    // The margins array is read in this order, so 1, 5, 5, 0 means top 1, left 5, right 5 and
    // bottom 0. The caller must supply four entries: the size in the parameter is not enforced,
    // and the loop reads four regardless.
    const char* names[] = {"MarginTop", "MarginLeft", "MarginRight", "MarginBottom"};
    for (int i = 0; i < 4; ++i) out += element(names[i], margins[i]);
    return out + items + "</LayerLegend>";
}

// The title colour comes before the background, and both are attribute lists pasted into their
// tags. Swapping them compiles and shows only on screen: RoadTraffic's first box passes kWhite and
// then kBlack for white text on black.
std::string box(const char* title, const char* titleColor, const char* background, const char* marginX,
                const char* marginY) {
    return std::string("<BoxLegendItem>") + element("Title", title) + "<TitleColor " + titleColor +
           "/><BackgroundColor " + background + "/>" + element("MarginX", marginX) + element("MarginY", marginY) +
           "</BoxLegendItem>";
}

// Attribute lists in the form box() expects; colours used once are written inline in the same
// form.
const char* const kBlack = "red=\"0\" green=\"0\" blue=\"0\"";
const char* const kWhite = "red=\"255\" green=\"255\" blue=\"255\"";

// A text of type "TextType", or unit texts (metric, imperial, marine) of a unit type.
std::string texts(const char* text, const char* metric = nullptr, const char* imperial = nullptr,
                  const char* marine = nullptr) {
    // A text that is set wins and the unit texts are ignored. Without it, metric and imperial are
    // both required, because element() cannot take null.
    if (text) return element("Text", text);
    std::string out = element("MetricUnit", metric) + element("ImperialUnit", imperial);
    // Marine may be left out, as it is for temperature and length: in LegendUnits only a wind unit
    // can select the marine system.
    if (marine) out += element("MarineUnit", marine);
    return out;
}

// The type must agree with the body: TextType goes with a single text, a unit type with one text
// per unit system. The words used are those legendItemLabelTypeFromString compares with; it takes
// an unlisted word as plain text.
std::string title(const char* name, const char* type, const std::string& body) {
    return std::string("<") + name + " type=\"" + type + "\">" + body + "</" + name + ">";
}

// Position is passed as text; the marks in the legends below run from 0 to 1.
std::string mark(const char* position, const char* text) {
    return std::string("<SubScaleItem type=\"TextType\">") + element("Position", position) + element("Text", text) +
           "</SubScaleItem>";
}

// One position serves all unit systems, so a single mark can read differently in each. The wind
// speed mark at 0.22 carries 50 for metric, 30 for imperial and 26 for marine.
std::string unitMark(const char* type, const char* position, const char* metric, const char* imperial,
                     const char* marine = nullptr) {
    return std::string("<SubScaleItem type=\"") + type + "\">" + element("Position", position) + "<UnitDependentText>" +
           texts(nullptr, metric, imperial, marine) + "</UnitDependentText></SubScaleItem>";
}

// Titles and marks are finished XML and may each hold several elements or none. Titles are written
// before the image margins, marks after them.
std::string line(const char* image, const std::string& titles, const std::string& marks, const char* marginX = nullptr,
                 const char* marginY = nullptr) {
    std::string out = "<CustomLineLegendItem>" + element("ScaleImageName", image) + titles;
    // The X margin alone decides whether both are written, so giving it without a Y margin would
    // hand element() a null pointer.
    if (marginX) out += element("ScaleImageMarginX", marginX) + element("ScaleImageMarginY", marginY);
    return out + marks + "</CustomLineLegendItem>";
}

// Rain, mixed and snow lines, in that order. Only the last carries the Light and Heavy marks; the
// empty string leaves the others without any. The rain image is a parameter because, apart from
// their ids, PrecipRadar and PrecipRadarOld differ in nothing else.
std::string precipLines(const char* rainImage) {
    return line(rainImage, title("Title", "TextType", texts("kzjsdk_LegendRain")), "", "3", "1") +
           line("Legend_precip_mixed_line.png", title("Title", "TextType", texts("kzjsdk_LegendMixed")), "", "3", "1") +
           line("Legend_precip_snow_line.png", title("Title", "TextType", texts("kzjsdk_LegendSnow")),
                mark("0", "kzjsdk_LegendLight") + mark("1", "kzjsdk_LegendHeavy"), "3", "1");
}

}  // namespace

// These strings are built during static initialisation from literals alone, so app settings cannot
// change them. Other source files must not read them from their own global initialisers, as the
// order between source files is not fixed.
const std::string gOverlayEarthquakes =
    overlay({"Earthquakes", "4", "kzjsdk_OverlayEarthquakes", "300", "TRUE", "FALSE", "QuickPick_Earthquake.png", ""});
const std::string gOverlayStormTracks = overlay({"StormTracks", "2", "kzjsdk_OverlayStormTracks", "60", "TRUE", "FALSE",
                                                 "QuickPick_StormTracks.png", kStormTracksExclusion});
const std::string gOverlayTropicalTracks = overlay(
    {"TropicalTracks", "7", "kzjsdk_OverlayTropicalTracks", "3600", "FALSE", "FALSE", "QuickPick_TropTracks.png", ""});
// The storm cells of the storm-cell feed, with their details documents; the feed declutters
// them for each zoom level itself.
const std::string gOverlayStormCellDetails = overlay({"StormCellDetails", "27", "kzjsdk_OverlayStormCellDetails", "60",
                                                      "FALSE", "FALSE", "QuickPick_StormTracks.png", ""});
// The definition id and the name are independent: buoys are defined under MarineObservation, and
// that is the id to look for in the map-layers document.
const std::string gOverlayBuoys =
    overlay({"MarineObservation", "18", "kzjsdk_OverlayBuoys", "900", "TRUE", "FALSE", "QuickPick_Buoys.png", ""});
// The coastal and offshore overlays share OverlayID 19 and a logo. Their definition ids tell them
// apart, and those definitions differ in the dataType parameter and the layer id.
const std::string gOverlayMarineCoastal = overlay({"MarineForecastCoastal", "19", "kzjsdk_OverlayMarineCoastal", "3600",
                                                   "FALSE", "FALSE", "QuickPick_MarineZones.png", ""});
const std::string gOverlayMarineOffshore = overlay({"MarineForecastOffshore", "19", "kzjsdk_OverlayMarineOffshore",
                                                    "3600", "FALSE", "FALSE", "QuickPick_MarineZones.png", ""});
const std::string gOverlayTides =
    overlay({"Tides", "20", "kzjsdk_OverlayTides", "3600", "TRUE", "FALSE", "QuickPick_Tides.png", ""});
const std::string gOverlayRadarSites =
    overlay({"RadarSites", "26", "kzjsdk_OverlayRadarSites", "3600", "FALSE", "FALSE", "QuickPick_RadarSites.png", ""});
const std::string gOverlayTropicalModels = overlay(
    {"TropicalModels", "28", "kzjsdk_OverlayTropicalModels", "3600", "FALSE", "FALSE", "QuickPick_TropPlots.png", ""});
// With a null logo the LogoName element is missing altogether; the parameters take the place of
// the empty last field.
const std::string gOverlayTrafficIncidents = overlay({"TrafficIncidents", "17", "kzjsdk_OverlayTrafficIncidents", "300",
                                                      "FALSE", "FALSE", nullptr, kTrafficIncidentsParameters});

// The six categories must stay above the container that copies their text. Globals in one source
// file are initialised from top to bottom, so a category moved below it would be read before it
// was constructed.
const std::string gCategoryWeatherAlertsTropical = category("Tropical");
const std::string gCategoryWeatherAlertsSevere = category("Severe");
const std::string gCategoryWeatherAlertsFlood = category("Flood");
const std::string gCategoryWeatherAlertsWinter = category("Winter");
const std::string gCategoryWeatherAlertsMarine = category("Marine");
const std::string gCategoryWeatherAlertsOther = category("Other");
// The container has no data source of its own, hence the id "None".
const std::string gCategoriesBase = overlay(
    {"None", "10", "Weather Alerts", "300", "FALSE", nullptr, "QuickPick_StormTracks.png",
     ("<Categories>" + gCategoryWeatherAlertsTropical + gCategoryWeatherAlertsSevere + gCategoryWeatherAlertsFlood +
      gCategoryWeatherAlertsWinter + gCategoryWeatherAlertsMarine + gCategoryWeatherAlertsOther + "</Categories>")
         .c_str()});

// Polling counts seconds and transparency percent: this layer is polled every two minutes and is
// 40 percent transparent.
const std::string gLayerRadar = layer({"Radar", "kzjsdk_LayerRadar", "120", "TRUE", "PrecipRadar", "TRUE", nullptr,
                                       "40", "MapSettings_Icon_PrecipRadar.png"});
const std::string gLayerRadarConus = layer({"RadarConus", "kzjsdk_LayerRadarConus", "120", "TRUE", "PrecipRadar",
                                            "TRUE", nullptr, "40", "MapSettings_Icon_PrecipRadar.png"});
// A layer without a legend says so twice, with ShowLegend FALSE and a null legend id; keep the two
// in step when adding a legend.
const std::string gLayerSatellite = layer({"Satellite", "kzjsdk_LayerSatellite", "300", "FALSE", nullptr, "TRUE",
                                           nullptr, "5", "MapSettings_Icon_SatClouds.png"});
const std::string gLayerHDSatelliteNAmerica =
    layer({"HDSatelliteNAmerica", "kzjsdk_LayerHDSatelliteNAmerica", "300", "FALSE", nullptr, "TRUE", nullptr, "5",
           "MapSettings_Icon_SatClouds.png"});
const std::string gLayerHDSatelliteTropics =
    layer({"HDSatelliteTropics", "kzjsdk_LayerHDSatelliteTropics", "1800", "FALSE", nullptr, "TRUE", nullptr, "0",
           "MapSettings_Icon_SatTropical.png"});
// Values inside a container are separate from those of the layer alone: Radar polls every 30
// seconds here but every 120 by itself, and Satellite every 50 instead of 300. Editing one row
// does not change the other. The legend is named on the container, as the sublayers switch theirs
// off.
const std::string gLayerRadarOverSatellite =
    multiLayer({"MLRadarOverSatellite", "kzjsdk_LayerRadarOverSatellite", nullptr, "TRUE", "PrecipRadar", nullptr,
                nullptr, nullptr, "MapSettings_Icon_PrecipRadarSatClouds.png"},
               {sublayer("Radar", "kzjsdk_LayerRadar", "30", "TRUE", "40"),
                sublayer("Satellite", "kzjsdk_LayerSatellite", "50", "TRUE", "5")});
const std::string gLayerRadarOverSatelliteMosaic =
    multiLayer({"MLRadarAndSatellite", "kzjsdk_LayerRadarConusAndHDSatelliteNAmerica", nullptr, "TRUE", "PrecipRadar",
                nullptr, nullptr, nullptr, "MapSettings_Icon_PrecipRadarSatClouds.png"},
               {sublayer("RadarConus", "kzjsdk_LayerRadarConus", "30", "TRUE", "40"),
                sublayer("HDSatelliteNAmerica", "kzjsdk_LayerHDSatelliteNAmerica", "50", "TRUE", "5")});
// UnitDependent is TRUE for this layer, wind speed, water temperature and snow cover, the layers
// whose legends carry a text per unit system.
const std::string gLayerTemperatureConus = layer({"TemperatureConus", "kzjsdk_LayerTemperatureConus", "300", "TRUE",
                                                  "Temperature", "TRUE", "TRUE", "40", "MapSettings_Icon_Temps.png"});
const std::string gLayerWindSpeed = layer({"WindSpeed", "kzjsdk_LayerWindSpeed", "300", "TRUE", "WindSpeed", "TRUE",
                                           "TRUE", "40", "MapSettings_Icon_Wind.png"});
const std::string gLayerWaterTemperature =
    layer({"WaterTemperature", "kzjsdk_LayerWaterTemperature", "300", "TRUE", "WaterTemperature", "TRUE", "TRUE", "40",
           "MapSettings_Icon_WaterTemps.png"});
const std::string gLayerSnowCoverConus = layer({"SnowCoverConus", "kzjsdk_LayerSnowCoverConus", "300", "TRUE",
                                                "SnowCover", "TRUE", "TRUE", "40", "MapSettings_Icon_SnowFall.png"});
const std::string gLayerRoadWeather = layer({"RoadWeather", "kzjsdk_LayerRoadWeather", "300", "TRUE", "RoadWeather",
                                             "FALSE", nullptr, "40", "MapSettings_Icon_RoadWxIndex.png"});
// The layer is defined as TrafficFlow while its legend is called RoadTraffic; each id must match
// its own document.
const std::string gLayerTraffic = layer({"TrafficFlow", "kzjsdk_LayerTrafficFlow", "300", "TRUE", "RoadTraffic",
                                         "FALSE", "FALSE", "0", "MapSettings_Icon_TrafficFlows.png"});
// The container names the radar's legend, so no traffic legend is asked for. The radar sublayer
// uses transparency 30 here, not the 40 of its own layer.
const std::string gLayerTrafficOverRadar =
    multiLayer({"MLTrafficFlowAndRadar", "kzjsdk_LayerTrafficFlowAndRadarConus", nullptr, "TRUE", "PrecipRadar",
                nullptr, nullptr, nullptr, "MapSettings_Icon_TrafficFlows.png"},
               {sublayer("TrafficFlow", "kzjsdk_LayerTrafficFlow", "300", "FALSE", "0"),
                sublayer("RadarConus", "kzjsdk_LayerRadarConus", "30", "TRUE", "30")});
const std::string gLayerTrafficOverRoadWeather =
    multiLayer({"MLTrafficFlowAndRoadWeather", "kzjsdk_LayerTrafficFlowAndRoadWeather", nullptr, "TRUE", "RoadWeather",
                nullptr, nullptr, nullptr, "MapSettings_Icon_TrafficFlows.png"},
               {sublayer("TrafficFlow", "kzjsdk_LayerTrafficFlow", "300", "FALSE", "0"),
                sublayer("RoadWeather", "kzjsdk_LayerRoadWeather", "300", "FALSE", "30")});

// The values taken from app settings pass through setting(), which escapes them. Version, release
// and culture are fixed here and cannot be set by the app.
std::string MasterConfig::getAccessString() {
    return "<XMLService>" + element("ServiceID", setting(kXMLServiceID)) + "</XMLService>" + "<Tilvex>" +
           element("Version", "3.0") + element("Domain", setting(kTileServiceDomain)) + element("Release", "201109") +
           element("Culture", "en-US") + element("MemberID", setting(kTileServiceMemberID)) +
           element("MapID", setting(kTileServiceMapID)) + "</Tilvex>" + "<Inrix>" +
           element("Domain", setting(kTrafficServiceDomain)) + element("MobileToken", setting(kTrafficMobileToken)) +
           element("VendorID", setting(kTrafficVendorID)) + "</Inrix>";
}

// The order here is the order in the document. A new overlay needs three things: a constant above,
// a place in this sum and a definition in getMapLayersConfigString.
std::string MasterConfig::getWeatherOverlaysString() {
    return gOverlayEarthquakes + gOverlayStormTracks + gOverlayTropicalTracks + gOverlayStormCellDetails +
           gOverlayBuoys + gOverlayMarineCoastal + gOverlayMarineOffshore + gOverlayTides + gOverlayRadarSites +
           gOverlayTropicalModels;
}

std::string MasterConfig::getTrafficOverlaysString() {
    return gOverlayTrafficIncidents;
}

std::string MasterConfig::getWeatherCategoriesString() {
    return gCategoriesBase;
}

// Adds nothing when getConfigCategoriesString joins the two halves.
std::string MasterConfig::getTrafficCategoriesString() {
    return "";
}

// The slot text stands between the radar layers and the temperature layer. It is also written
// among the layer definitions in getMapLayersConfigString, so keep or remove it in both documents
// together.
std::string MasterConfig::getWeatherRasterLayersString() {
    return gLayerRadar + gLayerRadarConus + gLayerSatellite + gLayerHDSatelliteNAmerica + gLayerHDSatelliteTropics +
           gLayerRadarOverSatellite + gLayerRadarOverSatelliteMosaic + std::string(kLocalRadarSlot) +
           gLayerTemperatureConus + gLayerWindSpeed + gLayerWaterTemperature + gLayerSnowCoverConus + gLayerRoadWeather;
}

std::string MasterConfig::getTrafficRasterLayersString() {
    return gLayerTraffic + gLayerTrafficOverRadar + gLayerTrafficOverRoadWeather;
}

std::string MasterConfig::getConfigOverlaysString() {
    return getWeatherOverlaysString() + getTrafficOverlaysString();
}

std::string MasterConfig::getConfigCategoriesString() {
    return getWeatherCategoriesString() + getTrafficCategoriesString();
}

std::string MasterConfig::getConfigRasterLayersString() {
    return getWeatherRasterLayersString() + getTrafficRasterLayersString();
}

// Writes two elements for each configured address, so both addresses give four elements, one
// address gives two and none gives an empty string.
std::string MasterConfig::getSponsorImagesString() {
    std::string out;
    // Both pairs must have the same type to form one list, and they do because the literals decay
    // to character pointers. Portrait gets no orientation attribute; the leading space in the
    // landscape text separates it from the attribute written before it.
    for (const auto& [key, orientation] :
         {std::pair{kSponsorLogoURLKey, ""}, std::pair{kSponsorLogoLandscapeURLKey, " orientation=\"Landscape\""}}) {
        const auto value = platform::Bundle::main().objectForInfoDictionaryKey(key);
        // Skipping a missing, non-string or empty value avoids an element without an address. The
        // type test has to come first, since reading another type as a string would fail.
        if (!value.is_string() || value.get<std::string>().empty()) continue;
        // One element per screen class: only the device's own is read.
        for (const char* screenClass : {"TRUE", "FALSE"}) {
            // The address is escaped because an ampersand between query parameters is not allowed
            // bare in XML.
            out += element("sponsorImage", platform::xml::escaped(value.get<std::string>()),
                           std::string("for4InchDisplay=\"") + screenClass + "\"" + orientation);
        }
    }
    return out;
}

// Overlays and categories go into the same Overlays element, with the overlays first. The units
// written here are fixed texts, while the service addresses and the site code come from app
// settings, so two calls can differ if those settings change in between.
std::string MasterConfig::getMasterConfigString() {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Configuration>" + getAccessString() + "<Overlays>" +
           getConfigOverlaysString() + getConfigCategoriesString() + "</Overlays><RasterLayers>" +
           getConfigRasterLayersString() + "</RasterLayers>" + element("TemperatureUnit", "F") +
           element("WindUnit", "MPH") + element("PressureUnit", "INCHES") + "<LoopingRestrictions>" +
           element("WIFI", "12") + element("CELL", "5") + "</LoopingRestrictions>" +
           element("ServicesURL", setting(kServicesURL)) + element("LayerTilesURL", setting(kLayerTilesURL)) +
           element("PushRegisterURL", setting(kPushRegisterURL)) +
           element("PushUnregisterURL", setting(kPushUnregisterURL)) + element("SiteCode", setting(kSiteCode)) +
           getSponsorImagesString() + "</Configuration>\n";
}

// Gives the data source behind each id. The single layers, overlays and alert categories of the
// master document have their ids defined here. The MultiLayer ids and the overlay id None do not,
// because those entries only group others.
std::string MasterConfig::getMapLayersConfigString() {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<MapLayersConfiguration><LayerDefinitions>";
    // Radar and RadarConus have a future layer id besides the past one, which pastLayer() cannot
    // write. They share the future id 0054 and differ in the past id.
    out +=
        definition("Layer", "Radar", "TilVex30", {{"tilvex30PastLayerId", "0783"}, {"tilvex30FutureLayerId", "0054"}});
    out += definition("Layer", "RadarConus", "TilVex30",
                      {{"tilvex30PastLayerId", "0039"}, {"tilvex30FutureLayerId", "0054"}});
    // Each pair is a layer id and its past layer id: Satellite with 0784 becomes a TilVex30 layer
    // with that one parameter. The list type is spelled out because nested braces alone do not
    // tell the loop what type its elements have.
    for (const auto& [id, past] :
         std::initializer_list<std::pair<const char*, const char*>>{{"RadarAlaska", "0044"},
                                                                    {"RadarHawaii", "0046"},
                                                                    {"RadarPuertoRico", "0047"},
                                                                    {"RadarEurope", "0048"},
                                                                    {"Satellite", "0784"},
                                                                    {"HDSatelliteNAmerica", "0040"},
                                                                    {"HDSatelliteTropics", "0049"},
                                                                    {"SatelliteEurope", "0041"},
                                                                    {"RoadWeather", "0052"},
                                                                    {"WindSpeed", "0059"}})
        out += pastLayer(id, past);
    // Traffic flow has another provider and its own parameter name, so pastLayer() does not fit.
    out += definition("Layer", "TrafficFlow", "INRIX", {{"inrixLayerId", "INRIX"}});
    for (const auto& [id, past] :
         std::initializer_list<std::pair<const char*, const char*>>{{"TemperatureConus", "0055"},
                                                                    {"WaterTemperatureAtlantic", "0058"},
                                                                    {"WaterTemperature", "0110"},
                                                                    {"WaveHeightAtlantic", "0083"},
                                                                    {"WaveHeightPacific", "0084"},
                                                                    {"SnowCoverConus", "0053"},
                                                                    {"MarineCharts", "0071"}})
        out += pastLayer(id, past);
    // Written before the closing tag that follows, so whatever the slot holds lies inside
    // LayerDefinitions.
    out += kLocalRadarSlot;
    out += "</LayerDefinitions><OverlayDefinitions>";
    // The six WeatherAlerts ids are put together from a prefix and a kind in category(), so
    // searching for a full id finds this row but not its counterpart.
    for (const auto& [id, layerId] :
         std::initializer_list<std::pair<const char*, const char*>>{{"WeatherAlertsTropical", "0121"},
                                                                    {"WeatherAlertsSevere", "0123"},
                                                                    {"WeatherAlertsFlood", "0124"},
                                                                    {"WeatherAlertsWinter", "0125"},
                                                                    {"WeatherAlertsMarine", "0126"},
                                                                    {"WeatherAlertsOther", "0127"},
                                                                    {"Earthquakes", "0117"},
                                                                    {"StormTracks", "0144"},
                                                                    {"TropicalTracks", "0112"},
                                                                    {"StormCellDetails", "0163"},
                                                                    {"MarineObservation", "0077"},
                                                                    {"SIGMETs", "0130"},
                                                                    {"EnrouteHazards", "0131"},
                                                                    {"Airmets", "0132"},
                                                                    {"AirportObservations", "0133"},
                                                                    {"GovernmentSIGMETs", "0134"},
                                                                    {"FlightRestrictions", "0135"},
                                                                    {"TurbulenceReports", "0136"},
                                                                    {"TurbulenceAreas", "0137"},
                                                                    {"LightningStrikes", "0138"},
                                                                    {"OceanTracks", "0139"}})
        out += tileOverlay(id, layerId);
    // The marine forecasts need a dataType beside the layer id, one parameter more than
    // tileOverlay() writes.
    out += definition("Overlay", "MarineForecastCoastal", "TilVex30",
                      {{"dataType", "Coastal"}, {"tilvex30LayerId", "0073"}});
    out += definition("Overlay", "MarineForecastOffshore", "TilVex30",
                      {{"dataType", "Offshore"}, {"tilvex30LayerId", "0085"}});
    out += tileOverlay("Tides", "0106");
    out += tileOverlay("RadarSites", "0150");
    out += tileOverlay("TropicalModels", "0113");
    out += definition("Overlay", "TrafficIncidents", "INRIX", {{"tilvex30LayerId", "INRIX"}});
    return out + "</OverlayDefinitions></MapLayersConfiguration>\n";
}

std::string MasterConfig::getLegendsConfigString() {
    const char* precipMargins[4] = {"1", "5", "5", "0"};
    const char* roadWeatherMargins[4] = {"10", "6", "5", "13"};
    const char* roadTrafficMargins[4] = {"10", "5", "5", "13"};
    const char* evenMargins[4] = {"5", "5", "5", "5"};
    // Metric comes first and imperial second, as texts() expects. Both temperature legends use
    // this subtitle, so a change here reaches the two of them.
    const auto temperatureSubtitle =
        title("SubTitle", "TemperatureType", texts(nullptr, "kzjsdk_LegendCelcius", "kzjsdk_LegendFarenheit"));
    const auto textTitle = [](const char* text) { return title("Title", "TextType", texts(text)); };

    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<LegendsConfig>";
    out += legendXml("PrecipRadar", "VerticalOrder", precipMargins, precipLines("Legend_precip_rain_line.png"));
    out += legendXml("PrecipRadarOld", "VerticalOrder", precipMargins, precipLines("Legend_precip_rain_line OLD.png"));
    out += legendXml("RoadWeather", "HorizontalOrder", roadWeatherMargins,
                     box("kzjsdk_LegendWind", kBlack, "red=\"249\" green=\"255\" blue=\"0\"", "2", "1") +
                         box("kzjsdk_LegendWet", kBlack, "red=\"63\" green=\"175\" blue=\"25\"", "2", "1") +
                         box("kzjsdk_LegendFog", kBlack, "red=\"250\" green=\"178\" blue=\"48\"", "2", "1") +
                         box("kzjsdk_LegendPonding", kBlack, "red=\"77\" green=\"129\" blue=\"255\"", "2", "1") +
                         box("kzjsdk_LegendIce", kBlack, "red=\"240\" green=\"75\" blue=\"172\"", "2", "1") +
                         box("kzjsdk_LegendSnow", kBlack, kWhite, "2", "1"));
    // The title colour follows the background to stay readable: white on black, red and green, but
    // black on yellow.
    out += legendXml("RoadTraffic", "HorizontalOrder", roadTrafficMargins,
                     box("kzjsdk_LegendStopped", kWhite, kBlack, "0", "1") +
                         box("kzjsdk_LegendSlow", kWhite, "red=\"255\" green=\"37\" blue=\"0\"", "0", "1") +
                         box("kzjsdk_LegendMedium", kBlack, "red=\"255\" green=\"251\" blue=\"0\"", "0", "1") +
                         box("kzjsdk_LegendFast", kWhite, "red=\"32\" green=\"138\" blue=\"33\"", "0", "1"));
    // Wind is the label type with a marine system, so the title and each mark carry three texts.
    // With wind unit 2 the lookup in LegendUnits would choose the third: 48 at position 0.5, where
    // metric has 90 and imperial 55.
    out += legendXml(
        "WindSpeed", "VerticalOrder", evenMargins,
        line("LegendWindSpeed_line.png",
             title("Title", "SpeedType", texts(nullptr, "kzjsdk_LegendKMH", "kzjsdk_LegendMPH", "kzjsdk_LegendKTS")),
             unitMark("SpeedType", "0", "15", "10", "9") + unitMark("SpeedType", "0.22", "50", "30", "26") +
                 unitMark("SpeedType", "0.5", "90", "55", "48") + unitMark("SpeedType", "0.74", "120", "75", "65") +
                 unitMark("SpeedType", "1", "150+", "95+", "83+"),
             "3", "2"));
    // The two texts of a mark name about the same temperature and are typed in, not converted, so
    // edit them together. At 0.28, -15 times 1.8 plus 32 is exactly 5; at 0.7, 23 gives 73.4 and
    // the text says 75.
    out += legendXml(
        "Temperature", "VerticalOrder", evenMargins,
        line("LegendTemp_line.png", textTitle("kzjsdk_LegendTemp") + temperatureSubtitle,
             unitMark("TemperatureType", "0", "-40", "-40") + unitMark("TemperatureType", "0.28", "-15", "5") +
                 unitMark("TemperatureType", "0.49", "-1", "30") + unitMark("TemperatureType", "0.7", "23", "75") +
                 unitMark("TemperatureType", "1", "49+", "120+"),
             "3", "2"));
    // No image margins are passed, so line() leaves both margin elements out, unlike the air
    // temperature legend with 3 and 2.
    out += legendXml(
        "WaterTemperature", "VerticalOrder", evenMargins,
        line("LegendWater_line.png", textTitle("kzjsdk_LegendWater") + temperatureSubtitle,
             unitMark("TemperatureType", "0", "0", "30") + unitMark("TemperatureType", "0.2", "4", "40") +
                 unitMark("TemperatureType", "0.5", "16", "60") + unitMark("TemperatureType", "0.77", "26", "80") +
                 unitMark("TemperatureType", "1", "32", "90")));
    // Marks are texts, so a range is allowed: 3-6 inches is 7.6 to 15.2 centimetres, written as
    // 7-15.
    out += legendXml(
        "SnowCover", "VerticalOrder", evenMargins,
        line("LegendSnow_line.png",
             textTitle("kzjsdk_LegendSnow") +
                 title("SubTitle", "LengthType", texts(nullptr, "kzjsdk_LegendCentimeters", "kzjsdk_LegendInches")),
             unitMark("LengthType", "0", "2", "1") + unitMark("LengthType", "0.2", "7-15", "3-6") +
                 unitMark("LengthType", "0.38", "46", "18") + unitMark("LengthType", "0.63", "91-122", "36-48") +
                 unitMark("LengthType", "1", "152+", "60+")));
    // Shares LengthType with snow cover although it shows metres and feet: the type only says that
    // the distance unit decides, and the texts carry the actual unit. Distance unit 0 selects the
    // imperial text, so the mark at 0.2 reads 10 instead of 3.
    out +=
        legendXml("WaveHeight", "VerticalOrder", evenMargins,
                  line("LegendWave_line.png",
                       textTitle("kzjsdk_LegendWave") +
                           title("SubTitle", "LengthType", texts(nullptr, "kzjsdk_LegendMeters", "kzjsdk_LegendFeet")),
                       unitMark("LengthType", "0", "0", "0") + unitMark("LengthType", "0.2", "3", "10") +
                           unitMark("LengthType", "0.5", "7.5", "25") + unitMark("LengthType", "0.77", "12", "40") +
                           unitMark("LengthType", "1", "15+", "50+")));
    // The middle mark at 0.45 is written out by hand because it carries an image name, while
    // mark() can only write a text. Its outer tags have to follow any change made in mark().
    out += legendXml(
        "FireWeather", "VerticalOrder", evenMargins,
        line("LegendFireWeather_line.png",
             textTitle("kzjsdk_LegendFireRisk1") + title("SubTitle", "TextType", texts("kzjsdk_LegendFireRisk2")),
             mark("0", "kzjsdk_LegendLow") +
                 "<SubScaleItem type=\"TextType\"><Position>0.45</Position>"
                 "<ImageName>LegendFireWeather_arrow.png</ImageName></SubScaleItem>" +
                 mark("1", "kzjsdk_LegendExtreme")));
    return out + "</LegendsConfig>\n";
}

}  // namespace engine
