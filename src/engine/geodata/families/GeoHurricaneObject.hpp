#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/geodata/objects/GeoFieldRules.hpp"
#include "engine/geodata/objects/KZJGeoObject.hpp"
#include "platform/map/MapGeometry.hpp"
#include "platform/ui/Color.hpp"

namespace engine {

/// The base of the tropical-cyclone features (geo type 7): the storm's name and id.
class GeoHurricaneObject : public GeoValue<GeoHurricaneObject, KZJGeoObject> {
public:
    const char* className() const override { return "GeoHurricaneObject"; }
    /// The family's fields, by the element that sets each.
    static const GeoFieldTable<GeoHurricaneObject>& fieldRules();
    void parseXMLElement(const GmlElement& element, GeoObjectParsingContext& context) override;
    std::string uniqueObjectID() const override { return "Hurricane Object"; }

    const std::string& stormName() const { return stormName_; }
    void setStormName(std::string v) { stormName_ = std::move(v); }
    const std::string& stormID() const { return stormID_; }
    void setStormID(std::string v) { stormID_ = std::move(v); }

private:
    std::string stormName_;
    std::string stormID_;
};

/// A current or forecast position of a cyclone, drawn as an icon by its storm type.
class GeoHurricanePositionObject : public GeoValue<GeoHurricanePositionObject, GeoHurricaneObject> {
public:
    const char* className() const override { return "GeoHurricanePositionObject"; }
    /// The family's fields, by the element that sets each.
    static const GeoFieldTable<GeoHurricanePositionObject>& fieldRules();
    std::string rootXMLTag() const override { return "STORM_POSITION"; }
    void parseXMLElement(const GmlElement& element, GeoObjectParsingContext& context) override;
    std::string uniqueObjectID() const override { return "Hurricane Position"; }
    std::shared_ptr<platform::ui::Image> formatedImage(const KZJStationResources& resources) const override;
    std::shared_ptr<platform::ui::View> createCalloutLegend(const KZJStationResources& resources) const override;
    bool isCalloutSupported() const override { return true; }
    std::shared_ptr<GeoObjectInfoCell> createCalloutViewCell(const GeoCalloutSettings& settings) override;

    bool isCurrent() const { return nodeType_ == "CURRENT"; }
    bool isHurricane() const { return stormType_ == "Hurricane" || stormType_ == "Typhoon" || stormType_ == "Cyclone"; }
    bool isTropicalStorm() const { return stormType_ == "Tropical Storm"; }
    bool isTropicalDepression() const { return stormType_ == "Tropical Depression"; }
    /// The icon by storm type and whether the position is the current one.
    std::string imageName() const;
    /// The callout legend image's name by storm type (and hemisphere for other types).
    std::string legendImageName() const;

    std::int32_t speed() const { return speed_; }
    std::int32_t maxWind() const { return maxWind_; }
    std::int32_t gusts() const { return gusts_; }
    std::int32_t pressure() const { return pressure_; }
    const std::string& direction() const { return direction_; }
    const std::string& validTime() const { return validTime_; }
    const std::string& stormType() const { return stormType_; }
    void setStormType(std::string v) { stormType_ = std::move(v); }
    const std::string& strength() const { return strength_; }
    const std::string& forecastTime() const { return forecastTime_; }
    const std::string& nodeType() const { return nodeType_; }
    void setNodeType(std::string v) { nodeType_ = std::move(v); }

private:
    std::int32_t speed_ = 0;
    std::int32_t maxWind_ = 0;
    std::int32_t gusts_ = 0;
    std::int32_t pressure_ = 0;
    std::string direction_;
    std::string validTime_;
    std::string stormType_;
    std::string strength_;
    std::string forecastTime_;
    std::string nodeType_;
};

/// A cyclone's track line, with the bounds of its vertices.
class GeoHurricaneTrackObject : public GeoValue<GeoHurricaneTrackObject, GeoHurricaneObject> {
public:
    using Coordinate = platform::map::LocationCoordinate2D;

    const char* className() const override { return "GeoHurricaneTrackObject"; }
    std::size_t size() const override;
    std::string rootXMLTag() const override { return "STORM_TRACK"; }
    void parseXMLElement(const GmlElement& element, GeoObjectParsingContext& context) override;
    std::string uniqueObjectID() const override { return "Hurricane Track"; }
    bool isSingleGeoPoint() const override { return false; }
    /// Whether the bounds, converted by the map view, meet `rect`. A track without vertices
    /// keeps bounds outside every map.
    bool isInRect(const platform::ui::Rect& rect, const platform::map::MapView* mapView) const override;

    const std::vector<Coordinate>& trackArray() const { return trackArray_; }
    /// Appends the vertex and widens the bounds.
    void addLocation(const Coordinate& location);
    /// Adds the vertices of the coordinate list under `element` (no closing vertex).
    void parseGMLCoordinates(const GmlElement& element);
    double minLongitude() const { return minLongitude_; }
    double maxLongitude() const { return maxLongitude_; }
    double minLatitude() const { return minLatitude_; }
    double maxLatitude() const { return maxLatitude_; }

private:
    std::vector<Coordinate> trackArray_;
    double minLongitude_ = 360;
    double maxLongitude_ = -360;
    double minLatitude_ = 360;
    double maxLatitude_ = -360;
};

/// One side of a forecast cone as read, or the cone the manager joins from two sides: a
/// polygon (inner ring first) and its colour.
class GeoHurricaneConeObject : public GeoValue<GeoHurricaneConeObject, GeoHurricaneTrackObject> {
public:
    static constexpr double kConeAlpha = 0.6;

    const char* className() const override { return "GeoHurricaneConeObject"; }
    std::size_t size() const override;
    std::string rootXMLTag() const override { return "FORECAST_CONE"; }
    void parseXMLElement(const GmlElement& element, GeoObjectParsingContext& context) override;
    std::string uniqueObjectID() const override { return "Hurricane Cone"; }
    std::string description() const override;

    const std::optional<std::string>& rawColor() const { return rawColor_; }
    void setRawColor(std::optional<std::string> v) { rawColor_ = std::move(v); }
    /// The colour of the hexadecimal `rawColor` (its low 24 bits) at alpha 0.6; none
    /// without a colour text.
    std::optional<platform::ui::Color> color() const;

private:
    std::optional<std::string> rawColor_ = std::string("ffafafaf");
};

/// A wind-band area of a cyclone; read from a STORM_TRACK element.
class GeoHurricaneWindObject : public GeoValue<GeoHurricaneWindObject, GeoHurricaneTrackObject> {
public:
    const char* className() const override { return "GeoHurricaneWindObject"; }
    std::string uniqueObjectID() const override { return "Hurricane Wind"; }
};

}  // namespace engine
