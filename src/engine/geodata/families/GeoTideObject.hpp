#pragma once

#include <string>
#include <vector>

#include "engine/geodata/objects/GeoFieldRules.hpp"
#include "engine/geodata/objects/KZJGeoObject.hpp"

namespace engine {

/// A tide station (geo type 20) with its coming high and low tides, in document order.
class GeoTideObject : public GeoValue<GeoTideObject, KZJGeoObject> {
public:
    /// One tide, its three texts as the document gives them: the time ("MMM dd, yyyy HH:mm
    /// zzz"), the kind (shown unchanged) and the height in feet.
    struct Tide {
        std::string time;
        std::string type;
        std::string height;
        bool operator==(const Tide&) const = default;
    };

    const char* className() const override { return "GeoTideObject"; }
    /// The family's fields, by the element that sets each.
    static const GeoFieldTable<GeoTideObject>& fieldRules();
    std::string rootXMLTag() const override { return "TIDE"; }
    /// Tides are read from TIME_n, TYPE_n and HEIGHT_n, n counting from 0 (the numbered rows):
    /// a tide counts once three of its elements were read, and an incomplete last one is
    /// dropped.
    void parseXMLElement(const GmlElement& element, GeoObjectParsingContext& context) override;
    std::string uniqueObjectID() const override { return "Tide Object"; }
    std::shared_ptr<platform::ui::Image> formatedImage(const KZJStationResources& resources) const override;
    bool isCalloutSupported() const override { return true; }
    std::shared_ptr<GeoObjectInfoCell> createCalloutViewCell(const GeoCalloutSettings& settings) override;

    const std::string& siteId() const { return siteId_; }
    const std::string& name() const { return name_; }
    const std::vector<Tide>& tides() const { return tides_; }

private:
    std::string siteId_;
    std::string name_;
    std::vector<Tide> tides_;
};

}  // namespace engine
