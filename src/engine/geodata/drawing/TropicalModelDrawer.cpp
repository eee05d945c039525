/*
 * Colours tropical model tracks, finds the tracks under a tap and lays out their callout cells. A
 * tap is tested as a circle against each straight piece of a track on screen, and every track hit
 * yields one cell. The style and the cell's background take the same model colour, falling back to
 * that of report type 0, so a callout matches its line.
 */
#include "engine/geodata/drawing/TropicalModelDrawer.hpp"

#include "engine/foundation/images/KZJImage.hpp"
#include "engine/foundation/util/KZJConstants.hpp"
#include "engine/geodata/callouts/CalloutsConstants.hpp"
#include "engine/geodata/callouts/GeoDrawingContext.hpp"
#include "engine/geodata/families/GeoTropicalModelObject.hpp"
#include "engine/geodata/objects/GeoObject.hpp"
#include "platform/map/MapView.hpp"
#include "platform/ui/Geometry.hpp"
#include "platform/ui/ImageView.hpp"
#include "platform/ui/View.hpp"

namespace engine {

int TropicalModelDrawingStyle::applyStyleForObject(const GeoObject* object, GeoDrawingContext& context) {
    const auto* model = dynamic_cast<const GeoTropicalModelObject*>(object);
    context.setStrokeColor(model ? model->color() : GeoTropicalModelObject::colorForReportType(0));
    context.setLineWidth(2.0);
    return kPathStroke;
}

platform::ui::Color TropicalModelDrawingStyle::colorForObject(const GeoObject* object) {
    const auto* model = dynamic_cast<const GeoTropicalModelObject*>(object);
    return model ? model->color() : GeoTropicalModelObject::colorForReportType(0);
}

bool TropicalModelDrawer::doesLineWithStartPoint(platform::ui::Point start, platform::ui::Point end,
                                                 const platform::ui::Rect& rect) {
    // In single precision, as the hit test has always been measured.
    const float cx = static_cast<float>(rect.origin.x + rect.size.width / 2);
    const float cy = static_cast<float>(rect.origin.y + rect.size.height / 2);
    // The whole shorter side is the radius, not half of it: a rect of 40 by 60 tests a circle of
    // radius 40 about its centre.
    const float radius = static_cast<float>(std::min(rect.size.width, rect.size.height));
    const float ax = static_cast<float>(start.x) - cx, ay = static_cast<float>(start.y) - cy;
    const float dx = static_cast<float>(end.x - start.x), dy = static_cast<float>(end.y - start.y);
    // With t running from 0 at the start to 1 at the end, the squared distance to the centre less
    // the squared radius is a*t*t + b*t + c; a negative value means inside.
    const float b = 2 * (ax * dx + ay * dy);
    const float c = ax * ax + ay * ay - radius * radius;
    // The distance grows from the start on, so the start is the nearest point and decides alone.
    if (b > 0) return c < 0;
    const float a = dx * dx + dy * dy;
    // The nearest point lies within the segment, and the discriminant decides without a division.
    // For radius 10 and a line from (-20, 5) to (20, 5) about the centre, a = 1600, b = -1600, c =
    // 325: 2080000 - 2560000 is negative, a hit.
    if (2 * a > -b) return 4 * a * c - b * b < 0;
    // Here the end is nearest. A segment of zero length also arrives here, with a and b both 0,
    // and is judged as a point.
    return c + b + a < 0;
}

bool TropicalModelDrawer::doesTrack(const PointList& track, const platform::ui::Rect& rect,
                                    const platform::map::MapView& mapView) {
    // Starts at the second point, so a track of fewer than two points is never hit. The points are
    // converted to the map view's own coordinates, which `rect` must share.
    for (std::size_t i = 1; i < track.size(); ++i) {
        const auto a = mapView.convertCoordinateToPoint(track[i - 1], &mapView);
        const auto b = mapView.convertCoordinateToPoint(track[i], &mapView);
        if (doesLineWithStartPoint(a, b, rect)) return true;
    }
    return false;
}

std::optional<std::vector<std::shared_ptr<GeoObjectInfoCell>>> TropicalModelDrawer::objectsInRect(
    const platform::ui::Rect& rect, const platform::map::MapView& mapView) {
    std::vector<std::shared_ptr<GeoObjectInfoCell>> cells;
    for (const auto& object : geoObjects()) {
        const auto* track = dynamic_cast<const GeoHurricaneTrackObject*>(object.get());
        if (track && doesTrack(track->trackArray(), rect, mapView))
            cells.push_back(GeoObjectInfoCell::create<GeoTropicalModelInfoCell>(object, stationResources()));
    }
    if (cells.empty()) return std::nullopt;
    return cells;
}

void GeoTropicalModelInfoCell::setViewContent() {
    const auto constants = CalloutsConstants::sharedCalloutsConstants();
    const double w = constants.dimentionForKey(gGeoObjectCellWidth),
                 h = constants.dimentionForKey(gGeoObjectCellHeight),
                 m = constants.dimentionForKey(gGeoObjectInfoLabelMarginX);
    const double iw = CalloutsConstants::kCalloutIconSizeWidth, ih = CalloutsConstants::kCalloutIconSizeHeight;
    const auto* model = dynamic_cast<const GeoTropicalModelObject*>(geoObject().get());
    // Set before the labels, whose width is taken from this frame.
    setFrame({0, 0, w, h});
    setBackgroundColor(model ? model->color() : GeoTropicalModelObject::colorForReportType(0));
    const std::pair<const char*, std::string> rows[] = {
        {"Name:", model ? model->stormName() : ""},
        {"Number:", model ? model->stormNumber() : ""},
        {"Type:", model ? model->reportType() : ""},
    };
    const double ys[] = {12, 29, 46};
    for (long tag = 1; tag <= 3; ++tag) {
        // The label must exist under its tag before its texts are set. The rows sit 17 apart, to
        // the right of the icon.
        addCustomLabelWithFrame({2 * iw + 4, ys[tag - 1], frame().width() - 4, 12}, tag, *this);
        setCustomLabelWithTag(tag, rows[tag - 1].first, rows[tag - 1].second, *this);
    }
    // Centred across the label margin: a margin of 50 and an icon 20 wide give x = 15.
    auto icon = std::make_shared<platform::ui::ImageView>(platform::ui::Rect{(m - iw) / 2, 23, iw, ih});
    icon->setContentMode(platform::ui::ContentMode::Center);
    if (auto image = KZJImage::imageNamed("QuickPick_TropPlots.png", resources_))
        icon->setImage(image->scaledToSize({iw, ih}));
    addSubview(icon);
    // Replaces the size from the constants once the labels have been measured against it.
    setFrame({0, 0, 170, 68});
}

std::optional<std::string> GeoTropicalModelInfoCell::headerForItemsCount(long) const {
    return "Tropical Model Tracks";
}

}  // namespace engine
