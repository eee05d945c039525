/*
 * Turns a wind direction and speed into a barb and strokes it. The work has two stages: geometry()
 * computes the points without touching a context, then drawWindBarbWithWindDirection() draws the
 * staff, pennants and barbs from them. Both stages read the same size table, chosen by the zoomed
 * flag, so positions and lengths stay in proportion.
 */
#include "engine/geodata/drawing/GeoWindBarbsDrawer.hpp"

#include <algorithm>
#include <cmath>

#include "engine/geodata/callouts/GeoDrawingContext.hpp"
#include "platform/ui/Color.hpp"
#include "platform/ui/Path.hpp"

namespace engine {

namespace {

constexpr float kDegToRad = static_cast<float>(M_PI / 180.0);
// Barbs and pennant sides lean 60 degrees clockwise from the outward staff direction, because
// angles grow clockwise when y points down.
const double kBarbTurn = 60.0f * kDegToRad;

platform::ui::Point along(platform::ui::Point from, double length, double angle) {
    return {from.x + length * std::cos(angle), from.y + length * std::sin(angle)};
}

}  // namespace

const GeoWindBarbsDrawer::Dimensions& GeoWindBarbsDrawer::dimensions(bool zoomed) {
    // Values follow the field order of Dimensions. The pennant base equals the step in both sizes
    // (4 and 8), so neighbouring pennants touch without overlapping.
    static const Dimensions normal{1.0, 30.0, 4.0, 10.0, 5.0, 10.0, 4.0, 3.0};
    static const Dimensions large{1.5, 45.0, 8.0, 20.0, 10.0, 20.0, 8.0, 5.0};
    return zoomed ? large : normal;
}

platform::ui::Point GeoWindBarbsDrawer::getNextBarbOriginPointForCurrentOriginPoint(platform::ui::Point current,
                                                                                    double angle, bool zoomed) {
    const double step = dimensions(zoomed).step;
    return {current.x - step * std::cos(angle), current.y - step * std::sin(angle)};
}

std::optional<GeoWindBarbsDrawer::Geometry> GeoWindBarbsDrawer::geometry(float directionDeg, std::int32_t speedKnots,
                                                                         bool zoomed, platform::ui::Point origin) {
    // A missing direction (NaN) draws nothing, like a wind under 5 knots. The check comes first,
    // so a negative speed never reaches the divisions below.
    if (speedKnots < 5 || std::isnan(directionDeg)) return std::nullopt;
    const std::int32_t speed = std::min(speedKnots, kMaxDrawnKnots);
    Geometry g;
    g.origin = origin;
    // Compass degrees become a y-down screen angle: 0 (north) gives 270 degrees, which points up,
    // and 90 (east) gives 360, which points right.
    g.angle = (directionDeg + 270.0f) * kDegToRad;
    g.tip = along(origin, dimensions(zoomed).staffLength, g.angle);

    // Marks are placed from the tip inwards. For 65 knots from north at normal size with the
    // station at y 0, the tip is at -30, the pennant at -26, the long barb at -22 and the short
    // barb at -18.
    platform::ui::Point current = g.tip;
    const std::int32_t pennants = speed / 50;
    for (std::int32_t i = 0; i < pennants; ++i) {
        // The step comes before the point is stored, because a pennant's base runs outwards from
        // its point; the first one therefore ends exactly at the tip.
        current = getNextBarbOriginPointForCurrentOriginPoint(current, g.angle, zoomed);
        g.pennants.push_back(current);
    }
    // Leaves a gap of one step between the last pennant and the first barb. Without pennants the
    // first long barb starts at the tip itself.
    if (speed >= 50) current = getNextBarbOriginPointForCurrentOriginPoint(current, g.angle, zoomed);
    const std::int32_t rest = speed - 50 * pennants;
    const std::int32_t longBarbs = rest / 10;
    for (std::int32_t k = 1; k <= longBarbs; ++k) {
        g.longBarbs.push_back(current);
        // Stops on the last long barb, so that the short barb below is exactly one step further
        // in.
        if (k < longBarbs) current = getNextBarbOriginPointForCurrentOriginPoint(current, g.angle, zoomed);
    }
    // A remainder of 5 to 9 knots gives one short barb. It is set one step in even when it stands
    // alone, so 5 knots marks the staff at 4 points from the tip, not at the tip.
    if (rest - 10 * longBarbs >= 5) g.shortBarb = getNextBarbOriginPointForCurrentOriginPoint(current, g.angle, zoomed);
    return g;
}

void GeoWindBarbsDrawer::drawWindBarbWithWindDirection(float directionDeg, std::int32_t speedKnots, bool zoomed,
                                                       bool drawOriginCircles, GeoDrawingContext& context,
                                                       platform::ui::Point origin) {
    const auto g = geometry(directionDeg, speedKnots, zoomed, origin);
    if (!g) return;
    context.saveGState();
    // The dot is drawn before the staff, so the line lies over it. A wind that gives no geometry
    // has already returned and gets no dot either.
    if (drawOriginCircles) drawBarbOriginPointInContext(context, zoomed, origin);
    context.setStrokeColor(platform::ui::Color::rgba(0, 1, 0));
    context.setLineWidth(dimensions(zoomed).lineWidth);
    platform::ui::Path staff;
    staff.moveTo(g->origin);
    staff.lineTo(g->tip);
    context.drawPath(staff, kPathStroke);
    for (const auto& at : g->pennants) drawPennantInContext(context, zoomed, at, g->angle);
    for (const auto& at : g->longBarbs) drawBarbInContext(context, zoomed, at, g->angle, true);
    if (g->shortBarb) drawBarbInContext(context, zoomed, *g->shortBarb, g->angle, false);
    context.restoreGState();
}

void GeoWindBarbsDrawer::drawBarbOriginPointInContext(GeoDrawingContext& context, bool zoomed,
                                                      platform::ui::Point origin) {
    const double d = dimensions(zoomed).dotDiameter;
    context.saveGState();
    context.setFillColor(platform::ui::Color::rgba(1, 1, 0));
    context.drawPath(platform::ui::Path::ellipse({{origin.x - d / 2, origin.y - d / 2}, {d, d}}), kPathFill);
    context.restoreGState();
}

// Strokes with the colour and line width already set in the context, so the caller must set both
// first.
void GeoWindBarbsDrawer::drawBarbInContext(GeoDrawingContext& context, bool zoomed, platform::ui::Point origin,
                                           double angle, bool isLongBarb) {
    const auto& dims = dimensions(zoomed);
    platform::ui::Path barb;
    barb.moveTo(origin);
    barb.lineTo(along(origin, isLongBarb ? dims.longBarb : dims.shortBarb, angle + kBarbTurn));
    context.drawPath(barb, kPathStroke);
}

void GeoWindBarbsDrawer::drawPennantInContext(GeoDrawingContext& context, bool zoomed, platform::ui::Point origin,
                                              double angle) {
    const auto& dims = dimensions(zoomed);
    platform::ui::Path pennant;
    // The triangle runs from the inner staff point to the slanted corner, then to the staff point
    // one base length nearer the tip.
    pennant.moveTo(origin);
    pennant.lineTo(along(origin, dims.pennantSide, angle + kBarbTurn));
    pennant.lineTo(along(origin, dims.pennantBase, angle));
    pennant.close();
    context.saveGState();
    context.setFillColor(platform::ui::Color::rgba(1, 1, 0));
    context.drawPath(pennant, kPathFill);
    context.restoreGState();
}

}  // namespace engine
