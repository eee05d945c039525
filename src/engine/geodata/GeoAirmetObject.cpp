/*
 * Reads an aviation advisory area from the HAZARD element of a GML feature and decides when the
 * map shows it. The base class parses the element first, then the hazard's children fill the texts
 * and the polygons. The report type also fixes a category number, which visibility later checks
 * against the overlay's selected categories.
 */
#include "engine/geodata/GeoAirmetObject.hpp"

#include "engine/geodata/GeoAviationInfoCells.hpp"
#include "engine/geodata/GmlElement.hpp"
#include "engine/services/KZJOverlay.hpp"
#include "engine/services/settings/KZJSettings.hpp"

namespace engine {

void GeoAirmetObject::copyToObject(GeoObject& target) const {
    KZJAreaObject::copyToObject(target);
    if (auto* airmet = dynamic_cast<GeoAirmetObject*>(&target)) {
        // The kind is not copied: it follows the report type only when that is set.
        airmet->reportType_ = reportType_;
        airmet->subType_ = subType_;
        airmet->startTime_ = startTime_;
        airmet->endTime_ = endTime_;
        airmet->discussion_ = discussion_;
    }
}

std::size_t GeoAirmetObject::size() const {
    // Counts the strings' reserved capacity, not their length; a new string field needs adding
    // here and in the copy.
    return KZJAreaObject::size() + reportType_.capacity() + subType_.capacity() + startTime_.capacity() +
           endTime_.capacity() + discussion_.capacity();
}

void GeoAirmetObject::setReportType(std::string v) {
    reportType_ = std::move(v);
    // The match is exact and case-sensitive: "Icing Airmet" gives 1, while any other text, even an
    // empty one, gives -1 and replaces an earlier kind.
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
    for (const GmlElement& child : children(hazard)) {
        const std::string& name = child.name();
        // Goes through the setter because a plain assignment would leave the category number
        // behind the text.
        if (name == "REPORT_TYPE")
            setReportType(child.text());
        else if (name == "SUB_TYPE")
            subType_ = child.text();
        else if (name == "START_TIME")
            startTime_ = child.text();
        else if (name == "END_TIME")
            endTime_ = child.text();
        else if (name == "TEXT")
            discussion_ = child.text();
        else if (name == "gml:polygonProperty")
            parsePolygonPropertiesTag(child);
    }
}

bool GeoAirmetObject::isVisible() const {
    if (!KZJAreaObject::isVisible()) return false;
    auto overlay = KZJSettings::sharedSettings().overlayAtType(kOverlayType);
    // Without an overlay of this type in the settings the area stays hidden.
    return overlay && overlay->categoryIsSelected(airmetType_);
}

std::shared_ptr<GeoObjectInfoCell> GeoAirmetObject::createCalloutViewCell() {
    return GeoObjectInfoCell::create<GeoAirmetInfoCell>(shared_from_this());
}

}  // namespace engine
