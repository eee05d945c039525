/*
 * Supplies the geometry that area drawers share: drawing polygons, finding the objects near the
 * map, answering taps and placing a callout. Tests against the screen are done in view points,
 * after the map view has converted the coordinates. A tap first passes a cheap bounding box or
 * label check, then an exact polygon test at the centre of the tapped rect, and the objects found
 * become callout cells in sorted order. Drawing and hit testing split outlines in the same way, so
 * a change to one has to be matched in the other.
 */
#include "engine/geodata/drawing/GeoAreasDrawer.hpp"

#include <algorithm>
#include <cmath>

#include "engine/foundation/geometry/KZJMapSettingsProtocol.hpp"
#include "engine/foundation/util/KZJConstants.hpp"
#include "engine/geodata/callouts/GeoDrawingContext.hpp"
#include "engine/geodata/callouts/GeoObjectInfoCell.hpp"
#include "engine/geodata/drawing/GeoDrawingStyle.hpp"
#include "engine/geodata/objects/GeoObject.hpp"
#include "engine/geodata/objects/KZJAreaObject.hpp"
#include "platform/map/MapView.hpp"
#include "platform/ui/Geometry.hpp"
#include "platform/ui/Path.hpp"

namespace engine {

using platform::ui::Point;
using platform::ui::Rect;

namespace {

// Degrees of latitude allowed by zoom level (above level 3 every latitude).
constexpr double kLimitingLatitudeForZLevel[] = {0.0, 0.0, 10.0, 70.0};
// Degrees of longitude allowed by zoom level (above level 11, 179.87).
constexpr double kLimitingLongitudeForZLevel[] = {0.0,    0.0,   43.0,  109.0,  145.0,  163.12,
                                                  171.43, 175.8, 177.9, 178.97, 179.46, 179.73};
constexpr double kDeepZoomLongitudeLimit = 179.87;

// Adds a fifth of the size on each side: a 100 by 50 rect at 0, 0 becomes 140 by 70 at -20, -10.
Rect grownByAFifth(const Rect& bounds) {
    const double dx = bounds.width() / 5, dy = bounds.height() / 5;
    return {bounds.x() - dx, bounds.y() - dy, bounds.width() + 2 * dx, bounds.height() + 2 * dy};
}

}  // namespace

// splitArray cuts the point list into lists, and walkList may hand over several paths for each,
// drawn one by one in the same mode. drawnPiecesContain repeats this walk with the same flags to
// test what was drawn.
void GeoAreasDrawer::drawPolygonWithArray(GeoDrawingContext& context, const PointList& points, int mode,
                                          const platform::map::MapView& mapView,
                                          const platform::ui::View& drawerView) const {
    for (const auto& list : splitArray(points, mapView, false))
        walkList(list, true, mapView, drawerView, [&](const platform::ui::Path& path) {
            if (!path.isEmpty()) context.drawPath(path, mode);
        });
}

// Tests the outline as one path first, unrolled where it steps over the date line, and falls back
// on the pieces as drawn. A step counts when one longitude lies beyond the edge value and the next
// beyond its negative.
bool GeoAreasDrawer::doesPolygonWithArray(const PointList& points, const platform::map::MapView& mapView,
                                          Point point) const {
    const double edge = mapEdgeLongitudeValue();
    platform::ui::Path path;
    double offset = 0;
    bool shifted = false;
    bool newPart = true;
    std::optional<Coordinate> previous;
    for (const auto& p : points) {
        // A separator starts another part; it is no place, so it neither joins the parts nor
        // counts as a step across the date line.
        if (isSeparator(p)) {
            newPart = true;
            previous.reset();
            continue;
        }
        if (previous) {
            if (previous->longitude < -edge && p.longitude > edge) {
                shifted = !shifted;
                // The first step fixes the direction for the whole outline; later steps merely
                // switch the shift on or off.
                if (offset == 0) offset = -360;
            } else if (previous->longitude > edge && p.longitude < -edge) {
                shifted = !shifted;
                if (offset == 0) offset = 360;
            }
        }
        // With 179 followed by -179, both past the edge value, the offset is 360 and the second
        // point is placed at 181, next to the first rather than across the map.
        const Coordinate place = shifted ? Coordinate{p.latitude, p.longitude + offset} : p;
        const Point converted = mapView.convertCoordinateToPoint(place);
        if (newPart)
            path.moveTo(converted);
        else
            path.lineTo(converted);
        newPart = false;
        // Keeps the longitude as given. Storing the shifted 181 would make a following -178 look
        // like another step over the date line and undo the shift.
        previous = p;
    }
    // Nothing was added when the list is empty or holds separators alone.
    if (path.isEmpty()) return false;
    path.close();
    if (path.contains(point)) return true;
    if (offset == 0) return drawnPiecesContain(points, mapView, point);

    platform::ui::Path turned;
    newPart = true;
    for (const auto& p : points) {
        if (isSeparator(p)) {
            newPart = true;
            continue;
        }
        const Point converted = mapView.convertCoordinateToPoint({p.latitude, p.longitude - offset});
        if (newPart)
            turned.moveTo(converted);
        else
            turned.lineTo(converted);
        newPart = false;
    }
    turned.close();
    if (turned.contains(point)) return true;
    return drawnPiecesContain(points, mapView, point);
}

bool GeoAreasDrawer::drawnPiecesContain(const PointList& points, const platform::map::MapView& mapView,
                                        Point point) const {
    // Longitudes past 180 (given so by a feed) are drawn split at the edge of the flat map;
    // what is drawn there is hit there too.
    for (const auto& list : splitArray(points, mapView, false)) {
        platform::ui::Path path;
        walkList(list, true, mapView, mapView, [&](const platform::ui::Path& part) {
            if (part.isEmpty()) return;
            platform::ui::Path closed = part;
            closed.close();
            // The outer path serves as a flag: it is filled on a hit, and a later piece that
            // misses does not clear it.
            if (closed.contains(point)) path = closed;
        });
        if (!path.isEmpty()) return true;
    }
    return false;
}

// The limit itself is allowed: at level 2 a latitude of 10 passes and 12 does not. Levels beyond
// the table, from 4 up, accept every latitude.
bool GeoAreasDrawer::canMoveMapToLatitude(double latitude, unsigned zoomLevel) {
    if (zoomLevel >= std::size(kLimitingLatitudeForZLevel)) return true;
    return std::fabs(latitude) <= kLimitingLatitudeForZLevel[zoomLevel];
}

bool GeoAreasDrawer::canMoveMapToLongitude(double longitude, unsigned zoomLevel) {
    const double limit = zoomLevel < std::size(kLimitingLongitudeForZLevel) ? kLimitingLongitudeForZLevel[zoomLevel]
                                                                            : kDeepZoomLongitudeLimit;
    return std::fabs(longitude) <= limit;
}

// Prefers the level the map reports itself. Otherwise it takes the width of the whole world in
// view points, counts the tiles that span it and rounds the base 2 logarithm: 8 tiles give level
// 3, and 6 tiles (2.58) also give 3. Negative levels become 0, as does a map without a width.
unsigned GeoAreasDrawer::zoomLevelOfMap(const platform::map::MapView& mapView) {
    if (const auto* settings = dynamic_cast<const KZJMapSettingsProtocol*>(&mapView))
        return static_cast<unsigned>(std::max(0, settings->mapZoomLevel()));
    const double width = mapView.visibleMapRect().size.width;
    if (!(width > 0) || !(mapView.frame().width() > 0)) return 0;
    const double world = mapView.frame().width() * platform::map::kMapSizeWorldSide / width;
    return static_cast<unsigned>(std::max(0L, std::lround(std::log2(world / gTileSize))));
}

// Centres the map on the tapped place and returns the frame for a callout of the given size. On an
// axis where the zoom level forbids the move, the map keeps its centre and the callout moves
// towards the tap instead.
Rect GeoAreasDrawer::rectForTappedPoint(Point tappedPoint, platform::map::MapView& mapView, platform::ui::Size size,
                                        bool& needsTimeout) {
    Coordinate place = mapView.convertPointToCoordinate(tappedPoint);
    const unsigned zoom = zoomLevelOfMap(mapView);
    needsTimeout = true;
    double dx = 0, dy = 0;
    if (!canMoveMapToLongitude(place.longitude, zoom)) {
        place.longitude = mapView.centerCoordinate().longitude;
        // Measured before the map is moved, since the conversion depends on the current position.
        // It is the distance from the tap to the kept centre.
        dx = mapView.convertCoordinateToPoint(place).x - tappedPoint.x;
    }
    if (!canMoveMapToLatitude(place.latitude, zoom)) {
        place.latitude = mapView.centerCoordinate().latitude;
        dy = mapView.convertCoordinateToPoint(place).y - tappedPoint.y;
        // Both axes are held back, so the centre set below is the one the map already has.
        if (dx != 0 && dy != 0) needsTimeout = false;
    }
    mapView.setCenterCoordinate(place, true);

    const double W = mapView.frame().width(), H = mapView.frame().height();
    // With a width of 320, a callout of 100 and a tap at 100, dx is 60 and x becomes 110 - 60 =
    // 50, which centres the callout on the tap. The right margin is applied last and wins over the
    // left: a callout of 300 starts at 30 and is pulled back to 10.
    double x = std::max(30.0, (W - size.width) * 0.5 - dx);
    if (x + size.width > W - 10) x = W - size.width - 10;
    double y = std::max(10.0, (H - size.height) * 0.5 - dy);
    if (y + size.height > H - 10) y = H - size.height - 10;
    return {x, y, size.width, size.height};
}

// The result is in the map view's points, so it can be compared only with rects in that space. A
// missing corner is replaced by a default Coordinate.
Rect GeoAreasDrawer::boundingBoxOnMap(const KZJAreaObject& object, const platform::map::MapView& mapView) {
    const Point topLeft = mapView.convertCoordinateToPoint(object.topLeftBoundingPoint().value_or(Coordinate{}));
    const Point bottomRight =
        mapView.convertCoordinateToPoint(object.bottomRightBoundingPoint().value_or(Coordinate{}));
    return {topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y};
}

// Answers true when the area is out of reach, not when it is near. The neighbourhood adds half the
// view on each side: a 400 by 600 view gives 800 by 1200 at -200, -300.
bool GeoAreasDrawer::areaObject(const KZJAreaObject& object, const platform::map::MapView& mapView,
                                const platform::ui::View& view) {
    const double W = view.frame().width(), H = view.frame().height();
    const Rect neighbourhood{-W / 2, -H / 2, 2 * W, 2 * H};
    return !boundingBoxOnMap(object, mapView).intersects(neighbourhood);
}

// Keeps an object when its label point or, for an area, its bounding box touches the grown bounds,
// so a large area stays listed while its label is off screen. Order is preserved, and no match
// gives nullopt, not an empty list.
std::optional<GeoObjectList> GeoAreasDrawer::geoObjectsInMapView(const platform::map::MapView& mapView) const {
    const Rect region = grownByAFifth(mapView.bounds());
    GeoObjectList visible;
    for (const auto& object : geoObjects()) {
        const Point label = mapView.convertCoordinateToPoint({object->geoY(), object->geoX()});
        const auto* area = dynamic_cast<const KZJAreaObject*>(object.get());
        if (region.contains(label) || (area && boundingBoxOnMap(*area, mapView).intersects(region)))
            visible.push_back(object);
    }
    if (visible.empty()) return std::nullopt;
    return visible;
}

std::optional<GeoAreasDrawer::CellList> GeoAreasDrawer::objectsInRect(const Rect& rect,
                                                                      const platform::map::MapView& mapView) {
    const Point centre = rect.center();
    CellList cells;
    for (const auto& object : geoObjects()) {
        const Point label = mapView.convertCoordinateToPoint({object->geoY(), object->geoX()});
        const auto* area = dynamic_cast<const KZJAreaObject*>(object.get());
        const bool labelInRect = rect.contains(label);
        bool inside = false;
        // The box test spares distant areas the costly polygon test, which looks at the centre of
        // the rect and not at the whole of it.
        if (area && (boundingBoxOnMap(*area, mapView).intersects(rect) || labelInRect))
            inside = doesPolygonWithArray(area->areaPoints(), mapView, centre);
        // A label inside the rect is enough on its own, which also lets objects that are not areas
        // answer.
        if (!labelInRect && !inside) continue;
        auto cell = object->createCalloutViewCell(calloutSettingsFor(*object));
        // An object may give no cell; it is then left out, and if none remains the answer is
        // nullopt.
        if (!cell) continue;
        const platform::ui::Color background =
            style() ? style()->colorForObject(object.get()) : platform::ui::Color::clear();
        cell->setBackgroundColor(background);
        cell->setTextColorByBackground(background);
        cells.push_back(std::move(cell));
    }
    if (cells.empty()) return std::nullopt;
    if (cells.size() >= 2) return sortCalloutViewsBySeverity(cells);
    return cells;
}

// Moves the warning cells behind the others and sorts them by ascending type tag. Tags 5 and 2
// around another cell give other, 2, 5. With fewer than two warnings the cells come back in their
// original order, so a single warning is not moved.
GeoAreasDrawer::CellList GeoAreasDrawer::sortCalloutViewsBySeverity(const CellList& cells) {
    CellList others, warnings;
    for (const auto& cell : cells)
        (dynamic_cast<const GeoWeatherWarningsInfoCell*>(cell.get()) ? warnings : others).push_back(cell);
    if (warnings.size() < 2) return cells;
    // The casts rely on the split above, which puts only warning cells in this list. The stable
    // sort keeps cells with equal tags in the order they were found.
    std::stable_sort(warnings.begin(), warnings.end(), [](const auto& a, const auto& b) {
        return static_cast<const GeoWeatherWarningsInfoCell&>(*a).wnwTypeTag() <
               static_cast<const GeoWeatherWarningsInfoCell&>(*b).wnwTypeTag();
    });
    others.insert(others.end(), warnings.begin(), warnings.end());
    return others;
}

}  // namespace engine
