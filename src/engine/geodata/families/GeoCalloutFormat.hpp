#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/geodata/objects/GeoCalloutSettings.hpp"

namespace engine {

class GeoBuoyObject;

/// The texts of the feature families' callout cells, apart from their layout.
namespace GeoCalloutFormat {

/// "%.2f" with the positive letter for a positive value, the absolute value with the negative
/// letter for a negative one, no letter for zero.
std::string formatMapCoordinates(float value, const std::string& positiveDir, const std::string& negativeDir);
/// A speed in metres per second in the wind unit, whole, with the localized sign; none for
/// an empty text or an unknown unit.
std::optional<std::string> convertMPSSpeed(const std::string& metersPerSecond, int windUnit);
/// "<title> N/A" for a missing reading ("*", or none in the document), else "<title> <formatted value>".
std::string formatResult(const std::string& value, const std::string& title,
                         const std::function<std::string(const std::string&)>& format);

/// The twelve readings of a buoy's callout in their rows, left then right.
struct BuoyRows {
    std::string name;
    std::string time;
    std::vector<std::pair<std::string, std::string>> rows;
};
BuoyRows buoyRows(const GeoBuoyObject& buoy, const GeoCalloutUnits& units);

/// "MMM dd, yyyy HH:mm:ss zzz" written again as "MMM dd hh:mma zzz" in the device's zone;
/// the text unchanged when it does not parse.
std::string buoyObservationTime(const std::string& date, const std::string& time);
/// A tide time ("MMM dd, yyyy HH:mm zzz") in the localized time pattern, in the device's
/// zone; the text unchanged when it does not parse.
std::string reformatTideDate(const std::string& text);
/// A tide height in feet in the short-distance unit: "%0.1f ft", "%0.1f m", empty otherwise.
std::string tideHeight(const std::string& feet, int distanceFMUnit);

}  // namespace GeoCalloutFormat

}  // namespace engine
