/*
 * Derives service addresses, storage paths, panel metrics, image names and drawing colours from
 * fixed values and the arguments given. Longer addresses and deeper paths are built by calling the
 * shorter ones, so a change to a base reaches all that extend it. The metrics choose between a
 * portrait and a landscape number through one helper. Nothing is stored here: each call works out
 * its result anew.
 */
#include "engine/foundation/util/KZJConstants.hpp"

#include "engine/foundation/images/KZJImage.hpp"
#include "engine/foundation/localization/KZJLocalization.hpp"
#include "platform/foundation/Device.hpp"
#include "platform/ui/Color.hpp"
#include "platform/ui/Image.hpp"

namespace engine {
namespace {

bool isPortrait(int orientation) {
    // Anything but 1 and 2 counts as landscape, including 0 and negative values.
    return orientation == 1 || orientation == 2;
}
float byOrientation(int orientation, float portrait, float landscape) {
    return isPortrait(orientation) ? portrait : landscape;
}

}  // namespace

std::string KZJConstants::baseURL(const KZJServiceAddresses& a) {
    // The address is joined as plain text, so the configured one should not end in a slash, or the
    // result has two in a row.
    return a.layerTilesURL + "/en-us/";
}

std::string KZJConstants::defaultServicesURL(const KZJServiceAddresses& a) {
    return a.servicesURL;
}

std::string KZJConstants::servicesURL(const KZJServiceAddresses& a) {
    // An empty locationServicesURL falls back to the general services root. With root "S" and
    // serviceID "7" the result is "S/200904-01/7", which the location, marine and weather
    // addresses extend.
    const auto root = a.locationServicesURL.empty() ? defaultServicesURL(a) : a.locationServicesURL;
    return root + "/200904-01/" + a.serviceID;
}

std::string KZJConstants::locationServiceURL(const KZJServiceAddresses& a) {
    // The closing slash matters: airportLocationServiceURL appends "Airport/" directly to this
    // text.
    return servicesURL(a) + "/Locations/Cities/";
}

std::string KZJConstants::airportLocationServiceURL(const KZJServiceAddresses& a) {
    return locationServiceURL(a) + "Airport/";
}

std::string KZJConstants::marineServiceURL(const KZJServiceAddresses& a) {
    return servicesURL(a) + "/Marine/Forecast/";
}

std::string KZJConstants::weatherServiceURL(const KZJServiceAddresses& a) {
    return servicesURL(a) + "/Weather/Report/";
}

std::string KZJConstants::stormCellsServiceURL(const KZJServiceAddresses& a) {
    // This starts from defaultServicesURL, so a configured locationServicesURL does not move the
    // storm cells service. The serviceID also comes last here, after the language part.
    return defaultServicesURL(a) + "/201303/en-us/" + a.serviceID;
}

std::filesystem::path KZJConstants::cachePath() {
    // The path functions only compose a path; they do not create the directory.
    return platform::Device::current().cachesDirectory() / "cachedTiles";
}

std::filesystem::path KZJConstants::cacheDataPath() {
    // The index and the geo data both lie under this folder, so renaming it moves both, while the
    // tiles in cachePath stay apart.
    return platform::Device::current().cachesDirectory() / "cachedData";
}

std::filesystem::path KZJConstants::cacheIndexPath() {
    return cacheDataPath() / "CacheIndex";
}

std::filesystem::path KZJConstants::cacheGeoDataPath() {
    return cacheDataPath() / "GeoData";
}

std::filesystem::path KZJConstants::preferencesPath() {
    return platform::Device::current().dataDirectory() / "Preferences";
}

std::string KZJConstants::stormCellCalloutTitle() {
    return KZJLocalization::localizedString("geo_callout_stormcell_title");
}

std::string KZJConstants::earthQuakeCalloutTitle() {
    return KZJLocalization::localizedString("geo_callout_earthquake_title");
}

std::string KZJConstants::ferroxStormCellCalloutTitle() {
    return KZJLocalization::localizedString("geo_callout_vrdn_title");
}

float KZJConstants::horizontalSeparator(int orientation, bool isTwoColumn) {
    // The column count matters only in landscape, where two columns give 0 and one gives 70;
    // portrait is 8 either way.
    return byOrientation(orientation, 8, isTwoColumn ? 0 : 70);
}
float KZJConstants::verticalSeparator(int) {
    // The orientation is accepted like in the other metrics but does not change the result.
    return 4;
}
float KZJConstants::currentConditionHeight(int o) {
    return byOrientation(o, 255, 129);
}
float KZJConstants::currentConditionIconViewOriginX(int o) {
    return byOrientation(o, 44, 12);
}
float KZJConstants::currentConditionIconViewOriginY(int o) {
    return byOrientation(o, 32, 23);
}
float KZJConstants::currentConditionTempLabelOriginX(int o) {
    // The negative landscape value places the label's origin 7 points left of its container's
    // origin.
    return byOrientation(o, 25, -7);
}
float KZJConstants::currentConditionTempLabelOriginY(int o) {
    return byOrientation(o, 96, 93);
}
float KZJConstants::currentConditionFirstTitleOriginX(int o) {
    return byOrientation(o, 2, 90);
}
float KZJConstants::currentConditionFirstTitleOriginY(int o) {
    return byOrientation(o, 140, 25);
}
float KZJConstants::currentConditionSeparatorOriginX(int o) {
    return byOrientation(o, 2, 80);
}
float KZJConstants::currentConditionSeparatorOriginY(int o) {
    return byOrientation(o, 135, 25);
}
float KZJConstants::currentConditionSeparatorWidth(int o) {
    // The separator changes direction with the orientation: 140 wide and 3 high in portrait, 3
    // wide and 102 high in landscape.
    return byOrientation(o, 140, 3);
}
float KZJConstants::currentConditionSeparatorHeight(int o) {
    // In landscape the line runs from its own top down to 2 points above the panel's bottom: 129 -
    // 25 - 2 = 102. It follows the panel height and separator origin when those change. The
    // expression is evaluated in portrait too, but its result is then dropped for the fixed 3.
    return byOrientation(o, 3, currentConditionHeight(o) - currentConditionSeparatorOriginY(o) - 2);
}
float KZJConstants::currentHeaderWidth(int o) {
    return byOrientation(o, 148, 408);
}
float KZJConstants::mapWeatherWidgetHorizontalSeparator(int o) {
    return byOrientation(o, 9, 5);
}
float KZJConstants::mapWeatherWidgetVerticalSeparator(int) {
    return 5;
}

std::string KZJConstants::currentSeparatorImageName(int o) {
    // The suffix "_horiz" goes with the landscape orientation, not with the direction of the line,
    // which stands upright there.
    return isPortrait(o) ? "Currents_DividerLine.png" : "Currents_DividerLine_horiz.png";
}

std::string KZJConstants::currentHeaderImageName(int o) {
    return isPortrait(o) ? "HomeCurrentHeaderVert.png" : "Forecast_Header.png";
}

std::shared_ptr<platform::ui::Image> KZJConstants::currentSeparatorImage(int o, const KZJStationResources& resources) {
    return KZJImage::imageNamed(currentSeparatorImageName(o), resources);
}

std::shared_ptr<platform::ui::Image> KZJConstants::currentHeaderImage(int o, const KZJStationResources& resources) {
    return KZJImage::imageNamed(currentHeaderImageName(o), resources);
}

using platform::ui::Color;

Color KZJConstants::greenStormCellColor() {
    return Color::rgb255(132, 238, 132);
}
Color KZJConstants::blueStormCellColor() {
    return Color::rgb255(46, 46, 180);
}
Color KZJConstants::yellowStormCellColor() {
    return Color::yellow();
}
Color KZJConstants::redStormCellColor() {
    return Color::rgb255(156, 0, 13);
}
Color KZJConstants::flightWaypointsColor() {
    return Color::blue();
}
Color KZJConstants::vfrMETARsColor() {
    return Color::rgb255(0, 230, 237);
}
Color KZJConstants::mvfrMETARsColor() {
    return Color::rgb255(0, 247, 0);
}
Color KZJConstants::ifrMETARsColor() {
    return Color::rgb255(247, 247, 0);
}
Color KZJConstants::lifrMETARsColor() {
    return Color::rgb255(255, 21, 21);
}
Color KZJConstants::cat1METARsColor() {
    return Color::rgb255(152, 0, 223);
}
Color KZJConstants::unkMETARsColor() {
    return Color::withWhite(1, 0.5);
}
Color KZJConstants::fillTFRsColor() {
    // Unlike rgb255, rgba is given fractions here. The divisor must stay 255.0: 119 / 255.0 is
    // about 0.47, while the integer division 119 / 255 would give 0.
    return Color::rgba(0.6, 0, 0, 119 / 255.0);
}
Color KZJConstants::strokeTFRsColor() {
    // The outline repeats the fill's red at full opacity, so a change of hue has to be made in
    // both.
    return Color::rgba(0.6, 0, 0, 1);
}
Color KZJConstants::noTurbTAPSColor() {
    return Color::withWhite(0.8);
}
Color KZJConstants::smoothTAPSColor() {
    // This is the same blue as flightWaypointsColor, so colour alone does not tell the two apart.
    return Color::blue();
}
Color KZJConstants::rideQualityTAPSColor() {
    return Color::rgb255(0, 128, 0);
}
Color KZJConstants::lightTAPSColor() {
    return Color::green();
}
Color KZJConstants::moderateTAPSColor() {
    return Color::yellow();
}
Color KZJConstants::severeTAPSColor() {
    return Color::red();
}

}  // namespace engine
