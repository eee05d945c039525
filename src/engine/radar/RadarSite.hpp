#pragma once

#include <string>

#include "platform/map/MapGeometry.hpp"

namespace engine {

/// The radar site the sweeping radar is asked to show: what a radar-site feature of the map
/// gives it. `radarID` is the tile-service layer of the site's scans, `radarSite` its site
/// code, `dataProviderType` the provider of the site's overlay (1: the tile service).
struct RadarSite {
    std::string radarID;
    std::string radarSite;
    int dataProviderType = 1;
    platform::map::LocationCoordinate2D coordinate;
    bool operator==(const RadarSite&) const = default;
};

}  // namespace engine
