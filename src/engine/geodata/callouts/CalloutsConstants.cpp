#include "engine/geodata/callouts/CalloutsConstants.hpp"

#include <array>

#include "platform/foundation/Device.hpp"

namespace engine {
namespace {

struct Dimension {
    std::string_view key;
    double phone;
    double tablet;
};

// "kGeoObjectWideCellWidth" and "gVRDNCellHeight" are spelled so by their readers.
constexpr std::array<Dimension, 17> kCalloutDimentions{{
    {"GeoObjectCellWidth", 215, 400},
    {"GeoObjectCellHeight", 70, 70},
    {"kGeoObjectWideCellWidth", 270, 400},
    {"GeoObjectWideCellHeight", 300, 300},
    {"GeoObjectCellLabelHeight", 15, 15},
    {"VRDNCellWidth", 270, 315},
    {"gVRDNCellHeight", 220, 250},
    {"VRDNLegendWidth", 90, 120},
    {"GeoObjectFirstColMargin", 5, 10},
    {"GeoObjectSecondColMargin", 140, 200},
    {"GeoObjectThirdColMargin", 220, 300},
    {"GeoObjectFirstColumnWidth", 125, 135},
    {"GeoObjectSecondColumnWidth", 135, 150},
    {"GeoObjectMarginX", 5, 10},
    {"GeoObjectMarginY", 5, 5},
    {"GeoObjectInfoLabelMarginX", 30, 40},
    {"GeoObjectInfoLabelMarginY", 5, 5},
}};

}  // namespace

CalloutsConstants CalloutsConstants::sharedCalloutsConstants() {
    return CalloutsConstants(platform::Device::current().userInterfaceIdiom() == platform::UserInterfaceIdiom::Pad ? 1
                                                                                                                   : 0);
}

double CalloutsConstants::dimentionForKey(std::string_view key) const {
    for (const auto& dimension : kCalloutDimentions) {
        if (dimension.key == key) return deviceIdiom_ == 1 ? dimension.tablet : dimension.phone;
    }
    return 0;
}

}  // namespace engine
