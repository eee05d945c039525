#pragma once

#include <string>

namespace engine {

/// A local radar the host registers: it becomes a layer of the built-in configuration with
/// a sweeping arm at its site. Read-only after creation.
class KZJLocalRadarInfo {
public:
    KZJLocalRadarInfo(std::string layerTilvexID, std::string layerID, double locationLatitude, double locationLongitude,
                      float sweepRadiusMiles, float sweepSpeedSeconds, float sweepOpacity)
        : layerTilvexID_(std::move(layerTilvexID)),
          layerID_(std::move(layerID)),
          locationLatitude_(locationLatitude),
          locationLongitude_(locationLongitude),
          sweepRadiusMiles_(sweepRadiusMiles),
          sweepSpeedSeconds_(sweepSpeedSeconds),
          sweepOpacity_(sweepOpacity) {}

    /// The tile service's layer id of the radar's past frames.
    const std::string& layerTilvexID() const { return layerTilvexID_; }
    /// The layer's display name.
    const std::string& layerID() const { return layerID_; }
    double locationLatitude() const { return locationLatitude_; }
    double locationLongitude() const { return locationLongitude_; }
    float sweepRadiusMiles() const { return sweepRadiusMiles_; }
    float sweepSpeedSeconds() const { return sweepSpeedSeconds_; }
    float sweepOpacity() const { return sweepOpacity_; }

private:
    std::string layerTilvexID_;
    std::string layerID_;
    double locationLatitude_;
    double locationLongitude_;
    float sweepRadiusMiles_;
    float sweepSpeedSeconds_;
    float sweepOpacity_;
};

}  // namespace engine
