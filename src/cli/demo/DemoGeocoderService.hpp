#pragma once

#include <string>

namespace demo {

class DemoService;

/// The demo's geocoding service, on the routes of a `DemoService`, answered from the
/// bundled gazetteer of US places:
///   GET /geocoder/forward?q=<address>      "City", "City, ST", "City ST", "City, State", a
///        zip code, or any of these after "<house number> <street>, "
///   GET /geocoder/reverse?latitude=<deg>&longitude=<deg>   the nearest known place
/// Replies are {"placemarks": [...]} in the fields `platform::location::ServiceGeocoder`
/// reads; an unknown place gives an empty list, a missing or unreadable query 400.
class DemoGeocoderService {
public:
    static void install(DemoService& service);
    /// The service's address for the "GeocoderServiceURL" key ("http://127.0.0.1:PORT/geocoder").
    static std::string serviceURL(const DemoService& service);
};

}  // namespace demo
