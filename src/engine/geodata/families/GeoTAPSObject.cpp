/*
 * Reads aircraft turbulence reports, translates ride values between text, code and colour, and
 * decides whether the overlay shows a report. The field table turns the element's texts into codes
 * while parsing. Those same codes later serve as category numbers in the visibility check and as
 * keys into the ride value table, so changing a code affects filtering as well as display.
 */
#include "engine/geodata/families/GeoTAPSObject.hpp"

#include "engine/foundation/layers/KZJOverlay.hpp"
#include "engine/foundation/util/KZJConstants.hpp"
#include "engine/geodata/families/GeoAviationInfoCells.hpp"
#include "engine/geodata/gml/GeoObjectParsingContext.hpp"
#include "engine/geodata/objects/GeoCalloutSettings.hpp"
#include "engine/geodata/objects/GeoParsingHelpers.hpp"

namespace engine {

namespace {

// The colour is a function pointer, called at lookup, which lets the table be constexpr.
struct RideValueRow {
    std::int32_t code;
    const char* text;
    platform::ui::Color (*color)();
};

// One row per RideValue code. The texts serve both as the display string and as the words matched
// against the feed, so rewording one for display would stop that value from being recognised.
constexpr RideValueRow kRideValues[] = {
    {GeoTAPSObject::kNoTurbulence, "", &KZJConstants::noTurbTAPSColor},
    {GeoTAPSObject::kSmooth, "Smooth", &KZJConstants::smoothTAPSColor},
    {GeoTAPSObject::kRideQuality, "Ride Quality", &KZJConstants::rideQualityTAPSColor},
    {GeoTAPSObject::kLight, "Light", &KZJConstants::lightTAPSColor},
    {GeoTAPSObject::kModerate, "Moderate", &KZJConstants::moderateTAPSColor},
    {GeoTAPSObject::kSevere, "Severe", &KZJConstants::severeTAPSColor},
};

// Null for a code without a row, which the callers below turn into an empty optional.
const RideValueRow* rideValueRow(std::int32_t code) {
    for (const auto& row : kRideValues)
        if (row.code == code) return &row;
    return nullptr;
}

}  // namespace

const GeoFieldTable<GeoTAPSObject>& GeoTAPSObject::fieldRules() {
    using Rules = GeoFieldTable<GeoTAPSObject>;
    using Context = GeoObjectParsingContext;
    // Built once on the first call and shared by all reports. A field whose element is absent
    // keeps its member default, such as -1 for the flight level.
    static const Rules rules{
        Rules::text<&GeoTAPSObject::aircraftTypeID_>("AircraftTypeID"),
        Rules::text<&GeoTAPSObject::observedTime_>("ObservedTime"),
        Rules::number<&GeoTAPSObject::flightLevel_>("FlightLevel"),
        Rules::number<&GeoTAPSObject::windSpeedNMi_>("WindSpeed", "kt"),
        Rules::number<&GeoTAPSObject::windDirectionDeg_>("WindDirection", "deg"),
        Rules::number<&GeoTAPSObject::temperatureDegCel_>("Temperature", "C"),
        Rules::number<&GeoTAPSObject::RMSG_>("RMSG"),
        Rules::special<&GeoTAPSObject::EDR_>("EDR",
                                             [](GeoTAPSObject& report, const GmlElement& child, Context&) {
                                                 // An element that is present but empty gets a
                                                 // readable placeholder, so EDR_ cannot be assumed to
                                                 // hold a number.
                                                 report.EDR_ = child.text().empty() ? "Not Reported" : child.text();
                                             }),
        Rules::special("RideValue", [](GeoTAPSObject& report, const GmlElement& child,
                                       Context&) { report.rideValue_ = rideValueForText(child.text()); }),
        Rules::special("ReportType",
                       [](GeoTAPSObject& report, const GmlElement& child, Context&) {
                           // Another text leaves the type as it was, which is kOther for a fresh
                           // report. The match is exact, so "averaged" in lower case is not
                           // recognised.
                           if (child.text() == "Averaged")
                               report.reportType_ = kAveraged;
                           else if (child.text() == "Once")
                               report.reportType_ = kOnce;
                       }),
        Rules::special("gml:pointProperty", [](GeoTAPSObject& report, const GmlElement& child,
                                               Context& context) { parsePointPropertyChain(report, child, context); }),
    };
    return rules;
}

// An empty string and no value differ here: code 10 returns "", while 9 returns nullopt.
std::optional<std::string> GeoTAPSObject::getRideValueStringWithValue(std::int32_t code) {
    if (const auto* row = rideValueRow(code)) return row->text;
    return std::nullopt;
}

// The row for 10 is skipped because its text is empty, and 10 is the fallback anyway. Case counts:
// "Moderate" gives 14, "moderate" gives 10.
std::int32_t GeoTAPSObject::rideValueForText(std::string_view text) {
    for (const auto& row : kRideValues)
        if (row.code != kNoTurbulence && text == row.text) return row.code;
    return kNoTurbulence;
}

std::optional<platform::ui::Color> GeoTAPSObject::colorForRideValue(std::int32_t code) {
    if (const auto* row = rideValueRow(code)) return row->color();
    return std::nullopt;
}

// The table does all the reading here; the position comes from its gml:pointProperty row, not from
// a call to the base class's parser.
void GeoTAPSObject::parseXMLElement(const GmlElement& element, GeoObjectParsingContext& context) {
    fieldRules().readChildren(*this, element, context);
}

// Report types and ride values share one set of category numbers without overlapping. A report of
// type 2 with ride value 14 needs both 2 and 14 selected; a null overlay hides it.
bool GeoTAPSObject::isVisible(const KZJOverlay* overlay) const {
    if (!KZJGeoObject::isVisible(overlay)) return false;
    return overlay && overlay->categoryIsSelected(reportType_) && overlay->categoryIsSelected(rideValue_);
}

// Needs a report already owned by a shared_ptr; the settings are not used.
std::shared_ptr<GeoObjectInfoCell> GeoTAPSObject::createCalloutViewCell(const GeoCalloutSettings&) {
    return GeoObjectInfoCell::create<GeoTAPSInfoCell>(shared_from_this());
}

}  // namespace engine
