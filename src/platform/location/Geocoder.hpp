#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/foundation/Result.hpp"
#include "platform/location/Coordinate.hpp"

namespace platform::location {

/// One place a geocoder found.
struct Placemark {
    Coordinate coordinate;
    std::string subThoroughfare;  // house number
    std::string thoroughfare;     // street
    std::string city;
    std::string state;  // two-letter postal abbreviation
    std::string stateName;
    std::string postalCode;
    std::string country = "United States";
    std::string countryCode = "US";
    /// The place's time zone ("America/Chicago"); empty when the geocoder does not know it.
    std::string timeZone;

    /// The address fields by their conventional names: "City", "State", "ZIP", "Country",
    /// "CountryCode", and "Thoroughfare" and "SubThoroughfare" when the place has them.
    nlohmann::json addressDictionary() const;
};

/// Error domain of geocoding failures.
inline constexpr const char* kGeocoderErrorDomain = "platform.location";
enum GeocoderErrorCode : long {
    kGeocodeFoundNoResult = 8,
    kGeocodeBadInput = 9,
};

/// Forward and reverse geocoding. Answers arrive on the main run loop, never during the
/// call itself. A forward search that matches nothing answers an error; a reverse search
/// far from every known place answers no places and no error.
class Geocoder {
public:
    using Completion = std::function<void(platform::Result<std::vector<Placemark>>)>;

    virtual ~Geocoder() = default;

    virtual void geocodeAddressString(const std::string& address, Completion completion) = 0;
    virtual void reverseGeocodeLocation(const Coordinate& coordinate, Completion completion) = 0;

    /// The device's geocoder: the service the information key "GeocoderServiceURL" names
    /// when it is set (the runner's and a test's choice), else the bundled gazetteer.
    static std::shared_ptr<Geocoder> shared();
};

}  // namespace platform::location
