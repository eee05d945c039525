/*
 * Reads a strike's position, stroke type and time category from an element's children and copies
 * the last two between objects. Texts and numbers outside the known set are reduced to fixed
 * fallback values while parsing.
 */
#include "engine/geodata/GeoLightningStrikeObject.hpp"

#include "engine/geodata/GeoParsingHelpers.hpp"

namespace engine {

void GeoLightningStrikeObject::copyToObject(GeoObject& target) const {
    KZJGeoObject::copyToObject(target);
    if (auto* strike = dynamic_cast<GeoLightningStrikeObject*>(&target)) {
        strike->setStrokeType(strokeType());
        strike->setTimeCategory(timeCategory());
    }
}

// The match is exact and case-sensitive, so "negative" or an empty text gives kUnknown.
std::int32_t GeoLightningStrikeObject::strokeTypeForText(std::string_view text) {
    if (text == "Negative") return kNegative;
    if (text == "Positive") return kPositive;
    if (text == "Cloud") return kCloud;
    if (text == "Aggregated") return kAggregated;
    return kUnknown;
}

// Does not call the base parser; the position comes from the point property handled here.
void GeoLightningStrikeObject::parseXMLElement(const GmlElement& element, GeoObjectParsingContext& context) {
    for (const GmlElement& child : children(element)) {
        const std::string& name = child.name();
        if (name == "gml:pointProperty") {
            parsePointPropertyChain(*this, child, context);
        } else if (name == "STROKE_TYPE") {
            setStrokeType(strokeTypeForText(child.text()));
        } else if (name == "TIME_CATEGORY") {
            const std::int32_t category = child.intValue();
            // Keeps 0, 1 and 2 and turns everything else into -1: a 5 is stored as -1.
            setTimeCategory(category >= 0 && category <= 2 ? category : -1);
        }
    }
}

}  // namespace engine
