#pragma once

#include <string>

#include "engine/geodata/objects/GeoFieldRules.hpp"
#include "engine/geodata/objects/KZJGeoObject.hpp"

namespace engine {

/// An airport's latest weather report (geo type 14), read from "METAR" features: wind,
/// gusts, visibility, ceiling and the flight category that picks the airport's marker.
class GeoMETARsObject : public GeoValue<GeoMETARsObject, KZJGeoObject> {
public:
    enum FlightRule : std::int32_t { kCAT1 = 0, kIFR = 1, kLIFR = 2, kMVFR = 3, kUnknown = 4, kVFR = 5 };
    /// Metres per second to knots, as the feed's speeds are converted.
    static constexpr float kKnotsPerMetrePerSecond = 1.9438444f;

    const char* className() const override { return "GeoMETARsObject"; }
    /// The family's fields, by the element that sets each.
    static const GeoFieldTable<GeoMETARsObject>& fieldRules();
    std::string rootXMLTag() const override { return "METAR"; }
    void parseXMLElement(const GmlElement& element, GeoObjectParsingContext& context) override;
    std::string uniqueObjectID() const override { return "METAR Object"; }
    std::shared_ptr<GeoObjectInfoCell> createCalloutViewCell(const GeoCalloutSettings& settings) override;
    bool isCalloutSupported() const override { return true; }

    /// Sets `flightRule` from `flightRuleString` (exact comparison; 4 for anything else).
    void parseFlightRule();
    /// Knots from a speed text in metres per second, truncated towards zero.
    static std::int32_t knotsFromMetresPerSecondText(std::string_view text);

    /// The observation time: the feed's text up to its first "+".
    const std::string& validTime() const { return validTime_; }
    void setValidTime(std::string v) { validTime_ = std::move(v); }
    const std::string& icaoSiteId() const { return icaoSiteId_; }
    void setIcaoSiteId(std::string v) { icaoSiteId_ = std::move(v); }
    std::int32_t windDirDeg() const { return windDirDeg_; }
    void setWindDirDeg(std::int32_t v) { windDirDeg_ = v; }
    std::int32_t windKnots() const { return windKnots_; }
    void setWindKnots(std::int32_t v) { windKnots_ = v; }
    std::int32_t gustsKnots() const { return gustsKnots_; }
    void setGustsKnots(std::int32_t v) { gustsKnots_ = v; }
    float visibilityM() const { return visibilityM_; }
    void setVisibilityM(float v) { visibilityM_ = v; }
    std::int32_t ceilingFt() const { return ceilingFt_; }
    void setCeilingFt(std::int32_t v) { ceilingFt_ = v; }
    /// The raw report text.
    const std::string& data() const { return data_; }
    void setData(std::string v) { data_ = std::move(v); }
    const std::string& flightRuleString() const { return flightRuleString_; }
    void setFlightRuleString(std::string v) { flightRuleString_ = std::move(v); }
    std::int32_t flightRule() const { return flightRule_; }
    void setFlightRule(std::int32_t v) { flightRule_ = v; }

private:
    std::string validTime_;
    std::string icaoSiteId_;
    std::int32_t windDirDeg_ = 0;
    std::int32_t windKnots_ = 0;
    std::int32_t gustsKnots_ = 0;
    float visibilityM_ = 0;
    std::int32_t ceilingFt_ = 0;
    std::string data_;
    std::string flightRuleString_;
    std::int32_t flightRule_ = kUnknown;
};

}  // namespace engine
