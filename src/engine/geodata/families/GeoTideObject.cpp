/*
 * Fills a tide station from its element through one table of field rules, and supplies its map
 * icon and callout cell. Parsing only runs the table over the element's children. The icon is the
 * same for every station, while the cell is created with the station itself.
 */
#include "engine/geodata/families/GeoTideObject.hpp"

#include "engine/foundation/images/KZJImage.hpp"
#include "engine/geodata/families/GeoBuoyObject.hpp"
#include "engine/geodata/families/GeoMarineInfoCells.hpp"
#include "engine/geodata/gml/GeoObjectParsingContext.hpp"
#include "engine/geodata/gml/GmlElement.hpp"
#include "engine/geodata/objects/GeoCalloutSettings.hpp"

namespace engine {

const GeoFieldTable<GeoTideObject>& GeoTideObject::fieldRules() {
    using Rules = GeoFieldTable<GeoTideObject>;
    // Built on the first call and shared by all stations afterwards; the rows name members, not an
    // object, so the station is passed in at each read.
    static const Rules rules{
        Rules::special("gml:pointProperty",
                       [](GeoTideObject& tide, const GmlElement& child, GeoObjectParsingContext& context) {
                           // The buoy family's point reader is reused, so a change to it also
                           // reaches tide stations.
                           GeoBuoyObject::parsePointPropertyTag(tide, child, context);
                       }),
        Rules::text<&GeoTideObject::siteId_>("SITE_ID"),
        Rules::text<&GeoTideObject::name_>("NAME"),
        Rules::numbered<&GeoTideObject::tides_, &Tide::time>("TIME"),
        Rules::numbered<&GeoTideObject::tides_, &Tide::type>("TYPE"),
        Rules::numbered<&GeoTideObject::tides_, &Tide::height>("HEIGHT", "ft"),
    };
    return rules;
}

void GeoTideObject::parseXMLElement(const GmlElement& element, GeoObjectParsingContext& context) {
    fieldRules().readChildren(*this, element, context);
}

std::shared_ptr<platform::ui::Image> GeoTideObject::formatedImage(const KZJStationResources& resources) const {
    return KZJImage::imageNamed("MapIcon_Tides.png", resources);
}

std::shared_ptr<GeoObjectInfoCell> GeoTideObject::createCalloutViewCell(const GeoCalloutSettings& settings) {
    // `shared_from_this` needs a station already owned by a shared pointer, not one on the stack.
    return GeoObjectInfoCell::create<GeoTideInfoCell>(shared_from_this(), settings.units.distanceFM);
}

}  // namespace engine
