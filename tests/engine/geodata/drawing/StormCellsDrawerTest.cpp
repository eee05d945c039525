#include <gtest/gtest.h>

#include <cmath>

#include "engine/foundation/layers/KZJOverlay.hpp"
#include "engine/geodata/drawing/GeoDrawingStyle.hpp"
#include "engine/geodata/drawing/StormCellsDrawer.hpp"
#include "engine/geodata/families/GeoHurricaneObject.hpp"
#include "engine/geodata/families/GeoVRDNCellObject.hpp"
#include "engine/geodata/families/GeoWatchesAndWarningsObject.hpp"
#include "engine/geodata/managers/GeoWeatherFamilyManagers.hpp"
#include "engine/geodata/overlay/KZJGeoOverlayView.hpp"
#include "platform/map/MapView.hpp"
#include "platform/ui/Geometry.hpp"
#include "platform/ui/Render.hpp"
#include "support/GoldenImage.hpp"
#include "support/MainLoopTest.hpp"

namespace {

using namespace engine;

class StormCellsDrawerTest : public testing_support::MainLoopTest {
protected:
    /// A 240-point map centred on the cell, `degrees` of longitude wide.
    void showMap(double degrees) {
        map_ = std::make_shared<platform::map::MapView>(platform::ui::Rect{{0, 0}, {240, 240}});
        map_->setRegion({{35, -97}, {degrees / 2, degrees}});
        view_ = KZJGeoOverlayView::create({{0, 0}, {240, 240}});
        view_->setMapView(map_);
    }

    std::shared_ptr<GeoVRDNCellObject> cell(std::int32_t icon, std::int32_t feedDirection, float speed,
                                            float longitude = -97) {
        auto c = std::make_shared<GeoVRDNCellObject>();
        c->setIcon(icon);
        c->setDirection(GeoVRDNCellObject::headingFromFeedDirection(feedDirection));
        c->setSpeed(speed);
        c->setGeoX(longitude);
        c->setGeoY(35);
        return c;
    }

    /// The alpha of the drawn pixel at a point of the view (scale 1).
    static int alphaAt(const platform::ui::Image& image, double x, double y) {
        return static_cast<int>(std::lround(image.pixel(static_cast<int>(x), static_cast<int>(y)).a * 255));
    }

    std::shared_ptr<platform::map::MapView> map_;
    std::shared_ptr<KZJGeoOverlayView> view_;
};

TEST_F(StormCellsDrawerTest, EndPointsTurnAgainstTheScreen) {
    // y grows downward: 90 degrees points up, 0 to the right.
    const platform::ui::Point s{100, 100};
    auto up = StormCellsDrawer::createEndPoint(s, 10, 10, 90);
    EXPECT_NEAR(up.x, 100, 1e-9);
    EXPECT_NEAR(up.y, 90, 1e-9);
    auto right = StormCellsDrawer::createEndPoint(s, 10, 10, 0);
    EXPECT_NEAR(right.x, 110, 1e-9);
    // Heading 200: side lines at -80 and -140 point as 280 and 220 do.
    auto a = StormCellsDrawer::createEndPoint(s, 10, 10, (120 - 200) % 360);
    auto b = StormCellsDrawer::createEndPoint(s, 10, 10, 280);
    EXPECT_NEAR(a.x, b.x, 1e-9);
    EXPECT_NEAR(a.y, b.y, 1e-9);
}

TEST_F(StormCellsDrawerTest, ZoomChoosesArrowOrCone) {
    showMap(2.0);
    EXPECT_EQ(StormCellsDrawer::currentZoom(*map_), 7);
    showMap(5.0);
    EXPECT_EQ(StormCellsDrawer::currentZoom(*map_), 6);

    // At zoom 6 a cell heading east (feed direction 270) gets an arrow to the right of its
    // icon: shaft to A + 29 and the head to A + 34 points.
    auto moving = cell(3, 270, 30);
    view_->getGeoDrawerForKey("GeoVRDNCellObject")->addGeoObject(moving);
    auto image = platform::ui::renderViewToImage(*view_, 1);
    ASSERT_TRUE(image);
    const float arrow = moving->pixelArrowLengthForMapSize(StormCellsDrawer::mapSize(*map_));
    EXPECT_GT(alphaAt(*image, 120 + arrow + 20, 120), 0);
    EXPECT_EQ(alphaAt(*image, 120 - arrow - 20, 120), 0);
    EXPECT_EQ(alphaAt(*image, 120, 120 - arrow - 20), 0);

    // A still cell draws only its icon.
    view_->clearObjectsOfClass("GeoVRDNCellObject");
    view_->getGeoDrawerForKey("GeoVRDNCellObject")->addGeoObject(cell(3, 270, 0));
    image = platform::ui::renderViewToImage(*view_, 1);
    EXPECT_EQ(alphaAt(*image, 120 + 20, 120), 0);
}

TEST_F(StormCellsDrawerTest, HeadingNinetyConeGolden) {
    // Zoom 7: the cone opens to the right of the cell, its four arcs and side lines in the
    // mesocyclone's yellow under the icon.
    showMap(2.0);
    view_->getGeoDrawerForKey("GeoVRDNCellObject")->addGeoObject(cell(3, 270, 30));
    auto image = platform::ui::renderViewToImage(*view_, 2);
    ASSERT_TRUE(image);
    EXPECT_TRUE(testing_support::matchesGoldenFile(*image, "engine/geodata/storm_cell_cone_heading90.png"));
}

TEST_F(StormCellsDrawerTest, TapOpensTheMostSevereCell) {
    showMap(2.0);
    VRDNCellsDrawer drawer;
    auto three = cell(3, 0, 10), five = cell(5, 0, 10), otherFive = cell(5, 0, 10), far = cell(5, 0, 10, -96);
    drawer.addGeoObjects({three, five, otherFive, far});
    const platform::ui::Rect tap{{108, 108}, {24, 24}};
    EXPECT_EQ(drawer.mostSevereObjectInRect(tap, *map_), five);
    drawer.clearGeoObjects();
    drawer.addGeoObject(three);
    EXPECT_EQ(drawer.mostSevereObjectInRect(tap, *map_), three);
    EXPECT_EQ(drawer.mostSevereObjectInRect({{0, 0}, {10, 10}}, *map_), nullptr);
}

TEST_F(StormCellsDrawerTest, HurricaneTrackIsStrokedAndGivesNoCallout) {
    showMap(2.0);
    auto track = std::make_shared<GeoHurricaneTrackObject>();
    track->addLocation({35, -98});
    track->addLocation({35, -96});
    auto drawer = view_->getGeoDrawerForKey("GeoHurricaneTrackObject");
    ASSERT_TRUE(drawer);
    drawer->addGeoObject(track);
    auto image = platform::ui::renderViewToImage(*view_, 1);
    ASSERT_TRUE(image);
    // A white line through the centre, nothing above it.
    const auto onLine = image->pixel(150, 120);
    EXPECT_GT(onLine.a, 0.9);
    EXPECT_GT(onLine.r, 0.9);
    EXPECT_EQ(image->pixel(150, 100).a, 0);
    EXPECT_FALSE(drawer->objectsInRect({{110, 110}, {24, 24}}, *map_));
}

TEST_F(StormCellsDrawerTest, HurricaneConesAndWarningsAreFilledInTheirStyles) {
    showMap(2.0);
    // A cone around the map's centre in its own red, translucent; no callout.
    auto cone = std::make_shared<GeoHurricaneConeObject>();
    cone->setRawColor("ff0000");
    for (auto [lat, lon] : {std::pair{34.5, -97.5}, {34.5, -96.5}, {35.5, -96.5}, {35.5, -97.5}})
        cone->addLocation({lat, lon});
    auto cones = view_->getGeoDrawerForKey("GeoHurricaneConeObject");
    ASSERT_TRUE(cones);
    cones->addGeoObject(cone);
    auto image = platform::ui::renderViewToImage(*view_, 1);
    ASSERT_TRUE(image);
    auto inside = image->pixel(120, 120);
    EXPECT_NEAR(inside.a, 0.6, 0.02);
    EXPECT_NEAR(inside.r, 1, 0.02);
    EXPECT_NEAR(inside.g, 0, 0.02);
    EXPECT_EQ(image->pixel(10, 10).a, 0);
    EXPECT_FALSE(cones->objectsInRect({{110, 110}, {24, 24}}, *map_));
    view_->clearObjectsOfClass("GeoHurricaneConeObject");

    // A tornado warning in its "ww_box_styles" entry (red at 0.35); a kind without an entry
    // is not drawn.
    auto manager = KZJGeoObjectManager::create<GeoWatchesAndWarningsObjectManager>(std::make_shared<KZJOverlay>());
    auto warning = [&](const char* type, double west) {
        auto w = std::make_shared<GeoWatchesAndWarningsSevereObject>();
        w->setWarningType(std::string(type));
        w->setWarningSubType(std::string("Warning"));
        for (auto [lat, lon] : {std::pair{34.5, west}, {34.5, west + 0.5}, {35.5, west + 0.5}, {35.5, west}})
            w->addAreaPoint({lat, lon});
        manager->finalizeAreaObject(*w, 0);
        return w;
    };
    auto warnings = view_->getGeoDrawerForKey("GeoWatchesAndWarningsSevereObject");
    ASSERT_TRUE(warnings && warnings->style());
    warnings->style()->addStyleName("Tornado_Warning");
    warnings->style()->reloadStyles();
    warnings->addGeoObjects({warning("Tornado", -97.6), warning("Unknown", -96.9)});
    image = platform::ui::renderViewToImage(*view_, 1);
    auto tornado = image->pixel(80, 120);
    EXPECT_NEAR(tornado.a, 0.35, 0.03);
    EXPECT_GT(tornado.r, 0.9);
    EXPECT_EQ(image->pixel(170, 120).a, 0);
}

}  // namespace
