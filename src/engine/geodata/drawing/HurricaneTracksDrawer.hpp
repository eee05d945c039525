#pragma once

#include <memory>

#include "engine/geodata/drawing/GeoPolylineDrawer.hpp"

namespace engine {

class GeoDrawingStyle;

/// Draws each cyclone's track line (white, 2 points) with the date-line split; tracks give
/// no callout.
class HurricaneTracksDrawer : public GeoPolylineDrawer {
public:
    HurricaneTracksDrawer();
    static std::shared_ptr<GeoObjectsDrawer> create() { return std::make_shared<HurricaneTracksDrawer>(); }

    void drawInContext(GeoDrawingContext& context, const platform::map::MapView& mapView,
                       const platform::ui::View& drawerView) override;
    std::optional<std::vector<std::shared_ptr<GeoObjectInfoCell>>> objectsInRect(
        const platform::ui::Rect&, const platform::map::MapView&) override {
        return std::nullopt;
    }

protected:
    /// Tracks of another kind drawn the same way in their own style.
    explicit HurricaneTracksDrawer(std::shared_ptr<GeoDrawingStyle> style) : GeoPolylineDrawer(std::move(style)) {}
};

}  // namespace engine
