/*
 * Reads a lightning bolt's position from its feature element and supplies its icon.
 */
#include "engine/geodata/families/GeoLightningObject.hpp"

#include "engine/foundation/images/KZJImage.hpp"
#include "engine/geodata/gml/GeoObjectParsingContext.hpp"
#include "engine/geodata/gml/GmlElement.hpp"

namespace engine {

std::shared_ptr<platform::ui::Image> GeoLightningObject::formatedImage(const KZJStationResources& resources) const {
    return KZJImage::imageNamed("LightningBolt_icon", resources);
}

void GeoLightningObject::parsePointProperties(KZJGeoObject& object, const GmlElement& element,
                                              GeoObjectParsingContext& context) {
    for (const GmlElement& property : children(element)) {
        // The point is whatever element comes first under the property; its name is not checked.
        // Properties without a child are skipped.
        if (property.name() != "gml:pointProperty" || !property.firstChild()) continue;
        // The qualified call forces the base class reader. A virtual call would reach the
        // override, which would look for a gml:pointProperty inside the coordinate and read no
        // position.
        for (const GmlElement& coord : children(*property.firstChild()))
            if (coord.name() == "gml:coord") object.KZJGeoObject::parseXMLElement(coord, context);
    }
}

void GeoLightningObject::parseXMLElement(const GmlElement& element, GeoObjectParsingContext& context) {
    parsePointProperties(*this, element, context);
}

}  // namespace engine
