/*
 * Parses, copies and presents storm data as positions, tracks and cones that share a storm name
 * and ID. Each parser runs a base parser first and then walks the same children again for its own
 * tags. Positions choose their pictures from the storm type and from whether they are current.
 * Tracks and cones collect points through addLocation, which also maintains the bounds that
 * isInRect tests against the screen.
 */
#include "engine/geodata/GeoHurricaneObject.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "engine/geodata/GeoHurricanesInfoCell.hpp"
#include "engine/geodata/GmlCoordinates.hpp"
#include "engine/geodata/GmlElement.hpp"
#include "engine/services/KZJImage.hpp"
#include "platform/map/MapView.hpp"
#include "platform/ui/ImageView.hpp"

namespace engine {

namespace {

// One group of storm types that share a pair of pictures, one for a current position and one for a
// forecast position.
struct IconRow {
    std::initializer_list<const char*> stormTypes;
    const char* current;
    const char* forecast;
};

// No storm type appears in two rows, so the order of the rows does not affect imageName.
const IconRow kIcons[] = {
    {{"Tropical Storm", "Subtropical Storm"}, "TropicalStorm.png", "yellow.png"},
    {{"Tropical Depression"}, "Depression.png", "green.png"},
    {{"Hurricane", "Typhoon", "Cyclone"}, "Hurricane.png", "red.png"},
};

// Sums reserved capacity, not text length, for the size methods below.
std::size_t stringsSize(std::initializer_list<const std::string*> strings) {
    std::size_t total = 0;
    for (const auto* s : strings) total += s->capacity();
    return total;
}

}  // namespace

// ---- GeoHurricaneObject ----------------------------------------------------------------

void GeoHurricaneObject::copyToObject(GeoObject& target) const {
    KZJGeoObject::copyToObject(target);
    // A target of another type has received the base fields by now and gets nothing more.
    if (auto* object = dynamic_cast<GeoHurricaneObject*>(&target)) {
        object->stormName_ = stormName_;
        object->stormID_ = stormID_;
    }
}

std::size_t GeoHurricaneObject::size() const {
    return KZJGeoObject::size() + stringsSize({&stormName_, &stormID_});
}

void GeoHurricaneObject::parseXMLElement(const GmlElement& element, GeoObjectParsingContext& context) {
    // The base parser comes first, so the tags read here add to what it has set.
    KZJGeoObject::parseXMLElement(element, context);
    for (const GmlElement& child : children(element)) {
        if (child.name() == "STORM_NAME")
            stormName_ = child.text();
        else if (child.name() == "STORM_ID")
            stormID_ = child.text();
    }
}

// ---- GeoHurricanePositionObject --------------------------------------------------------

void GeoHurricanePositionObject::copyToObject(GeoObject& target) const {
    GeoHurricaneObject::copyToObject(target);
    if (auto* p = dynamic_cast<GeoHurricanePositionObject*>(&target)) {
        p->speed_ = speed_;
        p->maxWind_ = maxWind_;
        p->gusts_ = gusts_;
        p->pressure_ = pressure_;
        p->direction_ = direction_;
        p->validTime_ = validTime_;
        p->stormType_ = stormType_;
        p->strength_ = strength_;
        p->forecastTime_ = forecastTime_;
        p->nodeType_ = nodeType_;
    }
}

std::size_t GeoHurricanePositionObject::size() const {
    // Only the texts are added; the numeric members hold no separate storage.
    return GeoHurricaneObject::size() +
           stringsSize({&direction_, &validTime_, &stormType_, &strength_, &forecastTime_, &nodeType_});
}

void GeoHurricanePositionObject::parseXMLElement(const GmlElement& element, GeoObjectParsingContext& context) {
    GeoHurricaneObject::parseXMLElement(element, context);
    // STRENGTH and STORM_STRENGTH fill the same field, so if both occur the later one wins.
    // Unknown tags are ignored.
    for (const GmlElement& child : children(element)) {
        const std::string& name = child.name();
        if (name == "SPEED")
            speed_ = child.intValue();
        else if (name == "MAX_WINDS")
            maxWind_ = child.intValue();
        else if (name == "GUSTS")
            gusts_ = child.intValue();
        else if (name == "PRESSURE")
            pressure_ = child.intValue();
        else if (name == "DIRECTION")
            direction_ = child.text();
        else if (name == "VALID_TIME")
            validTime_ = child.text();
        else if (name == "STORM_TYPE")
            stormType_ = child.text();
        else if (name == "STRENGTH" || name == "STORM_STRENGTH")
            strength_ = child.text();
        else if (name == "FCST_TIME")
            forecastTime_ = child.text();
        else if (name == "POS_TYPE")
            nodeType_ = child.text();
    }
}

// Looks for an exact match of the storm type. "Typhoon" gives Hurricane.png for a current position
// and red.png for a forecast one; a type in no row, or an empty one, gives wx_86.png.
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
    // Other types, such as "Tropical Storm", are decided by position: a geoX() of 140 gives the
    // typhoon legend, while -75 and exactly 0 give the hurricane legend.
    return geoX() > 0 ? "Typhoon_Legend.png" : "Hurricane_Legend.png";
}

std::shared_ptr<platform::ui::Image> GeoHurricanePositionObject::formatedImage() const {
    return KZJImage::imageNamed(imageName());
}

std::shared_ptr<GeoObjectInfoCell> GeoHurricanePositionObject::createCalloutViewCell() {
    return GeoObjectInfoCell::create<GeoHurricanesInfoCell>(shared_from_this());
}

std::shared_ptr<platform::ui::View> GeoHurricanePositionObject::createCalloutLegend() const {
    return legendForImage(KZJImage::imageNamed(legendImageName()));
}

// ---- GeoHurricaneTrackObject -----------------------------------------------------------

void GeoHurricaneTrackObject::copyToObject(GeoObject& target) const {
    GeoHurricaneObject::copyToObject(target);
    // Going through addLocation updates the target's bounds along with its points. The points are
    // appended, so the target ends up with an equal track only if it started empty.
    if (auto* track = dynamic_cast<GeoHurricaneTrackObject*>(&target))
        for (const auto& location : trackArray_) track->addLocation(location);
}

std::size_t GeoHurricaneTrackObject::size() const {
    return GeoHurricaneObject::size() + trackArray_.capacity() * sizeof(Coordinate);
}

void GeoHurricaneTrackObject::parseXMLElement(const GmlElement& element, GeoObjectParsingContext& context) {
    GeoHurricaneObject::parseXMLElement(element, context);
    // Both nesting levels must be present; a property without a gml:LineString adds no points.
    for (const GmlElement& child : children(element))
        if (child.name() == "gml:lineStringProperty")
            if (const GmlElement* line = child.child("gml:LineString")) parseGMLCoordinates(*line);
}

// Points and bounds change together here, and isInRect relies on that. Adding latitude 25,
// longitude -80 and then 30, -75 gives latitudes 25 to 30 and longitudes -80 to -75.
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

// Tests the bounding box of the whole track, not its line, so a rectangle can match without any
// segment crossing it.
bool GeoHurricaneTrackObject::isInRect(const platform::ui::Rect& rect, const platform::map::MapView* mapView) const {
    // The initial bounds (latitude 360) lie outside every map; they are not converted.
    if (trackArray_.empty()) return false;
    // Without a map view both corners stay at the origin, and the test is then whether the
    // rectangle contains that point.
    platform::ui::Point a{0, 0}, b{0, 0};
    if (mapView) {
        // Two opposite corners are enough to span the box: highest latitude with lowest longitude,
        // and the reverse.
        a = mapView->convertCoordinateToPoint({maxLatitude_, minLongitude_}, mapView);
        b = mapView->convertCoordinateToPoint({minLatitude_, maxLongitude_}, mapView);
    }
    // Minimum and absolute difference keep the size non-negative whichever way the corners fall.
    // Corners (200, 50) and (120, 90) give origin (120, 50) and size 80 by 40.
    const platform::ui::Rect box{{std::min(a.x, b.x), std::min(a.y, b.y)},
                                 {std::fabs(b.x - a.x), std::fabs(b.y - a.y)}};
    // A one-point track gives a box without area, so it is tested as a point. A box with just one
    // zero side still goes to intersects.
    if (box.size.width == 0 && box.size.height == 0) return rect.contains(box.origin);
    return rect.intersects(box);
}

// ---- GeoHurricaneConeObject ------------------------------------------------------------

void GeoHurricaneConeObject::copyToObject(GeoObject& target) const {
    GeoHurricaneTrackObject::copyToObject(target);
    // The colour is copied as an optional, so a missing colour stays missing in the target.
    if (auto* cone = dynamic_cast<GeoHurricaneConeObject*>(&target)) cone->rawColor_ = rawColor_;
}

std::size_t GeoHurricaneConeObject::size() const {
    return GeoHurricaneTrackObject::size() + (rawColor_ ? rawColor_->capacity() : 0);
}

void GeoHurricaneConeObject::parseXMLElement(const GmlElement& element, GeoObjectParsingContext& context) {
    // Calls the storm parser directly and passes over the track's, so line strings are not read
    // for a cone; its points come from the polygon below.
    GeoHurricaneObject::parseXMLElement(element, context);
    for (const GmlElement& child : children(element)) {
        if (child.name() == "COLOR") {
            rawColor_ = child.text();
        } else if (child.name() == "gml:polygonProperty") {
            const GmlElement* polygon = child.child("gml:Polygon");
            if (!polygon) continue;
            // Both boundaries go into the same point list, inner points ahead of outer ones.
            // Either boundary may be absent.
            if (const GmlElement* inner = polygon->child("gml:innerBoundaryIs")) parseGMLCoordinates(*inner);
            if (const GmlElement* outer = polygon->child("gml:outerBoundaryIs")) parseGMLCoordinates(*outer);
        }
    }
}

std::string GeoHurricaneConeObject::description() const {
    return uniqueObjectID() + ": " + std::to_string(trackArray().size()) + " points, color '" +
           rawColor_.value_or("(null)") + "'";
}

// Gives no value when no COLOR was read. "0xFF8000" becomes red 1.0, green 128/255 and blue 0,
// with kConeAlpha as opacity. A text without leading hexadecimal digits leaves the value 0, which
// is black.
std::optional<platform::ui::Color> GeoHurricaneConeObject::color() const {
    if (!rawColor_) return std::nullopt;
    // The text's leading hexadecimal digits; only the low 24 bits (red, green, blue) count, so
    // an eight-digit value's top byte and an overlong text's high digits are ignored.
    std::uint32_t value = 0;
    std::size_t i = 0;
    while (i < rawColor_->size() && std::isspace(static_cast<unsigned char>((*rawColor_)[i]))) ++i;
    // i is at most the text's length, which compare accepts, and a shorter remainder simply does
    // not match. A lone "0" is therefore read as a digit.
    if (rawColor_->compare(i, 2, "0x") == 0 || rawColor_->compare(i, 2, "0X") == 0) i += 2;
    for (; i < rawColor_->size() && std::isxdigit(static_cast<unsigned char>((*rawColor_)[i])); ++i) {
        // Lower case leaves two ranges to convert: "7" becomes 7 and "C" becomes 12. The cast to
        // unsigned char is needed because a negative argument is undefined for these functions.
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>((*rawColor_)[i])));
        // Each digit moves the earlier ones up four bits. The value is unsigned, so digits pushed
        // out of the top are dropped with defined behaviour.
        value = (value << 4) | static_cast<std::uint32_t>(c <= '9' ? c - '0' : c - 'a' + 10);
    }
    return platform::ui::Color::rgba(((value >> 16) & 0xff) / 255.0, ((value >> 8) & 0xff) / 255.0,
                                     (value & 0xff) / 255.0, kConeAlpha);
}

}  // namespace engine
