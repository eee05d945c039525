/*
 * Turns an airport weather report element into typed fields through a table of rules keyed by
 * element name. Plain fields are stored directly, while speeds, the observation time, the flight
 * category and the position go through small conversions. The callout cell is then created around
 * the finished object.
 */
#include "engine/geodata/families/GeoMETARsObject.hpp"

#include "engine/geodata/families/GeoAviationInfoCells.hpp"
#include "engine/geodata/gml/GeoObjectParsingContext.hpp"
#include "engine/geodata/objects/GeoCalloutSettings.hpp"
#include "engine/geodata/objects/GeoParsingHelpers.hpp"

namespace engine {

const GeoFieldTable<GeoMETARsObject>& GeoMETARsObject::fieldRules() {
    using Rules = GeoFieldTable<GeoMETARsObject>;
    using Context = GeoObjectParsingContext;
    // One table serves all reports. It is created on the first call and holds no report data: each
    // rule receives the object to fill.
    static const Rules rules{
        Rules::special<&GeoMETARsObject::validTime_>("valid_time",
                                                     [](GeoMETARsObject& metar, const GmlElement& child, Context&) {
                                                         metar.validTime_ = std::string(textBeforePlus(child.text()));
                                                     }),
        Rules::text<&GeoMETARsObject::icaoSiteId_>("icao_site_id"),
        Rules::number<&GeoMETARsObject::windDirDeg_>("wind_dir_deg", "deg"),
        Rules::special(
            "wind_m_s",
            [](GeoMETARsObject& metar, const GmlElement& child, Context&) {
                metar.windKnots_ = knotsFromMetresPerSecondText(child.text());
            },
            "m/s"),
        Rules::special(
            "gusts_m_s",
            [](GeoMETARsObject& metar, const GmlElement& child, Context&) {
                metar.gustsKnots_ = knotsFromMetresPerSecondText(child.text());
            },
            "m/s"),
        Rules::number<&GeoMETARsObject::visibilityM_>("visibility_m", "m"),
        Rules::number<&GeoMETARsObject::ceilingFt_>("ceiling_ft", "ft"),
        Rules::special<&GeoMETARsObject::flightRuleString_>(
            "flight_rule",
            [](GeoMETARsObject& metar, const GmlElement& child, Context&) {
                // The text must be stored before parseFlightRule runs, because that method reads
                // the member rather than taking an argument.
                metar.flightRuleString_ = child.text();
                metar.parseFlightRule();
            }),
        Rules::text<&GeoMETARsObject::data_>("data"),
        Rules::special("gml:pointProperty", [](GeoMETARsObject& metar, const GmlElement& child,
                                               Context& context) { parsePointPropertyChain(metar, child, context); }),
    };
    return rules;
}

std::int32_t GeoMETARsObject::knotsFromMetresPerSecondText(std::string_view text) {
    // The fraction is dropped, not rounded: 10 m/s is 19.44 knots and gives 19, and 0.5 m/s is
    // 0.97 knots and gives 0.
    return truncatedInt(GmlElement::leadingFloat(text) * kKnotsPerMetrePerSecond);
}

void GeoMETARsObject::parseFlightRule() {
    struct Row {
        const char* text;
        FlightRule rule;
    };
    static constexpr Row kRules[] = {{"CAT1", kCAT1}, {"IFR", kIFR}, {"LIFR", kLIFR}, {"MVFR", kMVFR}, {"VFR", kVFR}};
    // Reset first, so that text matching no row ends as kUnknown instead of keeping the category
    // of an earlier parse. Matching is case-sensitive: "vfr" is unknown.
    flightRule_ = kUnknown;
    for (const auto& row : kRules)
        if (flightRuleString_ == row.text) flightRule_ = row.rule;
}

void GeoMETARsObject::parseXMLElement(const GmlElement& element, GeoObjectParsingContext& context) {
    fieldRules().readChildren(*this, element, context);
}

std::shared_ptr<GeoObjectInfoCell> GeoMETARsObject::createCalloutViewCell(const GeoCalloutSettings&) {
    // shared_from_this requires the report to be owned by a shared_ptr already; a report on the
    // stack cannot open a callout. The settings play no part here.
    return GeoObjectInfoCell::create<GeoMETARsInfoCell>(shared_from_this());
}

}  // namespace engine
