#pragma once

#include <string>

namespace demo {

class DemoService;

/// The demo weather vendor's XML data services, on the routes of a `DemoService`:
///   GET /wxsvc                                        the connection probe ("ok")
///   GET /wxsvc/200904-01/<service>/Locations/Cities/<query>
///       <query>: a zip code, "<lat>/<lon>" (the nearest known place) or "US/<ST>/<place>";
///       a "Cities" document with one "City" (none for an unknown place)
///   GET /wxsvc/200904-01/<service>/Weather/Report/<location id>?filter=F&hours=N&days=N
///       F 1 current conditions, 3 hourly, 4 daily, 9 alerts; none: conditions and days
///   GET /wxsvc/200904-01/<service>/Marine/Forecast/<zone code>   (DemoMarineForecastService)
/// The places come from demo/wxsvc/locations.json; reports are generated around the
/// current time, so the forecasts always lie ahead.
class DemoWeatherDataService {
public:
    /// Installs the routes; call before the service starts.
    static void install(DemoService& service);
    /// The services URL of a started service ("http://127.0.0.1:PORT/wxsvc").
    static std::string servicesURL(const DemoService& service);
};

}  // namespace demo
