#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/foundation/images/KZJStationResources.hpp"
#include "engine/geodata/callouts/GeoObjectInfoCell.hpp"
#include "engine/geodata/drawing/GeoDrawingStyle.hpp"
#include "engine/geodata/drawing/HurricaneTracksDrawer.hpp"
#include "platform/ui/Geometry.hpp"

namespace platform::map {
class MapView;
}

namespace engine {

class GeoObjectsDrawer;

/// Strokes a tropical model's track in its model's colour, 2 points wide.
class TropicalModelDrawingStyle : public GeoDrawingStyle {
public:
    int applyStyleForObject(const GeoObject* object, GeoDrawingContext& context) override;
    platform::ui::Color colorForObject(const GeoObject* object) override;
};

/// The tropical model tracks (overlay 28): each track a line broken at the date line in its
/// model's colour; a tap near a track names its storm, number and model.
/// Drawing is the hurricane tracks' pass in the tropical model style.
class TropicalModelDrawer : public HurricaneTracksDrawer {
public:
    TropicalModelDrawer() : HurricaneTracksDrawer(std::make_shared<TropicalModelDrawingStyle>()) {}
    static std::shared_ptr<GeoObjectsDrawer> create() { return std::make_shared<TropicalModelDrawer>(); }

    /// A cell for every track (in the drawer's order) that passes near the tap.
    std::optional<std::vector<std::shared_ptr<GeoObjectInfoCell>>> objectsInRect(
        const platform::ui::Rect& rect, const platform::map::MapView& mapView) override;

    /// Whether a segment of the track (map-view coordinates) comes near the rectangle.
    static bool doesTrack(const PointList& track, const platform::ui::Rect& rect,
                          const platform::map::MapView& mapView);
    /// Whether the segment meets the circle around the rectangle's centre whose radius is
    /// the smaller of its width and height.
    static bool doesLineWithStartPoint(platform::ui::Point start, platform::ui::Point end,
                                       const platform::ui::Rect& rect);
};

/// A tropical model track's callout row, in the model's colour: the storm's name, its
/// number and the model.
class GeoTropicalModelInfoCell : public GeoObjectInfoCell {
public:
    void setViewContent() override;
    std::optional<std::string> headerForItemsCount(long count) const override;

protected:
    friend class GeoObjectInfoCell;
    /// The cell's icon is found in `resources`, those of the drawer's engine.
    explicit GeoTropicalModelInfoCell(KZJStationResources resources) : resources_(std::move(resources)) {}

private:
    KZJStationResources resources_;
};

}  // namespace engine
