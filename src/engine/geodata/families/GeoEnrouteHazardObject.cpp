/*
 * Reads an en-route aviation hazard from a feature element and supplies its description and
 * callout cell. parseXMLElement lets the base class read the element, then looks among its direct
 * children for HAZARD and passes each one to parseHazardTag. That runs the static field table over
 * the hazard's own children, filling the text fields, one number and, through the polygon rule,
 * the area.
 */
#include "engine/geodata/families/GeoEnrouteHazardObject.hpp"

#include <algorithm>
#include <iterator>

#include "engine/geodata/families/GeoAviationInfoCells.hpp"
#include "engine/geodata/gml/GeoObjectParsingContext.hpp"
#include "engine/geodata/gml/GmlElement.hpp"
#include "engine/geodata/objects/GeoCalloutSettings.hpp"

namespace engine {

const GeoFieldTable<GeoEnrouteHazardObject>& GeoEnrouteHazardObject::fieldRules() {
    using Rules = GeoFieldTable<GeoEnrouteHazardObject>;
    // Speed, direction and flight levels stay as the document's text; turb_value is the one field
    // converted to a number. Element names must match the document's, which mix lower and upper
    // case, as in "type" and "LABEL".
    static const Rules rules{
        Rules::text<&GeoEnrouteHazardObject::hazardType_>("hazard_type"),
        Rules::text<&GeoEnrouteHazardObject::hazardSubType_>("type"),
        Rules::text<&GeoEnrouteHazardObject::lastUpdate_>("last_update_time"),
        Rules::text<&GeoEnrouteHazardObject::startTime_>("start_time"),
        Rules::text<&GeoEnrouteHazardObject::endTime_>("end_time"),
        Rules::text<&GeoEnrouteHazardObject::discussion_>("discussion"),
        Rules::text<&GeoEnrouteHazardObject::intensity_>("intensity"),
        Rules::text<&GeoEnrouteHazardObject::direction_>("direction"),
        Rules::text<&GeoEnrouteHazardObject::speed_>("speed"),
        Rules::text<&GeoEnrouteHazardObject::baseFlightLevel_>("base_flight_level"),
        Rules::text<&GeoEnrouteHazardObject::topFlightLevel_>("top_flight_level"),
        Rules::text<&GeoEnrouteHazardObject::coverage_>("coverage"),
        Rules::text<&GeoEnrouteHazardObject::idLabel_>("LABEL"),
        Rules::text<&GeoEnrouteHazardObject::signature_>("signature"),
        Rules::text<&GeoEnrouteHazardObject::outlook_>("outlook"),
        Rules::text<&GeoEnrouteHazardObject::turbulenceType_>("turb_type"),
        Rules::number<&GeoEnrouteHazardObject::turbulenceValue_>("turb_value"),
        Rules::special("gml:polygonProperty",
                       [](GeoEnrouteHazardObject& object, const GmlElement& child, GeoObjectParsingContext&) {
                           // The polygon rule names no field, because the vertices go into the
                           // area points and not into a member of this table.
                           object.parsePolygonPropertiesTag(child);
                       }),
    };
    return rules;
}

std::string GeoEnrouteHazardObject::description() const {
    // Before a HAZARD has been read the type is an empty text, so the line then shows nothing
    // after "type =".
    return uniqueObjectID() + " : type = " + hazardType_ + ", # of points = " + std::to_string(areaPoints().size());
}

void GeoEnrouteHazardObject::parseXMLElement(const GmlElement& element, GeoObjectParsingContext& context) {
    KZJGeoObject::parseXMLElement(element, context);
    // Only direct children are checked, so a HAZARD nested deeper is not found. If there are
    // several, all are read into this one object.
    for (const GmlElement& child : children(element))
        if (child.name() == "HAZARD") parseHazardTag(child);
}

void GeoEnrouteHazardObject::parseHazardTag(const GmlElement& hazard) {
    // The hazard's rows read no dates.
    GeoObjectParsingContext context(nullptr);
    // The caller's context stops at parseXMLElement; the rules here get one whose date formatter
    // is null.
    fieldRules().readChildren(*this, hazard, context);
}

std::shared_ptr<GeoObjectInfoCell> GeoEnrouteHazardObject::createCalloutViewCell(const GeoCalloutSettings&) {
    // The settings go unused, since the cell is created from the object alone.
    return GeoObjectInfoCell::create<GeoEnrouteHazardInfoCell>(shared_from_this());
}

}  // namespace engine
