/*
 * Turns the storm elements of a GML document into objects and answers what drawing them needs:
 * icon and legend names for positions, vertices with bounds for tracks, rings with a colour for
 * cones. Parsing runs from base to derived class over the same element, so the storm's name and id
 * are read first and the class's own children in a further pass. Tracks and cones both store
 * vertices through addLocation, which keeps the bounds in step with the list; isInRect relies on
 * those bounds and never walks the vertices.
 */
#include "engine/geodata/families/GeoHurricaneObject.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "engine/foundation/images/KZJImage.hpp"
#include "engine/geodata/callouts/GeoObjectInfoCell.hpp"
#include "engine/geodata/families/GeoHurricanesInfoCell.hpp"
#include "engine/geodata/gml/GeoObjectParsingContext.hpp"
#include "engine/geodata/gml/GmlCoordinates.hpp"
#include "engine/geodata/gml/GmlElement.hpp"
#include "engine/geodata/objects/GeoCalloutSettings.hpp"
#include "platform/map/MapView.hpp"
#include "platform/ui/Geometry.hpp"
#include "platform/ui/ImageView.hpp"

namespace engine {

namespace {

// One icon pair and the storm types that share it. The initializer_list does not own its strings'
// array; that array lives as long as the row only because kIcons is brace-initialized at namespace
// scope, so rows should not be copied out of temporaries.
struct IconRow {
    std::initializer_list<const char*> stormTypes;
    const char* current;
    const char* forecast;
};

const IconRow kIcons[] = {
    {{"Tropical Storm", "Subtropical Storm"}, "TropicalStorm.png", "yellow.png"},
    {{"Tropical Depression"}, "Depression.png", "green.png"},
    {{"Hurricane", "Typhoon", "Cyclone"}, "Hurricane.png", "red.png"},
};

}  // namespace

// ---- GeoHurricaneObject ----------------------------------------------------------------

const GeoFieldTable<GeoHurricaneObject>& GeoHurricaneObject::fieldRules() {
    using Rules = GeoFieldTable<GeoHurricaneObject>;
    // Built on the first call and shared by every later one, so the rules hold no state of a
    // single object.
    static const Rules rules{
        Rules::text<&GeoHurricaneObject::stormName_>("STORM_NAME"),
        Rules::text<&GeoHurricaneObject::stormID_>("STORM_ID"),
    };
    return rules;
}

void GeoHurricaneObject::parseXMLElement(const GmlElement& element, GeoObjectParsingContext& context) {
    KZJGeoObject::parseXMLElement(element, context);
    fieldRules().readChildren(*this, element, context);
}

// ---- GeoHurricanePositionObject --------------------------------------------------------

const GeoFieldTable<GeoHurricanePositionObject>& GeoHurricanePositionObject::fieldRules() {
    using Rules = GeoFieldTable<GeoHurricanePositionObject>;
    static const Rules rules{
        Rules::number<&GeoHurricanePositionObject::speed_>("SPEED"),
        Rules::number<&GeoHurricanePositionObject::maxWind_>("MAX_WINDS"),
        Rules::number<&GeoHurricanePositionObject::gusts_>("GUSTS"),
        Rules::number<&GeoHurricanePositionObject::pressure_>("PRESSURE"),
        Rules::text<&GeoHurricanePositionObject::direction_>("DIRECTION"),
        Rules::text<&GeoHurricanePositionObject::validTime_>("VALID_TIME"),
        Rules::text<&GeoHurricanePositionObject::stormType_>("STORM_TYPE"),
        Rules::text<&GeoHurricanePositionObject::strength_>("STRENGTH"),
        // The same field under the name some feeds use; counted once, by the row above.
        Rules::special("STORM_STRENGTH", [](GeoHurricanePositionObject& position, const GmlElement& child,
                                            GeoObjectParsingContext&) { position.strength_ = child.text(); }),
        Rules::text<&GeoHurricanePositionObject::forecastTime_>("FCST_TIME"),
        Rules::text<&GeoHurricanePositionObject::nodeType_>("POS_TYPE"),
    };
    return rules;
}

void GeoHurricanePositionObject::parseXMLElement(const GmlElement& element, GeoObjectParsingContext& context) {
    GeoHurricaneObject::parseXMLElement(element, context);
    fieldRules().readChildren(*this, element, context);
}

// The match is exact, including case and spaces. A "Typhoon" whose node type is "CURRENT" gets
// Hurricane.png; with any other node type, an empty one included, it counts as forecast and gets
// red.png. An empty or unlisted storm type falls through to wx_86.png, whatever the node type.
std::string GeoHurricanePositionObject::imageName() const {
    for (const auto& row : kIcons)
        for (const char* type : row.stormTypes)
            if (stormType_ == type) return isCurrent() ? row.current : row.forecast;
    return "wx_86.png";
}

std::string GeoHurricanePositionObject::legendImageName() const {
    if (stormType_ == "Cyclone") return "Cyclone_Legend.png";
    if (stormType_ == "Typhoon") return "Typhoon_Legend.png";
    if (stormType_ == "Hurricane") return "Hurricane_Legend.png";
    // Types without a legend image of their own, such as "Tropical Storm", go by the sign of
    // geoX(): 135 gives the typhoon legend, -75 the hurricane one, and 0 also the hurricane one.
    return geoX() > 0 ? "Typhoon_Legend.png" : "Hurricane_Legend.png";
}

std::shared_ptr<platform::ui::Image> GeoHurricanePositionObject::formatedImage(
    const KZJStationResources& resources) const {
    return KZJImage::imageNamed(imageName(), resources);
}

std::shared_ptr<GeoObjectInfoCell> GeoHurricanePositionObject::createCalloutViewCell(
    const GeoCalloutSettings& settings) {
    // shared_from_this() needs the position to be owned by a shared_ptr already; one on the stack
    // cannot make a cell.
    return GeoObjectInfoCell::create<GeoHurricanesInfoCell>(shared_from_this(), settings);
}

std::shared_ptr<platform::ui::View> GeoHurricanePositionObject::createCalloutLegend(
    const KZJStationResources& resources) const {
    return legendForImage(KZJImage::imageNamed(legendImageName(), resources));
}

// ---- GeoHurricaneTrackObject -----------------------------------------------------------

std::size_t GeoHurricaneTrackObject::size() const {
    // Capacity, not length, is counted, so memory reserved by the vector's growth is included.
    return GeoHurricaneObject::size() + trackArray_.capacity() * sizeof(Coordinate);
}

void GeoHurricaneTrackObject::parseXMLElement(const GmlElement& element, GeoObjectParsingContext& context) {
    GeoHurricaneObject::parseXMLElement(element, context);
    // Several line strings under one element are appended to the same vertex list in document
    // order, with nothing marking where one ends. A property without a gml:LineString adds
    // nothing.
    for (const GmlElement& child : children(element))
        if (child.name() == "gml:lineStringProperty")
            if (const GmlElement* line = child.child("gml:LineString")) parseGMLCoordinates(*line);
}

// The bounds start inverted (minimum 360, maximum -360), so the first vertex sets both ends: after
// (20, -70) both latitudes are 20 and both longitudes -70. Later vertices can only widen them.
void GeoHurricaneTrackObject::addLocation(const Coordinate& location) {
    trackArray_.push_back(location);
    minLongitude_ = std::min(minLongitude_, location.longitude);
    maxLongitude_ = std::max(maxLongitude_, location.longitude);
    minLatitude_ = std::min(minLatitude_, location.latitude);
    maxLatitude_ = std::max(maxLatitude_, location.latitude);
}

void GeoHurricaneTrackObject::parseGMLCoordinates(const GmlElement& element) {
    readGmlCoordinates(element, [this](double latitude, double longitude) { addLocation({latitude, longitude}); });
}

bool GeoHurricaneTrackObject::isInRect(const platform::ui::Rect& rect, const platform::map::MapView* mapView) const {
    // The initial bounds (latitude 360) lie outside every map; they are not converted.
    if (trackArray_.empty()) return false;
    // Without a map view both corners stay at the origin, and the answer is then whether the rect
    // contains (0, 0).
    platform::ui::Point a{0, 0}, b{0, 0};
    if (mapView) {
        a = mapView->convertCoordinateToPoint({maxLatitude_, minLongitude_}, mapView);
        b = mapView->convertCoordinateToPoint({minLatitude_, maxLongitude_}, mapView);
    }
    // The converted corners may come in either order, so the box is normalized: a = (120, 80) and
    // b = (40, 200) give origin (40, 80), width 80 and height 120.
    const platform::ui::Rect box{{std::min(a.x, b.x), std::min(a.y, b.y)},
                                 {std::fabs(b.x - a.x), std::fabs(b.y - a.y)}};
    // A single vertex, or several at one place, makes a box without area, which is tested as a
    // point instead.
    if (box.size.width == 0 && box.size.height == 0) return rect.contains(box.origin);
    return rect.intersects(box);
}

// ---- GeoHurricaneConeObject ------------------------------------------------------------

std::size_t GeoHurricaneConeObject::size() const {
    return GeoHurricaneTrackObject::size() + (rawColor_ ? rawColor_->capacity() : 0);
}

void GeoHurricaneConeObject::parseXMLElement(const GmlElement& element, GeoObjectParsingContext& context) {
    // Calls the storm base directly and passes over the track's own parsing, so a cone takes its
    // vertices from polygon rings and not from line strings.
    GeoHurricaneObject::parseXMLElement(element, context);
    for (const GmlElement& child : children(element)) {
        if (child.name() == "COLOR") {
            // Replaces the default grey. An element with empty text still counts as a colour, and
            // color() then yields black at the cone's alpha.
            rawColor_ = child.text();
        } else if (child.name() == "gml:polygonProperty") {
            const GmlElement* polygon = child.child("gml:Polygon");
            if (!polygon) continue;
            // The inner ring is read first wherever it stands in the document, because both rings
            // share one vertex list and their order there is the only thing that tells them apart.
            if (const GmlElement* inner = polygon->child("gml:innerBoundaryIs")) parseGMLCoordinates(*inner);
            if (const GmlElement* outer = polygon->child("gml:outerBoundaryIs")) parseGMLCoordinates(*outer);
        }
    }
}

std::string GeoHurricaneConeObject::description() const {
    return uniqueObjectID() + ": " + std::to_string(trackArray().size()) + " points, color '" +
           rawColor_.value_or("(null)") + "'";
}

std::optional<platform::ui::Color> GeoHurricaneConeObject::color() const {
    // The member starts with a default text, so this happens only after setRawColor was given no
    // value.
    if (!rawColor_) return std::nullopt;
    // The text's leading hexadecimal digits; only the low 24 bits (red, green, blue) count, so
    // an eight-digit value's top byte and an overlong text's high digits are ignored.
    std::uint32_t value = 0;
    std::size_t i = 0;
    while (i < rawColor_->size() && std::isspace(static_cast<unsigned char>((*rawColor_)[i]))) ++i;
    // The index is at most the text's length here, which compare() accepts, so empty or blank text
    // does not throw.
    if (rawColor_->compare(i, 2, "0x") == 0 || rawColor_->compare(i, 2, "0X") == 0) i += 2;
    for (; i < rawColor_->size() && std::isxdigit(static_cast<unsigned char>((*rawColor_)[i])); ++i) {
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>((*rawColor_)[i])));
        // Each digit moves the earlier ones up four bits; bits pushed past the 32nd are dropped,
        // which is well defined for an unsigned value.
        value = (value << 4) | static_cast<std::uint32_t>(c <= '9' ? c - '0' : c - 'a' + 10);
    }
    // The default "ffafafaf" leaves afafaf, so each channel is 175 / 255, about 0.69. "0xFF8000"
    // gives red 1, green 128 / 255 (about 0.5) and blue 0.
    return platform::ui::Color::rgba(((value >> 16) & 0xff) / 255.0, ((value >> 8) & 0xff) / 255.0,
                                     (value & 0xff) / 255.0, kConeAlpha);
}

}  // namespace engine
