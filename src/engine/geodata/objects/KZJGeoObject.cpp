/*
 * Reads a point's position from child elements whose hemisphere letter may stand at the end of the
 * text.
 */
#include "engine/geodata/objects/KZJGeoObject.hpp"

#include "engine/geodata/gml/GeoObjectParsingContext.hpp"
#include "engine/geodata/gml/GmlElement.hpp"

namespace engine {

namespace {

// Just the last character decides the sign: with 'W', "45.5W" gives -45.5 and "45.5E" gives 45.5.
// Empty text is tested before `back()`, which needs a character.
double signedDegrees(std::string_view text, char negativeSuffix) {
    double value = GmlElement::leadingFloat(text);
    return !text.empty() && text.back() == negativeSuffix ? -value : value;
}

}  // namespace

void KZJGeoObject::parseXMLElement(const GmlElement& element, GeoObjectParsingContext& context) {
    GeoObject::parseXMLElement(element, context);
    for (const GmlElement& child : children(element)) {
        if (child.name() == "LATITUDE")
            setLatitude(signedDegrees(child.text(), 'S'));
        else if (child.name() == "LONGITUDE")
            setLongitude(signedDegrees(child.text(), 'W'));
    }
}

}  // namespace engine
