#include "engine/geodata/GeoTAPSAreasObject.hpp"

#include <algorithm>
#include <iterator>

#include "engine/geodata/GeoAviationInfoCells.hpp"
#include "engine/geodata/GmlElement.hpp"

namespace engine {

struct GeoTAPSAreasObject::TextFieldRow {
    const char* element;
    std::string GeoTAPSAreasObject::*field;
};

const GeoTAPSAreasObject::TextFieldRow* GeoTAPSAreasObject::textFields(std::size_t& count) {
    static constexpr TextFieldRow kFields[] = {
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
    count = std::size(kFields);
    return kFields;
}

void GeoTAPSAreasObject::copyToObject(GeoObject& target) const {
    KZJAreaObject::copyToObject(target);
    auto* area = dynamic_cast<GeoTAPSAreasObject*>(&target);
    if (!area) return;
    std::size_t count = 0;
    const TextFieldRow* rows = textFields(count);
    for (std::size_t i = 0; i < count; ++i) area->*rows[i].field = this->*rows[i].field;
    area->turbulenceValue_ = turbulenceValue_;
}

std::size_t GeoTAPSAreasObject::size() const {
    std::size_t bytes = KZJAreaObject::size();
    std::size_t count = 0;
    const TextFieldRow* rows = textFields(count);
    for (std::size_t i = 0; i < count; ++i) bytes += (this->*rows[i].field).capacity();
    return bytes;
}

void GeoTAPSAreasObject::parseXMLElement(const GmlElement& element, GeoObjectParsingContext& context) {
    KZJGeoObject::parseXMLElement(element, context);
    for (const GmlElement& child : children(element))
        if (child.name() == "HAZARD") parseHazardTag(child);
}

void GeoTAPSAreasObject::parseHazardTag(const GmlElement& hazard) {
    std::size_t count = 0;
    const TextFieldRow* rows = textFields(count);
    for (const GmlElement& child : children(hazard)) {
        const TextFieldRow* row =
            std::find_if(rows, rows + count, [&](const TextFieldRow& r) { return child.name() == r.element; });
        if (row != rows + count)
            this->*row->field = child.text();
        else if (child.name() == "turb_value")
            turbulenceValue_ = static_cast<std::uint32_t>(child.intValue());
        else if (child.name() == "gml:polygonProperty")
            parsePolygonPropertiesTag(child);
    }
}

std::shared_ptr<GeoObjectInfoCell> GeoTAPSAreasObject::createCalloutViewCell() {
    return GeoObjectInfoCell::create<GeoTAPSAreaInfoCell>(shared_from_this());
}

}  // namespace engine
