/*
 * Draws airport, turbulence and lightning markers into an in-memory image and reads single pixels
 * back. The fixture centres a map on one coordinate and places the objects there, so a marker's
 * middle lands on pixel (100, 100) and its size shows in which neighbouring pixels are covered.
 * What the airport drawer paints also depends on the categories selected in the shared settings,
 * which the fixture loads before each test and empties afterwards. Calls run in the order select,
 * zoom, draw, read.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include <cairo.h>

#include "engine/geodata/GeoDrawingContext.hpp"
#include "engine/geodata/GeoLightningStrikeObject.hpp"
#include "engine/geodata/GeoMETARsObject.hpp"
#include "engine/geodata/GeoMapZoom.hpp"
#include "engine/geodata/GeoTAPSObject.hpp"
#include "engine/geodata/LightningStrikeDrawer.hpp"
#include "engine/geodata/METARsDrawer.hpp"
#include "engine/geodata/TAPSDrawer.hpp"
#include "engine/services/KZJConstants.hpp"
#include "engine/services/KZJOverlay.hpp"
#include "engine/services/settings/KZJSettings.hpp"
#include "platform/map/MapView.hpp"
#include "support/MainLoopTest.hpp"

namespace {

using namespace engine;
using Rgba = std::array<int, 4>;

constexpr platform::map::LocationCoordinate2D kCentre{40, -100};

/// A 200-point map centred on `kCentre` at a zoom level, drawn into by the drawers under test.
class GeoAviationDrawersTest : public testing_support::MainLoopTest {
protected:
    void SetUp() override {
        MainLoopTest::SetUp();
        // As many pixels as the map has points, so a distance in points can be checked as a pixel
        // offset.
        surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 200, 200);
        cr_ = cairo_create(surface_);
        auto& settings = KZJSettings::sharedSettings();
        // Set before parsing so that the overlays of this configuration replace those already in
        // the shared settings.
        settings.setShouldClearOverlays(true);
        // A failed assertion here skips the test body but not TearDown, so the image and its
        // context are created first. Overlay 14 allows several selections; AirportBarbsByCategory
        // selects two of its categories together.
        ASSERT_TRUE(settings.parseConfig(
            "<C><Overlays><Overlay><OverlayID>14</OverlayID><Name>Airports</Name><Multiselection>YES</Multiselection>"
            "</Overlay><Overlay><OverlayID>21</OverlayID><Name>Turbulence</Name><Multiselection>YES</Multiselection>"
            "</Overlay></Overlays></C>",
            false));
    }
    void TearDown() override {
        auto& settings = KZJSettings::sharedSettings();
        // The settings object outlives the test, so its overlays are replaced by an empty set.
        settings.setShouldClearOverlays(true);
        EXPECT_TRUE(settings.parseConfig("<C><Overlays/></C>", false));
        cairo_destroy(cr_);
        cairo_surface_destroy(surface_);
        MainLoopTest::TearDown();
    }

    void zoomTo(int zoom) {
        // At a given zoom the world is 256 x 2^zoom points wide, and the map shows 200 of them. At
        // zoom 6 that is 200 / 16384 of the world's width.
        const double width = 200.0 * platform::map::kMapSizeWorldSide / (256.0 * std::ldexp(1.0, zoom));
        const auto centre = platform::map::mapPointForCoordinate(kCentre);
        map_->setVisibleMapRect({{centre.x - width / 2, centre.y - width / 2}, {width, width}});
        // Confirms that the drawers' own zoom calculation agrees, since marker sizes depend on it.
        ASSERT_EQ(geoMapZoomLevel(*map_), zoom);
    }
    void draw(GeoObjectsDrawer& drawer) {
        // Wipes the previous picture to transparent, as some tests draw twice. The operator stays
        // set on the context, so it must go back to OVER or the drawers would erase instead of
        // paint.
        cairo_set_operator(cr_, CAIRO_OPERATOR_CLEAR);
        cairo_paint(cr_);
        cairo_set_operator(cr_, CAIRO_OPERATOR_OVER);
        GeoDrawingContext context(cr_);
        drawer.drawInContext(context, *map_, *map_);
        // Cairo requires a flush before the image memory is read directly.
        cairo_surface_flush(surface_);
    }
    Rgba pixel(int x, int y) const {
        // Rows are found by the stride, which may exceed four bytes per pixel times the width. On
        // a little-endian machine the bytes lie as blue, green, red, alpha, and the next line puts
        // them in red, green, blue, alpha order.
        const auto* p = cairo_image_surface_get_data(surface_) + y * cairo_image_surface_get_stride(surface_) + 4 * x;
        return {p[2], p[1], p[0], p[3]};
    }
    // No wind direction is set, so the barb points the default way, north, and its staff can be
    // looked for above the centre.
    static std::shared_ptr<GeoMETARsObject> airport(std::int32_t rule, std::int32_t knots) {
        auto metar = std::make_shared<GeoMETARsObject>();
        metar->setLatitude(kCentre.latitude);
        metar->setLongitude(kCentre.longitude);
        metar->setFlightRule(rule);
        metar->setWindKnots(knots);
        return metar;
    }

    std::shared_ptr<platform::map::MapView> map_ =
        std::make_shared<platform::map::MapView>(platform::ui::Rect{{0, 0}, {200, 200}});
    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
};

TEST_F(GeoAviationDrawersTest, AirportDotsGrowFromZoomSeven) {
    KZJSettings::sharedSettings().overlayAtType(14)->selectCategory(0);  // dots only
    METARsDrawer drawer;
    drawer.addGeoObject(airport(GeoMETARsObject::kVFR, 30));
    EXPECT_EQ(METARsDrawer::imageName(5, false), "vfr_metar.png");
    EXPECT_EQ(METARsDrawer::imageName(5, true), "vfr_metar2x.png");
    // A flight rule without a picture gives an empty name.
    EXPECT_EQ(METARsDrawer::imageName(6, true), "");

    zoomTo(6);
    draw(drawer);
    const Rgba vfr{0, 230, 237, 255};
    EXPECT_EQ(pixel(100, 100), vfr);
    // With a diameter of 6 the dot reaches 3 pixels from the centre, which leaves 104 clear. At
    // zoom 7 a diameter of 12 reaches 6 pixels, covering 104 but not 108.
    EXPECT_EQ(pixel(104, 100)[3], 0);  // a 6-point dot, no barb
    EXPECT_EQ(pixel(100, 85)[3], 0);
    zoomTo(7);
    draw(drawer);
    EXPECT_EQ(pixel(100, 100), vfr);
    EXPECT_EQ(pixel(104, 100)[3], 255);  // 12 points now
    EXPECT_EQ(pixel(108, 100)[3], 0);
}

TEST_F(GeoAviationDrawersTest, AirportBarbsByCategory) {
    auto metars = KZJSettings::sharedSettings().overlayAtType(14);
    METARsDrawer drawer;
    drawer.addGeoObject(airport(GeoMETARsObject::kIFR, 30));  // wind from the north: staff upwards
    drawer.addGeoObject(airport(GeoMETARsObject::kIFR, 3));   // too calm for a barb
    zoomTo(6);

    // Barbs only (nothing selected): the yellow station dot, the green staff.
    draw(drawer);
    // Telling the two yellows apart is the point of this test: 255, 255, 0 is the barb's own
    // station dot, and 247, 247, 0 further down is the category dot.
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
    // Added out of order on purpose, so that insertion order cannot pass for sorting.
    for (std::int32_t ride : {15, 11, 13}) {
        auto report = std::make_shared<GeoTAPSObject>();
        report->setLatitude(kCentre.latitude);
        report->setLongitude(kCentre.longitude);
        report->setRideValue(ride);
        reports.push_back(report);
    }
    std::vector<std::int32_t> order;
    // Ascending ride values mean the most severe report is painted last and covers the others at
    // the same spot.
    for (const auto& r : TAPSDrawer::drawingOrder(reports))
        order.push_back(std::static_pointer_cast<GeoTAPSObject>(r)->rideValue());
    EXPECT_EQ(order, (std::vector<std::int32_t>{11, 13, 15}));
    EXPECT_EQ(TAPSDrawer::imageName(15, true), "severe2x.png");
    EXPECT_EQ(TAPSDrawer::imageName(9, false), "");

    drawer.addGeoObjects(reports);
    zoomTo(6);
    draw(drawer);
    const Rgba top = pixel(100, 100);  // the severe report's red, not the smooth one's blue
    // Bounds instead of exact values: they are enough to tell the red marker from the blue one.
    EXPECT_GT(top[0], 150);
    EXPECT_LT(top[2], 60);
}

TEST_F(GeoAviationDrawersTest, StrikeImagesByKindAndAge) {
    // The file name joins the kind of stroke with its age category. The last three rows have a
    // stroke type or an age outside the known range, and they end up at lightningPositive0.png.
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
    // The age category is left at its default, which selects the picture for a fresh stroke.
    strike->setStrokeType(GeoLightningStrikeObject::kCloud);
    drawer.addGeoObject(strike);
    zoomTo(5);
    draw(drawer);
    EXPECT_EQ(pixel(100, 100), (Rgba{255, 255, 0, 255}));  // a fresh cloud stroke
    // A 32-point picture reaches 16 pixels from the centre, so 20 pixels down is outside it.
    EXPECT_EQ(pixel(100, 120)[3], 0);                      // within its 32 points only
}

}  // namespace
