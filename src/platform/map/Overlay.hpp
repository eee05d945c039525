#pragma once

#include "platform/map/MapGeometry.hpp"

namespace platform::map {

/// Something drawn over the map in map coordinates; the map asks its delegate for the
/// overlay view that draws it.
class Overlay {
public:
    virtual ~Overlay() = default;
    virtual LocationCoordinate2D coordinate() const = 0;
    virtual MapRect boundingMapRect() const = 0;
    virtual bool intersectsMapRect(const MapRect& rect) const { return mapRectIntersectsRect(boundingMapRect(), rect); }
};

}  // namespace platform::map
