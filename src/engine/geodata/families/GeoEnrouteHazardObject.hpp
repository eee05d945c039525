#pragma once

#include <span>

#include <string>

#include "engine/geodata/objects/GeoFieldRules.hpp"
#include "engine/geodata/objects/GeoObject.hpp"
#include "engine/geodata/objects/KZJAreaObject.hpp"

namespace engine {

/// An aviation hazard area (turbulence, icing, convection, ...) with its flight levels, of
/// the en-route hazards overlay (geo type 12). Every "HAZARD" child of the feature element
/// adds its fields and polygons to the one object; the hazard type is the key of its drawing
/// style.
class GeoEnrouteHazardObject : public GeoValue<GeoEnrouteHazardObject, KZJAreaObject> {
public:
    const char* className() const override { return "GeoEnrouteHazardObject"; }
    void parseXMLElement(const GmlElement& element, GeoObjectParsingContext& context) override;
    std::string description() const override;
    std::string uniqueObjectID() const override { return "Enroute Hazard object"; }
    std::shared_ptr<GeoObjectInfoCell> createCalloutViewCell(const GeoCalloutSettings& settings) override;
    std::uint32_t minPixelDistanceBetweenObjects() const override { return kAreaMinPixelDistance; }

    /// Reads one "HAZARD" element: its fields, its turbulence value and its polygons (all
    /// hazards of a feature add to one object).
    void parseHazardTag(const GmlElement& hazard);
    /// The family's fields, by the element that sets each.
    static const GeoFieldTable<GeoEnrouteHazardObject>& fieldRules();
    void parsePolygonPropertiesTag(const GmlElement& property) { addAreaPointsFromProperty(property); }

    const std::string& hazardType() const { return hazardType_; }
    void setHazardType(std::string v) { hazardType_ = std::move(v); }
    const std::string& hazardSubType() const { return hazardSubType_; }
    void setHazardSubType(std::string v) { hazardSubType_ = std::move(v); }
    const std::string& lastUpdate() const { return lastUpdate_; }
    void setLastUpdate(std::string v) { lastUpdate_ = std::move(v); }
    const std::string& startTime() const { return startTime_; }
    void setStartTime(std::string v) { startTime_ = std::move(v); }
    const std::string& endTime() const { return endTime_; }
    void setEndTime(std::string v) { endTime_ = std::move(v); }
    const std::string& discussion() const { return discussion_; }
    void setDiscussion(std::string v) { discussion_ = std::move(v); }
    const std::string& intensity() const { return intensity_; }
    void setIntensity(std::string v) { intensity_ = std::move(v); }
    const std::string& direction() const { return direction_; }
    void setDirection(std::string v) { direction_ = std::move(v); }
    const std::string& speed() const { return speed_; }
    void setSpeed(std::string v) { speed_ = std::move(v); }
    const std::string& baseFlightLevel() const { return baseFlightLevel_; }
    void setBaseFlightLevel(std::string v) { baseFlightLevel_ = std::move(v); }
    const std::string& topFlightLevel() const { return topFlightLevel_; }
    void setTopFlightLevel(std::string v) { topFlightLevel_ = std::move(v); }
    const std::string& coverage() const { return coverage_; }
    void setCoverage(std::string v) { coverage_ = std::move(v); }
    const std::string& idLabel() const { return idLabel_; }
    void setIdLabel(std::string v) { idLabel_ = std::move(v); }
    const std::string& signature() const { return signature_; }
    void setSignature(std::string v) { signature_ = std::move(v); }
    const std::string& outlook() const { return outlook_; }
    void setOutlook(std::string v) { outlook_ = std::move(v); }
    const std::string& turbulenceType() const { return turbulenceType_; }
    void setTurbulenceType(std::string v) { turbulenceType_ = std::move(v); }
    std::uint32_t turbulenceValue() const { return turbulenceValue_; }
    void setTurbulenceValue(std::uint32_t v) { turbulenceValue_ = v; }

private:
    std::string hazardType_, hazardSubType_, lastUpdate_, startTime_, endTime_, discussion_, intensity_, direction_,
        speed_, baseFlightLevel_, topFlightLevel_, coverage_, idLabel_, signature_, outlook_, turbulenceType_;
    std::uint32_t turbulenceValue_ = 0;
};

/// A SIGMET (geo type 11): an en-route hazard of its own overlay and label.
class GeoSIGMETsObject : public GeoValue<GeoSIGMETsObject, GeoEnrouteHazardObject> {
public:
    const char* className() const override { return "GeoSIGMETsObject"; }
    std::string uniqueObjectID() const override { return "SIGMET object"; }
};

}  // namespace engine
