#pragma once

#include "engine/geodata/drawing/GeoObjectsDrawer.hpp"

namespace engine {

/// Draws airport observations: a flight-category dot and/or a wind barb per airport, as the
/// selected categories of the configured overlay 14 of the drawer's settings ask (both when
/// exactly two are selected, dots only when category 0 is, else barbs with their station
/// dots). From zoom level 7 the dots are twice as large and use the "2x" images.
class METARsDrawer : public GeoObjectsDrawer {
public:
    enum DisplayMode { kDotsOnly = 0, kBarbsOnly = 1, kBoth = 2 };

    void drawInContext(GeoDrawingContext& context, const platform::map::MapView& mapView,
                       const platform::ui::View& drawerView) override;

    /// The mode the configured overlay's categories ask for (`overlay` null: none configured).
    static DisplayMode displayMode(const KZJOverlay* overlay);
    /// "vfr_metar2x.png" and the like: the image of a flight rule at a zoom level.
    static std::string imageName(std::int32_t flightRule, bool zoomed);
    static double dotSize(bool zoomed) { return zoomed ? 12 : 6; }
};

}  // namespace engine
