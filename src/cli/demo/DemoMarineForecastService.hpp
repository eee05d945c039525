#pragma once

namespace demo {

class DemoService;

/// The demo weather vendor's marine forecast texts, on the routes of a `DemoService`:
///   GET /wxsvc/200904-01/<service>/Marine/Forecast/<zone code>
///       a "Marine" document with three forecast periods, each with its "ExpireUtc" time
///       (yyyyMMddHHmmss, UTC) ahead of now; an "Error" document for a code that is no zone
///       code (three letters "Z" and three digits, as "ANZ230").
/// The texts are made from the code, so a zone always reads the same.
class DemoMarineForecastService {
public:
    /// Installs the route; `DemoWeatherDataService::install` calls it.
    static void install(DemoService& service);
};

}  // namespace demo
