#pragma once

#include <cmath>
#include <string>

#include "engine/geodata/objects/GeoFieldRules.hpp"
#include "engine/geodata/objects/KZJGeoObject.hpp"

namespace platform {
class DateFormatter;
}

namespace engine {

/// An earthquake (geo type 4). Quakes sort newest first; the icon's image follows the date
/// class and its size the magnitude.
class GeoEarthquakeObject : public GeoValue<GeoEarthquakeObject, KZJGeoObject> {
public:
    const char* className() const override { return "GeoEarthquakeObject"; }
    /// The family's fields, by the element that sets each.
    static const GeoFieldTable<GeoEarthquakeObject>& fieldRules();
    std::string rootXMLTag() const override { return "EARTHQUAKE"; }
    void parseXMLElement(const GmlElement& element, GeoObjectParsingContext& context) override;
    std::string uniqueObjectID() const override { return "Earthquake"; }
    std::shared_ptr<platform::ui::Image> formatedImage(const KZJStationResources& resources) const override;
    bool isCalloutSupported() const override { return true; }
    std::shared_ptr<GeoObjectInfoCell> createCalloutViewCell(const GeoCalloutSettings& settings) override;
    std::shared_ptr<platform::ui::View> createCalloutLegend(const KZJStationResources& resources) const override;
    int compareToObject(const GeoObject& other) const override;
    /// A time that is not a number has no place in the order.
    bool ordersByKey() const override { return std::isfinite(validDate_); }

    const std::string& region() const { return region_; }
    float magnitude() const { return magnitude_; }
    void setMagnitude(float v) { magnitude_ = v; }
    const std::string& date() const { return date_; }
    const std::string& time() const { return time_; }
    std::int32_t dateIndex() const { return dateIndex_; }
    void setDateIndex(std::int32_t v) { dateIndex_ = v; }
    double validDate() const { return validDate_; }
    void setValidDate(double v) { validDate_ = v; }

    /// "earthquake_date1.png" to "earthquake_date4.png" for date classes 1 to 4; an error
    /// otherwise.
    platform::Result<std::string> imageName() const;
    /// The date class's image scaled to the magnitude's side; an error (the warning to log)
    /// when there is none, carrying `imageName`'s as its underlying error when that failed.
    platform::Result<std::shared_ptr<platform::ui::Image>> scaledIcon(const KZJStationResources& resources) const;
    /// The icon side in points: ceil(4 x magnitude + 14) for magnitudes between 1 and 8
    /// (both excluded), else 46.
    static double iconSide(float magnitude);
    /// Sets `target`'s valid date from its date and time texts when it has both.
    static void updateValidDateInObject(GeoEarthquakeObject& target, const platform::DateFormatter* formatter);

private:
    std::string region_;
    float magnitude_ = 0;
    std::string date_;
    std::string time_;
    std::int32_t dateIndex_ = 0;
    double validDate_ = 0;
};

}  // namespace engine
