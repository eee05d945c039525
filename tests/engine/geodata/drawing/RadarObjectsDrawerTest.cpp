// Radar-site icons over a map: a tap shows an operational site's sweep, and while a sweep is
// shown the icons fade 5 s after the last touch of the map.
#include <gtest/gtest.h>

#include <mutex>

#include "engine/foundation/layers/KZJOverlay.hpp"
#include "engine/foundation/settings/KZJSettings.hpp"
#include "engine/foundation/util/KZJConstants.hpp"
#include "engine/geodata/callouts/GeoDrawingContext.hpp"
#include "engine/geodata/drawing/RadarObjectsDrawer.hpp"
#include "engine/geodata/families/GeoRadarObject.hpp"
#include "engine/geodata/managers/GeoFamilyTable.hpp"
#include "engine/geodata/managers/KZJGeoObjectManager.hpp"
#include "platform/foundation/NotificationCenter.hpp"
#include "platform/foundation/TypedNotification.hpp"
#include "platform/map/MapView.hpp"
#include "platform/ui/Geometry.hpp"
#include "platform/ui/ImageView.hpp"
#include "support/MainLoopTest.hpp"

namespace {

using namespace engine;

// The map's gesture handling posts these from a touch; the drawer only cares that one happened.
// A gesture on a map of the engine whose settings are `engine`.
void gesture(const platform::NotificationKind<KZJGestureTouches>& kind, const KZJSettings& engine) {
    platform::postNotification(platform::NotificationCenter::defaultCenter(), kind, &engine,
                               KZJGestureTouches{{{160, 240}}});
}

// The map's sweeping radar as the site drawer sees it: records what it is asked to show and
// selects it when told the download finished.
class RecordingSelector : public RadarSiteSelector {
public:
    void displayRadar(const std::string& radarID, const std::string&, platform::map::LocationCoordinate2D) override {
        requested.push_back(radarID);
    }
    std::optional<std::string> selectedRadarID() const override { return selected; }
    void removeRadar() override { selected.reset(); }
    void addListener(const std::shared_ptr<RadarSiteListener>& l) override { listener = l; }
    void removeListener(const RadarSiteListener*) override { listener.reset(); }

    std::vector<std::string> requested;
    std::optional<std::string> selected;
    std::weak_ptr<RadarSiteListener> listener;
};

class RadarObjectsDrawerTest : public testing_support::MainLoopTest {
protected:
    void SetUp() override {
        MainLoopTest::SetUp();
        auto overlay = std::make_shared<KZJOverlay>();
        overlay->setOverlayID(kRadarSitesDataType);
        manager_ = geoFamilyForDataType(kRadarSitesDataType)->create(overlay);
        const std::string sites =
            testing_support::readFile(testing_support::fixturePath("engine/geodata/radar_sites.gml"));
        EXPECT_TRUE(manager_->parseData(sites).ok());
        map_ = std::make_shared<platform::map::MapView>(platform::ui::Rect{{0, 0}, {400, 400}});
        map_->setRegion({{39.5, -92}, {6, 10}});
        drawerView_ = std::make_shared<platform::ui::View>(platform::ui::Rect{{0, 0}, {400, 400}});
        drawer_ = RadarObjectsDrawer::create();
        drawer_->setSettings(&settings_);
        drawer_->addGeoObjects(manager_->geoObjects());
        drawer_->setRadarSiteSelector(selector_);
    }
    void TearDown() override {
        drawer_.reset();
        MainLoopTest::TearDown();
    }
    void draw() {
        GeoDrawingContext context(nullptr);
        drawer_->drawInContext(context, *map_, *drawerView_);
    }
    platform::ui::Rect tapAt(double latitude, double longitude) {
        const auto p = map_->convertCoordinateToPoint({latitude, longitude}, map_.get());
        return {{p.x - 12, p.y - 12}, {24, 24}};
    }
    std::shared_ptr<platform::ui::View> icon(const std::string& id) {
        return drawer_->radarObjectByID(id)->getView({});
    }

    const KZJSettings settings_;
    std::shared_ptr<KZJGeoObjectManager> manager_;
    std::shared_ptr<platform::map::MapView> map_;
    std::shared_ptr<platform::ui::View> drawerView_;
    std::shared_ptr<RadarObjectsDrawer> drawer_;
    std::shared_ptr<RecordingSelector> selector_ = std::make_shared<RecordingSelector>();
};

TEST_F(RadarObjectsDrawerTest, ATapSelectsAnOperationalSiteAndOpensNoCallout) {
    EXPECT_FALSE(drawer_->objectsInRect(tapAt(38.7, -90.9), *map_));  // KLSX is out of service
    EXPECT_TRUE(selector_->requested.empty());
    EXPECT_FALSE(drawer_->objectsInRect(tapAt(40.15, -89.34), *map_));
    EXPECT_EQ(selector_->requested, (std::vector<std::string>{"radar_kilx"}));
    // Under the finger with KLSX, the operational TSTL is shown.
    EXPECT_FALSE(drawer_->objectsInRect(tapAt(38.75, -90.6), *map_));
    EXPECT_EQ(selector_->requested.back(), "radar_tstl");
}

TEST_F(RadarObjectsDrawerTest, IconsFadeFiveSecondsAfterTheSweepAndComeBackOnATap) {
    draw();
    EXPECT_EQ(drawer_->visibleObjects().size(), 4u);
    EXPECT_EQ(drawerView_->subviews().size(), 4u);
    // Icons are centred on their sites.
    const auto kilx = map_->convertCoordinateToPoint({40.15, -89.34}, drawerView_.get());
    EXPECT_NEAR(icon("radar_kilx")->frame().origin.x + icon("radar_kilx")->frame().size.width / 2, kilx.x, 1);
    EXPECT_EQ(icon("radar_kilx")->dumpText(), "Radar site KILX");  // what a screen reader says

    // Without a sweep the icons never fade.
    drawer_->scheduleIconsToHide();
    EXPECT_FALSE(drawer_->isIconsHidingScheduled());

    selector_->selected = "radar_kilx";
    selector_->listener.lock()->radarDidChange();
    advance(0.01);
    draw();
    EXPECT_TRUE(icon("radar_kilx")->isHidden());  // its sweep is on screen
    EXPECT_FALSE(icon("radar_klsx")->isHidden());
    advance(4.9);
    EXPECT_DOUBLE_EQ(drawer_->visibleObjectsAlpha(), 1.0);
    advance(0.2);
    EXPECT_DOUBLE_EQ(drawer_->visibleObjectsAlpha(), RadarObjectsDrawer::kObscuredAlpha);
    advance(1.1);
    EXPECT_DOUBLE_EQ(icon("radar_klsx")->alpha(), RadarObjectsDrawer::kObscuredAlpha);

    // A tap on another engine's map leaves them; one on this engine's map brings them back
    // and waits 5 s again.
    const KZJSettings otherEngine;
    gesture(gOneFingerTapEndedNotification, otherEngine);
    advance(1.1);
    EXPECT_DOUBLE_EQ(icon("radar_klsx")->alpha(), RadarObjectsDrawer::kObscuredAlpha);
    gesture(gOneFingerTapEndedNotification, settings_);
    advance(1.1);
    EXPECT_DOUBLE_EQ(icon("radar_klsx")->alpha(), 1.0);
    advance(3.5);
    EXPECT_DOUBLE_EQ(drawer_->visibleObjectsAlpha(), 1.0);
    advance(0.5);
    EXPECT_DOUBLE_EQ(drawer_->visibleObjectsAlpha(), RadarObjectsDrawer::kObscuredAlpha);

    // During a pinch a pan does not bring them back.
    gesture(gPinchBeganNotification, settings_);
    advance(0.01);
    EXPECT_TRUE(icon("radar_klsx")->isHidden());
    gesture(gPanBeganNotification, settings_);
    advance(1.1);
    EXPECT_TRUE(icon("radar_klsx")->isHidden());
    gesture(gPinchEndedNotification, settings_);
    gesture(gPanBeganNotification, settings_);
    advance(1.1);
    EXPECT_FALSE(icon("radar_klsx")->isHidden());
}

TEST_F(RadarObjectsDrawerTest, ALoadingSiteAnimatesAndARefreshDropsTheIcons) {
    draw();
    selector_->listener.lock()->radarWillChange("radar_tstl");
    advance(0.01);
    auto tstl = drawer_->radarObjectByID("radar_tstl");
    EXPECT_TRUE(tstl->isAnimating());
    EXPECT_EQ(tstl->radarImageView()->animationImages().size(), 60u);
    selector_->listener.lock()->radarChangeCanceled("radar_tstl");
    advance(0.01);
    EXPECT_FALSE(tstl->isAnimating());

    auto overlay = manager_->overlay();
    platform::postNotification(platform::NotificationCenter::defaultCenter(),
                               gGeoDataManagerDidRefreshByOverlayNotification, nullptr, overlay);
    advance(0.01);
    EXPECT_TRUE(drawer_->visibleObjects().empty());
    EXPECT_TRUE(drawerView_->subviews().empty());
}

}  // namespace
