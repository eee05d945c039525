#pragma once

#include <mutex>

#include "engine/geodata/drawing/GeoObjectsDrawer.hpp"
#include "platform/ui/Color.hpp"
#include "platform/ui/Font.hpp"
#include "platform/ui/Geometry.hpp"

struct _cairo;

namespace engine {

/// Draws storm cells (both feeds): each cell's icon with a motion sign in front of it, in the
/// cell's severity colour: an arrow below zoom level 7, a forecast cone of four arcs and two
/// side lines from 7 on. When the storm-cell overlay is the radar-summary product, cells that
/// carry a height get it as an outlined number beside the icon.
class StormCellsDrawer : public GeoObjectsDrawer {
public:
    /// The name of the storm-cell overlay whose cells are labelled with their heights.
    static constexpr const char* kRadarSummaryName = "Radar Summary";

    StormCellsDrawer();
    static std::shared_ptr<GeoObjectsDrawer> create() { return std::make_shared<StormCellsDrawer>(); }

    void drawInContext(GeoDrawingContext& context, const platform::map::MapView& mapView,
                       const platform::ui::View& drawerView) override;

    /// The cell's position in the drawer view.
    static platform::ui::Point getStartPoint(const platform::map::MapView& mapView, const GeoObject& object,
                                             const platform::ui::View& drawerView);
    /// (x + xValue cos(degree), y - yValue sin(degree)): y grows downward, so a degree value g
    /// points at screen angle -g.
    static platform::ui::Point createEndPoint(platform::ui::Point start, float xValue, float yValue, float degree);
    /// The world's width in points at the map's zoom, and the zoom level of that width.
    static float mapSize(const platform::map::MapView& mapView);
    static int currentZoom(const platform::map::MapView& mapView);

    void drawCone(GeoDrawingContext& context, const GeoObject& object, const platform::map::MapView& mapView,
                  const platform::ui::View& drawerView) const;
    void drawArrow(GeoDrawingContext& context, const GeoObject& object, const platform::map::MapView& mapView,
                   const platform::ui::View& drawerView) const;
    /// The background colour is part of the label's look but not drawn.
    void drawHeightLabel(GeoDrawingContext& context, const GeoObject& object, const platform::map::MapView& mapView,
                         const platform::ui::View& drawerView, const platform::ui::Font& font,
                         const platform::ui::Color& textColor, const platform::ui::Color& backgroundColor,
                         const platform::ui::Color& shadowColor) const;

    /// Whether the configured storm-cell overlay (`overlay`, of the drawer's settings; null:
    /// none configured) asks for height labels.
    static bool labelsAreOn(const KZJOverlay* overlay);

private:
    std::mutex passMutex_;
};

/// Draws the storm cells of the storm-cell feed like the other storm cells; a tap answers
/// the callout of the single most severe cell under the finger.
class VRDNCellsDrawer : public StormCellsDrawer {
public:
    static std::shared_ptr<GeoObjectsDrawer> create() { return std::make_shared<VRDNCellsDrawer>(); }
    std::optional<std::vector<std::shared_ptr<GeoObjectInfoCell>>> objectsInRect(
        const platform::ui::Rect& rect, const platform::map::MapView& mapView) override;
    /// The cell with the greatest rank among those in `rect`; the first of equals. Null when none.
    std::shared_ptr<GeoObject> mostSevereObjectInRect(const platform::ui::Rect& rect,
                                                      const platform::map::MapView& mapView) const;
};

}  // namespace engine
