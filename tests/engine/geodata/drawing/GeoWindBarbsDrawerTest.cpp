/*
 * Checks the geometry and the drawing of wind barbs, the staff with pennants and lines that shows
 * wind speed and direction at a station. The first two tests call geometry() and measure where the
 * tip and the marks lie, while the last draws into an in-memory cairo image and reads pixels back.
 * Speeds below 5 knots give neither geometry nor a drawing.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <optional>
#include <vector>

#include <cairo.h>

#include "engine/geodata/callouts/GeoDrawingContext.hpp"
#include "engine/geodata/drawing/GeoWindBarbsDrawer.hpp"

namespace {

using engine::GeoWindBarbsDrawer;
using platform::ui::Point;

/// How many steps from the staff's tip a point lies (the barb positions are whole steps).
int stepsFromTip(const GeoWindBarbsDrawer::Geometry& g, Point p, bool zoomed) {
    // Distances are counted in steps of the size in use, so one table of expectations serves both
    // sizes.
    const double d = std::hypot(p.x - g.tip.x, p.y - g.tip.y) / GeoWindBarbsDrawer::dimensions(zoomed).step;
    EXPECT_NEAR(d, std::round(d), 1e-9);
    return static_cast<int>(std::lround(d));
}

std::vector<int> steps(const GeoWindBarbsDrawer::Geometry& g, const std::vector<Point>& points, bool zoomed) {
    std::vector<int> out;
    for (const auto& p : points) out.push_back(stepsFromTip(g, p, zoomed));
    return out;
}

TEST(GeoWindBarbsDrawer, DrawingStepsForSpeeds) {
    // A pennant stands for 50 knots, a long barb for 10 and a short one for 5. For 65 the pennant
    // lies at step 1, the long barb at 2 and the short one at 3; for 49 four long barbs take steps
    // 0 to 3 and the remaining 9 knots give one short barb at 4. A short barb on its own sits at
    // step 1, not at the tip.
    const struct {
        int knots;
        std::vector<int> pennants, longBarbs;
        std::optional<int> shortBarb;
    } cases[] = {
        {5, {}, {}, 1},
        {10, {}, {0}, std::nullopt},
        {15, {}, {0}, 1},
        {20, {}, {0, 1}, std::nullopt},
        {50, {1}, {}, std::nullopt},
        {65, {1}, {2}, 3},
        {120, {1, 2}, {3, 4}, std::nullopt},
        {49, {}, {0, 1, 2, 3}, 4},
    };
    for (bool zoomed : {false, true}) {
        for (const auto& c : cases) {
            auto g = GeoWindBarbsDrawer::geometry(0, c.knots, zoomed, {100, 100});
            ASSERT_TRUE(g) << c.knots;
            EXPECT_EQ(steps(*g, g->pennants, zoomed), c.pennants) << c.knots;
            EXPECT_EQ(steps(*g, g->longBarbs, zoomed), c.longBarbs) << c.knots;
            ASSERT_EQ(g->shortBarb.has_value(), c.shortBarb.has_value()) << c.knots;
            if (c.shortBarb) {
                EXPECT_EQ(stepsFromTip(*g, *g->shortBarb, zoomed), *c.shortBarb) << c.knots;
            }
        }
    }
    EXPECT_FALSE(GeoWindBarbsDrawer::geometry(0, 4, false, {0, 0}));
    EXPECT_FALSE(GeoWindBarbsDrawer::geometry(0, -20, false, {0, 0}));
}

TEST(GeoWindBarbsDrawer, StaffPointsWhereTheWindComesFrom) {
    // North: straight up (y down); east: to the right; the zoomed staff is 45 points.
    auto north = GeoWindBarbsDrawer::geometry(0, 10, false, {100, 100});
    EXPECT_NEAR(north->tip.x, 100, 1e-4);
    EXPECT_NEAR(north->tip.y, 70, 1e-4);
    auto east = GeoWindBarbsDrawer::geometry(90, 10, true, {100, 100});
    EXPECT_NEAR(east->tip.x, 145, 1e-4);
    EXPECT_NEAR(east->tip.y, 100, 1e-4);
    EXPECT_EQ(GeoWindBarbsDrawer::dimensions(true).lineWidth, 1.5);
    EXPECT_EQ(GeoWindBarbsDrawer::dimensions(true).dotDiameter, 5);
    EXPECT_EQ(GeoWindBarbsDrawer::dimensions(false).step, 4);
    // A speed no wind has is drawn at the cap, not as millions of pennants.
    auto absurd = GeoWindBarbsDrawer::geometry(0, 2000000000, false, {0, 0});
    // Ten pennants stand for 500 knots, the most that is drawn.
    EXPECT_EQ(absurd->pennants.size(), 10u);
}

TEST(GeoWindBarbsDrawer, DrawsGreenStaffAndYellowDot) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 80, 80);
    cairo_t* cr = cairo_create(surface);
    engine::GeoDrawingContext context(cr);
    GeoWindBarbsDrawer::drawWindBarbWithWindDirection(0, 65, false, true, context, {40, 60});
    cairo_surface_flush(surface);
    auto pixel = [&](int x, int y) {
        const auto* row = cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
        const auto* p = row + 4 * x;
        // On a little-endian machine an ARGB32 pixel lies in memory as blue, green, red, alpha, so
        // the bytes are reordered here.
        return std::array<int, 4>{p[2], p[1], p[0], p[3]};  // r, g, b, a
    };
    EXPECT_EQ(pixel(40, 60), (std::array<int, 4>{255, 255, 0, 255}));  // the station dot
    const auto staff = pixel(40, 45);
    EXPECT_EQ(staff[0], 0);
    EXPECT_GT(staff[1], 100);
    EXPECT_EQ(pixel(70, 10)[3], 0);  // nothing far off the barb
    // Below 5 knots nothing at all, not even the dot.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr);
    // Back to normal drawing; with CLEAR still set, the next call could leave no mark and the
    // check would pass at other speeds too.
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    GeoWindBarbsDrawer::drawWindBarbWithWindDirection(0, 4, false, true, context, {40, 60});
    cairo_surface_flush(surface);
    EXPECT_EQ(pixel(40, 60)[3], 0);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

}  // namespace
