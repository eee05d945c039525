#pragma once

#include <string>

#include "engine/geodata/objects/GeoFieldRules.hpp"
#include "engine/geodata/objects/GeoObject.hpp"
#include "engine/geodata/objects/GeoValueFields.hpp"
#include "engine/geodata/objects/KZJAreaObject.hpp"

namespace engine {

/// A significant-weather advisory for aviation (geo type 15) read from "SIGMET" features.
/// The overlay's categories are the phenomena (table of `setPhenomenon`); an advisory shows
/// only while its phenomenon is selected, drawn with the style named by the phenomenon.
class GeoCorvaneSIGMETObject : public GeoValue<GeoCorvaneSIGMETObject, KZJAreaObject> {
public:
    /// The latitude limit of the advisories' vertices (the poles do not project).
    static constexpr float kMaxLatitude = 89.999f;

    const char* className() const override { return "GeoCorvaneSIGMETObject"; }
    /// The family's fields, by the element that sets each.
    static const GeoFieldTable<GeoCorvaneSIGMETObject>& fieldRules();
    void parseXMLElement(const GmlElement& element, GeoObjectParsingContext& context) override;
    std::string uniqueObjectID() const override { return "CorvaneSIGMET object"; }
    std::shared_ptr<GeoObjectInfoCell> createCalloutViewCell(const GeoCalloutSettings& settings) override;
    std::uint32_t minPixelDistanceBetweenObjects() const override { return kAreaMinPixelDistance; }
    bool isVisible(const KZJOverlay* overlay) const override;

    void parseSIGMETTag(const GmlElement& sigmet);
    /// The vertices of a "gml:coordinates" text split at single blanks and commas (the
    /// element's separators are not read), latitudes limited to +-89.999; the ring is closed.
    void parsePolygonPropertiesTag(const GmlElement& property);
    const std::string& styleKey() const { return phenomenon_; }

    const std::string& activeAt() const { return activeAt_; }
    void setActiveAt(std::string v) { activeAt_ = std::move(v); }
    const std::string& expireAt() const { return expireAt_; }
    void setExpireAt(std::string v) { expireAt_ = std::move(v); }
    const std::string& discussion() const { return discussion_; }
    void setDiscussion(std::string v) { discussion_ = std::move(v); }
    const std::string& speed() const { return speed_; }
    void setSpeed(std::string v) { speed_ = std::move(v); }
    const std::string& direction_deg() const { return direction_deg_; }
    void setDirection_deg(std::string v) { direction_deg_ = std::move(v); }
    const std::string& lowerLevel() const { return lowerLevel_; }
    void setLowerLevel(std::string v) { lowerLevel_ = std::move(v); }
    const std::string& upperLevel() const { return upperLevel_; }
    void setUpperLevel(std::string v) { upperLevel_ = std::move(v); }
    const std::string& phenomenon() const { return phenomenon_; }
    /// Keeps the text and sets the category: "CONV" 0, "DUST" 1, "ICING" 2, "SAND" 3,
    /// "WINDS" 4, "TURB" 5, "VIS" 6, "VA" 7, anything else -1.
    void setPhenomenon(std::string v);
    std::int32_t sigmetType() const { return sigmetType_.value(); }

private:
    std::string activeAt_, expireAt_, discussion_, speed_, direction_deg_, lowerLevel_, upperLevel_, phenomenon_;
    // A copy keeps the phenomenon but not the category read from it, which only setting
    // the phenomenon gives.
    Uncopied<std::int32_t> sigmetType_{-1};
};

}  // namespace engine
