#pragma once

#include <cmath>
#include <string>

#include "engine/geodata/objects/GeoFieldRules.hpp"
#include "engine/geodata/objects/KZJGeoObject.hpp"
#include "platform/foundation/Date.hpp"
#include "platform/ui/Color.hpp"

namespace engine {

/// A thunderstorm cell (geo type 2): severity, height, motion and valid time. Cells sort
/// most severe first, newest first within a severity.
class GeoStormCellObject : public GeoValue<GeoStormCellObject, KZJGeoObject> {
public:
    const char* className() const override { return "GeoStormCellObject"; }
    /// The family's fields, by the element that sets each.
    static const GeoFieldTable<GeoStormCellObject>& fieldRules();
    std::string rootXMLTag() const override { return "STORM_CELL"; }
    void parseXMLElement(const GmlElement& element, GeoObjectParsingContext& context) override;
    std::string description() const override;
    std::string uniqueObjectID() const override { return "Storm Cell"; }
    std::shared_ptr<platform::ui::Image> formatedImage(const KZJStationResources& resources) const override;
    bool isCalloutSupported() const override { return true; }
    std::shared_ptr<GeoObjectInfoCell> createCalloutViewCell(const GeoCalloutSettings& settings) override;
    std::shared_ptr<platform::ui::View> createCalloutLegend(const KZJStationResources& resources) const override;
    int compareToObject(const GeoObject& other) const override;
    /// A time that is not a number has no place in the order.
    bool ordersByKey() const override { return std::isfinite(validTime_); }

    double validTime() const { return validTime_; }
    void setValidTime(double v) { validTime_ = v; }
    platform::Date validDate() const { return platform::dateFromSecondsSince1970(validTime_); }
    float height() const { return height_; }
    void setHeight(float v) { height_ = v; }
    /// The heading in degrees, 0 north, clockwise.
    std::int32_t direction() const { return direction_; }
    void setDirection(std::int32_t v) { direction_ = v; }
    float speed() const { return speed_; }
    void setSpeed(float v) { speed_ = v; }
    std::int32_t severity() const { return severity_; }
    void setSeverity(std::int32_t v) { severity_ = v; }
    const std::string& stormId() const { return stormId_; }
    void setStormId(std::string v) { stormId_ = std::move(v); }

    /// The icon of the severity; an error for a code outside the table.
    platform::Result<std::string> imageName() const;
    /// The colour of the severity; white (logged) for a code outside the table.
    platform::ui::Color severityColor() const;
    float pixelArrowLengthForMapSize(float mapSize) const;
    float pixelConeLengthForMapSize(float mapSize) const;

private:
    double validTime_ = 0;
    float height_ = 0;
    std::int32_t direction_ = 0;
    float speed_ = 0;
    std::int32_t severity_ = 0;
    std::string stormId_;
};

}  // namespace engine
