/*
 * Fills a lightning strike from its feature element through a table that pairs element names with
 * setters. Text and numbers outside the known codes become -1, while an element that is absent
 * leaves the member's initial 0.
 */
#include "engine/geodata/families/GeoLightningStrikeObject.hpp"

#include "engine/geodata/gml/GeoObjectParsingContext.hpp"
#include "engine/geodata/objects/GeoParsingHelpers.hpp"

namespace engine {

// The comparison is exact, including case: "Cloud" gives 2, but "cloud" gives -1.
std::int32_t GeoLightningStrikeObject::strokeTypeForText(std::string_view text) {
    if (text == "Negative") return kNegative;
    if (text == "Positive") return kPositive;
    if (text == "Cloud") return kCloud;
    if (text == "Aggregated") return kAggregated;
    return kUnknown;
}

const GeoFieldTable<GeoLightningStrikeObject>& GeoLightningStrikeObject::fieldRules() {
    using Rules = GeoFieldTable<GeoLightningStrikeObject>;
    using Context = GeoObjectParsingContext;
    // Built once, on the first call, and shared by all strikes; the language makes that first
    // initialization thread-safe.
    static const Rules rules{
        Rules::special("gml:pointProperty", [](GeoLightningStrikeObject& strike, const GmlElement& child,
                                               Context& context) { parsePointPropertyChain(strike, child, context); }),
        Rules::special("STROKE_TYPE", [](GeoLightningStrikeObject& strike, const GmlElement& child,
                                         Context&) { strike.setStrokeType(strokeTypeForText(child.text())); }),
        Rules::special("TIME_CATEGORY",
                       [](GeoLightningStrikeObject& strike, const GmlElement& child, Context&) {
                           const std::int32_t category = child.intValue();
                           // Keeps the stored category within -1 to 2: a 2 stays 2, while 3 or -5
                           // becomes -1.
                           strike.setTimeCategory(category >= 0 && category <= 2 ? category : -1);
                       }),
    };
    return rules;
}

void GeoLightningStrikeObject::parseXMLElement(const GmlElement& element, GeoObjectParsingContext& context) {
    fieldRules().readChildren(*this, element, context);
}

}  // namespace engine
