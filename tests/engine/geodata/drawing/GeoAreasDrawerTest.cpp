/*
 * Checks how polylines are split at the date line, how a tap is tested against a polygon, and
 * where and in what order callouts are placed. Tables cover the static longitude and splitting
 * functions. The tests built on the fixture share a map that shows the whole world in a 512-point
 * square, and they name tap positions by coordinate, which the fixture turns into view points. The
 * last test runs the whole path, from objects added to a small drawer subclass to pixels compared
 * with a stored image.
 */
#include "engine/geodata/drawing/GeoAreasDrawer.hpp"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "engine/geodata/callouts/GeoDrawingContext.hpp"
#include "engine/geodata/callouts/GeoObjectInfoCell.hpp"
#include "engine/geodata/drawing/GeoDrawingStyle.hpp"
#include "engine/geodata/objects/GeoObject.hpp"
#include "engine/geodata/objects/KZJAreaObject.hpp"
#include "platform/map/MapView.hpp"
#include "platform/ui/Geometry.hpp"
#include "platform/ui/Image.hpp"
#include "support/Golden.hpp"

#include <cairo.h>

namespace engine {
namespace {

using Coordinate = GeoPolylineDrawer::Coordinate;
using PointList = GeoPolylineDrawer::PointList;

// Results lie in [-180, 180] with both ends kept: 180 and 540 give 180, while -180 and -540 give
// -180, so an odd number of half turns keeps its sign. 725 loses two turns and becomes 5.
TEST(GeoPolylineDrawerTest, NormalizeLongitudeTable) {
    const std::pair<double, double> cases[] = {{540, 180},   {-190, 170}, {180, 180}, {-180, -180}, {190, -170},
                                               {-540, -180}, {725, 5},    {0, 0},     {359.5, -0.5}};
    for (const auto& [in, out] : cases) EXPECT_DOUBLE_EQ(GeoPolylineDrawer::normalizeLongitude(in), out) << in;
    // A huge input must agree with its own remainder after whole turns, which checks the reduction
    // far beyond the few turns of the table.
    EXPECT_NEAR(GeoPolylineDrawer::normalizeLongitude(1e12),
                GeoPolylineDrawer::normalizeLongitude(std::fmod(1e12, 360)), 1e-6);
}

// The second longitude has to be unwrapped by the caller: 190 rather than -170. 180 is then
// halfway from 170 to 190, so latitude 10 to 20 gives 15. A line along one meridian has no slope
// to interpolate with and answers its end's latitude, 30.
TEST(GeoPolylineDrawerTest, PointOnLine) {
    EXPECT_DOUBLE_EQ(GeoPolylineDrawer::pointOnLineFromLocation({10, 170}, {20, 190}, 180).latitude, 15);
    EXPECT_DOUBLE_EQ(GeoPolylineDrawer::pointOnLineFromLocation({10, 170}, {10, 190}, 180).latitude, 10);
    EXPECT_DOUBLE_EQ(GeoPolylineDrawer::pointOnLineFromLocation({10, 170}, {30, 170}, 170).latitude, 30);
}

// One row of the split table. In the rows that cross the line, `first` is the side on which the
// input ends and `second` the other side. With no crossing, everything stays in `first`.
struct SplitCase {
    const char* name;
    PointList input;
    bool delim;
    PointList first;
    PointList second;
};

// The size assertion returns from this helper before the loop can index past the shorter list; the
// caller still goes on to its next row. The tolerance is there because the points inserted at the
// line are interpolated.
void expectList(const PointList& actual, const PointList& expected, const char* name) {
    ASSERT_EQ(actual.size(), expected.size()) << name;
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i].latitude, expected[i].latitude, 1e-9) << name << " #" << i;
        EXPECT_NEAR(actual[i].longitude, expected[i].longitude, 1e-9) << name << " #" << i;
    }
}

// A crossing adds one point on each side, 0.01 degrees short of 180. From {0, 170} to {20, -170},
// latitude rises one degree per degree of longitude, so 179.99 is reached at 9.99 and -179.99 at
// 10.01. With `delim` set, the side being left also gets a separator, so a later return to it
// would not be joined to the earlier piece.
TEST(GeoPolylineDrawerTest, DateLineSplitTable) {
    const Coordinate sep = GeoPolylineDrawer::kSeparator;
    const SplitCase cases[] = {
        {"one side", {{0, 10}, {5, 20}, {10, 30}}, true, {{0, 10}, {5, 20}, {10, 30}}, {}},
        {"east to west, polyline",
         {{0, 170}, {20, -170}},
         true,
         {{10.01, -179.99}, {20, -170}},
         {{0, 170}, {9.99, 179.99}, sep}},
        {"east to west, polygon",
         {{0, 170}, {20, -170}},
         false,
         {{10.01, -179.99}, {20, -170}},
         {{0, 170}, {9.99, 179.99}}},
        {"there and back",
         {{0, 170}, {0, -170}, {10, 170}},
         false,
         {{0, 170}, {0, 179.99}, {5.005, 179.99}, {10, 170}},
         {{0, -179.99}, {0, -170}, {4.995, -179.99}}},
        {"past 180 is put where it shows",
         {{0, 175}, {0, 185}},
         false,
         {{0, -179.99}, {0, -175}},
         {{0, 175}, {0, 179.99}}},
        {"separators break the crossing test",
         {{0, 170}, sep, {0, -170}, sep, sep},
         true,
         {{0, 170}, sep, {0, -170}, sep, sep},
         {}},
        {"no longitude change never crosses", {{0, 180}, {10, 180}}, true, {{0, 180}, {10, 180}}, {}},
    };
    for (const auto& c : cases) {
        // Index 0 is compared with the row's `first` and index 1 with its `second`, so the order
        // of the two lists is checked as well as their points.
        const auto lists = GeoPolylineDrawer::splitArray(c.input, 180, c.delim);
        expectList(lists[0], c.first, c.name);
        expectList(lists[1], c.second, c.name);
    }
}

class GeoAreasDrawerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The whole world in 512 points: zoom level 1.
        map_ = std::make_shared<platform::map::MapView>(platform::ui::Rect{0, 0, 512, 512});
        map_->setVisibleMapRect(platform::map::kMapRectWorld);
    }

    platform::ui::Point at(double latitude, double longitude) const {
        return map_->convertCoordinateToPoint({latitude, longitude});
    }

    // Builds an area whose bounds and centre follow from its points. The longitude range starts at
    // 360 and -360, not 180, so that points past the date line such as 200 still set the bounds.
    static std::shared_ptr<KZJAreaObject> area(const PointList& points) {
        auto object = std::make_shared<KZJAreaObject>();
        double minLat = 90, maxLat = -90, minLon = 360, maxLon = -360;
        for (const auto& p : points) {
            object->addAreaPoint(p);
            // A separator is stored with the points but must not widen the bounds, since it marks
            // a gap and is no place on the map.
            if (GeoPolylineDrawer::isSeparator(p)) continue;
            minLat = std::min(minLat, p.latitude), maxLat = std::max(maxLat, p.latitude);
            minLon = std::min(minLon, p.longitude), maxLon = std::max(maxLon, p.longitude);
        }
        // The bounds are plain minimum and maximum without unwrapping: a shape with points at 160
        // and -160 gets a box that reaches across longitude 0, not a narrow one over the date
        // line.
        object->setBoundRectWithMinLatitude(minLat, maxLat, minLon, maxLon);
        object->setLatitude((minLat + maxLat) / 2);
        object->setLongitude((minLon + maxLon) / 2);
        return object;
    }

    std::shared_ptr<platform::map::MapView> map_;
    GeoAreasDrawer drawer_;
};

TEST_F(GeoAreasDrawerTest, PointInPolygonPlainAndShiftedByATurn) {
    const PointList square = {{-10, -10}, {10, -10}, {10, 10}, {-10, 10}, {-10, -10}};
    EXPECT_TRUE(drawer_.doesPolygonWithArray(square, *map_, at(0, 0)));
    EXPECT_FALSE(drawer_.doesPolygonWithArray(square, *map_, at(0, 20)));

    // Across the date line in [-180, 180]: the step from 175 to -175 shifts the western points
    // by +360 (the strip east of 175 is hit); the second pass by -360 hits the strip west of -175.
    const PointList pacific = {{-10, 170}, {-10, 175}, {-10, -175}, {10, -175}, {10, 175}, {10, 170}, {-10, 170}};
    EXPECT_TRUE(drawer_.doesPolygonWithArray(pacific, *map_, at(0, 178)));
    EXPECT_TRUE(drawer_.doesPolygonWithArray(pacific, *map_, at(0, -178)));
    EXPECT_FALSE(drawer_.doesPolygonWithArray(pacific, *map_, at(0, 0)));

    // A step from below -180 to above 180 shifts the points after it by -360.
    const PointList pastEdges = {{-10, -190}, {-10, 190}, {10, 190}, {10, -190}, {-10, -190}};
    // After the shift, 190 stands at -170, so the shape is a strip 20 degrees wide around -180 and
    // not a band round the world that would contain longitude 0.
    EXPECT_FALSE(drawer_.doesPolygonWithArray(pastEdges, *map_, at(0, 0)));
    // Longitudes past 180 are hit where they are drawn, at the other edge of the map.
    const PointList beyond = {{-10, 170}, {-10, 190}, {10, 190}, {10, 170}, {-10, 170}};
    EXPECT_TRUE(drawer_.doesPolygonWithArray(beyond, *map_, at(0, 175)));
    EXPECT_TRUE(drawer_.doesPolygonWithArray(beyond, *map_, at(0, -175)));
    // The edge at 190 shows at -170, so -175 is inside the shape and -160 is beyond it.
    EXPECT_FALSE(drawer_.doesPolygonWithArray(beyond, *map_, at(0, -160)));

    // Separated parts are parts, not a line through the separator's place.
    const Coordinate sep = GeoPolylineDrawer::kSeparator;
    // Neither part repeats its first point, so the test also needs each part to be closed by
    // itself. Longitude 25 lies in the gap between 10 and 40.
    const PointList twoParts = {{0, 0}, {0, 10}, {10, 10}, {10, 0}, sep, {0, 40}, {0, 50}, {10, 50}, {10, 40}};
    EXPECT_TRUE(drawer_.doesPolygonWithArray(twoParts, *map_, at(5, 45)));
    EXPECT_FALSE(drawer_.doesPolygonWithArray(twoParts, *map_, at(5, 25)));
    EXPECT_FALSE(drawer_.doesPolygonWithArray({}, *map_, at(0, 0)));
}

TEST_F(GeoAreasDrawerTest, HostileNumbersAreSplitAndTestedSafely) {
    const double nan = std::nan(""), inf = std::numeric_limits<double>::infinity();
    const PointList hostile = {{nan, 10}, {0, inf}, {1e308, -1e308}, {-10, 1e15}, {10, -1e15}, {0, nan}};
    for (bool delim : {true, false}) {
        const auto lists = GeoPolylineDrawer::splitArray(hostile, 180, delim);
        // Splitting may add points or separators but must not drop any, even for NaN and infinite
        // coordinates, so the two lists together hold at least as many as went in.
        EXPECT_GE(lists[0].size() + lists[1].size(), hostile.size());
    }
    // Whatever it answers for such a shape, it answers without undefined behaviour.
    (void)drawer_.doesPolygonWithArray(hostile, *map_, at(0, 0));
    EXPECT_TRUE(std::isnan(GeoPolylineDrawer::normalizeLongitude(nan)));
}

// The limits widen with the zoom level and differ by axis. At zoom 1 even 0.1 degrees is refused,
// at zoom 2 latitude 10 passes but longitude 43.5 does not, and at zoom 12 the longitude limit
// lies between 179.8 and 179.9.
TEST_F(GeoAreasDrawerTest, MoveLimitsByZoom) {
    EXPECT_TRUE(GeoAreasDrawer::canMoveMapToLatitude(0, 0));
    EXPECT_FALSE(GeoAreasDrawer::canMoveMapToLatitude(0.1, 1));
    EXPECT_FALSE(GeoAreasDrawer::canMoveMapToLongitude(-0.1, 0));
    EXPECT_TRUE(GeoAreasDrawer::canMoveMapToLatitude(10, 2));
    EXPECT_FALSE(GeoAreasDrawer::canMoveMapToLongitude(43.5, 2));
    EXPECT_TRUE(GeoAreasDrawer::canMoveMapToLatitude(89, 4));
    EXPECT_TRUE(GeoAreasDrawer::canMoveMapToLongitude(179.73, 11));
    EXPECT_FALSE(GeoAreasDrawer::canMoveMapToLongitude(179.9, 12));
    EXPECT_TRUE(GeoAreasDrawer::canMoveMapToLongitude(-179.8, 12));
}

TEST_F(GeoAreasDrawerTest, CalloutRectKeepsItsMargins) {
    bool needsTimeout = false;
    // At zoom 1 neither coordinate may be moved to: the map stays, the rect is shifted by what
    // it could not move and kept 30 points from the left and 10 from the other edges.
    const auto left = GeoAreasDrawer::rectForTappedPoint(at(40, -150), *map_, {215, 100}, needsTimeout);
    EXPECT_FALSE(needsTimeout);
    EXPECT_GE(left.x(), 30);
    EXPECT_LE(left.maxX(), 512 - 10 + 1e-9);
    const auto wide = GeoAreasDrawer::rectForTappedPoint(at(-40, 150), *map_, {500, 600}, needsTimeout);
    // A callout too wide for both margins keeps the right one: 512 - 500 - 10 puts it at 2, less
    // than the 30 points wanted on the left. In the same way the height of 600 pushes the top to
    // -98.
    EXPECT_DOUBLE_EQ(wide.x(), 512 - 500 - 10);
    EXPECT_DOUBLE_EQ(wide.y(), 512 - 600 - 10);
    const auto centred = GeoAreasDrawer::rectForTappedPoint(at(0, 0), *map_, {200, 100}, needsTimeout);
    // The same flag is passed to each call and comes back true here, for a tap on 0, 0. That point
    // is at 256, 256 in the view, so a 200 by 100 callout centred on it starts at 156, 206.
    EXPECT_TRUE(needsTimeout);
    EXPECT_DOUBLE_EQ(centred.x(), 156);
    EXPECT_DOUBLE_EQ(centred.y(), 206);
}

// Only the type differs between these cells, so the order of the sorted list can't come from their
// texts.
std::shared_ptr<GeoObjectInfoCell> warningCell(const std::string& type) {
    return GeoObjectInfoCell::create<GeoWeatherWarningsInfoCell>(nullptr,
                                                                 GeoWeatherWarningsInfoCell::Texts{type, "X", "text"});
}

// Stands for any callout that is not a weather warning.
class PlainCell : public GeoObjectInfoCell {};

// A single warning leaves the list as it was, even when it comes first. From two on, the other
// cells go first in their given order, followed by the warnings as W, A, Y. The lists hold
// pointers, so equality means the very same cells.
TEST(GeoAreasDrawerOrderTest, WarningsGoLastSortedByTypeWhenThereAreTwo) {
    auto other1 = GeoObjectInfoCell::create<PlainCell>(nullptr);
    auto other2 = GeoObjectInfoCell::create<PlainCell>(nullptr);
    auto advisory = warningCell("Y"), watch = warningCell("A"), warning = warningCell("W");
    EXPECT_EQ(watch->frame().width(), 215);

    const GeoAreasDrawer::CellList one = {advisory, other1, other2};
    EXPECT_EQ(GeoAreasDrawer::sortCalloutViewsBySeverity(one), one);
    const auto sorted = GeoAreasDrawer::sortCalloutViewsBySeverity({advisory, other1, watch, warning, other2});
    const GeoAreasDrawer::CellList expected = {other1, other2, warning, watch, advisory};
    EXPECT_EQ(sorted, expected);
}

/// Draws every object's polygon in the style's colours, as the area families do.
class TestAreasDrawer : public GeoAreasDrawer {
public:
    TestAreasDrawer() : GeoAreasDrawer(std::make_shared<HurricaneWindsDrawingStyle>()) {}
    void drawInContext(GeoDrawingContext& context, const platform::map::MapView& mapView,
                       const platform::ui::View& drawerView) override {
        // When the map view yields no list, an empty one is drawn.
        for (const auto& object : geoObjectsInMapView(mapView).value_or(GeoObjectList{})) {
            auto& area = static_cast<const KZJAreaObject&>(*object);
            // Skipped before the graphics state is saved, so each save still meets its restore.
            if (areaObject(area, mapView, mapView)) continue;
            context.saveGState();
            // The style runs first because it may set colours and width itself; the fixed stroke
            // colour and width that follow then win, and the fill stays the style's. Its mode only
            // decides whether to draw: a negative one means no drawing, any other is drawn filled
            // and stroked.
            const int mode = style()->applyStyleForObject(object.get(), context);
            context.setStrokeColor(platform::ui::Color::rgba(0.8, 0, 0));
            context.setLineWidth(2);
            if (mode >= 0) drawPolygonWithArray(context, area.areaPoints(), kPathFillStroke, mapView, drawerView);
            context.restoreGState();
        }
    }
};

// The three shapes cover both ways of writing a crossing, with longitudes wrapped to -160 and
// running on to 200, and an area of two parts whose second part is left open.
TEST_F(GeoAreasDrawerTest, PolygonsAcrossTheDateLineGolden) {
    TestAreasDrawer drawer;
    const Coordinate sep = GeoPolylineDrawer::kSeparator;
    drawer.addGeoObject(area({{-30, 160}, {-30, -160}, {0, -150}, {20, -170}, {10, 170}, {-30, 160}}));
    drawer.addGeoObject(area({{40, 170}, {40, 200}, {60, 200}, {60, 170}, {40, 170}}));
    drawer.addGeoObject(area({{-60, -20}, {-60, 20}, {-40, 20}, {-40, -20}, sep, {30, -20}, {50, 0}, {30, 20}}));
    auto image = platform::ui::Image::draw({512, 512}, 1, [&](cairo_t* cr) {
        cairo_set_source_rgb(cr, 0.1, 0.2, 0.35);
        cairo_paint(cr);
        GeoDrawingContext context(cr);
        drawer.drawInContext(context, *map_, *map_);
    });
    ASSERT_TRUE(image);
    EXPECT_TRUE(testing_support::matchesGolden(*image, "engine/geodata/areas_dateline"));
}

}  // namespace
}  // namespace engine
