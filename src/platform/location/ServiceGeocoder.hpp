#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Result.hpp"
#include "platform/location/Geocoder.hpp"
#include "platform/net/HttpClient.hpp"

namespace platform::location {

/// The information-dictionary key of the geocoding service's address. When it is set, the
/// process's geocoder (`Geocoder::shared`) asks that service; otherwise the bundled
/// gazetteer answers.
inline constexpr const char* kGeocoderServiceURLKey = "GeocoderServiceURL";

/// A geocoder that asks a geocoding web service over HTTP(S):
///   GET <base>/forward?q=<address>
///   GET <base>/reverse?latitude=<degrees>&longitude=<degrees>
/// Both answer {"placemarks": [{"latitude", "longitude", "subThoroughfare", "thoroughfare",
/// "locality", "administrativeArea", "administrativeAreaCode", "postalCode", "country",
/// "countryCode"}, ...]} (only the coordinate is required). The text is one escaped query
/// value, so it can never change the request's path. A forward search without places, a
/// failed request or an unreadable reply answers an error; a reverse search without places
/// answers none and no error. Answers arrive on the main run loop, never during the call.
class ServiceGeocoder : public Geocoder {
public:
    explicit ServiceGeocoder(std::string baseURL);

    void geocodeAddressString(const std::string& address, Completion completion) override;
    void reverseGeocodeLocation(const Coordinate& coordinate, Completion completion) override;

    const std::string& baseURL() const { return baseURL_; }

private:
    void ask(std::string url, bool forward, Completion completion);

    std::string baseURL_;
};

/// The most places one reply may give; the rest are ignored.
inline constexpr std::size_t kMaxReplyPlacemarks = 50;
/// Texts longer than this are cut (at a character boundary).
inline constexpr std::size_t kMaxPlacemarkTextBytes = 200;

/// Reads a geocoding service's reply. Entries without a valid coordinate are skipped; a
/// document that is not an object with a "placemarks" array is an error.
platform::Result<std::vector<Placemark>> parseGeocoderReply(std::string_view body);

}  // namespace platform::location
