#pragma once

#include <string>

#include "engine/geodata/objects/GeoFieldRules.hpp"
#include "engine/geodata/objects/GeoObject.hpp"
#include "engine/geodata/objects/GeoValueFields.hpp"
#include "engine/geodata/objects/KZJAreaObject.hpp"

namespace engine {

/// An AIRMET (geo type 13): an advisory area for turbulence, icing or low visibility. The
/// overlay's categories are the kinds (0 turbulence, 1 icing, 2 visibility); an airmet shows
/// only while its kind is selected. Its style key is the report type and sub-type.
class GeoAirmetObject : public GeoValue<GeoAirmetObject, KZJAreaObject> {
public:
    const char* className() const override { return "GeoAirmetObject"; }
    /// The family's fields, by the element that sets each.
    static const GeoFieldTable<GeoAirmetObject>& fieldRules();
    void parseXMLElement(const GmlElement& element, GeoObjectParsingContext& context) override;
    std::string uniqueObjectID() const override { return "Airmet object"; }
    std::shared_ptr<GeoObjectInfoCell> createCalloutViewCell(const GeoCalloutSettings& settings) override;
    std::uint32_t minPixelDistanceBetweenObjects() const override { return kAreaMinPixelDistance; }
    bool isVisible(const KZJOverlay* overlay) const override;

    void parseHazardTag(const GmlElement& hazard);
    void parsePolygonPropertiesTag(const GmlElement& property) { addAreaPointsFromProperty(property); }
    /// "<report type>-<sub-type>" (nothing after the hyphen without a sub-type).
    std::string styleKey() const { return reportType_ + "-" + subType_; }

    const std::string& reportType() const { return reportType_; }
    /// Keeps the text and sets the kind: 0 "Turbulence Airmet", 1 "Icing Airmet",
    /// 2 "Visibility Airmet", -1 anything else.
    void setReportType(std::string v);
    const std::string& subType() const { return subType_; }
    void setSubType(std::string v) { subType_ = std::move(v); }
    const std::string& startTime() const { return startTime_; }
    void setStartTime(std::string v) { startTime_ = std::move(v); }
    const std::string& endTime() const { return endTime_; }
    void setEndTime(std::string v) { endTime_ = std::move(v); }
    const std::string& discussion() const { return discussion_; }
    void setDiscussion(std::string v) { discussion_ = std::move(v); }
    std::int32_t airmetType() const { return airmetType_.value(); }

private:
    std::string reportType_, subType_, startTime_, endTime_, discussion_;
    // A copy keeps the report type but not the kind read from it, which only setting the
    // report type gives.
    Uncopied<std::int32_t> airmetType_{-1};
};

}  // namespace engine
