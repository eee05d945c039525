#pragma once

namespace demo {

class DemoService;

/// The news web service's weather for any coordinate, on the routes of a `DemoService`:
///   GET /ws/v2/weather/all/coordinates/<latitude>/<longitude>
/// The bundled reply for the demo station's town is the pattern, moved to the asked place's
/// today: its days run from one of the place's midnights to the next, in the place's zone with
/// its clock changes, as a real service's do, and each hour of a day is the pattern's hour of
/// the same time of day. The conditions are observed now and carry the asked coordinate, and
/// temperatures fall one degree per degree of latitude north of the town. So a location search
/// anywhere finds weather, and the forecasts lie ahead.
///
/// A place's zone is the zone of the nearest place of the bundled gazetteer within 500 km (the
/// demo geocoder's places, the town among them: America/Chicago); farther from all of them, at
/// sea or abroad, it is the nautical zone of the longitude (Etc/GMT+10 at 150 degrees west).
class DemoWeatherReplyService {
public:
    static void install(DemoService& service);
};

}  // namespace demo
