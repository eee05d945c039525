#pragma once

#include <string>

#include "engine/geodata/objects/KZJGeoObject.hpp"

namespace engine {

/// A way point of a flight route (geo type 8), drawn by the flight-route drawer. The class
/// names no document element, so a flight-route document yields no positions: they exist
/// only when made and filled through the accessors.
class GeoFlightRoutePositionObject : public GeoValue<GeoFlightRoutePositionObject, KZJGeoObject> {
public:
    const char* className() const override { return "GeoFlightRoutePositionObject"; }
    std::size_t size() const override {
        return KZJGeoObject::size() + fullName_.capacity() + pointType_.capacity() + label_.capacity();
    }
    std::string uniqueObjectID() const override { return "Flight Route Position Object"; }
    std::uint32_t minPixelDistanceBetweenObjects() const override { return 5; }

    const std::string& fullName() const { return fullName_; }
    void setFullName(std::string v) { fullName_ = std::move(v); }
    /// The position's place in the route.
    std::uint32_t sequenceNumber() const { return sequenceNumber_; }
    void setSequenceNumber(std::uint32_t v) { sequenceNumber_ = v; }
    const std::string& pointType() const { return pointType_; }
    void setPointType(std::string v) { pointType_ = std::move(v); }
    const std::string& label() const { return label_; }
    void setLabel(std::string v) { label_ = std::move(v); }
    /// A point of a great-circle arc between two way points: joined, but not marked.
    bool isGreatCircleArcObject() const { return isGreatCircleArcObject_; }
    void setIsGreatCircleArcObject(bool v) { isGreatCircleArcObject_ = v; }

private:
    std::string fullName_;
    std::uint32_t sequenceNumber_ = 0;
    std::string pointType_;
    std::string label_;
    bool isGreatCircleArcObject_ = false;
};

}  // namespace engine
