/*
 * Reads a flight restriction from its TFR element, as a circle or a polygon, and classes it for
 * display. The report type text is the source of a numeric class, and setReportType keeps the two
 * in step for both parsing and copying. That class is what the overlay's category selection is
 * tested against in isVisible.
 */
#include "engine/geodata/GeoTFRsObject.hpp"

#include <algorithm>
#include <cctype>

#include "engine/geodata/GeoAviationInfoCells.hpp"
#include "engine/geodata/GeoParsingHelpers.hpp"
#include "engine/services/KZJOverlay.hpp"
#include "engine/services/KZJUnitsConvertor.hpp"
#include "engine/services/settings/KZJSettings.hpp"

namespace engine {

void GeoTFRsObject::copyToObject(GeoObject& target) const {
    KZJAreaObject::copyToObject(target);
    if (auto* tfr = dynamic_cast<GeoTFRsObject*>(&target)) {
        // Goes through the setter so that tfrType_ is derived again along with the text; assigning
        // reportType_ alone would leave the target's old class.
        tfr->setReportType(reportType_);
        tfr->location_ = location_;
        tfr->tfrId_ = tfrId_;
        tfr->startTime_ = startTime_;
        tfr->altitude_ = altitude_;
        tfr->radius_ = radius_;
        // The circle's size goes with its radius, or a copy would shrink to the 2-point mark.
        tfr->radiusInKms_ = radiusInKms_;
        tfr->isPolygon_ = isPolygon_;
    }
}

std::size_t GeoTFRsObject::size() const {
    return KZJAreaObject::size() + reportType_.capacity() + location_.capacity() + tfrId_.capacity() +
           startTime_.capacity() + altitude_.capacity();
}

// Sets the text as given and derives the class from an upper-case copy, so case does not matter
// but the whole text must match. "Vip" becomes "VIP" and gives 0, "Stadium" gives 1, and "Stadium
// event" gives 2 like any other text.
void GeoTFRsObject::setReportType(std::string v) {
    reportType_ = std::move(v);
    std::string upper = reportType_;
    // The lambda takes unsigned char because std::toupper is undefined for negative values, which
    // a plain char can hold for non-ASCII bytes.
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (upper == "SECURITY" || upper == "SPECIAL SECURITY" || upper == "PRESIDENTIAL" || upper == "VIP")
        tfrType_ = 0;
    else if (upper == "STADIUM")
        tfrType_ = 1;
    else
        tfrType_ = 2;
}

void GeoTFRsObject::parseXMLElement(const GmlElement& element, GeoObjectParsingContext& context) {
    KZJGeoObject::parseXMLElement(element, context);
    // The base class sees every element, but the fields below are read only from one named TFR.
    if (element.name() == "TFR") parseTFRTag(element, context);
}

void GeoTFRsObject::parseTFRTag(const GmlElement& tfr, GeoObjectParsingContext& context) {
    for (const GmlElement& child : children(tfr)) {
        const std::string& name = child.name();
        if (name == "REPORT_TYPE") {
            setReportType(child.text());
        } else if (name == "LABEL") {
            location_ = child.text();
        } else if (name == "ID") {
            tfrId_ = child.text();
        } else if (name == "START_TIME") {
            startTime_ = child.text();
        } else if (name == "ALTITUDE") {
            altitude_ = child.text();
        } else if (name == "RADIUS") {
            // radius_ keeps the number as read, even when it is not positive, while the circle's
            // size may come from the default. With "-1", radius_ stays -1 and radiusInKms_ is
            // converted from kDefaultRadiusNM.
            radius_ = child.floatValue();
            // A zero, negative or unreadable radius still marks the place with a small circle.
            const float miles = radius_ > 0 ? radius_ : kDefaultRadiusNM;
            radiusInKms_ = KZJUnitsConvertor::kilometersFromNauticalMiles(miles);
        } else if (name == "gml:pointProperty") {
            parsePointPropertyChain(*this, child, context);
        } else if (name == "gml:polygonProperty") {
            addAreaPointsFromProperty(child);
        } else if (name == "SHAPE") {
            // Exact and case-sensitive: any text but "POLYGON" makes this false.
            isPolygon_ = child.text() == "POLYGON";
        }
    }
}

bool GeoTFRsObject::isVisible() const {
    if (!KZJAreaObject::isVisible()) return false;
    auto overlay = KZJSettings::sharedSettings().overlayAtType(kOverlayType);
    // tfrType_ doubles as the overlay's category number, so the values 0 to 2 set in setReportType
    // must agree with the overlay's categories.
    return overlay && overlay->categoryIsSelected(tfrType_);
}

std::shared_ptr<GeoObjectInfoCell> GeoTFRsObject::createCalloutViewCell() {
    return GeoObjectInfoCell::create<GeoTFRsInfoCell>(shared_from_this());
}

}  // namespace engine
