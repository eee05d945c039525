/*
 * Holds one turbulence report: reads it from its element, copies and sizes it, and decides whether
 * it shows on the map. One table links each ride value code to its text and colour, and parsing
 * uses it backwards, from text to code. The stored code then serves as a category of the overlay,
 * next to the report type, when visibility is decided.
 */
#include "engine/geodata/GeoTAPSObject.hpp"

#include "engine/geodata/GeoAviationInfoCells.hpp"
#include "engine/geodata/GeoParsingHelpers.hpp"
#include "engine/services/KZJConstants.hpp"
#include "engine/services/KZJOverlay.hpp"
#include "engine/services/settings/KZJSettings.hpp"

namespace engine {

namespace {

// The colour is kept as a function pointer, so it is asked for at each lookup and the table itself
// can stay constexpr.
struct RideValueRow {
    std::int32_t code;
    const char* text;
    platform::ui::Color (*color)();
};

constexpr RideValueRow kRideValues[] = {
    {GeoTAPSObject::kNoTurbulence, "", &KZJConstants::noTurbTAPSColor},
    {GeoTAPSObject::kSmooth, "Smooth", &KZJConstants::smoothTAPSColor},
    {GeoTAPSObject::kRideQuality, "Ride Quality", &KZJConstants::rideQualityTAPSColor},
    {GeoTAPSObject::kLight, "Light", &KZJConstants::lightTAPSColor},
    {GeoTAPSObject::kModerate, "Moderate", &KZJConstants::moderateTAPSColor},
    {GeoTAPSObject::kSevere, "Severe", &KZJConstants::severeTAPSColor},
};

// Null for a code without a row; the two lookups by code below turn that into an empty optional.
const RideValueRow* rideValueRow(std::int32_t code) {
    for (const auto& row : kRideValues)
        if (row.code == code) return &row;
    return nullptr;
}

}  // namespace

void GeoTAPSObject::copyToObject(GeoObject& target) const {
    KZJGeoObject::copyToObject(target);
    if (auto* report = dynamic_cast<GeoTAPSObject*>(&target)) {
        // Copies through the setters, field by field; a new member needs its own line here, and in
        // size() too if it owns memory.
        report->setObservedTime(observedTime_);
        report->setAircraftTypeID(aircraftTypeID_);
        report->setWindDirectionDeg(windDirectionDeg_);
        report->setWindSpeedNMi(windSpeedNMi_);
        report->setFlightLevel(flightLevel_);
        report->setTemperatureDegCel(temperatureDegCel_);
        report->setEDR(EDR_);
        report->setRMSG(RMSG_);
        report->setRideValue(rideValue_);
        report->setReportType(reportType_);
    }
}

std::size_t GeoTAPSObject::size() const {
    return KZJGeoObject::size() + observedTime_.capacity() + aircraftTypeID_.capacity() + EDR_.capacity();
}

std::optional<std::string> GeoTAPSObject::getRideValueStringWithValue(std::int32_t code) {
    // A known code gives a text even when that text is blank, as for kNoTurbulence; nullopt means
    // that the code has no row.
    if (const auto* row = rideValueRow(code)) return row->text;
    return std::nullopt;
}

std::int32_t GeoTAPSObject::rideValueForText(std::string_view text) {
    // The match is exact: "Light" gives kLight, while "light" falls through to kNoTurbulence. That
    // code is already the fallback, so its row is left out of the search.
    for (const auto& row : kRideValues)
        if (row.code != kNoTurbulence && text == row.text) return row.code;
    return kNoTurbulence;
}

std::optional<platform::ui::Color> GeoTAPSObject::colorForRideValue(std::int32_t code) {
    if (const auto* row = rideValueRow(code)) return row->color();
    return std::nullopt;
}

// Dispatches on the child's name; an element that is absent leaves its member as it was.
void GeoTAPSObject::parseXMLElement(const GmlElement& element, GeoObjectParsingContext& context) {
    for (const GmlElement& child : children(element)) {
        const std::string& name = child.name();
        if (name == "AircraftTypeID") {
            aircraftTypeID_ = child.text();
        } else if (name == "ObservedTime") {
            observedTime_ = child.text();
        } else if (name == "FlightLevel") {
            flightLevel_ = child.intValue();
        } else if (name == "WindSpeed") {
            windSpeedNMi_ = child.floatValue();
        } else if (name == "WindDirection") {
            windDirectionDeg_ = child.floatValue();
        } else if (name == "Temperature") {
            temperatureDegCel_ = child.floatValue();
        } else if (name == "RMSG") {
            RMSG_ = child.floatValue();
        } else if (name == "EDR") {
            // An element that is present but empty gets a readable placeholder; a missing element
            // does not, because this branch never runs.
            EDR_ = child.text().empty() ? "Not Reported" : child.text();
        } else if (name == "RideValue") {
            rideValue_ = rideValueForText(child.text());
        } else if (name == "ReportType") {
            // Text other than these two words leaves reportType_ at its previous value.
            if (child.text() == "Averaged")
                reportType_ = kAveraged;
            else if (child.text() == "Once")
                reportType_ = kOnce;
        } else if (name == "gml:pointProperty") {
            parsePointPropertyChain(*this, child, context);
        }
    }
}

bool GeoTAPSObject::isVisible() const {
    if (!KZJGeoObject::isVisible()) return false;
    auto overlay = KZJSettings::sharedSettings().overlayAtType(kOverlayType);
    // Report type and ride value are looked up in the same overlay's categories, so their codes
    // must not collide. Both have to be selected: a severe averaged report is hidden when either
    // kSevere or kAveraged is off. Without an overlay nothing shows.
    return overlay && overlay->categoryIsSelected(reportType_) && overlay->categoryIsSelected(rideValue_);
}

std::shared_ptr<GeoObjectInfoCell> GeoTAPSObject::createCalloutViewCell() {
    return GeoObjectInfoCell::create<GeoTAPSInfoCell>(shared_from_this());
}

}  // namespace engine
