#pragma once

#include <optional>
#include <string>

#include "engine/geodata/objects/GeoFieldRules.hpp"
#include "engine/geodata/objects/KZJGeoObject.hpp"
#include "platform/ui/Color.hpp"

namespace engine {

/// A turbulence report made by an aircraft in flight (geo type 21), read from "TAPS"
/// features: position, flight level, aircraft type, wind, temperature, the EDR and RMSG
/// measures and a ride value. The overlay's categories hide reports by report type (1 to 3)
/// and by ride value (10 to 15).
class GeoTAPSObject : public GeoValue<GeoTAPSObject, KZJGeoObject> {
public:
    enum RideValue : std::int32_t {
        kNoTurbulence = 10,
        kSmooth = 11,
        kRideQuality = 12,
        kLight = 13,
        kModerate = 14,
        kSevere = 15,
    };
    enum ReportType : std::int32_t { kAveraged = 1, kOnce = 2, kOther = 3 };

    const char* className() const override { return "GeoTAPSObject"; }
    /// The family's fields, by the element that sets each.
    static const GeoFieldTable<GeoTAPSObject>& fieldRules();
    std::string rootXMLTag() const override { return "TAPS"; }
    void parseXMLElement(const GmlElement& element, GeoObjectParsingContext& context) override;
    std::string uniqueObjectID() const override { return "TAPS object"; }
    std::shared_ptr<GeoObjectInfoCell> createCalloutViewCell(const GeoCalloutSettings& settings) override;
    bool isCalloutSupported() const override { return true; }
    /// Shown only while the configured overlay 21 has both the report type's and the ride
    /// value's categories selected.
    bool isVisible(const KZJOverlay* overlay) const override;

    /// The text of a ride value (empty for 10), none for a code outside 10 to 15.
    static std::optional<std::string> getRideValueStringWithValue(std::int32_t code);
    /// The ride value of an element text; 10 for any text but the five known ones.
    static std::int32_t rideValueForText(std::string_view text);
    /// The callout colour of a ride value; none outside 10 to 15.
    static std::optional<platform::ui::Color> colorForRideValue(std::int32_t code);

    const std::string& observedTime() const { return observedTime_; }
    void setObservedTime(std::string v) { observedTime_ = std::move(v); }
    const std::string& aircraftTypeID() const { return aircraftTypeID_; }
    void setAircraftTypeID(std::string v) { aircraftTypeID_ = std::move(v); }
    /// -1 when not reported.
    std::int32_t flightLevel() const { return flightLevel_; }
    void setFlightLevel(std::int32_t v) { flightLevel_ = v; }
    /// Knots.
    float windSpeedNMi() const { return windSpeedNMi_; }
    void setWindSpeedNMi(float v) { windSpeedNMi_ = v; }
    float windDirectionDeg() const { return windDirectionDeg_; }
    void setWindDirectionDeg(float v) { windDirectionDeg_ = v; }
    float temperatureDegCel() const { return temperatureDegCel_; }
    void setTemperatureDegCel(float v) { temperatureDegCel_ = v; }
    /// "Not Reported" when the element was empty; empty when it was missing.
    const std::string& EDR() const { return EDR_; }
    void setEDR(std::string v) { EDR_ = std::move(v); }
    float RMSG() const { return RMSG_; }
    void setRMSG(float v) { RMSG_ = v; }
    std::int32_t rideValue() const { return rideValue_; }
    void setRideValue(std::int32_t v) { rideValue_ = v; }
    std::int32_t reportType() const { return reportType_; }
    void setReportType(std::int32_t v) { reportType_ = v; }

private:
    std::string observedTime_;
    std::string aircraftTypeID_;
    std::int32_t flightLevel_ = -1;
    float windSpeedNMi_ = 0;
    float windDirectionDeg_ = 0;
    float temperatureDegCel_ = 0;
    std::string EDR_;
    float RMSG_ = 0;
    std::int32_t rideValue_ = kNoTurbulence;
    std::int32_t reportType_ = kOther;
};

}  // namespace engine
