#pragma once

#include <string>

namespace demo {

class DemoService;

/// The radar-site part of the demo tile service. Each demo site is an observed layer of
/// the tile service ("radar_<site code>", listed in capability.json with the radar frames'
/// times), whose tile URL answers the two radar-site requests:
///   <layer URL>?…&metadata&t=<now>   the site's metadata document (XML): five tilts, all
///                                    with reflectivity and velocity, stamped with the
///                                    newest frame time;
///   <layer URL>?…&type=REF&elv=<n>   the site's scan (JSON), from demo/radar/<SITE>.json
///                                    (written by demo/scripts/make-radar-scans; every tilt
///                                    and product serves the same sweep).
class DemoRadarService {
public:
    struct Site {
        const char* radarSite;
        const char* radarID;
        double latitude;
        double longitude;
    };
    static const Site kSites[3];

    /// Installs the routes; `DemoTileService::install` calls it.
    static void install(DemoService& service);
    /// The metadata document of a site whose newest scan is `stamp` (yyyyMMddHHmmss).
    static std::string metadataDocument(const std::string& radarSite, const std::string& stamp);
};

}  // namespace demo
