#pragma once

#include <span>

#include <string>

#include "engine/geodata/objects/GeoFieldRules.hpp"
#include "engine/geodata/objects/GeoObject.hpp"
#include "engine/geodata/objects/KZJAreaObject.hpp"

namespace engine {

/// A turbulence advisory area (geo type 22): a polygon with its validity, flight-level band,
/// outlook and discussion, read from the "HAZARD" elements inside its feature element (all
/// of them write into the one object). Every area is drawn with the "Turbulence Advisory"
/// style.
class GeoTAPSAreasObject : public GeoValue<GeoTAPSAreasObject, KZJAreaObject> {
public:
    const char* className() const override { return "GeoTAPSAreasObject"; }
    void parseXMLElement(const GmlElement& element, GeoObjectParsingContext& context) override;
    std::string uniqueObjectID() const override { return "TAPS Advisory Area object"; }
    std::shared_ptr<GeoObjectInfoCell> createCalloutViewCell(const GeoCalloutSettings& settings) override;
    std::string styleKey() const { return "Turbulence Advisory"; }

    /// Reads one "HAZARD" element: its fields, its turbulence value and its polygons (all
    /// hazards of a feature add to one object).
    void parseHazardTag(const GmlElement& hazard);
    /// The family's fields, by the element that sets each.
    static const GeoFieldTable<GeoTAPSAreasObject>& fieldRules();
    void parsePolygonPropertiesTag(const GmlElement& property) { addAreaPointsFromProperty(property); }

    const std::string& hazardType() const { return hazardType_; }
    const std::string& issuingStation() const { return issuingStation_; }
    const std::string& lastUpdate() const { return lastUpdate_; }
    void setLastUpdate(std::string v) { lastUpdate_ = std::move(v); }
    const std::string& startTime() const { return startTime_; }
    void setStartTime(std::string v) { startTime_ = std::move(v); }
    const std::string& endTime() const { return endTime_; }
    void setEndTime(std::string v) { endTime_ = std::move(v); }
    const std::string& discussion() const { return discussion_; }
    void setDiscussion(std::string v) { discussion_ = std::move(v); }
    const std::string& reportType() const { return reportType_; }
    const std::string& direction() const { return direction_; }
    const std::string& speed() const { return speed_; }
    const std::string& baseFlightLevel() const { return baseFlightLevel_; }
    void setBaseFlightLevel(std::string v) { baseFlightLevel_ = std::move(v); }
    const std::string& topFlightLevel() const { return topFlightLevel_; }
    void setTopFlightLevel(std::string v) { topFlightLevel_ = std::move(v); }
    const std::string& crossidl() const { return crossidl_; }
    const std::string& idLabel() const { return idLabel_; }
    const std::string& signature() const { return signature_; }
    void setSignature(std::string v) { signature_ = std::move(v); }
    const std::string& outlook() const { return outlook_; }
    void setOutlook(std::string v) { outlook_ = std::move(v); }
    const std::string& turbulenceType() const { return turbulenceType_; }
    std::uint32_t turbulenceValue() const { return turbulenceValue_; }
    const std::string& location() const { return location_; }
    const std::string& sigmet() const { return sigmet_; }
    const std::string& hazardId() const { return hazardId_; }
    const std::string& creationTime() const { return creationTime_; }
    const std::string& lastPost() const { return lastPost_; }
    const std::string& firstPost() const { return firstPost_; }
    const std::string& area() const { return area_; }

private:
    std::string hazardType_, issuingStation_, lastUpdate_, startTime_, endTime_, discussion_, reportType_, direction_,
        speed_, baseFlightLevel_, topFlightLevel_, crossidl_, idLabel_, signature_, outlook_, turbulenceType_,
        location_, sigmet_, hazardId_, creationTime_, lastPost_, firstPost_, area_;
    std::uint32_t turbulenceValue_ = 0;
};

}  // namespace engine
