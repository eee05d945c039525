#pragma once

#include "engine/geodata/objects/GeoFieldRules.hpp"
#include "engine/geodata/objects/KZJGeoObject.hpp"

namespace engine {

/// A single lightning stroke (geo type 23) with its kind and age category, read from
/// "Strike" features. Strikes have no callout and no icon of their own: the strike drawer
/// picks their image from the two codes.
class GeoLightningStrikeObject : public GeoValue<GeoLightningStrikeObject, KZJGeoObject> {
public:
    enum StrokeType : std::int32_t { kNegative = 0, kPositive = 1, kCloud = 2, kAggregated = 3, kUnknown = -1 };

    const char* className() const override { return "GeoLightningStrikeObject"; }
    std::string rootXMLTag() const override { return "Strike"; }
    void parseXMLElement(const GmlElement& element, GeoObjectParsingContext& context) override;
    /// The family's fields, by the element that sets each.
    static const GeoFieldTable<GeoLightningStrikeObject>& fieldRules();
    std::string uniqueObjectID() const override { return "LightningStrike object"; }
    std::string title() const { return " "; }
    std::string subtitle() const { return " "; }

    /// 0 negative, 1 positive, 2 cloud, 3 aggregated, -1 any other text; 0 when missing.
    std::int32_t strokeType() const { return strokeType_; }
    void setStrokeType(std::int32_t v) { strokeType_ = v; }
    /// The age category 0, 1 or 2; -1 for any other number; 0 when missing.
    std::int32_t timeCategory() const { return timeCategory_; }
    void setTimeCategory(std::int32_t v) { timeCategory_ = v; }

    static std::int32_t strokeTypeForText(std::string_view text);

private:
    std::int32_t strokeType_ = 0;
    std::int32_t timeCategory_ = 0;
};

}  // namespace engine
