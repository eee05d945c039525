/*
 * Reads turbulence advisory areas from a feature element and hands them to their callout cell.
 * Control goes from the feature to each of its HAZARD children, and from there through one field
 * table into the members, with polygons passed on to the area base class. Since all hazards fill
 * the same object, nothing is reset between them.
 */
#include "engine/geodata/families/GeoTAPSAreasObject.hpp"

#include <algorithm>
#include <iterator>

#include "engine/geodata/families/GeoAviationInfoCells.hpp"
#include "engine/geodata/gml/GeoObjectParsingContext.hpp"
#include "engine/geodata/gml/GmlElement.hpp"
#include "engine/geodata/objects/GeoCalloutSettings.hpp"

namespace engine {

// The table is applied to the children of a HAZARD element, not to those of the feature.
const GeoFieldTable<GeoTAPSAreasObject>& GeoTAPSAreasObject::fieldRules() {
    using Rules = GeoFieldTable<GeoTAPSAreasObject>;
    // Times, speed and flight levels are kept as the feed's text, so code that wants to compare or
    // convert them must parse them first. The turbulence value is the one field stored as a
    // number.
    static const Rules rules{
        Rules::text<&GeoTAPSAreasObject::hazardType_>("hazard_type"),
        Rules::text<&GeoTAPSAreasObject::issuingStation_>("ISSUING_STATION"),
        Rules::text<&GeoTAPSAreasObject::lastUpdate_>("last_update_time"),
        Rules::text<&GeoTAPSAreasObject::startTime_>("start_time"),
        Rules::text<&GeoTAPSAreasObject::endTime_>("end_time"),
        Rules::text<&GeoTAPSAreasObject::discussion_>("discussion"),
        Rules::text<&GeoTAPSAreasObject::reportType_>("REPORT_TYPE"),
        Rules::text<&GeoTAPSAreasObject::direction_>("direction"),
        Rules::text<&GeoTAPSAreasObject::speed_>("speed"),
        Rules::text<&GeoTAPSAreasObject::baseFlightLevel_>("base_flight_level"),
        Rules::text<&GeoTAPSAreasObject::topFlightLevel_>("top_flight_level"),
        Rules::text<&GeoTAPSAreasObject::crossidl_>("CROSSIDL"),
        Rules::text<&GeoTAPSAreasObject::idLabel_>("LABEL"),
        Rules::text<&GeoTAPSAreasObject::signature_>("signature"),
        Rules::text<&GeoTAPSAreasObject::outlook_>("outlook"),
        Rules::text<&GeoTAPSAreasObject::turbulenceType_>("turb_type"),
        Rules::text<&GeoTAPSAreasObject::location_>("location"),
        Rules::text<&GeoTAPSAreasObject::sigmet_>("sigmet"),
        Rules::text<&GeoTAPSAreasObject::hazardId_>("hazard_id"),
        Rules::text<&GeoTAPSAreasObject::creationTime_>("creation_time"),
        Rules::text<&GeoTAPSAreasObject::lastPost_>("last_post"),
        Rules::text<&GeoTAPSAreasObject::firstPost_>("first_post"),
        Rules::text<&GeoTAPSAreasObject::area_>("AREA"),
        Rules::number<&GeoTAPSAreasObject::turbulenceValue_>("turb_value"),
        Rules::special("gml:polygonProperty",
                       [](GeoTAPSAreasObject& object, const GmlElement& child, GeoObjectParsingContext&) {
                           // Polygons go through the base class's area points rather than a member
                           // of this class, and those of later hazards are added to the ones
                           // already read.
                           object.parsePolygonPropertiesTag(child);
                       }),
    };
    return rules;
}

// The base class handles the feature element itself first. A feature without a HAZARD child leaves
// this class's own fields at their defaults.
void GeoTAPSAreasObject::parseXMLElement(const GmlElement& element, GeoObjectParsingContext& context) {
    KZJGeoObject::parseXMLElement(element, context);
    for (const GmlElement& child : children(element))
        if (child.name() == "HAZARD") parseHazardTag(child);
}

// Because the context is created here with a null argument, a row that needs the caller's context,
// such as one parsing dates, would first need that context passed down from parseXMLElement.
void GeoTAPSAreasObject::parseHazardTag(const GmlElement& hazard) {
    // The hazard's rows read no dates.
    GeoObjectParsingContext context(nullptr);
    fieldRules().readChildren(*this, hazard, context);
}

// The settings are not used. The object must already be owned by a shared_ptr for shared_from_this
// to work.
std::shared_ptr<GeoObjectInfoCell> GeoTAPSAreasObject::createCalloutViewCell(const GeoCalloutSettings&) {
    return GeoObjectInfoCell::create<GeoTAPSAreaInfoCell>(shared_from_this());
}

}  // namespace engine
