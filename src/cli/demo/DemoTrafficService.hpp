#pragma once

#include <ctime>
#include <string>

namespace demo {

class DemoService;

/// The demo traffic-data service (the mobile API the engine's traffic provider speaks), on
/// the routes of a `DemoService`:
///   GET /traffic/Mobile.ashx?Action=Mobile.Device.Register|Mobile.Device.Auth|
///       Mobile.Incidents.Radius|Mobile.Route.Find&...   (the gateway, and the "Mobile" path)
///   GET /traffic/tts/Tile.ashx?Action=Mobile.Tile&Quadkey=...&PenWidth=...&FRCLevel=...
/// Replies are XML with the root "Inrix" and its "statusId"/"statusText" attributes. The
/// service registers any device whose registration token is a digest, refuses any vendor
/// but `kVendorID` with "vendor forbidden", and issues tokens for an hour; tiles, incidents
/// and routes need a token it issued ("TokenExpired" otherwise).
///
/// Its roads are generated around the demo station's town (Springfield, Illinois):
/// interstates and highways across the region and a street grid in town, each with a road
/// class (1 to 6). Flow tiles draw the roads of the asked classes with the asked pen width,
/// coloured by a congestion level that changes every five minutes; incidents lie along the
/// roads.
class DemoTrafficService {
public:
    static constexpr const char* kVendorID = "463017042";

    /// Installs the routes; call before the service starts.
    static void install(DemoService& service);
    /// The gateway address of a started service ("http://127.0.0.1:PORT/traffic/Mobile.ashx").
    static std::string domain(const DemoService& service);
    /// One flow tile's PNG bytes; empty for a quadkey that is not one.
    static std::string renderTile(const std::string& quadkey, double penWidth, const std::string& frcLevels,
                                  long long fiveMinuteWindow);
    /// The incidents document for a centre "latitude|longitude" and a radius in miles, the
    /// incidents begun and due to end around `now`.
    static std::string incidentsDocument(double latitude, double longitude, double radiusMiles, std::time_t now);
};

}  // namespace demo
