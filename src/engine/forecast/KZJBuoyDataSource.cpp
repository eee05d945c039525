/*
 * Builds one record from two elements: the "Buoy" start tag opens it, a "Conditions" tag inside
 * adds the measurements, and the "Buoy" end tag appends it. The open record and the inside flag
 * carry the state between callbacks, so events must arrive in document order. A buoy whose end tag
 * never arrives is not appended.
 */
#include "engine/forecast/KZJBuoyDataSource.hpp"

#include "engine/forecast/ForecastAttributes.hpp"
#include "platform/xml/XmlParser.hpp"

namespace engine {

std::optional<std::string> KZJBuoyDataSource::stringFromAttribute(const platform::xml::XmlAttributes& attributes,
                                                                  std::string_view name) {
    auto value = forecast_attributes::text(attributes, name);
    if (value && *value == "*") return std::nullopt;
    return value;
}

void KZJBuoyDataSource::didStartElement(platform::xml::XmlParser&, std::string_view name,
                                        const platform::xml::XmlAttributes& attributes) {
    auto read = [&](std::string_view attribute) { return stringFromAttribute(attributes, attribute); };
    if (name == "Buoy") {
        insideBuoy_ = true;
        // A new start tag replaces any record still open.
        buoy_ = std::make_shared<KZJBuoyForecast>();
        buoy_->buoyId = read("Id");
        buoy_->name = read("Name");
        buoy_->latitude = read("Latitude");
        buoy_->longitude = read("Longitude");
        buoy_->distanceMI = read("Distance");
    } else if (name == "Conditions" && insideBuoy_ && buoy_) {
        buoy_->reportTime = read("ReportTime");
        buoy_->airTempC = read("AirTemp");
        buoy_->waterTempC = read("WaterTemp");
        buoy_->pressureMb = read("Pressure");
        buoy_->pressureTendencyMb = read("PressureTendency");
        buoy_->windSpdKPH = read("WndSpd");
        buoy_->windGustKPH = read("WndGust");
        buoy_->windDir = read("WndDir");
        buoy_->waveHeightM = read("WaveHeight");
        buoy_->wavePeriod = read("WavePeriod");
    }
}

void KZJBuoyDataSource::didEndElement(platform::xml::XmlParser&, std::string_view name) {
    if (name != "Buoy" || !insideBuoy_) return;
    insideBuoy_ = false;
    // Moving the record out hands it to the list, so later tags cannot change it.
    if (buoy_) append(std::move(buoy_));
    buoy_.reset();
}

}  // namespace engine
