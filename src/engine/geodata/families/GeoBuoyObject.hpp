#pragma once

#include <string>
#include <vector>

#include "engine/geodata/objects/GeoFieldRules.hpp"
#include "engine/geodata/objects/KZJGeoObject.hpp"

namespace engine {

/// A marine observing station (geo type 18) with its latest readings. Every reading is the
/// document's text unchanged; "*" means the station reported no value.
class GeoBuoyObject : public GeoValue<GeoBuoyObject, KZJGeoObject> {
public:
    /// The text a station sends for a reading it has not got.
    static constexpr const char* kMissing = "*";

    const char* className() const override { return "GeoBuoyObject"; }
    std::size_t size() const override;
    /// The family's fields, by the element that sets each.
    static const GeoFieldTable<GeoBuoyObject>& fieldRules();
    std::string rootXMLTag() const override { return "BUOY"; }
    void parseXMLElement(const GmlElement& element, GeoObjectParsingContext& context) override;
    std::string uniqueObjectID() const override { return "Buoy Object"; }
    std::shared_ptr<platform::ui::Image> formatedImage(const KZJStationResources& resources) const override;
    bool isCalloutSupported() const override { return true; }
    std::shared_ptr<GeoObjectInfoCell> createCalloutViewCell(const GeoCalloutSettings& settings) override;

    /// Hands every "gml:coord" on the chain of first children below `property` to the point
    /// reading ("gml:X", "gml:Y"); shared by the point families that nest their position so.
    static void parsePointPropertyTag(KZJGeoObject& object, const GmlElement& property,
                                      GeoObjectParsingContext& context);

    const std::string& buoyID() const { return buoyID_; }
    std::int32_t buoyStatus() const { return buoyStatus_; }
    const std::string& buoyType() const { return buoyType_; }
    const std::string& name() const { return name_; }
    const std::string& date() const { return date_; }
    const std::string& time() const { return time_; }
    const std::string& elevation() const { return elevation_; }
    const std::string& tempF() const { return tempF_; }
    const std::string& feelsLikeTempF() const { return feelsLikeTempF_; }
    const std::string& dewPointTempF() const { return dewPointTempF_; }
    const std::string& humidity() const { return humidity_; }
    const std::string& windSpeed() const { return windSpeed_; }
    const std::string& windDir() const { return windDir_; }
    const std::string& windVar() const { return windVar_; }
    const std::string& gustSpeed() const { return gustSpeed_; }
    const std::string& pressure() const { return pressure_; }
    const std::string& visibility() const { return visibility_; }
    const std::string& waterTempF() const { return waterTempF_; }
    const std::string& waveHeight() const { return waveHeight_; }
    const std::string& waveSpeed() const { return waveSpeed_; }

private:
    std::string buoyID_;
    std::int32_t buoyStatus_ = 0;
    std::string buoyType_, name_, date_, time_, elevation_, tempF_, feelsLikeTempF_, dewPointTempF_, humidity_,
        windSpeed_, windDir_, windVar_, gustSpeed_, pressure_, visibility_, waterTempF_, waveHeight_, waveSpeed_;
};

}  // namespace engine
