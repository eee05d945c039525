#pragma once

#include "engine/geodata/objects/KZJGeoObject.hpp"

namespace engine {

class GeoObjectParsingContext;
class GmlElement;

/// A lightning bolt (geo type 1), read from "LIGHTNING" features whose position is a
/// `gml:pointProperty` point.
class GeoLightningObject : public GeoValue<GeoLightningObject, KZJGeoObject> {
public:
    const char* className() const override { return "GeoLightningObject"; }
    std::string rootXMLTag() const override { return "LIGHTNING"; }
    std::string uniqueObjectID() const override { return "Lightning Bolt Object"; }
    std::shared_ptr<platform::ui::Image> formatedImage(const KZJStationResources& resources) const override;
    void parseXMLElement(const GmlElement& element, GeoObjectParsingContext& context) override;

    /// Applies the point reading to every "gml:coord" under the point of each
    /// "gml:pointProperty" child of `element` (shared by the families that nest their point).
    static void parsePointProperties(KZJGeoObject& object, const GmlElement& element, GeoObjectParsingContext& context);
};

}  // namespace engine
