/*
 * Turns an aviation hazard feature into an area object, with one table tying element names to
 * string members. Parsing walks from the feature to its HAZARD children and hands each to
 * readHazardTag, which looks child names up in the table. The same table drives copying and
 * sizing, so a string member added to it is covered by all three. turbulenceValue_ is no string,
 * so it travels outside the table.
 */
#include "engine/geodata/GeoTAPSAreasObject.hpp"

#include <algorithm>
#include <iterator>

#include "engine/geodata/GeoAviationInfoCells.hpp"
#include "engine/geodata/GmlElement.hpp"

namespace engine {

std::span<const GeoTextField<GeoTAPSAreasObject>> GeoTAPSAreasObject::textFields() {
    // Static storage keeps the returned span valid after the call. Names are compared exactly,
    // case included, so "AREA" matches and "area" does not.
    static constexpr GeoTextField<GeoTAPSAreasObject> kFields[] = {
        {"hazard_type", &GeoTAPSAreasObject::hazardType_},
        {"ISSUING_STATION", &GeoTAPSAreasObject::issuingStation_},
        {"last_update_time", &GeoTAPSAreasObject::lastUpdate_},
        {"start_time", &GeoTAPSAreasObject::startTime_},
        {"end_time", &GeoTAPSAreasObject::endTime_},
        {"discussion", &GeoTAPSAreasObject::discussion_},
        {"REPORT_TYPE", &GeoTAPSAreasObject::reportType_},
        {"direction", &GeoTAPSAreasObject::direction_},
        {"speed", &GeoTAPSAreasObject::speed_},
        {"base_flight_level", &GeoTAPSAreasObject::baseFlightLevel_},
        {"top_flight_level", &GeoTAPSAreasObject::topFlightLevel_},
        {"CROSSIDL", &GeoTAPSAreasObject::crossidl_},
        {"LABEL", &GeoTAPSAreasObject::idLabel_},
        {"signature", &GeoTAPSAreasObject::signature_},
        {"outlook", &GeoTAPSAreasObject::outlook_},
        {"turb_type", &GeoTAPSAreasObject::turbulenceType_},
        {"location", &GeoTAPSAreasObject::location_},
        {"sigmet", &GeoTAPSAreasObject::sigmet_},
        {"hazard_id", &GeoTAPSAreasObject::hazardId_},
        {"creation_time", &GeoTAPSAreasObject::creationTime_},
        {"last_post", &GeoTAPSAreasObject::lastPost_},
        {"first_post", &GeoTAPSAreasObject::firstPost_},
        {"AREA", &GeoTAPSAreasObject::area_},
    };
    return kFields;
}

void GeoTAPSAreasObject::copyToObject(GeoObject& target) const {
    KZJAreaObject::copyToObject(target);
    auto* area = dynamic_cast<GeoTAPSAreasObject*>(&target);
    if (!area) return;
    // Needs the cast target, since the rows hold pointers to members of this class; another kind
    // of target gets just the base part.
    copyTextFields(textFields(), *this, *area);
    area->turbulenceValue_ = turbulenceValue_;
}

std::size_t GeoTAPSAreasObject::size() const {
    std::size_t bytes = KZJAreaObject::size();
    bytes += textFieldsCapacity(textFields(), *this);
    return bytes;
}

void GeoTAPSAreasObject::parseXMLElement(const GmlElement& element, GeoObjectParsingContext& context) {
    KZJGeoObject::parseXMLElement(element, context);
    // Every HAZARD child writes into this one object, so a text field repeated in a later hazard
    // replaces the earlier value.
    for (const GmlElement& child : children(element))
        if (child.name() == "HAZARD") parseHazardTag(child);
}

void GeoTAPSAreasObject::parseHazardTag(const GmlElement& hazard) {
    readHazardTag(textFields(), *this, hazard, turbulenceValue_);
}

std::shared_ptr<GeoObjectInfoCell> GeoTAPSAreasObject::createCalloutViewCell() {
    return GeoObjectInfoCell::create<GeoTAPSAreaInfoCell>(shared_from_this());
}

}  // namespace engine
