#pragma once

#include "engine/geodata/drawing/GeoObjectsDrawer.hpp"

namespace engine {

class GeoLightningStrikeObject;

/// Draws lightning strikes: one of twelve 32-point images chosen by stroke type and age.
class LightningStrikeDrawer : public GeoObjectsDrawer {
public:
    static constexpr double kImageSide = 32;

    void drawInContext(GeoDrawingContext& context, const platform::map::MapView& mapView,
                       const platform::ui::View& drawerView) override;

    /// 3 x stroke type + age category; 3 (a fresh positive stroke) when either is unknown.
    static std::int32_t imageIndexForObject(const GeoLightningStrikeObject& strike);
    static std::string imageName(std::int32_t index);
};

}  // namespace engine
