#pragma once

#include "engine/geodata/drawing/GeoObjectsDrawer.hpp"

namespace engine {

/// Draws turbulence reports: an image per ride value, the worst drawn last so it lies on
/// top, with a wind barb under each while category 3 of the configured overlay 21 is
/// selected. From zoom level 7 the "2x" images are used.
class TAPSDrawer : public GeoObjectsDrawer {
public:
    void drawInContext(GeoDrawingContext& context, const platform::map::MapView& mapView,
                       const platform::ui::View& drawerView) override;

    /// "moderate2x.png" and the like; empty for a ride value outside 10 to 15.
    static std::string imageName(std::int32_t rideValue, bool zoomed);
    /// The reports in drawing order: ride value ascending (reports of one value keep their
    /// order).
    static GeoObjectList drawingOrder(GeoObjectList reports);
};

}  // namespace engine
