/*
 * Reads the HAZARD children of an element into one set of fields and copies, measures and
 * describes them. A single table of tag names and members drives parsing, copying and size
 * counting, so the three stay in step. turbulenceValue_ stands outside that table and is handled
 * separately wherever it matters.
 */
#include "engine/geodata/GeoEnrouteHazardObject.hpp"

#include <algorithm>
#include <iterator>

#include "engine/geodata/GeoAviationInfoCells.hpp"
#include "engine/geodata/GmlElement.hpp"

namespace engine {

// Each row ties a tag name to the member that stores its text. A new row is enough to have the
// field parsed, copied and counted. The array is static, so the returned span stays valid after
// the call.
std::span<const GeoTextField<GeoEnrouteHazardObject>> GeoEnrouteHazardObject::textFields() {
    static constexpr GeoTextField<GeoEnrouteHazardObject> kFields[] = {
        {"hazard_type", &GeoEnrouteHazardObject::hazardType_},
        {"type", &GeoEnrouteHazardObject::hazardSubType_},
        {"last_update_time", &GeoEnrouteHazardObject::lastUpdate_},
        {"start_time", &GeoEnrouteHazardObject::startTime_},
        {"end_time", &GeoEnrouteHazardObject::endTime_},
        {"discussion", &GeoEnrouteHazardObject::discussion_},
        {"intensity", &GeoEnrouteHazardObject::intensity_},
        {"direction", &GeoEnrouteHazardObject::direction_},
        {"speed", &GeoEnrouteHazardObject::speed_},
        {"base_flight_level", &GeoEnrouteHazardObject::baseFlightLevel_},
        {"top_flight_level", &GeoEnrouteHazardObject::topFlightLevel_},
        {"coverage", &GeoEnrouteHazardObject::coverage_},
        {"LABEL", &GeoEnrouteHazardObject::idLabel_},
        {"signature", &GeoEnrouteHazardObject::signature_},
        {"outlook", &GeoEnrouteHazardObject::outlook_},
        {"turb_type", &GeoEnrouteHazardObject::turbulenceType_},
    };
    return kFields;
}

void GeoEnrouteHazardObject::copyToObject(GeoObject& target) const {
    KZJAreaObject::copyToObject(target);
    auto* hazard = dynamic_cast<GeoEnrouteHazardObject*>(&target);
    if (!hazard) return;
    // Source and target go through the same rows, so no text field can be left out here alone.
    copyTextFields(textFields(), *this, *hazard);
    // Not a row of the table, so copyTextFields does not reach it.
    hazard->turbulenceValue_ = turbulenceValue_;
}

std::size_t GeoEnrouteHazardObject::size() const {
    std::size_t bytes = KZJAreaObject::size();
    bytes += textFieldsCapacity(textFields(), *this);
    return bytes;
}

std::string GeoEnrouteHazardObject::description() const {
    return uniqueObjectID() + " : type = " + hazardType_ + ", # of points = " + std::to_string(areaPoints().size());
}

void GeoEnrouteHazardObject::parseXMLElement(const GmlElement& element, GeoObjectParsingContext& context) {
    KZJGeoObject::parseXMLElement(element, context);
    // The tag is looked for among the element's children, not on the element itself. Other
    // children are passed over, and each HAZARD found is read into the same fields.
    for (const GmlElement& child : children(element))
        if (child.name() == "HAZARD") parseHazardTag(child);
}

void GeoEnrouteHazardObject::parseHazardTag(const GmlElement& hazard) {
    // turbulenceValue_ is passed beside the table so that the shared reader can fill it too.
    readHazardTag(textFields(), *this, hazard, turbulenceValue_);
}

std::shared_ptr<GeoObjectInfoCell> GeoEnrouteHazardObject::createCalloutViewCell() {
    return GeoObjectInfoCell::create<GeoEnrouteHazardInfoCell>(shared_from_this());
}

}  // namespace engine
