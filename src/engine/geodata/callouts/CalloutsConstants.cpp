#include "engine/geodata/callouts/CalloutsConstants.hpp"

#include "platform/foundation/Device.hpp"

namespace engine {

const CalloutsConstants& CalloutsConstants::sharedCalloutsConstants() {
    // One table per idiom, chosen by the device's idiom when asked: a device keeps its idiom
    // for the life of the process, and a test can stand in a tablet.
    static const CalloutsConstants phone(0);
    static const CalloutsConstants tablet(1);
    return platform::Device::current().userInterfaceIdiom() == platform::UserInterfaceIdiom::Pad ? tablet : phone;
}

CalloutsConstants::CalloutsConstants(int deviceIdiom)
    : calloutDimentions_(newDimentions()), deviceIdiom_(deviceIdiom == 1 ? 1 : 0) {}

std::map<std::string, std::array<double, 2>> CalloutsConstants::newDimentions() {
    // Phone value first. "kGeoObjectWideCellWidth" and "gVRDNCellHeight" are spelled so by
    // their readers.
    return {
        {"GeoObjectCellWidth", {215, 400}},
        {"GeoObjectCellHeight", {70, 70}},
        {"kGeoObjectWideCellWidth", {270, 400}},
        {"GeoObjectWideCellHeight", {300, 300}},
        {"GeoObjectCellLabelHeight", {15, 15}},
        {"VRDNCellWidth", {270, 315}},
        {"gVRDNCellHeight", {220, 250}},
        {"VRDNLegendWidth", {90, 120}},
        {"GeoObjectFirstColMargin", {5, 10}},
        {"GeoObjectSecondColMargin", {140, 200}},
        {"GeoObjectThirdColMargin", {220, 300}},
        {"GeoObjectFirstColumnWidth", {125, 135}},
        {"GeoObjectSecondColumnWidth", {135, 150}},
        {"GeoObjectMarginX", {5, 10}},
        {"GeoObjectMarginY", {5, 5}},
        {"GeoObjectInfoLabelMarginX", {30, 40}},
        {"GeoObjectInfoLabelMarginY", {5, 5}},
    };
}

double CalloutsConstants::dimentionForKey(const std::string& key) const {
    auto it = calloutDimentions_.find(key);
    return it == calloutDimentions_.end() ? 0 : it->second[static_cast<std::size_t>(deviceIdiom_)];
}

}  // namespace engine
