// The marine and radar-site overlays of the demo configuration over the engine's map: loaded
// from the demo tile service, drawn, and explained by their callout rows.
#include <gtest/gtest.h>

#include "engine/geodata/drawing/RadarObjectsDrawer.hpp"
#include "engine/geodata/families/GeoMarineInfoCells.hpp"
#include "engine/geodata/managers/GeoFamilyTable.hpp"
#include "platform/ui/ActivityIndicatorView.hpp"
#include "platform/ui/Render.hpp"
#include "support/GeoOverlayMapTest.hpp"
#include "support/Golden.hpp"

namespace {

using namespace engine;

using MarineOverlaysTest = testing_support::GeoOverlayMapTest;

// The loop switches on five overlays, and each later step leans on the one before: the counts show
// that objects were drawn, the render puts them in a picture, and the taps ask the same drawers
// which objects lie under a point.
TEST_F(MarineOverlaysTest, TheMarineFamiliesLoadDrawAndExplainThemselves) {
    map_->setRegion({{41.3, -71.0}, {3.0, 4.0}});
    // Both forecast overlays have data type 19, so the key and the "dataType" parameter tell them
    // apart. The parameter is set before the overlay is switched on.
    auto coastal = overlay(19, "0073", false);
    coastal->dataProviderConfig()->parameters()["dataType"] = "Coastal";
    auto offshore = overlay(19, "0085", false);
    offshore->dataProviderConfig()->parameters()["dataType"] = "Offshore";
    for (const auto& o : {coastal, offshore, overlay(18, "0077", false), overlay(20, "0106", false),
                          overlay(kRadarSitesDataType, "0150", false)})
        switchOverlay(o, true);
    EXPECT_EQ(drawn("GeoMarineForecastCoastalObject"), 9u);
    EXPECT_EQ(drawn("GeoMarineForecastOffshoreObject"), 4u);
    EXPECT_EQ(drawn("GeoBuoyObject"), 12u);
    EXPECT_EQ(drawn("GeoTideObject"), 11u);
    EXPECT_EQ(drawn("GeoRadarObject"), 8u);

    auto view = controller_->geoOverlayView();
    auto screen = std::make_shared<platform::ui::View>(map_->frame());
    screen->addSubview(map_);
    // The overlay view takes the map's size and is added after it, so the objects are painted over
    // the map and not hidden beneath it.
    view->setFrame(map_->bounds());
    screen->addSubview(view);
    auto image = platform::ui::renderViewToImage(*screen, 1);
    ASSERT_TRUE(image);
    EXPECT_TRUE(testing_support::matchesGolden(*image, "engine/geodata/marine_overlays"));

    // A tap in Boston Harbor names the zone; one on the Boston buoy shows its readings.
    auto tap = [&](const std::string& objectClass, double latitude, double longitude) {
        const auto p = map_->convertCoordinateToPoint({latitude, longitude}, map_.get());
        // The tap is a 24-point square centred on the converted coordinate: a point at (100, 80)
        // searches from (88, 68) to (112, 92).
        return view->getGeoDrawerForKey(objectClass)->objectsInRect({{p.x - 12, p.y - 12}, {24, 24}}, *map_);
    };
    auto zone = tap("GeoMarineForecastCoastalObject", 42.4, -70.8);
    ASSERT_TRUE(zone);
    // The zone must be the only hit. The buoy and tide checks look just at the first cell, so they
    // allow neighbours in the square.
    ASSERT_EQ(zone->size(), 1u);
    EXPECT_TRUE(std::dynamic_pointer_cast<GeoMarineForecastInfoCell>(zone->front()));
    auto buoy = tap("GeoBuoyObject", 42.35, -70.65);
    ASSERT_TRUE(buoy);
    EXPECT_TRUE(std::dynamic_pointer_cast<GeoBuoyInfoCell>(buoy->front()));
    auto tide = tap("GeoTideObject", 41.5, -71.33);
    ASSERT_TRUE(tide);
    EXPECT_TRUE(std::dynamic_pointer_cast<GeoTideInfoCell>(tide->front()));
    // The cell's indicator stops only while the main loop runs. `zone` holds the cell for as long
    // as the loop is turning.
    runUntil([&] {
        auto cell = std::dynamic_pointer_cast<GeoMarineForecastInfoCell>(zone->front());
        return !cell->activityIndicator()->isAnimating();
    });
}

TEST_F(MarineOverlaysTest, RadarSitesAndModelTracksOnTheMap) {
    // A much wider region than the other test's: centred on 30 north, 80 west, it spans 26 degrees
    // of latitude and 34 of longitude.
    map_->setRegion({{30.0, -80.0}, {26.0, 34.0}});
    switchOverlay(overlay(kRadarSitesDataType, "0150", false), true);
    switchOverlay(overlay(28, "0113", false), true);
    EXPECT_EQ(drawn("GeoRadarObject"), 8u);
    EXPECT_EQ(drawn("GeoTropicalModelObject"), 9u);

    auto view = controller_->geoOverlayView();
    auto screen = std::make_shared<platform::ui::View>(map_->frame());
    screen->addSubview(map_);
    view->setFrame(map_->bounds());
    screen->addSubview(view);
    // This first picture is only checked to exist. The visible sites are counted after it, and the
    // second render is the one matched against the golden image.
    auto image = platform::ui::renderViewToImage(*screen, 1);
    ASSERT_TRUE(image);
    // The site icons are views over the map, one per position on screen.
    auto radar = std::dynamic_pointer_cast<RadarObjectsDrawer>(view->getGeoDrawerForKey("GeoRadarObject"));
    ASSERT_TRUE(radar);
    EXPECT_EQ(radar->visibleObjects().size(), 8u);
    image = platform::ui::renderViewToImage(*screen, 1);
    ASSERT_TRUE(image);
    EXPECT_TRUE(testing_support::matchesGolden(*image, "engine/geodata/radar_sites_and_models"));
}

}  // namespace
