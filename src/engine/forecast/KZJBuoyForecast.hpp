#pragma once

#include <optional>
#include <string>

namespace engine {

class KZJSettings;

/// A marine buoy's report, texts as the service sends them (none for a missing value).
class KZJBuoyForecast {
public:
    static constexpr const char* kClassName = "KZJBuoyForecast";

    using Text = std::optional<std::string>;

    Text buoyId, name;
    /// Decimal degrees, north and east positive.
    Text latitude, longitude;
    Text distanceMI;
    /// Month, day and hour in GMT ("MMddHH").
    Text reportTime;
    Text airTempC, waterTempC;
    Text pressureMb, pressureTendencyMb;
    /// km/h.
    Text windSpdKPH, windGustKPH;
    /// Degrees.
    Text windDir;
    Text waveHeightM, wavePeriod;

    /// "Buoy 44013" for a numeric id, "Station BZBM3" otherwise.
    std::string formatedName() const;
    /// The report time in the device's zone ("Jul 15 10AM EDT"), in the current year;
    /// empty when it cannot be read.
    std::string formatedDate() const;
    /// A km/h speed in a wind unit (0 mph, 1 km/h, 2 knots) with its sign; none without a
    /// speed or for another unit.
    static Text convertMsSpeedToUnits(const Text& kmh, int windUnit);
    /// Compass point and speed in the settings' wind unit; none without a direction.
    Text formatedWind(const KZJSettings& settings) const;
    Text formatedWindGust(const KZJSettings& settings) const;
    /// Magnitude with the hemisphere's letter; none without a value.
    Text formatedLatitude() const;
    Text formatedLongitude() const;
};

}  // namespace engine
