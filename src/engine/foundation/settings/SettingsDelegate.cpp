/*
 * Produces the configuration documents the settings load, by splicing generated XML into built-in
 * templates, and picks the image for the location dot. Registered radars collect in one list, and
 * the map-layers and master builders each walk it from the start and number its entries alike, so
 * "LocalRadar1" means the same radar in both documents. Documents are built afresh on request, so
 * a radar appears only in those requested after its registration.
 */
#include "engine/foundation/settings/SettingsDelegate.hpp"

#include <cmath>
#include <cstdio>

#include "engine/foundation/images/KZJImage.hpp"
#include "engine/foundation/locations/KZJLocationsStorage.hpp"
#include "engine/foundation/settings/KZJSettings.hpp"
#include "engine/foundation/settings/MasterConfig.hpp"
#include "platform/ui/Image.hpp"
#include "platform/xml/XmlEscaping.hpp"

namespace engine {

namespace {

// "%f" gives six decimals and no exponent: 41.5 becomes "41.500000" and 0.0000001 becomes
// "0.000000".
std::string delegateFixed6(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%f", value);
    return text;
}

// Only the first slot is replaced, and a template without one comes back unchanged, without the
// radars. With no radars the fragments are empty, so the slot marker is simply removed.
std::string fillSlot(std::string document, const std::string& fragments) {
    const auto slot = document.find(MasterConfig::kLocalRadarSlot);
    if (slot != std::string::npos) document.replace(slot, MasterConfig::kLocalRadarSlot.size(), fragments);
    return document;
}

}  // namespace

void SettingsDelegate::addLocalRadarLayer(std::string layerTilvexID, std::string layerID, double locationLatitude,
                                          double locationLongitude, float sweepRadiusMiles, float sweepSpeedSeconds,
                                          float sweepOpacity) {
    // Duplicates are not checked: registering the same ids twice gives two layers with different
    // numbers.
    localRadarList_.emplace_back(std::move(layerTilvexID), std::move(layerID), locationLatitude, locationLongitude,
                                 sweepRadiusMiles, sweepSpeedSeconds, sweepOpacity);
}

std::optional<std::string> SettingsDelegate::configForType(int type) {
    switch (type) {
        case kLegendsDocument:
            return MasterConfig::getLegendsConfigString();
        case kMapLayersDocument:
            return getMapLayersConfigString();
        case kMasterDocument:
            return getMasterConfigString();
        default:
            return std::nullopt;
    }
}

std::string SettingsDelegate::getMapLayersConfigString() const {
    std::string fragments;
    int number = 0;
    for (const auto& radar : localRadarList_) {
        // The increment comes first, so numbering starts at 1. It must stay in step with
        // getMasterConfigString, whose LayerDefinitionId refers to this id. The host's id is
        // escaped because a raw "&" or "<" would break the document.
        fragments += "<Layer id=\"LocalRadar" + std::to_string(++number) +
                     "\"><DataProvider type=\"TilVex30\"><Parameters><Parameter name=\"tilvex30PastLayerId\">" +
                     platform::xml::escaped(radar.layerTilvexID()) + "</Parameter></Parameters></DataProvider></Layer>";
    }
    return fillSlot(MasterConfig::getMapLayersConfigString(), fragments);
}

std::string SettingsDelegate::getMasterConfigString() const {
    std::string fragments;
    int number = 0;
    for (const auto& radar : localRadarList_) {
        // The Name carries the radar's layerID, while the map-layers document carries its
        // layerTilvexID; only the shared number links the two entries. The values from
        // delegateFixed6 need no escaping, since a formatted number holds no markup characters.
        fragments += "<Layer><LayerDefinitionId>LocalRadar" + std::to_string(++number) + "</LayerDefinitionId><Name>" +
                     platform::xml::escaped(radar.layerID()) +
                     "</Name><Polling units=\"sec\">60</Polling><ShowLegend>TRUE</ShowLegend>"
                     "<LayerLegendId>PrecipRadar</LayerLegendId><Transparency units=\"percent\">40</Transparency>"
                     "<SweepArmPosition Lat=\"" +
                     delegateFixed6(radar.locationLatitude()) + "\" Long=\"" +
                     delegateFixed6(radar.locationLongitude()) + "\"/><SweepArmLength unit=\"miles\">" +
                     delegateFixed6(radar.sweepRadiusMiles()) + "</SweepArmLength><SweepArmSpeed unit=\"seconds\">" +
                     delegateFixed6(radar.sweepSpeedSeconds()) + "</SweepArmSpeed><SweepArmStyle opaqueness=\"" +
                     delegateFixed6(radar.sweepOpacity()) + "\"/></Layer>";
    }
    return fillSlot(MasterConfig::getMasterConfigString(), fragments);
}

std::optional<platform::Date> SettingsDelegate::getHurricaneDate(const std::string& text,
                                                                 std::optional<platform::DateFormatter>& formatter) {
    // This replaces whatever formatter the caller passed in, or fills an empty optional, so the
    // dereference below is valid on every call.
    formatter.emplace("MMM d, yyyy h:mm a v");
    return formatter->parse(text);
}

std::shared_ptr<platform::ui::Image> SettingsDelegate::getLocationDot(const KZJSettings& settings) {
    const auto& storage = settings.locationStorage();
    // The storage can be null, so it is tested first; without it the dot is the ordinary
    // selected-location image.
    const bool atDevicePosition = storage && storage->isGPSLocationInList() && storage->isSelectedGPSLocation();
    return KZJImage::imageNamed(atDevicePosition ? "pinhead.png" : "CurrentlySelectedLocation.png",
                                settings.stationResources());
}

}  // namespace engine
