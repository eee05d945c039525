/*
 * Draws airmets, government SIGMETs and flight restrictions and answers taps on the restrictions.
 * The first two drawers differ from their shared base in nothing but the style they hand it. A
 * restriction is a polygon, drawn and hit-tested by the inherited polygon code, or a circle whose
 * radius in kilometres is turned into map points through a coordinate shifted due east. Circle
 * drawing and hit testing both start from that radius, so a change to it moves the visible circle
 * and its tap area together.
 */
#include "engine/geodata/drawing/GeoAviationAreaDrawers.hpp"

#include <algorithm>
#include <cmath>

#include "engine/foundation/util/KZJConstants.hpp"
#include "engine/geodata/callouts/GeoDrawingContext.hpp"
#include "engine/geodata/callouts/GeoObjectInfoCell.hpp"
#include "engine/geodata/drawing/GeoAviationDrawingStyles.hpp"
#include "engine/geodata/drawing/GeoDrawingStyle.hpp"
#include "engine/geodata/drawing/GeoPolylineDrawer.hpp"
#include "engine/geodata/families/GeoTFRsObject.hpp"
#include "engine/geodata/objects/GeoObject.hpp"
#include "engine/geodata/objects/GeoParsingHelpers.hpp"
#include "platform/map/MapView.hpp"
#include "platform/ui/Path.hpp"

namespace engine {

AirmetsDrawer::AirmetsDrawer() : GeoPlainAreasDrawer(std::make_shared<AirmetsDrawingStyle>()) {}

CorvaneSIGMETDrawer::CorvaneSIGMETDrawer() : GeoPlainAreasDrawer(std::make_shared<CorvaneSIGMETsDrawingStyle>()) {}

// ---- Flight restrictions ----------------------------------------------------------------

TFRsDrawer::TFRsDrawer() : GeoAreasDrawer(std::make_shared<TFRsDrawingStyle>()) {}

// Kilometres divided by the radius of the latitude circle give the angle to add to the longitude.
// At the equator 111.32 km is about 1 degree; at latitude 60 the cosine is 0.5, so the same
// distance is about 2 degrees. Near a pole the cosine nears 0 and the shift grows without bound,
// and the longitude is not wrapped at 180.
GeoPolylineDrawer::Coordinate TFRsDrawer::shiftedCoordinateFromCoordinate(const Coordinate& coordinate,
                                                                          double radiusKm) {
    const double cosine = std::cos(coordinate.latitude * M_PI / 180);
    return {coordinate.latitude, coordinate.longitude + radiusKm / (cosine * kEarthEquatorialRadiusKm) * 180 / M_PI};
}

double TFRsDrawer::getRadiusForObject(const GeoObject& object, const platform::map::MapView& mapView) {
    // An object of another family counts as radius 0, so both points coincide and the answer is 0.
    const auto* tfr = dynamic_cast<const GeoTFRsObject*>(&object);
    const Coordinate centre{object.geoY(), object.geoX()};
    const Coordinate east = shiftedCoordinateFromCoordinate(centre, tfr ? tfr->radiusInKms() : 0);
    // Both points share a latitude, so the horizontal distance alone is the radius.
    const double dx = mapView.convertCoordinateToPoint(east).x - mapView.convertCoordinateToPoint(centre).x;
    // The sign is dropped after truncation and the cap comes last: 12.9 and -12.9 both give 12,
    // and 250000 gives 100000.
    return std::min<double>(std::abs(truncatedInt(dx)), kMaxCircleRadius);
}

void TFRsDrawer::drawCircleInContext(GeoDrawingContext& context, double radius, platform::ui::Point center) {
    // The ellipse is given by its enclosing rectangle: centre (50, 40) with radius 10 becomes {40,
    // 30, 20, 20}.
    context.drawPath(platform::ui::Path::ellipse({center.x - radius, center.y - radius, 2 * radius, 2 * radius}),
                     kPathFillStroke);
}

void TFRsDrawer::drawInContext(GeoDrawingContext& context, const platform::map::MapView& mapView,
                               const platform::ui::View& drawerView) {
    context.saveGState();
    // The colours are set once for the whole pass, because the loop does not ask the style for
    // each object.
    context.setStrokeColor(KZJConstants::strokeTFRsColor());
    context.setFillColor(KZJConstants::fillTFRsColor());
    for (const auto& object : geoObjects()) {
        const auto* tfr = dynamic_cast<const GeoTFRsObject*>(object.get());
        if (!tfr) continue;
        if (tfr->isPolygon()) {
            // A true answer means the area is out of view, hence the negation.
            if (!areaObject(*tfr, mapView, mapView))
                drawPolygonWithArray(context, tfr->areaPoints(), kPathFillStroke, mapView, drawerView);
            continue;
        }
        const platform::ui::Point centre = mapView.convertCoordinateToPoint({tfr->geoY(), tfr->geoX()}, &drawerView);
        // The minimum of 2 points keeps a restriction visible as a dot when its radius truncates
        // to 0 or 1. Hit testing uses the radius without this minimum.
        drawCircleInContext(context, std::max(2.0, getRadiusForObject(*tfr, mapView)), centre);
    }
    context.restoreGState();
}

std::optional<GeoAreasDrawer::CellList> TFRsDrawer::objectsInRect(const platform::ui::Rect& rect,
                                                                  const platform::map::MapView& mapView) {
    const platform::ui::Point tap = rect.center();
    CellList cells;
    for (const auto& object : geoObjects()) {
        const auto* tfr = dynamic_cast<const GeoTFRsObject*>(object.get());
        if (!tfr) continue;
        const platform::ui::Point centre = mapView.convertCoordinateToPoint({tfr->geoY(), tfr->geoX()});
        // The comparison is strict, so a circle whose radius truncates to 0 is hit only when its
        // centre lies in the rectangle.
        const bool near =
            rect.contains(centre) || std::hypot(tap.x - centre.x, tap.y - centre.y) < getRadiusForObject(*tfr, mapView);
        bool inside = false;
        // The polygon test goes through the outline's points, so the bounding box rules out
        // distant areas first.
        if (boundingBoxOnMap(*tfr, mapView).intersects(rect) || near)
            inside = doesPolygonWithArray(tfr->areaPoints(), mapView, tap);
        if (!near && !inside) continue;
        auto cell = object->createCalloutViewCell(calloutSettingsFor(*object));
        if (!cell) continue;
        const platform::ui::Color background = style()->colorForObject(object.get());
        cell->setBackgroundColor(background);
        cell->setTextColorByBackground(background);
        cells.push_back(std::move(cell));
    }
    // No hit is answered as nullopt, not as an empty list.
    if (cells.empty()) return std::nullopt;
    return cells;
}

}  // namespace engine
