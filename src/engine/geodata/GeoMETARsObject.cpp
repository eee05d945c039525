/*
 * Fills a station report from an element's children, converting wind speeds to knots and the
 * flight rule text to an enumerated value. parseXMLElement handles each tag in one pass and uses
 * two helpers for those conversions. The other fields are stored nearly as read, and copyToObject
 * carries both the flight rule text and its value across.
 */
#include "engine/geodata/GeoMETARsObject.hpp"

#include "engine/geodata/GeoAviationInfoCells.hpp"
#include "engine/geodata/GeoParsingHelpers.hpp"

namespace engine {

void GeoMETARsObject::copyToObject(GeoObject& target) const {
    KZJGeoObject::copyToObject(target);
    if (auto* metar = dynamic_cast<GeoMETARsObject*>(&target)) {
        metar->setValidTime(validTime_);
        metar->setIcaoSiteId(icaoSiteId_);
        metar->setWindDirDeg(windDirDeg_);
        metar->setWindKnots(windKnots_);
        metar->setGustsKnots(gustsKnots_);
        metar->setVisibilityM(visibilityM_);
        metar->setCeilingFt(ceilingFt_);
        metar->setData(data_);
        metar->setFlightRuleString(flightRuleString_);
        // Copied beside its text, so the target need not run parseFlightRule again.
        metar->setFlightRule(flightRule_);
    }
}

std::size_t GeoMETARsObject::size() const {
    // Only the texts are added, by reserved capacity.
    return KZJGeoObject::size() + validTime_.capacity() + icaoSiteId_.capacity() + data_.capacity() +
           flightRuleString_.capacity();
}

// One metre per second is about 1.94 knots, so "10" comes to about 19.4 and is stored as 19.
std::int32_t GeoMETARsObject::knotsFromMetresPerSecondText(std::string_view text) {
    return truncatedInt(GmlElement::leadingFloat(text) * kKnotsPerMetrePerSecond);
}

void GeoMETARsObject::parseFlightRule() {
    struct Row {
        const char* text;
        FlightRule rule;
    };
    static constexpr Row kRules[] = {{"CAT1", kCAT1}, {"IFR", kIFR}, {"LIFR", kLIFR}, {"MVFR", kMVFR}, {"VFR", kVFR}};
    // Reset first, so a text that matches no row does not keep the rule of an earlier one. Whole
    // texts are compared, so "LIFR" does not match the "IFR" row.
    flightRule_ = kUnknown;
    for (const auto& row : kRules)
        if (flightRuleString_ == row.text) flightRule_ = row.rule;
}

// The base parser is not called here, so the position is read by the point property branch. A
// repeated tag overwrites the earlier value.
void GeoMETARsObject::parseXMLElement(const GmlElement& element, GeoObjectParsingContext& context) {
    for (const GmlElement& child : children(element)) {
        const std::string& name = child.name();
        if (name == "valid_time") {
            validTime_ = std::string(textBeforePlus(child.text()));
        } else if (name == "icao_site_id") {
            icaoSiteId_ = child.text();
        } else if (name == "wind_dir_deg") {
            windDirDeg_ = child.intValue();
        } else if (name == "wind_m_s") {
            windKnots_ = knotsFromMetresPerSecondText(child.text());
        } else if (name == "gusts_m_s") {
            gustsKnots_ = knotsFromMetresPerSecondText(child.text());
        } else if (name == "visibility_m") {
            visibilityM_ = child.floatValue();
        } else if (name == "ceiling_ft") {
            ceilingFt_ = child.intValue();
        } else if (name == "flight_rule") {
            // The text has to be stored first, because parseFlightRule takes no argument and reads
            // it from this field.
            flightRuleString_ = child.text();
            parseFlightRule();
        } else if (name == "data") {
            data_ = child.text();
        } else if (name == "gml:pointProperty") {
            parsePointPropertyChain(*this, child, context);
        }
    }
}

std::shared_ptr<GeoObjectInfoCell> GeoMETARsObject::createCalloutViewCell() {
    return GeoObjectInfoCell::create<GeoMETARsInfoCell>(shared_from_this());
}

}  // namespace engine
