/*
 * Reads flight restriction features as either a point with a radius or a polygon, sorts them into
 * three categories and filters them by the overlay's selection. The report type text is turned
 * into a category number while parsing, and the visibility check later uses only that number. Both
 * kinds of geometry can be collected from one feature; the SHAPE element sets the flag that tells
 * them apart.
 */
#include "engine/geodata/families/GeoTFRsObject.hpp"

#include <algorithm>
#include <cctype>

#include "engine/foundation/layers/KZJOverlay.hpp"
#include "engine/foundation/util/KZJUnitsConvertor.hpp"
#include "engine/geodata/families/GeoAviationInfoCells.hpp"
#include "engine/geodata/gml/GeoObjectParsingContext.hpp"
#include "engine/geodata/objects/GeoCalloutSettings.hpp"
#include "engine/geodata/objects/GeoParsingHelpers.hpp"

namespace engine {

const GeoFieldTable<GeoTFRsObject>& GeoTFRsObject::fieldRules() {
    using Rules = GeoFieldTable<GeoTFRsObject>;
    using Context = GeoObjectParsingContext;
    // SHAPE sets the polygon flag only for the exact text "POLYGON" and clears it for any other.
    // Polygon points are gathered whatever the flag says, so the order of the two elements does
    // not matter.
    static const Rules rules{
        Rules::special<&GeoTFRsObject::reportType_>("REPORT_TYPE",
                                                    [](GeoTFRsObject& tfr, const GmlElement& child, Context&) {
                                                        // Goes through the setter so that the category is
                                                        // derived together with the text.
                                                        tfr.setReportType(std::string(child.text()));
                                                    }),
        Rules::text<&GeoTFRsObject::location_>("LABEL"),
        Rules::text<&GeoTFRsObject::tfrId_>("ID"),
        Rules::text<&GeoTFRsObject::startTime_>("START_TIME"),
        Rules::text<&GeoTFRsObject::altitude_>("ALTITUDE"),
        Rules::special(
            "RADIUS",
            [](GeoTFRsObject& tfr, const GmlElement& child, Context&) {
                // The feed's value is kept as read, while the fallback goes only into the
                // kilometre radius, so radius_ may be 0 when radiusInKms_ is not.
                tfr.radius_ = child.floatValue();
                // A zero, negative or unreadable radius still marks the place with a small circle.
                const float miles = tfr.radius_ > 0 ? tfr.radius_ : kDefaultRadiusNM;
                // A radius of 10 nautical miles becomes about 18.52 km.
                tfr.radiusInKms_ = KZJUnitsConvertor::kilometersFromNauticalMiles(miles);
            },
            "NM"),
        Rules::special("gml:pointProperty", [](GeoTFRsObject& tfr, const GmlElement& child,
                                               Context& context) { parsePointPropertyChain(tfr, child, context); }),
        Rules::special("gml:polygonProperty", [](GeoTFRsObject& tfr, const GmlElement& child,
                                                 Context&) { tfr.addAreaPointsFromProperty(child); }),
        Rules::special("SHAPE", [](GeoTFRsObject& tfr, const GmlElement& child,
                                   Context&) { tfr.isPolygon_ = child.text() == "POLYGON"; }),
    };
    return rules;
}

// Sets the text and its category together; writing reportType_ alone would leave the category out
// of step.
void GeoTFRsObject::setReportType(std::string v) {
    reportType_ = std::move(v);
    // The comparison uses an upper-case copy, so reportType_ keeps the feed's spelling: "Stadium"
    // gives category 1 and is still stored as "Stadium". The whole text must match, so an empty or
    // longer one falls into category 2.
    std::string upper = reportType_;
    // The lambda takes an unsigned char because std::toupper is undefined for negative values,
    // which a plain char can hold.
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (upper == "SECURITY" || upper == "SPECIAL SECURITY" || upper == "PRESIDENTIAL" || upper == "VIP")
        tfrType_ = 0;
    else if (upper == "STADIUM")
        tfrType_ = 1;
    else
        tfrType_ = 2;
}

// The field table is applied only to an element named TFR; for any other name just the base
// class's reading takes place.
void GeoTFRsObject::parseXMLElement(const GmlElement& element, GeoObjectParsingContext& context) {
    KZJGeoObject::parseXMLElement(element, context);
    if (element.name() == "TFR") parseTFRTag(element, context);
}

void GeoTFRsObject::parseTFRTag(const GmlElement& tfr, GeoObjectParsingContext& context) {
    fieldRules().readChildren(*this, tfr, context);
}

// The area's own check comes first, then the category from setReportType must be selected. Without
// an overlay the restriction is hidden.
bool GeoTFRsObject::isVisible(const KZJOverlay* overlay) const {
    if (!KZJAreaObject::isVisible(overlay)) return false;
    return overlay && overlay->categoryIsSelected(tfrType_);
}

// Needs an object already owned by a shared_ptr; the settings are not used.
std::shared_ptr<GeoObjectInfoCell> GeoTFRsObject::createCalloutViewCell(const GeoCalloutSettings&) {
    return GeoObjectInfoCell::create<GeoTFRsInfoCell>(shared_from_this());
}

}  // namespace engine
