#pragma once

#include <memory>

#include "engine/geodata/drawing/GeoDrawingStyle.hpp"

namespace engine {

/// Hurricane forecast cones: filled in the cone's own colour (translucent).
class HurricaneConesDrawingStyle : public GeoDrawingStyle {
public:
    int applyStyleForObject(const GeoObject* object, GeoDrawingContext& context) override;
};

/// Watches and warnings: the entry of "ww_box_styles" for the warning's kind and sub-kind
/// ("Tornado_Warning"); a kind without an entry is not drawn.
class WnWDrawingStyle : public AreaDrawingStyle {
public:
    static constexpr const char* kDocumentName = "ww_box_styles";
    WnWDrawingStyle() : AreaDrawingStyle(kDocumentName) {}
    std::optional<std::string> styleKeyForObject(const GeoObject& object) const override;
};

class GeoObjectsDrawer;

/// The drawers of the hurricane areas and the warnings with the weather families' styles:
/// cones filled in their own colours and wind bands in translucent grey (every object, no
/// callout), warnings in the style of their kind.
std::shared_ptr<GeoObjectsDrawer> makeHurricaneConesDrawer();
std::shared_ptr<GeoObjectsDrawer> makeHurricaneWindsDrawer();
std::shared_ptr<GeoObjectsDrawer> makeWnWObjectsDrawer();

}  // namespace engine
