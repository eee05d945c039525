#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>

#include "engine/geodata/gml/GmlElement.hpp"
#include "engine/geodata/objects/KZJGeoObject.hpp"

namespace engine {

class GeoObjectParsingContext;

/// Reads the position of a point feature nested in a `gml:pointProperty`: every element named
/// "gml:coord" on the chain of first children below `property` gets the point reading
/// ("gml:X", "gml:Y", "LATITUDE", "LONGITUDE").
inline void parsePointPropertyChain(KZJGeoObject& object, const GmlElement& property,
                                    GeoObjectParsingContext& context) {
    for (const GmlElement* e = property.firstChild(); e; e = e->firstChild())
        if (e->name() == "gml:coord") object.KZJGeoObject::parseXMLElement(*e, context);
}

/// A number from a feed truncated towards zero into a 32-bit integer: not-a-number reads as
/// 0 and values beyond the range as its ends (a plain conversion of those is undefined).
inline std::int32_t truncatedInt(double value) {
    if (std::isnan(value)) return 0;
    constexpr double lowest = std::numeric_limits<std::int32_t>::min();
    constexpr double highest = std::numeric_limits<std::int32_t>::max();
    if (value <= lowest) return std::numeric_limits<std::int32_t>::min();
    if (value >= highest) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(value);
}

/// The text up to its first "+" (the whole text when it has none).
inline std::string_view textBeforePlus(std::string_view text) {
    return text.substr(0, text.find('+'));
}

}  // namespace engine
