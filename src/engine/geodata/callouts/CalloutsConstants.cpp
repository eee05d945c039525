/*
 * Looks up callout and info cell sizes by key in one constant table, picking the phone or tablet
 * column by the idiom stored in the object.
 */
#include "engine/geodata/callouts/CalloutsConstants.hpp"

#include <array>

#include "engine/foundation/util/KZJConstants.hpp"
#include "platform/foundation/Device.hpp"

namespace engine {
namespace {

struct Dimension {
    std::string_view key;
    double phone;
    double tablet;
};

// The array size must grow with the rows: too many rows do not compile, while too few leave blank
// ones with an empty key and zero sizes.
constexpr std::array<Dimension, 17> kCalloutDimentions{{
    {gGeoObjectCellWidth, 215, 400},
    {gGeoObjectCellHeight, 70, 70},
    {gGeoObjectWideCellWidth, 270, 400},
    {gGeoObjectWideCellHeight, 300, 300},
    {gGeoObjectCellLabelHeight, 15, 15},
    {gVRDNCellWidth, 270, 315},
    {gVRDNCellHeight, 220, 250},
    {gVRDNLegendWidth, 90, 120},
    {gGeoObjectFirstColMargin, 5, 10},
    {gGeoObjectSecondColMargin, 140, 200},
    {gGeoObjectThirdColMargin, 220, 300},
    {gGeoObjectFirstColumnWidth, 125, 135},
    {gGeoObjectSecondColumnWidth, 135, 150},
    {gGeoObjectMarginX, 5, 10},
    {gGeoObjectMarginY, 5, 5},
    {gGeoObjectInfoLabelMarginX, 30, 40},
    {gGeoObjectInfoLabelMarginY, 5, 5},
}};

}  // namespace

// Every idiom other than Pad counts as a phone.
CalloutsConstants CalloutsConstants::sharedCalloutsConstants() {
    return CalloutsConstants(platform::Device::current().userInterfaceIdiom() == platform::UserInterfaceIdiom::Pad ? 1
                                                                                                                   : 0);
}

// A linear search that ends at the first match: gVRDNCellWidth gives 315 when deviceIdiom_ is 1
// and 270 otherwise.
double CalloutsConstants::dimentionForKey(std::string_view key) const {
    for (const auto& dimension : kCalloutDimentions) {
        if (dimension.key == key) return deviceIdiom_ == 1 ? dimension.tablet : dimension.phone;
    }
    return 0;
}

}  // namespace engine
