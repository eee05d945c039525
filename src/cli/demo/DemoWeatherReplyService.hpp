#pragma once

namespace demo {

class DemoService;

/// The news web service's weather for any coordinate, on the routes of a `DemoService`:
///   GET /ws/v2/weather/all/coordinates/<latitude>/<longitude>
/// The bundled reply for the demo station's town is the pattern: its days and hours are
/// moved by whole days so that its first day is today, the conditions are observed now and
/// carry the asked coordinate, and temperatures fall one degree per degree of latitude north
/// of the town. So a location search anywhere finds weather, and the forecasts lie ahead.
class DemoWeatherReplyService {
public:
    static void install(DemoService& service);
};

}  // namespace demo
