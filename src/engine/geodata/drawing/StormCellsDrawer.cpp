/*
 * Draws storm cells in one pass: a motion sign for each moving cell, a height number where wanted,
 * then the base drawer's icons on top. The pass settles the zoom and the label choice once,
 * applies the style per object, and hands each cell to the arrow or the cone routine. Both feeds
 * are read through one small motion record, so the sign geometry does not depend on a cell's
 * class. The second drawer changes only the answer to a tap, picking one cell out of those hit.
 */
#include "engine/geodata/drawing/StormCellsDrawer.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include <cairo.h>
#include <pango/pangocairo.h>

#include "engine/foundation/layers/KZJOverlay.hpp"
#include "engine/foundation/util/KZJConstants.hpp"
#include "engine/geodata/callouts/GeoDrawingContext.hpp"
#include "engine/geodata/callouts/GeoObjectInfoCell.hpp"
#include "engine/geodata/drawing/GeoDrawingStyle.hpp"
#include "engine/geodata/families/GeoStormCellObject.hpp"
#include "engine/geodata/families/GeoVRDNCellObject.hpp"
#include "platform/map/MapView.hpp"
#include "platform/ui/Path.hpp"

namespace engine {

namespace {

/// What the drawers read of a cell of either feed.
struct CellMotion {
    float speed = 0;
    // Degrees clockwise from the top of the screen, as the signs are drawn: 0 points up, 90 to the
    // right.
    std::int32_t direction = 0;
    // Both lengths are worked out for one map size and used directly as distances in the drawer
    // view, so they must not be kept across a zoom.
    float coneLength = 0;
    float arrowLength = 0;
};

// An object of neither feed has no motion record; the sign routines then draw nothing, just as for
// a cell standing still.
std::optional<CellMotion> motionOf(const GeoObject& object, float mapSize) {
    if (const auto* cell = dynamic_cast<const GeoStormCellObject*>(&object))
        return CellMotion{cell->speed(), cell->direction(), cell->pixelConeLengthForMapSize(mapSize),
                          cell->pixelArrowLengthForMapSize(mapSize)};
    if (const auto* cell = dynamic_cast<const GeoVRDNCellObject*>(&object))
        return CellMotion{cell->speed(), cell->direction(), cell->pixelConeLengthForMapSize(mapSize),
                          cell->pixelArrowLengthForMapSize(mapSize)};
    return std::nullopt;
}

double radians(double degrees) {
    return degrees * std::numbers::pi / 180.0;
}

void strokeLine(GeoDrawingContext& context, platform::ui::Point from, platform::ui::Point to) {
    platform::ui::Path path;
    path.moveTo(from);
    path.lineTo(to);
    context.drawPath(path, kPathStroke);
}

/// The label's pango layout in the label font; the caller frees it.
PangoLayout* labelLayout(cairo_t* cr, const std::string& text, const platform::ui::Font& font) {
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* description = font.newPangoDescription();
    pango_layout_set_font_description(layout, description);
    // The layout keeps its own copy of the description, so this one can go at once.
    pango_font_description_free(description);
    pango_layout_set_text(layout, text.c_str(), static_cast<int>(text.size()));
    return layout;
}

}  // namespace

StormCellsDrawer::StormCellsDrawer() : GeoObjectsDrawer(std::make_shared<StormCellsDrawingStyle>()) {}

// Scales the view's width up by the share of the world it shows: a 400-point view over a quarter
// of the world's width gives 1600. An empty visible rect gives 0 instead of a division by zero,
// and currentZoom turns that into level 0.
float StormCellsDrawer::mapSize(const platform::map::MapView& mapView) {
    const double width = mapView.visibleMapRect().size.width;
    if (width <= 0) return 0;
    return static_cast<float>(mapView.frame().size.width * platform::map::kMapSizeWorldSide / width);
}

int StormCellsDrawer::currentZoom(const platform::map::MapView& mapView) {
    const float size = mapSize(mapView);
    if (size <= 0) return 0;
    // Each doubling of the world's width is one level, rounded to the nearest: a world 100 tiles
    // wide has a logarithm of 6.64 and counts as level 7. The test above keeps zero out of the
    // logarithm.
    return static_cast<int>(std::lround(std::log2(size / static_cast<double>(gTileSize))));
}

platform::ui::Point StormCellsDrawer::getStartPoint(const platform::map::MapView& mapView, const GeoObject& object,
                                                    const platform::ui::View& drawerView) {
    return mapView.convertCoordinateToPoint({object.geoY(), object.geoX()}, &drawerView);
}

// Separate x and y distances let the height label move out along an ellipse; the signs pass the
// same value twice and get a circle. Negative angles, which the callers' remainders can produce,
// work unchanged.
platform::ui::Point StormCellsDrawer::createEndPoint(platform::ui::Point start, float xValue, float yValue,
                                                     float degree) {
    const double r = radians(degree);
    return {start.x + xValue * std::cos(r), start.y - yValue * std::sin(r)};
}

bool StormCellsDrawer::labelsAreOn(const KZJOverlay* overlay) {
    return overlay && overlay->name() == kRadarSummaryName;
}

void StormCellsDrawer::drawCone(GeoDrawingContext& context, const GeoObject& object,
                                const platform::map::MapView& mapView, const platform::ui::View& drawerView) const {
    const auto motion = motionOf(object, mapSize(mapView));
    // The negated test also turns away a NaN speed, which a plain "speed <= 0" would let through.
    if (!motion || !(motion->speed > 0)) return;
    const platform::ui::Point start = getStartPoint(mapView, object, drawerView);
    const float length = motion->coneLength;
    const int heading = motion->direction;
    // Four arcs at a quarter, half, three quarters and the whole of the length (20, 40, 60 and 80
    // for a length of 80), each spanning 60 degrees centred on heading + 270, which is straight up
    // for heading 0.
    for (int i = 1; i <= 4; ++i) {
        platform::ui::Path arc;
        arc.addArc(start, length * i / 4.0, radians(heading + 240), radians(heading + 300), true);
        context.drawPath(arc, kPathStroke);
    }
    // The helper negates its angle, so 120 - heading and 60 - heading come out at the screen
    // angles heading + 240 and heading + 300, the arcs' own limits. Change the arcs' span and
    // these two lines must change with it, or the cone no longer closes.
    strokeLine(context, start, createEndPoint(start, length, length, static_cast<float>((120 - heading) % 360)));
    strokeLine(context, start, createEndPoint(start, length, length, static_cast<float>((60 - heading) % 360)));
}

void StormCellsDrawer::drawArrow(GeoDrawingContext& context, const GeoObject& object,
                                 const platform::map::MapView& mapView, const platform::ui::View& drawerView) const {
    const auto motion = motionOf(object, mapSize(mapView));
    if (!motion || !(motion->speed > 0)) return;
    const platform::ui::Point start = getStartPoint(mapView, object, drawerView);
    const float length = motion->arrowLength;
    // Turns a compass heading into the helper's anticlockwise angle from the right: 90 gives 0
    // (right), 0 gives 90 (up).
    const auto angle = static_cast<float>((450 - motion->direction) % 360);
    // The shaft starts under the icon and runs 5 points past it; the head's point 5 further.
    const float shaft = length + gStormCellIconWidth + 5;
    strokeLine(context, start, createEndPoint(start, shaft, shaft, angle));
    // The shaft is already stroked at the style's width, so this does not thin it. The style is
    // applied again before the next cell.
    context.setLineWidth(1.0);
    platform::ui::Path head;
    head.moveTo(createEndPoint(start, shaft + 5, shaft + 5, angle));
    // The base corners lie 4 degrees either side of the shaft's end, so the head widens with the
    // shaft: about 8 points across for a shaft of 60.
    head.lineTo(createEndPoint(start, shaft, shaft, angle - 4));
    head.lineTo(createEndPoint(start, shaft, shaft, angle + 4));
    head.close();
    context.drawPath(head, kPathFill);
}

void StormCellsDrawer::drawHeightLabel(GeoDrawingContext& context, const GeoObject& object,
                                       const platform::map::MapView& mapView, const platform::ui::View& drawerView,
                                       const platform::ui::Font& font, const platform::ui::Color& textColor,
                                       const platform::ui::Color&, const platform::ui::Color& shadowColor) const {
    // Only this class is read for a height; cells of the other feed leave here without a label, as
    // does a context that has no cairo surface to draw on.
    const auto* cell = dynamic_cast<const GeoStormCellObject*>(&object);
    cairo_t* cr = context.cairo();
    if (!cell || !cr) return;
    // Truncated towards zero; a height beyond the integer range is pinned, not undefined.
    const float height = cell->height();
    // NaN is caught first because clamp would pass it through, and converting it to an integer is
    // undefined.
    const double clamped = std::isnan(height) ? 0.0 : std::clamp<double>(height, INT32_MIN, INT32_MAX);
    const std::string text = std::to_string(static_cast<std::int32_t>(clamped));

    PangoLayout* layout = labelLayout(cr, text, font);
    int widthPango = 0, heightPango = 0;
    pango_layout_get_size(layout, &widthPango, &heightPango);
    // Pango measures in units of 1/PANGO_SCALE; the divisions bring the sizes to the units cairo
    // draws in.
    const double w = static_cast<double>(widthPango) / PANGO_SCALE;
    const double h = static_cast<double>(heightPango) / PANGO_SCALE;
    const double baseline = static_cast<double>(pango_layout_get_baseline(layout)) / PANGO_SCALE;

    const platform::ui::Point start = getStartPoint(mapView, object, drawerView);
    platform::ui::Point origin;
    // The label is pushed out by half its own size plus half the icon's on each axis. For heading
    // 90 the angle is 180, so a label 20 wide is centred 10 points plus half an icon to the left,
    // and its right edge about meets the icon.
    if (cell->speed() > 0) {
        // Behind the cell, on the side opposite its heading, clear of the icon.
        const auto p = createEndPoint(start, static_cast<float>(w / 2 + gStormCellIconWidth / 2),
                                      static_cast<float>(h / 2 + gStormCellIconHeight / 2),
                                      static_cast<float>((270 - cell->direction()) % 360));
        // The point found is the middle of the text: half the width leads back to its left edge,
        // and a quarter of the height leads down roughly to the baseline.
        origin = {p.x - std::ceil(w / 2), p.y + std::ceil(h / 4)};
    } else {
        // At the icon's top-left corner.
        origin = {std::ceil(start.x - gStormCellIconWidth / 2), std::ceil(start.y - gStormCellIconHeight / 2)};
    }

    // The origin is the text's baseline; the layout is placed by its top.
    cairo_save(cr);
    // Round joins keep the wide outline from growing spikes at sharp glyph corners.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_move_to(cr, std::ceil(origin.x), std::ceil(origin.y) - baseline);
    pango_cairo_layout_path(cr, layout);
    cairo_set_line_width(cr, 3.0);
    cairo_set_source_rgba(cr, shadowColor.r, shadowColor.g, shadowColor.b, shadowColor.a);
    // The outline goes first and keeps the path for the fill. Half of its 3 units lies inside the
    // glyphs and is covered by the fill, leaving a rim of 1.5.
    cairo_stroke_preserve(cr);
    cairo_set_source_rgba(cr, textColor.r, textColor.g, textColor.b, textColor.a);
    cairo_fill(cr);
    cairo_restore(cr);
    g_object_unref(layout);
}

void StormCellsDrawer::drawInContext(GeoDrawingContext& context, const platform::map::MapView& mapView,
                                     const platform::ui::View& drawerView) {
    // Held to the end of the pass, icons included, so passes of one drawer run one after another.
    // The mutex is not recursive: nothing called from here may start another pass of the same
    // drawer.
    std::lock_guard pass(passMutex_);
    context.saveGState();
    const int zoom = currentZoom(mapView);
    const bool labels = labelsAreOn(configuredOverlay(2).get());
    const platform::ui::Font font = platform::ui::Font::named("Arial-BoldMT", 14);
    const auto white = platform::ui::Color::white();
    const auto black = platform::ui::Color::black();
    for (const auto& object : geoObjects()) {
        // Must come before the sign, which strokes and fills with the colours set here.
        if (style()) style()->applyStyleForObject(object.get(), context);
        if (zoom < gZoomForConeDrawing)
            drawArrow(context, *object, mapView, drawerView);
        else
            drawCone(context, *object, mapView, drawerView);
        if (labels) drawHeightLabel(context, *object, mapView, drawerView, font, white, white, black);
    }
    // Dropped before the base drawer runs, so the icons start from the caller's graphics state.
    context.restoreGState();
    // The icons lie over the motion signs.
    GeoObjectsDrawer::drawInContext(context, mapView, drawerView);
}

// ---- VRDNCellsDrawer -------------------------------------------------------------------

std::shared_ptr<GeoObject> VRDNCellsDrawer::mostSevereObjectInRect(const platform::ui::Rect& rect,
                                                                   const platform::map::MapView& mapView) const {
    std::shared_ptr<GeoObject> best;
    std::int32_t bestIcon = 0;
    for (const auto& object : geoObjects()) {
        const auto* cell = dynamic_cast<const GeoVRDNCellObject*>(object.get());
        if (!cell || !object->isInRect(rect, &mapView)) continue;
        // The first hit is taken whatever its rank, so a rank of 0 or less can still win. The
        // strict comparison keeps the earlier of equals: ranks 3, 5, 5 give the first 5.
        if (!best || cell->icon() > bestIcon) {
            best = object;
            bestIcon = cell->icon();
        }
    }
    return best;
}

// Answers exactly one callout or none at all, never an empty list; a cell that yields no callout
// counts as no hit.
std::optional<std::vector<std::shared_ptr<GeoObjectInfoCell>>> VRDNCellsDrawer::objectsInRect(
    const platform::ui::Rect& rect, const platform::map::MapView& mapView) {
    auto object = mostSevereObjectInRect(rect, mapView);
    if (!object) return std::nullopt;
    auto cell = object->createCalloutViewCell(calloutSettingsFor(*object));
    if (!cell) return std::nullopt;
    return std::vector<std::shared_ptr<GeoObjectInfoCell>>{std::move(cell)};
}

}  // namespace engine
