#pragma once

#include "platform/map/MapGeometry.hpp"

namespace engine {

/// What the rest of the engine asks of one map: its zoom, region and screenshot flag. Each
/// part asks the map it works for, never another facade's map. The region may be asked on
/// any thread.
class KZJMapSettingsProtocol {
public:
    virtual ~KZJMapSettingsProtocol() = default;
    virtual int mapZoomLevel() const = 0;
    virtual bool mapZoomEnabled() const = 0;
    virtual platform::map::CoordinateRegion mapViewRegion() const = 0;
    /// The world's width in screen points at the current zoom.
    virtual float mapSize() const = 0;
    virtual bool isScreenshotQueried() const = 0;
    virtual void setIsScreenshotQueried(bool queried) = 0;
    virtual void enableScreenshotMode() {}
    virtual void disableScreenshotMode() {}
};

}  // namespace engine
