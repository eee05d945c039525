/*
 * Reads oceanic tracks, cuts their lines at the 180th meridian and answers what the map needs to
 * draw, filter and label them. parseXMLElement runs the base class's reading and then the field
 * table, whose special rule fills coordinates_ and marks a line that crosses the meridian.
 * splitObject divides those coordinates between the receiver and a copy, and labelLocation
 * measures whatever line the object then holds. The codes read into trackType_ and direction_
 * drive both the title and the object type, which isVisible looks up among the overlay's selected
 * categories.
 */
#include "engine/geodata/families/GeoOceanTrackObject.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/foundation/layers/KZJOverlay.hpp"
#include "engine/geodata/families/GeoAviationInfoCells.hpp"
#include "engine/geodata/gml/GeoObjectParsingContext.hpp"
#include "engine/geodata/gml/GmlCoordinates.hpp"
#include "engine/geodata/objects/GeoCalloutSettings.hpp"
#include "engine/geodata/objects/GeoParsingHelpers.hpp"
#include "platform/location/Coordinate.hpp"

namespace engine {

const GeoFieldTable<GeoOceanTrackObject>& GeoOceanTrackObject::fieldRules() {
    using Rules = GeoFieldTable<GeoOceanTrackObject>;
    // Built on the first call and shared by all tracks afterwards. The line needs a special rule
    // because its points lie in nested elements, whereas the text rules each fill one string
    // member.
    static const Rules rules{
        Rules::text<&GeoOceanTrackObject::trackID_>("TrackID"),
        Rules::text<&GeoOceanTrackObject::featureID_>("FeatureID"),
        Rules::text<&GeoOceanTrackObject::startTime_>("StartTime"),
        Rules::text<&GeoOceanTrackObject::endTime_>("EndTime"),
        Rules::text<&GeoOceanTrackObject::referenceTime_>("ReferenceTime"),
        Rules::text<&GeoOceanTrackObject::flightLevels_>("FlightLevels"),
        Rules::text<&GeoOceanTrackObject::direction_>("Direction"),
        Rules::text<&GeoOceanTrackObject::data_>("Data"),
        Rules::text<&GeoOceanTrackObject::trackType_>("Type"),
        Rules::text<&GeoOceanTrackObject::waypoints_>("Waypoints"),
        Rules::text<&GeoOceanTrackObject::remarks_>("Remarks"),
        Rules::text<&GeoOceanTrackObject::groupRemarks_>("GroupRemarks"),
        Rules::text<&GeoOceanTrackObject::misc_>("Misc"),
        Rules::text<&GeoOceanTrackObject::lineString_>("gml:LineString"),
        Rules::special("gml:lineStringProperty",
                       [](GeoOceanTrackObject& track, const GmlElement& child, GeoObjectParsingContext&) {
                           track.parseLineStringPropertiesTag(child);
                       }),
    };
    return rules;
}

std::size_t GeoOceanTrackObject::size() const {
    // `lineStringProperty` is set by no element: only its copies hold it.
    return KZJGeoObject::size() + coordinates_.capacity() * sizeof(Coordinate) + fieldRules().heapBytes(*this) +
           lineStringProperty_.capacity();
}

void GeoOceanTrackObject::parseXMLElement(const GmlElement& element, GeoObjectParsingContext& context) {
    KZJGeoObject::parseXMLElement(element, context);
    fieldRules().readChildren(*this, element, context);
}

void GeoOceanTrackObject::parseLineStringPropertiesTag(const GmlElement& property) {
    // Cleared before the search, so a property without coordinates leaves an empty line and a
    // repeated one replaces the earlier points.
    coordinates_.clear();
    const GmlElement* coordinates = nullptr;
    // The search goes down through first children only: a "gml:coordinates" that follows a sibling
    // at its level is not found.
    for (const GmlElement* e = property.firstChild(); e && !coordinates; e = e->firstChild())
        if (e->name() == "gml:coordinates") coordinates = e;
    if (!coordinates) return;
    readGmlTuples(*coordinates, kGmlValueSeparator, kGmlTupleSeparator, [this](double latitude, double longitude) {
        // Only the latitude is limited; the longitude is kept as read, since the crossing test
        // below works on the difference between neighbours.
        const Coordinate point{std::clamp(latitude, double(-kMaxLatitude), double(kMaxLatitude)), longitude};
        // The test has to come before push_back, while back() is still the previous point. From
        // 179 to -179 the difference is -358, which counts as a crossing; a difference of 180.9
        // truncates to 180 and does not.
        if (!coordinates_.empty() &&
            std::abs(truncatedInt(point.longitude - coordinates_.back().longitude)) >= kCrossingJump)
            isObjectCrossEdge_ = true;
        coordinates_.push_back(point);
    });
}

GeoOceanTrackObject::Coordinate GeoOceanTrackObject::pointOnLineFromLocation(const Coordinate& p, const Coordinate& q,
                                                                             double longitude) {
    double latitude = 0;
    // The two equal cases are taken out first because each would lead to a division by zero: equal
    // latitudes when computing s, equal longitudes when dividing by s, which would be 0.
    if (p.latitude == q.latitude) {
        latitude = p.latitude;
    } else if (p.longitude == q.longitude) {
        latitude = q.latitude;
    } else {
        // The line is written as longitude = s * latitude + b and solved for latitude. For p =
        // (50, 170), q = (52, 190) and longitude 180: s = 10, b = -330, and the latitude is (180 +
        // 330) / 10 = 51.
        const double s = (p.longitude - q.longitude) / (p.latitude - q.latitude);
        const double b = p.longitude - s * p.latitude;
        latitude = (longitude - b) / s;
    }
    return {latitude, longitude};
}

std::shared_ptr<GeoOceanTrackObject> GeoOceanTrackObject::splitObject() {
    // The copy is taken for its texts; its coordinates are replaced at the end. Without a crossing
    // the receiver keeps the whole line and the answer has no points.
    auto second = std::static_pointer_cast<GeoOceanTrackObject>(copy());
    std::vector<Coordinate> first, rest;
    std::vector<Coordinate>* current = &first;
    for (std::size_t i = 0; i < coordinates_.size(); ++i) {
        const Coordinate& a = coordinates_[i];
        if (i == 0) {
            first.push_back(a);
            continue;
        }
        // Never empty: the second part begins with its crossing point before it is current.
        const Coordinate d = current->back();
        if (std::abs(truncatedInt(a.longitude - d.longitude)) < kCrossingJump) {
            current->push_back(a);
            continue;
        }
        Coordinate onEdge, onOtherEdge;
        // The sign of the new point's longitude tells which side the line arrives on. The point is
        // shifted by 360 to continue from d without a jump, and the edge is met there. From (50,
        // 170) to (52, -170) the point becomes (52, 190), the first part ends at (51, 180) and the
        // second begins at (51, -180).
        if (a.longitude > 0) {
            onEdge = pointOnLineFromLocation(d, {a.latitude, a.longitude - 360}, -180);
            onOtherEdge = {onEdge.latitude, onEdge.longitude + 360};
        } else {
            onEdge = pointOnLineFromLocation(d, {a.latitude, a.longitude + 360}, 180);
            onOtherEdge = {onEdge.latitude, onEdge.longitude - 360};
        }
        first.push_back(onEdge);
        rest.push_back(onOtherEdge);
        current = &rest;
        rest.push_back(a);
    }
    // Replaced only after the loop, because the loop reads its points by reference from
    // coordinates_.
    coordinates_ = std::move(first);
    second->coordinates_ = std::move(rest);
    return second;
}

std::optional<GeoOceanTrackObject::Coordinate> GeoOceanTrackObject::labelLocation() const {
    if (labelLocation_.value()) return labelLocation_.value();
    auto km = [](const Coordinate& a, const Coordinate& b) {
        return platform::location::distanceBetween({a.latitude, a.longitude}, {b.latitude, b.longitude}) / 1000;
    };
    double half = 0;
    // The first pass sums the line's length in kilometres, the second walks it again until more
    // than half is behind. Segments of 100 and 300 give a half of 200, so the label goes to the
    // middle of the second. A line whose points all coincide has length 0, never passes the half
    // and gets no label.
    for (std::size_t i = 1; i < coordinates_.size(); ++i) half += km(coordinates_[i - 1], coordinates_[i]);
    half *= 0.5;
    double walked = 0;
    for (std::size_t i = 1; i < coordinates_.size(); ++i) {
        walked += km(coordinates_[i - 1], coordinates_[i]);
        // The plain average needs a segment that does not cross the 180th meridian: 179 and -179
        // would average to 0.
        if (walked > half)
            return Coordinate{(coordinates_[i - 1].latitude + coordinates_[i].latitude) / 2,
                              (coordinates_[i - 1].longitude + coordinates_[i].longitude) / 2};
    }
    return std::nullopt;
}

std::int32_t GeoOceanTrackObject::objectType() const {
    const bool nat = trackType_ == "1", pacot = trackType_ == "2";
    const bool east = direction_ == "1", west = direction_ == "2";
    if (!(nat || pacot) || !(east || west)) return kUnknownType;
    // The system gives 0 or 2 and the direction adds 0 or 1, so PACOT west is 2 + 1 = 3. These
    // numbers are also the overlay's category numbers and must stay in step with them.
    return (pacot ? 2 : 0) + (west ? 1 : 0);
}

std::string GeoOceanTrackObject::title() const {
    const char* system = trackType_ == "1" ? "NAT" : trackType_ == "2" ? "PACOT" : "";
    const char* way = direction_ == "1" ? "East" : direction_ == "2" ? "West" : "";
    // Both blanks are written even when a code is unknown: a track "C" with an unknown type and
    // direction "1" gives " East C".
    return std::string(system) + " " + way + " " + trackID_;
}

bool GeoOceanTrackObject::isVisible(const KZJOverlay* overlay) const {
    if (!KZJGeoObject::isVisible(overlay)) return false;
    // A null overlay hides the track. A track of unknown type is looked up as category 4 like the
    // others.
    return overlay && overlay->categoryIsSelected(objectType());
}

std::shared_ptr<GeoObjectInfoCell> GeoOceanTrackObject::createCalloutViewCell(const GeoCalloutSettings&) {
    return GeoObjectInfoCell::create<GeoOceanTrackInfoCell>(shared_from_this());
}

}  // namespace engine
