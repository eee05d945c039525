/*
 * Reads a buoy's observations from GML and keeps nearly all of them as the text received. One
 * table pairs element names with string members, and parsing, copying and size counting all walk
 * it, so they cover the same fields. The status is a number outside the table, and each of the
 * three handles it separately.
 */
#include "engine/geodata/GeoBuoyObject.hpp"

#include "engine/geodata/GeoMarineInfoCells.hpp"
#include "engine/geodata/GmlElement.hpp"
#include "engine/services/KZJImage.hpp"

namespace engine {

// A new text reading needs only a member and a row here. The table is built on the first call and
// shared by all buoys.
const std::vector<GeoBuoyObject::TextField>& GeoBuoyObject::textFields() {
    static const std::vector<TextField> fields = {
        {"ID", &GeoBuoyObject::buoyID_},
        {"TYPE", &GeoBuoyObject::buoyType_},
        {"NAME", &GeoBuoyObject::name_},
        {"DATE", &GeoBuoyObject::date_},
        {"TIME", &GeoBuoyObject::time_},
        {"ELEVATION", &GeoBuoyObject::elevation_},
        {"TEMP", &GeoBuoyObject::tempF_},
        {"FEELSLIKE", &GeoBuoyObject::feelsLikeTempF_},
        {"DEWPT", &GeoBuoyObject::dewPointTempF_},
        {"HUMIDITY", &GeoBuoyObject::humidity_},
        {"WIND_SPD", &GeoBuoyObject::windSpeed_},
        {"WIND_DIR", &GeoBuoyObject::windDir_},
        {"WIND_VAR", &GeoBuoyObject::windVar_},
        {"GUST_SPD", &GeoBuoyObject::gustSpeed_},
        {"PRESSURE", &GeoBuoyObject::pressure_},
        {"VISIBILITY", &GeoBuoyObject::visibility_},
        {"WATER_TEMP", &GeoBuoyObject::waterTempF_},
        {"WAVE_HT", &GeoBuoyObject::waveHeight_},
        {"WAVE_PD", &GeoBuoyObject::waveSpeed_},
    };
    return fields;
}

void GeoBuoyObject::copyToObject(GeoObject& target) const {
    KZJGeoObject::copyToObject(target);
    auto* buoy = dynamic_cast<GeoBuoyObject*>(&target);
    // A target of another kind keeps just the base part copied above.
    if (!buoy) return;
    for (const auto& field : textFields()) buoy->*field.member = this->*field.member;
    buoy->buoyStatus_ = buoyStatus_;
}

std::size_t GeoBuoyObject::size() const {
    std::size_t total = KZJGeoObject::size() + sizeof(buoyStatus_);
    for (const auto& field : textFields()) total += (this->*field.member).capacity();
    return total;
}

void GeoBuoyObject::parsePointPropertyTag(KZJGeoObject& object, const GmlElement& property,
                                          GeoObjectParsingContext& context) {
    // Follows only the first child at each level, so a gml:coord behind a sibling is not found.
    // The qualified call runs the base parser directly; a virtual call would come back to this
    // class's own override, which looks at the children instead.
    for (const GmlElement* e = property.firstChild(); e; e = e->firstChild())
        if (e->name() == "gml:coord") object.KZJGeoObject::parseXMLElement(*e, context);
}

void GeoBuoyObject::parseXMLElement(const GmlElement& element, GeoObjectParsingContext& context) {
    for (const GmlElement& child : children(element)) {
        const std::string& name = child.name();
        if (name == "gml:pointProperty") {
            parsePointPropertyTag(*this, child, context);
        } else if (name == "STATUS") {
            buoyStatus_ = child.intValue();
        } else {
            // An element that matches no row is ignored, and a repeated one overwrites the earlier
            // text.
            for (const auto& field : textFields())
                if (name == field.element) this->*field.member = child.text();
        }
    }
}

std::shared_ptr<platform::ui::Image> GeoBuoyObject::formatedImage() const {
    return KZJImage::imageNamed("MapIcon_Buoy.png");
}

std::shared_ptr<GeoObjectInfoCell> GeoBuoyObject::createCalloutViewCell() {
    return GeoObjectInfoCell::create<GeoBuoyInfoCell>(shared_from_this());
}

}  // namespace engine
