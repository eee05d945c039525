/*
 * Reads an airmet from its XML, works out its kind and decides whether an overlay shows it. The
 * base class parses each element first; the children of a HAZARD element then go through the field
 * table, which fills the text fields and adds polygon points to the area. The report type goes
 * through its setter because the kind that isVisible checks against the overlay's categories is
 * read from that text.
 */
#include "engine/geodata/families/GeoAirmetObject.hpp"

#include "engine/foundation/layers/KZJOverlay.hpp"
#include "engine/geodata/families/GeoAviationInfoCells.hpp"
#include "engine/geodata/gml/GeoObjectParsingContext.hpp"
#include "engine/geodata/gml/GmlElement.hpp"
#include "engine/geodata/objects/GeoCalloutSettings.hpp"

namespace engine {

const GeoFieldTable<GeoAirmetObject>& GeoAirmetObject::fieldRules() {
    using Rules = GeoFieldTable<GeoAirmetObject>;
    // Built on the first call and shared by all airmets, so the lambdas capture nothing and are
    // handed the object to fill.
    static const Rules rules{
        Rules::special<&GeoAirmetObject::reportType_>(
            "REPORT_TYPE", [](GeoAirmetObject& o, const GmlElement& child,
                              GeoObjectParsingContext&) { o.setReportType(std::string(child.text())); }),
        Rules::text<&GeoAirmetObject::subType_>("SUB_TYPE"),
        Rules::text<&GeoAirmetObject::startTime_>("START_TIME"),
        Rules::text<&GeoAirmetObject::endTime_>("END_TIME"),
        Rules::text<&GeoAirmetObject::discussion_>("TEXT"),
        Rules::special("gml:polygonProperty", [](GeoAirmetObject& o, const GmlElement& child,
                                                 GeoObjectParsingContext&) { o.parsePolygonPropertiesTag(child); }),
    };
    return rules;
}

void GeoAirmetObject::setReportType(std::string v) {
    // The text is moved into the member first, so the comparisons must read the member and not v.
    // They are exact: "Icing airmet" gives -1.
    reportType_ = std::move(v);
    if (reportType_ == "Turbulence Airmet")
        airmetType_ = 0;
    else if (reportType_ == "Icing Airmet")
        airmetType_ = 1;
    else if (reportType_ == "Visibility Airmet")
        airmetType_ = 2;
    else
        airmetType_ = -1;
}

void GeoAirmetObject::parseXMLElement(const GmlElement& element, GeoObjectParsingContext& context) {
    KZJGeoObject::parseXMLElement(element, context);
    if (element.name() == "HAZARD") parseHazardTag(element);
}

void GeoAirmetObject::parseHazardTag(const GmlElement& hazard) {
    // The hazard's rows read no dates.
    GeoObjectParsingContext context(nullptr);
    fieldRules().readChildren(*this, hazard, context);
}

bool GeoAirmetObject::isVisible(const KZJOverlay* overlay) const {
    if (!KZJAreaObject::isVisible(overlay)) return false;
    // Without an overlay there are no categories to ask, so the airmet stays hidden.
    return overlay && overlay->categoryIsSelected(airmetType_.value());
}

std::shared_ptr<GeoObjectInfoCell> GeoAirmetObject::createCalloutViewCell(const GeoCalloutSettings&) {
    return GeoObjectInfoCell::create<GeoAirmetInfoCell>(shared_from_this());
}

}  // namespace engine
