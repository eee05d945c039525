/*
 * Turns a SIGMET element into stored texts, an area outline and a category number, then uses that
 * number to decide whether the area is shown. parseXMLElement passes the element to
 * parseSIGMETTag, which fills the texts and hands the phenomenon to setPhenomenon and the polygon
 * to parsePolygonPropertiesTag. isVisible later asks the overlay settings about the category that
 * setPhenomenon left in sigmetType_.
 */
#include "engine/geodata/GeoCorvaneSIGMETObject.hpp"

#include <algorithm>
#include <iterator>

#include "engine/geodata/GeoAviationInfoCells.hpp"
#include "engine/geodata/GmlCoordinates.hpp"
#include "engine/services/KZJOverlay.hpp"
#include "engine/services/settings/KZJSettings.hpp"

namespace engine {

void GeoCorvaneSIGMETObject::copyToObject(GeoObject& target) const {
    KZJAreaObject::copyToObject(target);
    if (auto* sigmet = dynamic_cast<GeoCorvaneSIGMETObject*>(&target)) {
        // The category is not copied: it follows the phenomenon only when that is set.
        sigmet->activeAt_ = activeAt_;
        sigmet->expireAt_ = expireAt_;
        sigmet->discussion_ = discussion_;
        sigmet->speed_ = speed_;
        sigmet->direction_deg_ = direction_deg_;
        sigmet->lowerLevel_ = lowerLevel_;
        sigmet->upperLevel_ = upperLevel_;
        sigmet->phenomenon_ = phenomenon_;
    }
}

// Counts the reserved capacity of the texts, not their length, on top of what the base class
// reports.
std::size_t GeoCorvaneSIGMETObject::size() const {
    std::size_t bytes = KZJAreaObject::size();
    for (const std::string* s :
         {&activeAt_, &expireAt_, &discussion_, &speed_, &direction_deg_, &lowerLevel_, &upperLevel_, &phenomenon_})
        bytes += s->capacity();
    return bytes;
}

// The category is the position of the text in the table: "CONV" gives 0, "DUST" 1, "VA" 7, and an
// unlisted or empty text -1. Reordering the table would change which overlay category an area
// answers to.
void GeoCorvaneSIGMETObject::setPhenomenon(std::string v) {
    static constexpr const char* kPhenomena[] = {"CONV", "DUST", "ICING", "SAND", "WINDS", "TURB", "VIS", "VA"};
    phenomenon_ = std::move(v);
    // The string_view makes the search compare characters rather than pointers. The match is exact
    // and case-sensitive.
    const auto* found = std::find(std::begin(kPhenomena), std::end(kPhenomena), std::string_view(phenomenon_));
    sigmetType_ = found == std::end(kPhenomena) ? -1 : static_cast<std::int32_t>(found - std::begin(kPhenomena));
}

void GeoCorvaneSIGMETObject::parseXMLElement(const GmlElement& element, GeoObjectParsingContext& context) {
    KZJGeoObject::parseXMLElement(element, context);
    // The test is on the element itself, not on its children.
    if (element.name() == "SIGMET") parseSIGMETTag(element);
}

void GeoCorvaneSIGMETObject::parseSIGMETTag(const GmlElement& sigmet) {
    for (const GmlElement& child : children(sigmet)) {
        const std::string& name = child.name();
        if (name == "active_at")
            activeAt_ = child.text();
        else if (name == "expire_at")
            expireAt_ = child.text();
        else if (name == "data")
            discussion_ = child.text();
        else if (name == "speed_kts")
            speed_ = child.text();
        else if (name == "direction_deg")
            direction_deg_ = child.text();
        else if (name == "lower_level")
            lowerLevel_ = child.text();
        else if (name == "upper_level")
            upperLevel_ = child.text();
        else if (name == "phenomenon")
            setPhenomenon(child.text());
        else if (name == "gml:polygonProperty")
            parsePolygonPropertiesTag(child);
    }
}

void GeoCorvaneSIGMETObject::parsePolygonPropertiesTag(const GmlElement& property) {
    const GmlElement* coordinates = findGmlCoordinates(property);
    if (!coordinates) return;
    // Only the latitude is clamped; the longitude passes through unchanged. The casts give
    // std::clamp the single type it needs for its three arguments.
    readGmlTuples(*coordinates, kGmlValueSeparator, kGmlTupleSeparator, [this](double latitude, double longitude) {
        addAreaPoint({std::clamp(latitude, double(-kMaxLatitude), double(kMaxLatitude)), longitude});
    });
    // Closes the outline by repeating its first point: A, B, C becomes A, B, C, A. The check is
    // needed because front() on an empty list is undefined.
    if (!areaPoints().empty()) addAreaPoint(areaPoints().front());
}

bool GeoCorvaneSIGMETObject::isVisible() const {
    if (!KZJAreaObject::isVisible()) return false;
    auto overlay = KZJSettings::sharedSettings().overlayAtType(kOverlayType);
    // Without an overlay of this type the area stays hidden.
    return overlay && overlay->categoryIsSelected(sigmetType_);
}

std::shared_ptr<GeoObjectInfoCell> GeoCorvaneSIGMETObject::createCalloutViewCell() {
    return GeoObjectInfoCell::create<GeoCorvaneSIGMETInfoCell>(shared_from_this());
}

}  // namespace engine
