/*
 * Reads a marine station's fields from its GML element and supplies its map icon and callout cell.
 * One static table pairs child element names with fields; parseXMLElement runs it over an
 * element's children, and size() asks the same table for the heap bytes the fields hold. The
 * position takes another route: the rule for gml:pointProperty passes the element to
 * parsePointPropertyTag, which leaves the coordinates to the base class parser.
 */
#include "engine/geodata/families/GeoBuoyObject.hpp"

#include "engine/foundation/images/KZJImage.hpp"
#include "engine/geodata/families/GeoMarineInfoCells.hpp"
#include "engine/geodata/gml/GeoObjectParsingContext.hpp"
#include "engine/geodata/gml/GmlElement.hpp"
#include "engine/geodata/objects/GeoCalloutSettings.hpp"

namespace engine {

const GeoFieldTable<GeoBuoyObject>& GeoBuoyObject::fieldRules() {
    using Rules = GeoFieldTable<GeoBuoyObject>;
    // Built on the first call and shared by all buoys, so the rules hold member pointers and a
    // captureless lambda, no state of one object.
    static const Rules rules{
        Rules::text<&GeoBuoyObject::buoyID_>("ID"),
        Rules::text<&GeoBuoyObject::buoyType_>("TYPE"),
        Rules::text<&GeoBuoyObject::name_>("NAME"),
        Rules::text<&GeoBuoyObject::date_>("DATE"),
        Rules::text<&GeoBuoyObject::time_>("TIME"),
        Rules::text<&GeoBuoyObject::elevation_>("ELEVATION"),
        Rules::text<&GeoBuoyObject::tempF_>("TEMP"),
        Rules::text<&GeoBuoyObject::feelsLikeTempF_>("FEELSLIKE"),
        Rules::text<&GeoBuoyObject::dewPointTempF_>("DEWPT"),
        Rules::text<&GeoBuoyObject::humidity_>("HUMIDITY"),
        Rules::text<&GeoBuoyObject::windSpeed_>("WIND_SPD"),
        Rules::text<&GeoBuoyObject::windDir_>("WIND_DIR"),
        Rules::text<&GeoBuoyObject::windVar_>("WIND_VAR"),
        Rules::text<&GeoBuoyObject::gustSpeed_>("GUST_SPD"),
        Rules::text<&GeoBuoyObject::pressure_>("PRESSURE"),
        Rules::text<&GeoBuoyObject::visibility_>("VISIBILITY"),
        Rules::text<&GeoBuoyObject::waterTempF_>("WATER_TEMP"),
        Rules::text<&GeoBuoyObject::waveHeight_>("WAVE_HT"),
        Rules::text<&GeoBuoyObject::waveSpeed_>("WAVE_PD"),
        Rules::number<&GeoBuoyObject::buoyStatus_>("STATUS"),
        Rules::special("gml:pointProperty",
                       [](GeoBuoyObject& buoy, const GmlElement& child, GeoObjectParsingContext& context) {
                           parsePointPropertyTag(buoy, child, context);
                       }),
    };
    return rules;
}

std::size_t GeoBuoyObject::size() const {
    return KZJGeoObject::size() + sizeof(buoyStatus_) + fieldRules().heapBytes(*this);
}

void GeoBuoyObject::parsePointPropertyTag(KZJGeoObject& object, const GmlElement& property,
                                          GeoObjectParsingContext& context) {
    // The walk goes down first children only, so a gml:coord that follows a sibling is not
    // reached: pointProperty, then its first child, then that one's first child. The qualified
    // call skips the virtual override, which for a buoy would run the field table, and that has no
    // rule for the coordinates.
    for (const GmlElement* e = property.firstChild(); e; e = e->firstChild())
        if (e->name() == "gml:coord") object.KZJGeoObject::parseXMLElement(*e, context);
}

void GeoBuoyObject::parseXMLElement(const GmlElement& element, GeoObjectParsingContext& context) {
    fieldRules().readChildren(*this, element, context);
}

std::shared_ptr<platform::ui::Image> GeoBuoyObject::formatedImage(const KZJStationResources& resources) const {
    return KZJImage::imageNamed("MapIcon_Buoy.png", resources);
}

std::shared_ptr<GeoObjectInfoCell> GeoBuoyObject::createCalloutViewCell(const GeoCalloutSettings& settings) {
    return GeoObjectInfoCell::create<GeoBuoyInfoCell>(shared_from_this(), settings.units);
}

}  // namespace engine
