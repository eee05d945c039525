#pragma once

#include <string>

#include "engine/geodata/families/GeoHurricaneObject.hpp"
#include "engine/geodata/objects/GeoFieldRules.hpp"
#include "engine/geodata/objects/GeoObject.hpp"
#include "platform/ui/Color.hpp"

namespace engine {

/// One forecast model's track of a tropical storm (geo type 28): the feature's line, the
/// storm's name and number, and the model ("report_typ"), which gives the track its colour.
class GeoTropicalModelObject : public GeoValue<GeoTropicalModelObject, GeoHurricaneTrackObject> {
public:
    /// The models with a colour of their own; any other text is `kOtherModel`.
    enum ReportType : std::int32_t {
        kOtherModel = 0,
        kGFDL = 1,
        kGFDN = 2,
        kHWRF = 3,
        kECMWF = 4,
        kGFS = 5,
        kTVCN = 6,
        kTCON = 7,
        kNHC_LBAR = 8,
    };

    const char* className() const override { return "GeoTropicalModelObject"; }
    std::size_t size() const override;
    /// The family's fields, by the element that sets each.
    static const GeoFieldTable<GeoTropicalModelObject>& fieldRules();
    std::string rootXMLTag() const override { return "WxFeature"; }
    /// The track's line, then "storm_numb", "storm_name", "report_typ", "first_vali" and
    /// "last_valid" (a later element of a name wins).
    void parseXMLElement(const GmlElement& element, GeoObjectParsingContext& context) override;
    std::string uniqueObjectID() const override { return "Tropical Model"; }
    std::string description() const override;

    /// The code of a model text (exact, case-sensitive); 0 for any other text.
    static std::int32_t typeFromString(const std::string& text);
    static platform::ui::Color colorForReportType(std::int32_t reportType);
    platform::ui::Color color() const { return colorForReportType(reportTypeID_); }

    const std::string& stormNumber() const { return stormNumber_; }
    const std::string& reportType() const { return reportType_; }
    std::int32_t reportTypeID() const { return reportTypeID_; }
    const std::string& firstValid() const { return firstValid_; }
    const std::string& lastValid() const { return lastValid_; }

private:
    std::string stormNumber_;
    std::string reportType_;
    std::int32_t reportTypeID_ = kOtherModel;
    std::string firstValid_;
    std::string lastValid_;
};

}  // namespace engine
