#pragma once

#include <span>

#include <optional>
#include <string>
#include <vector>

#include "engine/geodata/objects/GeoFieldRules.hpp"
#include "engine/geodata/objects/GeoValueFields.hpp"
#include "engine/geodata/objects/KZJGeoObject.hpp"
#include "platform/map/MapGeometry.hpp"

namespace engine {

/// An oceanic air route of the "NAT" or "PACOT" system (geo type 24), read from "Track"
/// features: an eastbound or westbound line of way points with its validity, flight levels
/// and remarks. A track that crosses the 180th meridian is split by the reader into two
/// objects there (`splitObject`), so no segment jumps across the map. The overlay's
/// categories are the object types (system and direction).
class GeoOceanTrackObject : public GeoValue<GeoOceanTrackObject, KZJGeoObject> {
public:
    using Coordinate = platform::map::LocationCoordinate2D;
    static constexpr float kMaxLatitude = 89.999f;
    /// Whole degrees of longitude between neighbouring points from which a segment is taken
    /// as crossing the 180th meridian.
    static constexpr std::int32_t kCrossingJump = 181;
    /// The object type before it is known, or for a system or direction outside the codes.
    static constexpr std::int32_t kUnknownType = 4;

    const char* className() const override { return "GeoOceanTrackObject"; }
    std::size_t size() const override;
    /// The family's fields, by the element that sets each.
    static const GeoFieldTable<GeoOceanTrackObject>& fieldRules();
    std::string rootXMLTag() const override { return "Track"; }
    void parseXMLElement(const GmlElement& element, GeoObjectParsingContext& context) override;
    std::string uniqueObjectID() const override { return "Ocean Track"; }
    std::string styleKey() const { return "Ocean Track"; }
    std::shared_ptr<GeoObjectInfoCell> createCalloutViewCell(const GeoCalloutSettings& settings) override;
    /// Shown only while the configured overlay 24 has the category of `objectType` selected.
    bool isVisible(const KZJOverlay* overlay) const override;

    /// Reads the line under a "gml:lineStringProperty": the text split at single blanks and
    /// commas (the element's separators are not read), latitudes limited to +-89.999.
    void parseLineStringPropertiesTag(const GmlElement& property);
    /// Cuts the line where it crosses the 180th meridian: the receiver keeps the first part,
    /// the answer (a copy with every text) holds the second.
    std::shared_ptr<GeoOceanTrackObject> splitObject();
    /// The point of the straight line (in degrees) from `p` to `q` at `longitude`.
    static Coordinate pointOnLineFromLocation(const Coordinate& p, const Coordinate& q, double longitude);

    /// Where the title is written: the one set, else the middle of the segment that holds
    /// the half-way point of the line; none for a line of fewer than two points.
    std::optional<Coordinate> labelLocation() const;
    void setLabelLocation(std::optional<Coordinate> v) { labelLocation_ = v; }
    /// 0 NAT east, 1 NAT west, 2 PACOT east, 3 PACOT west, 4 otherwise.
    std::int32_t objectType() const;
    /// "<system> <direction> <id>", e.g. "NAT West C".
    std::string title() const;
    bool isObjectCrossEdge() const { return isObjectCrossEdge_.value(); }
    const std::vector<Coordinate>& coordinates() const { return coordinates_; }
    void setCoordinates(std::vector<Coordinate> v) { coordinates_ = std::move(v); }

    const std::string& trackID() const { return trackID_; }
    void setTrackID(std::string v) { trackID_ = std::move(v); }
    const std::string& featureID() const { return featureID_; }
    const std::string& startTime() const { return startTime_; }
    void setStartTime(std::string v) { startTime_ = std::move(v); }
    const std::string& endTime() const { return endTime_; }
    void setEndTime(std::string v) { endTime_ = std::move(v); }
    const std::string& referenceTime() const { return referenceTime_; }
    void setReferenceTime(std::string v) { referenceTime_ = std::move(v); }
    const std::string& flightLevels() const { return flightLevels_; }
    void setFlightLevels(std::string v) { flightLevels_ = std::move(v); }
    /// "1" eastbound, "2" westbound.
    const std::string& direction() const { return direction_; }
    void setDirection(std::string v) { direction_ = std::move(v); }
    const std::string& data() const { return data_; }
    void setData(std::string v) { data_ = std::move(v); }
    /// "1" NAT, "2" PACOT.
    const std::string& trackType() const { return trackType_; }
    void setTrackType(std::string v) { trackType_ = std::move(v); }
    const std::string& waypoints() const { return waypoints_; }
    void setWaypoints(std::string v) { waypoints_ = std::move(v); }
    const std::string& remarks() const { return remarks_; }
    void setRemarks(std::string v) { remarks_ = std::move(v); }
    const std::string& groupRemarks() const { return groupRemarks_; }
    const std::string& misc() const { return misc_; }
    void setMisc(std::string v) { misc_ = std::move(v); }
    const std::string& lineString() const { return lineString_; }
    const std::string& lineStringProperty() const { return lineStringProperty_; }

private:
    std::string trackID_, featureID_, startTime_, endTime_, referenceTime_, flightLevels_, direction_, data_,
        trackType_, waypoints_, remarks_, groupRemarks_, misc_, lineString_, lineStringProperty_;
    std::vector<Coordinate> coordinates_;
    // Both belong to the track as read: the part a split copies off finds its own.
    Uncopied<std::optional<Coordinate>> labelLocation_;
    Uncopied<bool> isObjectCrossEdge_{false};
};

}  // namespace engine
