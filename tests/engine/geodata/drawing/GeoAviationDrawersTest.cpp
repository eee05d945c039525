/*
 * Draws airport, turbulence, lightning, ocean track, flight restriction and flight route objects
 * onto a small off-screen cairo surface and reads single pixels back, and also checks tap hits and
 * image names. The fixture owns the surface, the map and the engine settings; its draw step wipes
 * the surface and hands the drawer those settings first. A test sets the zoom before drawing or
 * tapping, because sizes and distances in points depend on it. Objects are mostly placed at the
 * map's centre, so pixel 100, 100 is where they should show.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <tuple>

#include <cairo.h>

#include "engine/foundation/layers/KZJOverlay.hpp"
#include "engine/foundation/settings/KZJSettings.hpp"
#include "engine/foundation/util/KZJConstants.hpp"
#include "engine/geodata/callouts/GeoDrawingContext.hpp"
#include "engine/geodata/callouts/GeoObjectInfoCell.hpp"
#include "engine/geodata/drawing/GeoAviationAreaDrawers.hpp"
#include "engine/geodata/drawing/GeoTrackDrawers.hpp"
#include "engine/geodata/drawing/LightningStrikeDrawer.hpp"
#include "engine/geodata/drawing/METARsDrawer.hpp"
#include "engine/geodata/drawing/TAPSDrawer.hpp"
#include "engine/geodata/families/GeoFlightRoutePositionObject.hpp"
#include "engine/geodata/families/GeoLightningStrikeObject.hpp"
#include "engine/geodata/families/GeoMETARsObject.hpp"
#include "engine/geodata/families/GeoOceanTrackObject.hpp"
#include "engine/geodata/families/GeoTAPSObject.hpp"
#include "engine/geodata/families/GeoTFRsObject.hpp"
#include "engine/geodata/objects/GeoMapZoom.hpp"
#include "engine/geodata/objects/GeoObject.hpp"
#include "platform/map/MapView.hpp"
#include "platform/ui/Path.hpp"
#include "support/MainLoopTest.hpp"

namespace {

using namespace engine;
using Rgba = std::array<int, 4>;

// Every zoom keeps this coordinate in the middle of the 200-point view, which is why the tests
// probe around pixel 100, 100.
constexpr platform::map::LocationCoordinate2D kCentre{40, -100};

/// A 200-point map centred on `kCentre` at a zoom level, drawn into by the drawers under test,
/// which follow the test's own engine settings.
class GeoAviationDrawersTest : public testing_support::MainLoopTest {
protected:
    void SetUp() override {
        MainLoopTest::SetUp();
        surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 200, 200);
        cr_ = cairo_create(surface_);
        settings_.setShouldClearOverlays(true);
        // Overlay 14 is the one the airport tests fetch from the settings to choose categories, so
        // its ID here and in those tests must agree. Failing to parse stops the test before its
        // body runs.
        ASSERT_TRUE(settings_.parseConfig(
            "<C><Overlays><Overlay><OverlayID>14</OverlayID><Name>Airports</Name><Multiselection>YES</Multiselection>"
            "</Overlay><Overlay><OverlayID>21</OverlayID><Name>Turbulence</Name><Multiselection>YES</Multiselection>"
            "</Overlay></Overlays></C>",
            false));
    }
    // Also runs when the parse assertion in SetUp fails; the surface and context exist by then, as
    // they are made before it.
    void TearDown() override {
        cairo_destroy(cr_);
        cairo_surface_destroy(surface_);
        MainLoopTest::TearDown();
    }

    // At a zoom level the world is 256 x 2^zoom points wide, so the 200-point view must show 200 /
    // (256 x 2^zoom) of it. At zoom 6 that is 200 of 16384 points, about 4.4 degrees of longitude.
    // The closing assertion makes sure the engine derives the same level from the resulting
    // rectangle.
    void zoomTo(int zoom) {
        const double width = 200.0 * platform::map::kMapSizeWorldSide / (256.0 * std::ldexp(1.0, zoom));
        const auto centre = platform::map::mapPointForCoordinate(kCentre);
        map_->setVisibleMapRect({{centre.x - width / 2, centre.y - width / 2}, {width, width}});
        ASSERT_EQ(geoMapZoomLevel(*map_), zoom);
    }
    void draw(GeoObjectsDrawer& drawer) {
        // CLEAR makes every pixel transparent, so nothing from an earlier draw in the same test is
        // left to be read. The operator stays set on the context and has to go back to OVER, or
        // the drawer would erase instead of paint.
        cairo_set_operator(cr_, CAIRO_OPERATOR_CLEAR);
        cairo_paint(cr_);
        cairo_set_operator(cr_, CAIRO_OPERATOR_OVER);
        GeoDrawingContext context(cr_);
        drawer.setSettings(&settings_);
        drawer.drawInContext(context, *map_, *map_);
        // Cairo requires a flush before the surface's memory is read directly, as `pixel` does.
        cairo_surface_flush(surface_);
    }
    // Returns red, green, blue, alpha. ARGB32 keeps a pixel as one 32-bit word, whose bytes on a
    // little-endian machine run blue, green, red, alpha, hence the reversed indices. Rows are
    // stepped by the stride, which may be longer than the pixels need. Colours are premultiplied
    // by alpha, so they equal the painted colour only where alpha is 255.
    Rgba pixel(int x, int y) const {
        const auto* p = cairo_image_surface_get_data(surface_) + y * cairo_image_surface_get_stride(surface_) + 4 * x;
        return {p[2], p[1], p[0], p[3]};
    }
    // The wind direction is left at its default, which the barb test relies on for a staff that
    // points upwards.
    static std::shared_ptr<GeoMETARsObject> airport(std::int32_t rule, std::int32_t knots) {
        auto metar = std::make_shared<GeoMETARsObject>();
        metar->setLatitude(kCentre.latitude);
        metar->setLongitude(kCentre.longitude);
        metar->setFlightRule(rule);
        metar->setWindKnots(knots);
        return metar;
    }

    // The drawers are given a pointer to this object, so changing an overlay's categories between
    // two draws changes what the next one shows.
    KZJSettings settings_;
    std::shared_ptr<platform::map::MapView> map_ =
        std::make_shared<platform::map::MapView>(platform::ui::Rect{{0, 0}, {200, 200}});
    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
};

TEST_F(GeoAviationDrawersTest, AirportDotsGrowFromZoomSeven) {
    settings_.overlayAtType(14)->selectCategory(0);  // dots only
    METARsDrawer drawer;
    drawer.addGeoObject(airport(GeoMETARsObject::kVFR, 30));
    EXPECT_EQ(METARsDrawer::imageName(5, false), "vfr_metar.png");
    EXPECT_EQ(METARsDrawer::imageName(5, true), "vfr_metar2x.png");
    EXPECT_EQ(METARsDrawer::imageName(6, true), "");

    zoomTo(6);
    draw(drawer);
    const Rgba vfr{0, 230, 237, 255};
    EXPECT_EQ(pixel(100, 100), vfr);
    // Four points from the centre is outside a 6-point dot, whose radius is 3, and inside a
    // 12-point one, whose radius is 6. Eight points is outside both. Pixel 100, 85 is where a
    // barb's staff would run.
    EXPECT_EQ(pixel(104, 100)[3], 0);  // a 6-point dot, no barb
    EXPECT_EQ(pixel(100, 85)[3], 0);
    zoomTo(7);
    draw(drawer);
    EXPECT_EQ(pixel(100, 100), vfr);
    EXPECT_EQ(pixel(104, 100)[3], 255);  // 12 points now
    EXPECT_EQ(pixel(108, 100)[3], 0);
}

TEST_F(GeoAviationDrawersTest, AirportBarbsByCategory) {
    auto metars = settings_.overlayAtType(14);
    METARsDrawer drawer;
    drawer.addGeoObject(airport(GeoMETARsObject::kIFR, 30));  // wind from the north: staff upwards
    drawer.addGeoObject(airport(GeoMETARsObject::kIFR, 3));   // too calm for a barb
    zoomTo(6);

    // Barbs only (nothing selected): the yellow station dot, the green staff.
    draw(drawer);
    // The two yellows tell the dots apart: 255, 255, 0 is the station dot that belongs to the
    // barb, 247, 247, 0 the category dot expected once both categories are selected.
    EXPECT_EQ(pixel(100, 100), (Rgba{255, 255, 0, 255}));
    EXPECT_GT(pixel(100, 85)[1], 100);
    // Both: the barb without its station dot, the category dot on top.
    metars->selectCategory(0);
    metars->selectCategory(1);
    draw(drawer);
    EXPECT_EQ(pixel(100, 100), (Rgba{247, 247, 0, 255}));
    EXPECT_GT(pixel(100, 85)[1], 100);
}

TEST_F(GeoAviationDrawersTest, WorstTurbulenceOnTop) {
    TAPSDrawer drawer;
    GeoObjectList reports;
    // Given out of order, so that ascending order has to come from sorting. All three share one
    // place, and only the last one drawn, the 15, can be on top there.
    for (std::int32_t ride : {15, 11, 13}) {
        auto report = std::make_shared<GeoTAPSObject>();
        report->setLatitude(kCentre.latitude);
        report->setLongitude(kCentre.longitude);
        report->setRideValue(ride);
        reports.push_back(report);
    }
    std::vector<std::int32_t> order;
    for (const auto& r : TAPSDrawer::drawingOrder(reports))
        order.push_back(std::static_pointer_cast<GeoTAPSObject>(r)->rideValue());
    EXPECT_EQ(order, (std::vector<std::int32_t>{11, 13, 15}));
    EXPECT_EQ(TAPSDrawer::imageName(15, true), "severe2x.png");
    // A value without an image gives an empty name.
    EXPECT_EQ(TAPSDrawer::imageName(9, false), "");

    drawer.addGeoObjects(reports);
    zoomTo(6);
    draw(drawer);
    const Rgba top = pixel(100, 100);  // the severe report's red, not the smooth one's blue
    EXPECT_GT(top[0], 150);
    EXPECT_LT(top[2], 60);
}

// Unknown values fall back to the first positive image. Stroke type -1 does so even with the valid
// age 1, so the fallback replaces the age too, and ages of -1 and 7 end at the same image.
TEST_F(GeoAviationDrawersTest, StrikeImagesByKindAndAge) {
    const struct {
        std::int32_t stroke, age;
        const char* image;
    } cases[] = {{2, 1, "lightningCloud1.png"},     {0, 0, "lightningNegative0.png"},
                 {3, 2, "lightningAggregate2.png"}, {-1, 1, "lightningPositive0.png"},
                 {1, -1, "lightningPositive0.png"}, {1, 7, "lightningPositive0.png"}};
    for (const auto& c : cases) {
        GeoLightningStrikeObject strike;
        strike.setStrokeType(c.stroke);
        strike.setTimeCategory(c.age);
        EXPECT_EQ(LightningStrikeDrawer::imageName(LightningStrikeDrawer::imageIndexForObject(strike)), c.image)
            << c.stroke << " " << c.age;
    }
    LightningStrikeDrawer drawer;
    auto strike = std::make_shared<GeoLightningStrikeObject>();
    strike->setLatitude(kCentre.latitude);
    strike->setLongitude(kCentre.longitude);
    strike->setStrokeType(GeoLightningStrikeObject::kCloud);
    drawer.addGeoObject(strike);
    zoomTo(5);
    draw(drawer);
    EXPECT_EQ(pixel(100, 100), (Rgba{255, 255, 0, 255}));  // a fresh cloud stroke
    // A 32-point image centred on the strike reaches 16 points down, and this pixel is 20 below
    // the centre.
    EXPECT_EQ(pixel(100, 120)[3], 0);                      // within its 32 points only
}

TEST_F(GeoAviationDrawersTest, OceanTrackTapsHitNearTheLine) {
    zoomTo(6);
    OceanTrackDrawer drawer;
    auto east = std::make_shared<GeoOceanTrackObject>();
    east->setDirection("1");
    east->setTrackType("1");
    // Five degrees of longitude are about 228 points at zoom 6, so the line runs past both edges
    // of the view and every tap below is beside its middle, never near an end.
    east->setCoordinates({{kCentre.latitude, kCentre.longitude - 5}, {kCentre.latitude, kCentre.longitude + 5}});
    auto west = std::make_shared<GeoOceanTrackObject>();
    west->setDirection("2");
    west->setTrackType("1");
    west->setCoordinates({{kCentre.latitude - 5, kCentre.longitude}, {kCentre.latitude + 5, kCentre.longitude}});
    drawer.addGeoObjects({east, west});
    const platform::ui::Point centre = map_->convertCoordinateToPoint(kCentre);
    // The tap is a 20-point square centred at the given offset from the crossing of the two
    // tracks.
    auto tapAt = [&](double dx, double dy) {
        return drawer.objectsInRect({centre.x + dx - 10, centre.y + dy - 10, 20, 20}, *map_);
    };
    // 15 points below the east-west line (and 60 beside the north-south one): one hit.
    auto cells = tapAt(60, 15);
    ASSERT_TRUE(cells);
    // The cell count is asserted before the first cell is read. The square covers 5 to 25 points
    // below the east-west line; moved down to 15 to 35 points, it misses.
    ASSERT_EQ(cells->size(), 1u);
    EXPECT_EQ((*cells)[0]->geoObject(), east);
    EXPECT_EQ((*cells)[0]->backgroundColor(), drawer.colorEast());
    EXPECT_FALSE(tapAt(60, 25));
    // Beside the north-south line: the westbound track's pale red.
    cells = tapAt(15, 60);
    ASSERT_TRUE(cells);
    EXPECT_EQ((*cells)[0]->backgroundColor(), drawer.colorWest());
    EXPECT_EQ(drawer.colorWest(), platform::ui::Color::rgb255(217, 170, 170, 0.5));
    // On the crossing both answer, in the drawer's order.
    cells = tapAt(0, 0);
    ASSERT_TRUE(cells);
    EXPECT_EQ(cells->size(), 2u);

    // A single track is drawn (in its style's colour, white for an eastbound NAT track).
    OceanTrackDrawer single;
    single.addGeoObject(east);
    draw(single);
    // Fifty points east of the centre, on the track's own line, and only this track is in the
    // drawer.
    const Rgba line = pixel(150, 100);
    EXPECT_GT(line[3], 200);
    EXPECT_GT(line[0], 200);
}

TEST_F(GeoAviationDrawersTest, FlightRestrictionCircles) {
    // 10 km due east at latitude 60 is 10 / (0.5 x 6378.137) x 180 / pi degrees.
    const auto shifted = TFRsDrawer::shiftedCoordinateFromCoordinate({60, 10}, 10);
    // A shift due east leaves the latitude alone. The 0.5 in the formula is the cosine of 60
    // degrees: 10 km there spans twice the longitude it would at the equator.
    EXPECT_DOUBLE_EQ(shifted.latitude, 60);
    EXPECT_NEAR(shifted.longitude - 10, 0.1797, 1e-4);

    zoomTo(8);
    auto circle = std::make_shared<GeoTFRsObject>();
    circle->setLatitude(kCentre.latitude);
    circle->setLongitude(kCentre.longitude);
    circle->setRadiusInKms(20);
    const double radius = TFRsDrawer::getRadiusForObject(*circle, *map_);
    // The radius is cut to whole points. By the same formula 20 km at latitude 40 is about 0.2345
    // degrees, or some 42.7 points at zoom 8, well above the bound of 20.
    EXPECT_EQ(radius, std::trunc(radius));
    EXPECT_GT(radius, 20);
    TFRsDrawer drawer;
    drawer.addGeoObject(circle);
    const platform::ui::Point centre = map_->convertCoordinateToPoint(kCentre);
    // Inside the radius but far from the (empty) polygon and the tap rectangle: a hit.
    auto hit = drawer.objectsInRect({centre.x + radius - 8, centre.y - 2, 4, 4}, *map_);
    ASSERT_TRUE(hit);
    EXPECT_EQ((*hit)[0]->backgroundColor(), KZJConstants::fillTFRsColor());
    // This rectangle starts 4 points outside the circle, while the one that hit ended 4 points
    // inside its edge, so the two together pin the hit distance to the radius.
    EXPECT_FALSE(drawer.objectsInRect({centre.x + radius + 4, centre.y - 2, 4, 4}, *map_));
    draw(drawer);
    EXPECT_GT(pixel(100, 100)[3], 0);
    EXPECT_EQ(pixel(100 + static_cast<int>(radius) + 3, 100)[3], 0);

    // A tiny restriction is still a 2-point mark.
    circle->setRadiusInKms(0);
    // The computed radius really is 0; the minimum size belongs to the drawing and not to this
    // function.
    EXPECT_EQ(TFRsDrawer::getRadiusForObject(*circle, *map_), 0);
    draw(drawer);
    EXPECT_GT(pixel(100, 100)[3], 0);
    EXPECT_EQ(pixel(104, 100)[3], 0);
}

TEST_F(GeoAviationDrawersTest, FlightRouteLegsAndWaypoints) {
    zoomTo(2);
    auto position = [](double latitude, double longitude, bool arc) {
        auto p = std::make_shared<GeoFlightRoutePositionObject>();
        p->setLatitude(latitude);
        p->setLongitude(longitude);
        p->setIsGreatCircleArcObject(arc);
        return std::shared_ptr<GeoObject>(p);
    };
    // 170 to -170 crosses the meridian; a change of 180.9 is not split, one of 181 is.
    for (const auto& [from, to, split] :
         std::vector<std::tuple<double, double, bool>>{{170, -170, true}, {-90, 90.9, false}, {-90, 91, true}}) {
        platform::ui::Path path;
        // The second position is marked as part of a great circle arc: it still ends the leg but
        // is left out of the returned waypoints.
        const auto waypoints =
            FlightRouteDrawer::routePath({position(10, from, false), position(20, to, true)}, *map_, *map_, path);
        EXPECT_EQ(waypoints.size(), 1u);  // the arc point gets no dot
        // An unsplit leg runs straight across the map through the middle of its ends; a split
        // one leaves the map at one edge and comes back at the other.
        const auto a = map_->convertCoordinateToPoint({10, from});
        const auto b = map_->convertCoordinateToPoint({20, to});
        path.apply(cr_);
        cairo_set_line_width(cr_, 2);
        // The middle of the two ends lies on the leg only if it was drawn in one piece. Cairo's
        // stroke test ignores the surface's size, so ends far outside the 200-point view at zoom 2
        // don't matter; the width of 2 allows one point of deviation.
        EXPECT_EQ(cairo_in_stroke(cr_, (a.x + b.x) / 2, (a.y + b.y) / 2), !split) << from << " " << to;
        // The context keeps its path after the stroke test, so it is cleared, or the next row
        // would be tested against this leg too.
        cairo_new_path(cr_);
    }
    FlightRouteDrawer drawer;
    drawer.addGeoObject(position(kCentre.latitude, kCentre.longitude, false));
    draw(drawer);
    EXPECT_EQ(pixel(100, 100)[3], 0);  // one position is no route
}

}  // namespace
