/*
 * Draws flight routes and ocean tracks as lines on the map and finds the ocean tracks under a tap.
 * Each drawing pass works on a copy of the object list, stops early when the configured overlay is
 * off, and applies the style inside a saved graphics state before stroking. A flight route joins
 * all the drawer's objects, in list order, into one line with dots, while each ocean track object
 * carries its own line and title. Hit tests rebuild a track's line in map view coordinates and ask
 * cairo whether the tap falls within a band around it.
 */
#include "engine/geodata/drawing/GeoTrackDrawers.hpp"

#include <cmath>

#include <cairo.h>
#include <pango/pangocairo.h>

#include "engine/foundation/layers/KZJOverlay.hpp"
#include "engine/foundation/util/KZJConstants.hpp"
#include "engine/geodata/callouts/GeoDrawingContext.hpp"
#include "engine/geodata/callouts/GeoObjectInfoCell.hpp"
#include "engine/geodata/drawing/GeoAviationDrawingStyles.hpp"
#include "engine/geodata/drawing/GeoDrawingStyle.hpp"
#include "engine/geodata/families/GeoFlightRoutePositionObject.hpp"
#include "engine/geodata/families/GeoOceanTrackObject.hpp"
#include "engine/geodata/objects/GeoObject.hpp"
#include "engine/geodata/objects/GeoParsingHelpers.hpp"
#include "platform/map/MapView.hpp"
#include "platform/ui/Font.hpp"
#include "platform/ui/Path.hpp"

namespace engine {

namespace {

// A missing overlay does not count as off, so a drawer without settings, or with the type not
// configured, still draws.
bool overlayIsOff(const std::shared_ptr<KZJOverlay>& overlay) {
    return overlay && overlay->isTurnedON() == KZJOverlay::kStateOff;
}

/// Draws `text` with its baseline's left end at `origin`: stroked 3 points wide in black with
/// round joins, then filled in white, so a title reads on any map.
void drawOutlinedTitle(cairo_t* cr, const std::string& text, const platform::ui::Font& font,
                       platform::ui::Point origin) {
    PangoLayout* layout = pango_layout_new(platform::ui::sharedPangoContext());
    PangoFontDescription* description = font.newPangoDescription();
    pango_layout_set_font_description(layout, description);
    pango_font_description_free(description);
    pango_layout_set_text(layout, text.c_str(), static_cast<int>(text.size()));
    // Pango measures in units of 1 / PANGO_SCALE and places a layout by its top left corner, so
    // the baseline height is taken off y. With a baseline of 11 and origin.y of 100, the layout's
    // top goes at 89.
    const double baseline = pango_layout_get_baseline(layout) / static_cast<double>(PANGO_SCALE);
    cairo_save(cr);
    cairo_move_to(cr, origin.x, origin.y - baseline);
    pango_cairo_layout_path(cr, layout);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 3.0);
    cairo_set_source_rgb(cr, 0, 0, 0);
    // The outline has to come before the fill: the white text then covers the inner half of the
    // 3-wide stroke and leaves about 1.5 of black around the letters.
    cairo_stroke(cr);
    // `cairo_stroke` clears the path and with it the current point, so the position is set again
    // for the fill.
    cairo_move_to(cr, origin.x, origin.y - baseline);
    cairo_set_source_rgb(cr, 1, 1, 1);
    pango_cairo_show_layout(cr, layout);
    cairo_restore(cr);
    g_object_unref(layout);
}

// Measures with the same font setup as `drawOutlinedTitle`, so the width matches the drawn text
// and can be used to centre it. The logical width is converted from Pango units.
double titleWidth(const std::string& text, const platform::ui::Font& font) {
    PangoLayout* layout = pango_layout_new(platform::ui::sharedPangoContext());
    PangoFontDescription* description = font.newPangoDescription();
    pango_layout_set_font_description(layout, description);
    pango_font_description_free(description);
    pango_layout_set_text(layout, text.c_str(), static_cast<int>(text.size()));
    int width = 0, height = 0;
    pango_layout_get_size(layout, &width, &height);
    g_object_unref(layout);
    return width / static_cast<double>(PANGO_SCALE);
}

}  // namespace

// ---- Flight route -----------------------------------------------------------------------

FlightRouteDrawer::FlightRouteDrawer() : GeoPolylineDrawer(std::make_shared<FlightRouteDrawingStyle>()) {}

// Adds the route's legs to `path` and returns the points that get a dot. Objects are joined in
// list order, so their order is the route.
std::vector<platform::ui::Point> FlightRouteDrawer::routePath(const GeoObjectList& positions,
                                                              const platform::map::MapView& mapView,
                                                              const platform::ui::View& drawerView,
                                                              platform::ui::Path& path) {
    auto toPoint = [&](const Coordinate& c) { return mapView.convertCoordinateToPoint(c, &drawerView); };
    std::vector<platform::ui::Point> waypoints;
    std::optional<Coordinate> previous;
    for (const auto& object : positions) {
        const Coordinate location{object->geoY(), object->geoX()};
        const platform::ui::Point p = toPoint(location);
        if (previous) {
            const Coordinate& q = *previous;
            // Neighbours whose longitudes differ by less than 181 degrees are joined directly; a
            // bigger jump, such as 170 to -170 with its 340, is taken as passing the map's edge.
            if (std::abs(truncatedInt(location.longitude - q.longitude)) < 181) {
                path.lineTo(p);
            } else {
                // The leg crosses the 180th meridian: up to the edge, then on from the other edge.
                const bool eastward = location.longitude > 0;
                // Moving the end by a full turn makes the leg continuous for the interpolation.
                // From (10, 170) to (20, -170) the end becomes 190 and the edge point (15, 180);
                // the line stops there and resumes at (15, -180).
                const Coordinate shifted{location.latitude, location.longitude + (eastward ? -360 : 360)};
                const Coordinate edge = pointOnLineFromLocation(q, shifted, eastward ? -180 : 180);
                path.lineTo(toPoint(edge));
                path.moveTo(toPoint({edge.latitude, edge.longitude + (eastward ? 360 : -360)}));
                path.lineTo(p);
            }
        }
        const auto* position = dynamic_cast<const GeoFlightRoutePositionObject*>(object.get());
        // Points marked as great circle arc objects only shape the line and get no dot; any other
        // object counts as a waypoint.
        if (!position || !position->isGreatCircleArcObject()) waypoints.push_back(p);
        // Starts a new subpath at every position, so each leg is separate. It also gives the first
        // position, which has no leg behind it, a starting point for the next `lineTo`.
        path.moveTo(p);
        previous = location;
    }
    return waypoints;
}

void FlightRouteDrawer::drawInContext(GeoDrawingContext& context, const platform::map::MapView& mapView,
                                      const platform::ui::View& drawerView) {
    const GeoObjectList positions = geoObjects();
    // One position makes no leg. The size check also guarantees that `positions.back()` below has
    // an element.
    if (positions.size() < 2 || overlayIsOff(configuredOverlay(8))) return;
    context.saveGState();
    if (style()) style()->applyStyleForObject(nullptr, context);
    platform::ui::Path route;
    const auto waypoints = routePath(positions, mapView, drawerView, route);
    context.drawPath(route, kPathStroke);
    // The last position's distance is used as the diameter of every dot. With d = 6, a waypoint at
    // (100, 50) fills the box from (97, 47), 6 wide and high.
    const double d = positions.back()->minPixelDistanceBetweenObjects();
    platform::ui::Path dots;
    for (const auto& p : waypoints) dots.addEllipse({p.x - d / 2, p.y - d / 2, d, d});
    // Set after the style so that it decides the dots' fill, and the dots are drawn after the
    // route so that they lie on top of the line.
    context.setFillColor(KZJConstants::flightWaypointsColor());
    context.drawPath(dots, kPathFill);
    context.restoreGState();
}

// ---- Ocean tracks -----------------------------------------------------------------------

OceanTrackDrawer::OceanTrackDrawer()
    : GeoPolylineDrawer(std::make_shared<OceanTrackDrawingStyle>()),
      colorEast_(platform::ui::Color::rgb255(210, 210, 210, 0.5)),
      colorWest_(platform::ui::Color::rgb255(217, 170, 170, 0.5)) {}

void OceanTrackDrawer::drawInContext(GeoDrawingContext& context, const platform::map::MapView& mapView,
                                     const platform::ui::View& drawerView) {
    const GeoObjectList tracks = geoObjects();
    if (tracks.empty() || overlayIsOff(configuredOverlay(geoFamilyDataTypeOf<GeoOceanTrackObject>()))) return;
    const platform::ui::Font font = platform::ui::Font::named("Arial-BoldMT", 12);
    for (const auto& object : tracks) {
        const auto* track = dynamic_cast<const GeoOceanTrackObject*>(object.get());
        if (!track) continue;
        context.saveGState();
        if (style()) style()->applyStyleForObject(track, context);
        platform::ui::Path line;
        bool first = true;
        for (const auto& c : track->coordinates()) {
            const platform::ui::Point p = mapView.convertCoordinateToPoint(c, &drawerView);
            if (!first) line.lineTo(p);
            // Each leg becomes its own subpath, as in `routePath`; the first point only sets the
            // start.
            line.moveTo(p);
            first = false;
        }
        context.drawPath(line, kPathStroke);
        // Restored before the title, so the track's style does not carry over to the text or the
        // next track.
        context.restoreGState();
        const auto label = track->labelLocation();
        // The line is already stroked here, so a track without a label location loses only its
        // title.
        if (!label || !context.cairo()) continue;
        const std::string title = track->title();
        const platform::ui::Point p = mapView.convertCoordinateToPoint(*label, &drawerView);
        // Centres the title on the label: 80 wide at x = 200, it starts at 160. The label's y is
        // the baseline.
        drawOutlinedTitle(context.cairo(), title, font, {p.x - titleWidth(title, font) / 2, p.y});
    }
}

bool OceanTrackDrawer::isNearLine(const PointList& points, const platform::map::MapView& mapView,
                                  platform::ui::Point point) {
    if (points.empty()) return false;
    // The surface exists only because a cairo context needs one. `cairo_in_stroke` works on the
    // geometry and ignores the surface's size, so one pixel is enough for points anywhere on the
    // map.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* cr = cairo_create(surface);
    // The stroke is centred on the line, so a tap hits up to half of `kHitBandWidth` to either
    // side.
    cairo_set_line_width(cr, kHitBandWidth);
    bool first = true;
    for (const auto& c : points) {
        const platform::ui::Point p = mapView.convertCoordinateToPoint(c);
        if (first)
            cairo_move_to(cr, p.x, p.y);
        else
            cairo_line_to(cr, p.x, p.y);
        first = false;
    }
    const bool near = cairo_in_stroke(cr, point.x, point.y);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return near;
}

std::optional<std::vector<std::shared_ptr<GeoObjectInfoCell>>> OceanTrackDrawer::objectsInRect(
    const platform::ui::Rect& rect, const platform::map::MapView& mapView) {
    // Only the centre of the rectangle is tested, against each track's whole line, unlike the base
    // drawer, which asks each object whether it lies in the rectangle.
    const platform::ui::Point tap = rect.center();
    std::vector<std::shared_ptr<GeoObjectInfoCell>> cells;
    for (const auto& object : geoObjects()) {
        const auto* track = dynamic_cast<const GeoOceanTrackObject*>(object.get());
        if (!track || !isNearLine(track->coordinates(), mapView, tap)) continue;
        auto cell = object->createCalloutViewCell(calloutSettingsFor(*object));
        if (!cell) continue;
        // Direction "1" takes the `colorEast_` background; every other value, an empty one
        // included, takes `colorWest_`. The text colour is then chosen from the same background.
        const platform::ui::Color& background = track->direction() == "1" ? colorEast_ : colorWest_;
        cell->setBackgroundColor(background);
        cell->setTextColorByBackground(background);
        cells.push_back(std::move(cell));
    }
    if (cells.empty()) return std::nullopt;
    return cells;
}

}  // namespace engine
