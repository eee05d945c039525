#pragma once

#include <string>

#include "engine/geodata/objects/GeoFieldRules.hpp"
#include "engine/geodata/objects/KZJGeoObject.hpp"
#include "platform/foundation/Date.hpp"
#include "platform/ui/Color.hpp"

namespace engine {

/// A storm cell of the vendor's storm-cell feed (geo type 27): severity rank, motion, valid
/// time, the radar site that saw it and the id that names its details document.
///
/// Filled on the manager's load thread and read on the main thread: the numbers are atomic.
class GeoVRDNCellObject : public GeoValue<GeoVRDNCellObject, KZJGeoObject> {
public:
    const char* className() const override { return "GeoVRDNCellObject"; }
    /// The family's fields, by the element that sets each.
    static const GeoFieldTable<GeoVRDNCellObject>& fieldRules();
    std::string rootXMLTag() const override { return "VRDN"; }
    void parseXMLElement(const GmlElement& element, GeoObjectParsingContext& context) override;
    std::string description() const override;
    std::string uniqueObjectID() const override { return "VRDN Cell"; }
    std::shared_ptr<platform::ui::Image> formatedImage(const KZJStationResources& resources) const override;
    std::shared_ptr<platform::ui::View> createCalloutLegend(const KZJStationResources& resources) const override;
    bool isCalloutSupported() const override { return true; }
    /// The extended storm-cell callout, which fetches the cell's details document.
    std::shared_ptr<GeoObjectInfoCell> createCalloutViewCell(const GeoCalloutSettings& settings) override;

    /// Seconds since 1970 of the valid time ("VT", a UTC clock time); 0 when absent or unreadable.
    double validTime() const { return validTime_; }
    void setValidTime(double v) { validTime_ = v; }
    platform::Date validDate() const { return platform::dateFromSecondsSince1970(validTime()); }
    /// The heading in whole degrees, 0 north, clockwise: where the cell moves to.
    std::int32_t direction() const { return direction_; }
    void setDirection(std::int32_t v) { direction_ = v; }
    std::int32_t vrdnType() const { return vrdnType_; }
    void setVrdnType(std::int32_t v) { vrdnType_ = v; }
    /// Miles per hour; 0 or less is no motion.
    float speed() const { return speed_; }
    void setSpeed(float v) { speed_ = v; }
    const std::string& site() const { return site_; }
    void setSite(std::string v) { site_ = std::move(v); }
    const std::string& vrdnId() const { return vrdnId_; }
    void setVrdnId(std::string v) { vrdnId_ = std::move(v); }
    /// The severity rank 0 to 5.
    std::int32_t icon() const { return icon_; }
    void setIcon(std::int32_t v) { icon_ = v; }

    /// The map icon of the rank; an error outside 0 to 5.
    platform::Result<std::string> imageName() const;
    /// The colour of the rank; white (logged) outside 0 to 5.
    platform::ui::Color severityColor() const;
    /// The localized name of the rank; an error outside 0 to 5.
    platform::Result<std::string> nameOfStorm() const;
    /// The localization key of the rank's name; empty outside 0 to 5.
    std::string nameKey() const;
    float pixelArrowLengthForMapSize(float mapSize) const;
    float pixelConeLengthForMapSize(float mapSize) const;

    /// The feed's direction (where the cell comes from) turned into the heading.
    static std::int32_t headingFromFeedDirection(std::int32_t feedDirection);

private:
    double validTime_ = 0;
    std::int32_t direction_ = 0;
    std::int32_t vrdnType_ = 0;
    float speed_ = 0;
    std::string site_;
    std::string vrdnId_;
    std::int32_t icon_ = 0;
};

}  // namespace engine
