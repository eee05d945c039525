/*
 * Reads an aviation weather advisory from its SIGMET element and decides whether an overlay shows
 * it. The base parser sees each element first; a SIGMET element then goes through the static field
 * table, which sends the phenomenon to its setter and the polygon to the vertex reader. The setter
 * derives the category number that isVisible later looks up in the overlay, so the phenomenon has
 * to be set before visibility means anything.
 */
#include "engine/geodata/families/GeoCorvaneSIGMETObject.hpp"

#include <algorithm>
#include <iterator>

#include "engine/foundation/layers/KZJOverlay.hpp"
#include "engine/geodata/families/GeoAviationInfoCells.hpp"
#include "engine/geodata/gml/GeoObjectParsingContext.hpp"
#include "engine/geodata/gml/GmlCoordinates.hpp"
#include "engine/geodata/objects/GeoCalloutSettings.hpp"

namespace engine {

const GeoFieldTable<GeoCorvaneSIGMETObject>& GeoCorvaneSIGMETObject::fieldRules() {
    using Rules = GeoFieldTable<GeoCorvaneSIGMETObject>;
    static const Rules rules{
        Rules::text<&GeoCorvaneSIGMETObject::activeAt_>("active_at"),
        Rules::text<&GeoCorvaneSIGMETObject::expireAt_>("expire_at"),
        Rules::text<&GeoCorvaneSIGMETObject::discussion_>("data"),
        Rules::text<&GeoCorvaneSIGMETObject::speed_>("speed_kts"),
        Rules::text<&GeoCorvaneSIGMETObject::direction_deg_>("direction_deg"),
        Rules::text<&GeoCorvaneSIGMETObject::lowerLevel_>("lower_level"),
        Rules::text<&GeoCorvaneSIGMETObject::upperLevel_>("upper_level"),
        Rules::special<&GeoCorvaneSIGMETObject::phenomenon_>(
            "phenomenon", [](GeoCorvaneSIGMETObject& o, const GmlElement& child,
                             GeoObjectParsingContext&) { o.setPhenomenon(std::string(child.text())); }),
        Rules::special("gml:polygonProperty", [](GeoCorvaneSIGMETObject& o, const GmlElement& child,
                                                 GeoObjectParsingContext&) { o.parsePolygonPropertiesTag(child); }),
    };
    return rules;
}

void GeoCorvaneSIGMETObject::setPhenomenon(std::string v) {
    // A name's index here is its category number, so the order must match the overlay's
    // categories; inserting a name in the middle would shift those after it. The match is exact
    // and case-sensitive: "TURB" gives 5, "turb" gives -1.
    static constexpr const char* kPhenomena[] = {"CONV", "DUST", "ICING", "SAND", "WINDS", "TURB", "VIS", "VA"};
    phenomenon_ = std::move(v);
    const auto* found = std::find(std::begin(kPhenomena), std::end(kPhenomena), std::string_view(phenomenon_));
    sigmetType_ = found == std::end(kPhenomena) ? -1 : static_cast<std::int32_t>(found - std::begin(kPhenomena));
}

void GeoCorvaneSIGMETObject::parseXMLElement(const GmlElement& element, GeoObjectParsingContext& context) {
    KZJGeoObject::parseXMLElement(element, context);
    if (element.name() == "SIGMET") parseSIGMETTag(element);
}

void GeoCorvaneSIGMETObject::parseSIGMETTag(const GmlElement& sigmet) {
    // The SIGMET's rows read no dates.
    GeoObjectParsingContext context(nullptr);
    // The local context has no date formatter, so a rule added to this table must not count on
    // one.
    fieldRules().readChildren(*this, sigmet, context);
}

void GeoCorvaneSIGMETObject::parsePolygonPropertiesTag(const GmlElement& property) {
    const GmlElement* coordinates = findGmlCoordinates(property);
    // Without a coordinates element the area points stay as they were.
    if (!coordinates) return;
    readGmlTuples(*coordinates, kGmlValueSeparator, kGmlTupleSeparator, [this](double latitude, double longitude) {
        // Only the latitude is limited: 90 becomes about 89.999, while the longitude passes
        // unchanged.
        addAreaPoint({std::clamp(latitude, double(-kMaxLatitude), double(kMaxLatitude)), longitude});
    });
    // Repeats the first vertex to close the ring, so A, B, C is stored as A, B, C, A. The check
    // guards front(), which must not be called on an empty list.
    if (!areaPoints().empty()) addAreaPoint(areaPoints().front());
}

bool GeoCorvaneSIGMETObject::isVisible(const KZJOverlay* overlay) const {
    // The base class can veto first. After that a null overlay hides the advisory, and otherwise
    // the category's selection decides.
    if (!KZJAreaObject::isVisible(overlay)) return false;
    return overlay && overlay->categoryIsSelected(sigmetType_.value());
}

std::shared_ptr<GeoObjectInfoCell> GeoCorvaneSIGMETObject::createCalloutViewCell(const GeoCalloutSettings&) {
    return GeoObjectInfoCell::create<GeoCorvaneSIGMETInfoCell>(shared_from_this());
}

}  // namespace engine
