#pragma once

#include <string>

#include "engine/geodata/objects/GeoFieldRules.hpp"
#include "engine/geodata/objects/GeoObject.hpp"
#include "engine/geodata/objects/KZJAreaObject.hpp"

namespace engine {

/// A temporary flight restriction (geo type 16): a polygon, or a circle around a point with
/// a radius in nautical miles. The overlay's categories are the kinds (0 security kinds,
/// 1 stadium, 2 other); a restriction shows only while its kind is selected.
class GeoTFRsObject : public GeoValue<GeoTFRsObject, KZJAreaObject> {
public:
    /// The radius in nautical miles of a circle whose own radius is missing or not positive.
    static constexpr float kDefaultRadiusNM = 3.0f;

    const char* className() const override { return "GeoTFRsObject"; }
    /// The family's fields, by the element that sets each.
    static const GeoFieldTable<GeoTFRsObject>& fieldRules();
    void parseXMLElement(const GmlElement& element, GeoObjectParsingContext& context) override;
    std::string uniqueObjectID() const override { return "TFR object"; }
    std::shared_ptr<GeoObjectInfoCell> createCalloutViewCell(const GeoCalloutSettings& settings) override;
    bool isCalloutSupported() const override { return true; }
    bool isVisible(const KZJOverlay* overlay) const override;

    void parseTFRTag(const GmlElement& tfr, GeoObjectParsingContext& context);

    const std::string& reportType() const { return reportType_; }
    /// Keeps the text and sets the kind from its upper-cased form: "SECURITY", "SPECIAL
    /// SECURITY", "PRESIDENTIAL" and "VIP" 0, "STADIUM" 1, anything else 2.
    void setReportType(std::string v);
    const std::string& location() const { return location_; }
    void setLocation(std::string v) { location_ = std::move(v); }
    const std::string& tfrId() const { return tfrId_; }
    void setTfrId(std::string v) { tfrId_ = std::move(v); }
    const std::string& startTime() const { return startTime_; }
    void setStartTime(std::string v) { startTime_ = std::move(v); }
    const std::string& altitude() const { return altitude_; }
    void setAltitude(std::string v) { altitude_ = std::move(v); }
    /// Nautical miles, as the feed gives it.
    float radius() const { return radius_; }
    void setRadius(float v) { radius_ = v; }
    /// The circle's radius in kilometres; 0 without a RADIUS element.
    float radiusInKms() const { return radiusInKms_; }
    void setRadiusInKms(float v) { radiusInKms_ = v; }
    bool isPolygon() const { return isPolygon_; }
    void setIsPolygon(bool v) { isPolygon_ = v; }
    /// -1 until a report type is set.
    std::int32_t tfrType() const { return tfrType_; }

private:
    std::string reportType_, location_, tfrId_, startTime_, altitude_;
    float radius_ = 0;
    float radiusInKms_ = 0;
    bool isPolygon_ = false;
    std::int32_t tfrType_ = -1;
};

}  // namespace engine
