// Taps on the geo overlay view: the 24-point square, callouts with their sections in drawing
// order, closing on gestures, and the callout's size capped by the map.
#include <gtest/gtest.h>

#include <cairo.h>

#include <nlohmann/json.hpp>

#include "engine/foundation/settings/KZJSettings.hpp"
#include "engine/foundation/util/KZJConstants.hpp"
#include "engine/geodata/callouts/GeoCalloutView.hpp"
#include "engine/geodata/callouts/GeoObjectInfoCell.hpp"
#include "engine/geodata/drawing/GeoObjectsDrawer.hpp"
#include "engine/geodata/families/GeoEarthquakeObject.hpp"
#include "engine/geodata/families/GeoStormCellObject.hpp"
#include "engine/geodata/families/GeoTrafficIncidentsObject.hpp"
#include "engine/geodata/objects/KZJGeoObject.hpp"
#include "engine/geodata/overlay/KZJGeoOverlayView.hpp"
#include "platform/foundation/NotificationCenter.hpp"
#include "platform/map/MapView.hpp"
#include "platform/ui/Color.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/ImageView.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/Render.hpp"
#include "platform/ui/TableView.hpp"
#include "platform/ui/Window.hpp"
#include "support/Golden.hpp"
#include "support/MainLoopTest.hpp"
#include "support/TimeZoneScope.hpp"

namespace engine {
namespace {

/// A cell of a given height whose title tells the count it was asked for.
class TestCell : public GeoObjectInfoCell {
public:
    explicit TestCell(double height) : height_(height) {}
    // Sets just a frame, 215 points wide, as the callout's size follows from the frames of its
    // cells.
    void setViewContent() override { setFrame({0, 0, 215, height_}); }
    // Puts the count into the text, so a test can read from the title which number the callout
    // passed.
    std::optional<std::string> headerForItemsCount(long count) const override {
        return "items " + std::to_string(count);
    }

private:
    double height_;
};

/// A point feature drawn by the icon drawer of a class in the table.
class TestPoint : public KZJGeoObject {
public:
    // Keeps the pointer, not a copy of the name, so callers pass string literals.
    TestPoint(const char* className, double height) : className_(className), height_(height) {}
    // The view picks the drawer by this name, which lets one test class stand in for several
    // families.
    const char* className() const override { return className_; }
    std::shared_ptr<GeoObjectInfoCell> createCalloutViewCell(const GeoCalloutSettings&) override {
        // shared_from_this needs the point to be owned by a shared pointer already, which is why
        // place() creates it with make_shared.
        return GeoObjectInfoCell::create<TestCell>(shared_from_this(), height_);
    }

private:
    const char* className_;
    double height_;
};

// A gesture of one finger at one point of the map.
KZJGestureTouches tapAt(platform::ui::Point p) {
    return {{p}};
}

class GeoOverlayViewCalloutTest : public testing_support::MainLoopTest {
protected:
    void SetUp() override {
        MainLoopTest::SetUp();
        map_ = std::make_shared<platform::map::MapView>(platform::ui::Rect{0, 0, 512, 512});
        // The whole world fills the 512-point square, so latitude 0, longitude 0 lies at its
        // centre, 256, 256.
        map_->setVisibleMapRect(platform::map::kMapRectWorld);
        view_ = KZJGeoOverlayView::create(map_->bounds());
        view_->setMapView(map_);
        view_->setSettings(&settings_);
    }

    // Adds the point to the view at once. The height is that of its callout cell, so a test can
    // give one feature a height to recognise it by.
    std::shared_ptr<TestPoint> place(const char* className, double latitude, double longitude, double height = 70) {
        auto point = std::make_shared<TestPoint>(className, height);
        point->setLatitude(latitude);
        point->setLongitude(longitude);
        view_->addVisibleObjects({point});
        return point;
    }

    platform::ui::Point pointOf(const GeoObject& object) const {
        // A geo object's Y is its latitude and its X its longitude, so Y goes first here.
        return map_->convertCoordinateToPoint({object.geoY(), object.geoX()});
    }

    /// Counts the posts of a notification; answers the counter's index.
    std::size_t observed(const char* name) {
        // Each counter has its own shared allocation, so the observer's copy stays valid when the
        // vector grows. That is also why the caller gets an index and not a reference.
        auto counter = counters_.emplace_back(std::make_shared<int>(0));
        tokens_.push_back(platform::NotificationCenter::defaultCenter().addObserver(
            name, nullptr, [counter](const platform::Notification&) { ++*counter; }));
        return counters_.size() - 1;
    }

    // The view is given the address of these settings, so they are declared before it and
    // destroyed after it.
    KZJSettings settings_;
    std::shared_ptr<platform::map::MapView> map_;
    std::shared_ptr<KZJGeoOverlayView> view_;
    std::vector<std::shared_ptr<int>> counters_;
    std::vector<platform::ObserverToken> tokens_;
};

// The tapped square is 24 points wide, 12 to each side of the finger, so 11 points off still
// reaches the feature and 13 does not.
TEST_F(GeoOverlayViewCalloutTest, ATapElevenPointsAsideHitsAndThirteenDoesNot) {
    // Both observers are in place before the first tap, so no post is missed.
    const auto opened = observed(gCalloutWasOpenedNotificationName);
    const auto closed = observed(gCalloutWasClosedNotificationName);
    auto quake = place("GeoEarthquakeObject", 20, 10);
    const platform::ui::Point at = pointOf(*quake);

    view_->onUserTapped(tapAt({at.x + 11, at.y}));
    ASSERT_TRUE(view_->calloutView());
    EXPECT_TRUE(view_->calloutArrow());
    EXPECT_EQ(*counters_[opened], 1);
    // The location kept is where the finger was, not where the feature lies.
    EXPECT_NEAR(view_->tapLocation().latitude, map_->convertPointToCoordinate({at.x + 11, at.y}).latitude, 1e-9);
    // The callout is a subview of the map, not of the geo overlay view.
    EXPECT_EQ(view_->calloutView()->superview(), map_.get());

    // A tap that hits no feature closes the open callout and removes its arrow.
    view_->onUserTapped(tapAt({at.x + 13, at.y}));
    EXPECT_FALSE(view_->calloutView());
    EXPECT_FALSE(view_->calloutArrow());
    EXPECT_EQ(*counters_[closed], 1);
    // With no callout open the tap location holds a huge number that no real latitude can reach.
    EXPECT_GT(view_->tapLocation().latitude, 1e38);
}

TEST_F(GeoOverlayViewCalloutTest, SectionsFollowTheDrawingOrderAndTheTitleCountsItems) {
    // Buoys are placed before the earthquake, so the expected order cannot come from the order of
    // adding. The earthquake's cell is 40 high instead of 70, which identifies it in the first
    // section.
    place("GeoBuoyObject", 0, 0);
    place("GeoBuoyObject", 0, 0);
    place("GeoEarthquakeObject", 0, 0, 40);
    place("GeoTideObject", 0, 0);
    place("GeoTideObject", 0, 0);
    view_->onUserTapped(tapAt(map_->convertCoordinateToPoint({0, 0})));
    auto callout = std::dynamic_pointer_cast<GeoCalloutView>(view_->calloutView());
    ASSERT_TRUE(callout);
    ASSERT_EQ(callout->geoObjects().size(), 3u);
    // Earthquakes lie on top of buoys, which lie on top of tide stations.
    EXPECT_EQ(callout->geoObjects()[0].size(), 1u);
    EXPECT_EQ(callout->geoObjects()[0][0]->frame().height(), 40);
    EXPECT_EQ(callout->geoObjects()[1].size(), 2u);
    // Five features lie under the tap, but the number passed for the title is 3, one for each
    // section.
    EXPECT_EQ(callout->titleLabel()->text(), "items 3");
    EXPECT_FALSE(callout->isSingleItem());
}

TEST_F(GeoOverlayViewCalloutTest, ATapOnTheCalloutIsIgnoredAndGesturesCloseIt) {
    auto quake = place("GeoEarthquakeObject", 0, 0);
    view_->onUserTapped(tapAt(pointOf(*quake)));
    auto callout = view_->calloutView();
    ASSERT_TRUE(callout);
    // A tap or a pan at the callout's centre must leave the same callout open; the later gestures
    // use 2, 2, a corner it does not cover.
    const platform::ui::Point inside = callout->frame().center();
    view_->onUserTapped(tapAt(inside));
    EXPECT_EQ(view_->calloutView(), callout);
    view_->onPanAndZoom(tapAt(inside));
    EXPECT_EQ(view_->calloutView(), callout);
    view_->onPanAndZoom(tapAt({2, 2}));
    EXPECT_FALSE(view_->calloutView());

    view_->onUserTapped(tapAt(pointOf(*quake)));
    ASSERT_TRUE(view_->calloutView());
    view_->onUserPinchZoom(tapAt({2, 2}));
    EXPECT_FALSE(view_->calloutView());
    // A pinch also raises the view's clear flag, besides closing the callout.
    EXPECT_TRUE(view_->clearFlag());

    view_->onUserTapped(tapAt(pointOf(*quake)));
    // Takes effect during the post itself, as the test does not run the main loop before it looks.
    platform::NotificationCenter::defaultCenter().post(gCloseCalloutNotificationName, &settings_);
    EXPECT_FALSE(view_->calloutView());
}

TEST_F(GeoOverlayViewCalloutTest, TheMapOnScreenOfItsEngineAnswersTheTapNotifications) {
    auto quake = place("GeoEarthquakeObject", 0, 0);
    // The taps differ only in the sender of the notification and in whether the map is in a
    // window, so the position cannot be what makes one fail.
    auto tap = [&](const KZJSettings& engine) {
        platform::postNotification(platform::NotificationCenter::defaultCenter(), gOneFingerTapEndedNotification,
                                   &engine, tapAt(pointOf(*quake)));
    };
    tap(settings_);
    EXPECT_FALSE(view_->calloutView()) << "a map in no window is not on screen";

    auto window = std::make_shared<platform::ui::Window>(platform::ui::Rect{0, 0, 512, 512});
    window->addSubview(map_);
    // Both settings objects are default constructed, so the view has to tell engines apart by
    // identity and not by content.
    const KZJSettings otherEngine;
    tap(otherEngine);
    EXPECT_FALSE(view_->calloutView()) << "a tap on another engine's map";
    tap(settings_);
    EXPECT_TRUE(view_->calloutView());
    // The window is local to this test while the map belongs to the fixture, so the map is taken
    // out before the window goes.
    map_->removeFromSuperview();
}

TEST_F(GeoOverlayViewCalloutTest, TheTableStopsAtTheMapHeightLessOneHundred) {
    // Eight cells of 70 make 560 points, more than the 512 - 100 = 412 the table may take, so it
    // is cut off and has to scroll.
    for (int i = 0; i < 4; ++i) place("GeoEarthquakeObject", 0, 0, 70);
    for (int i = 0; i < 4; ++i) place("GeoBuoyObject", 0, 0, 70);
    view_->onUserTapped(tapAt(map_->convertCoordinateToPoint({0, 0})));
    auto callout = std::dynamic_pointer_cast<GeoCalloutView>(view_->calloutView());
    ASSERT_TRUE(callout);
    EXPECT_EQ(callout->geoObjectsTable()->frame().height(), 512 - 100);
    // The callout adds 40 points to the table's height and 4 to the width of the cells: 452 by
    // 219.
    EXPECT_EQ(callout->frame().height(), 512 - 100 + 40);
    EXPECT_EQ(callout->frame().width(), 215 + 4);
    EXPECT_FALSE(callout->bottomArrowView()->isHidden()) << "more rows below";
    EXPECT_TRUE(callout->geoObjectsTable()->isScrollEnabled());

    // These cells belong to no feature, since the size depends on their frames alone. The heights
    // add up to 300 + 300 + 10 = 610.
    const GeoCalloutView::Sections sections = {
        {GeoObjectInfoCell::create<TestCell>(nullptr, 300.0)},
        {GeoObjectInfoCell::create<TestCell>(nullptr, 300.0)},
        {GeoObjectInfoCell::create<TestCell>(nullptr, 10.0)},
    };
    // A limit of 412 caps the sum, while the limit of 1000 below leaves it at 610, with nothing
    // added for the three sections.
    EXPECT_EQ(GeoCalloutView::tableSizeFromObjects(sections, 412).height, 412);
    EXPECT_EQ(GeoCalloutView::tableSizeFromObjects(sections, 1000).height, 610);
}

TEST_F(GeoOverlayViewCalloutTest, ASingleCellHasNoArrowsNorSeparators) {
    auto quake = place("GeoEarthquakeObject", 0, 0);
    view_->onUserTapped(tapAt(pointOf(*quake)));
    auto callout = std::dynamic_pointer_cast<GeoCalloutView>(view_->calloutView());
    ASSERT_TRUE(callout);
    EXPECT_TRUE(callout->isSingleItem());
    EXPECT_EQ(callout->titleLabel()->text(), "items 1");
    EXPECT_TRUE(callout->bottomArrowView()->isHidden());
    EXPECT_TRUE(callout->topArrowView()->isHidden());
    // With a single row there is nothing to separate, so the line is made clear.
    EXPECT_EQ(callout->geoObjectsTable()->separatorColor(), platform::ui::Color::clear());
}

TEST_F(GeoOverlayViewCalloutTest, TheCalloutSitsBesideTheTapAndTheArrowPointsAtIt) {
    // A tap left of the centre puts the callout on its right, the arrow between them.
    auto quake = place("GeoEarthquakeObject", 0, -20);
    const platform::ui::Point at = pointOf(*quake);
    view_->onUserTapped(tapAt(at));
    ASSERT_TRUE(view_->calloutView());
    const auto callout = view_->calloutView()->frame();
    const auto arrow = view_->calloutArrow()->frame();
    EXPECT_NEAR(callout.minX(), at.x + 24, 1e-6);
    // The callout starts 24 points right of the tap and the arrow ends at 25, so they overlap by
    // one point and no gap shows between them.
    EXPECT_NEAR(arrow.maxX(), at.x + 25, 1e-6);
    EXPECT_NEAR(arrow.midY(), at.y, 1e-6);
}

TEST_F(GeoOverlayViewCalloutTest, ACalloutKeepsBelowTheBandTheHostCovers) {
    // A feature near the map's top: its callout would start above the host's controls.
    auto quake = place("GeoEarthquakeObject", 80, -20);
    const platform::ui::Point at = pointOf(*quake);
    constexpr double kBand = 120;
    // The test means something only if the tap itself lies inside the reserved band, so a map that
    // placed it lower stops here.
    ASSERT_LT(at.y, kBand);
    // Set before the tap, as the callout is placed when it opens.
    view_->setReservedTopInset(kBand);
    view_->onUserTapped(tapAt(at));
    ASSERT_TRUE(view_->calloutView());
    EXPECT_NEAR(view_->calloutView()->frame().minY(), kBand, 1e-6);
    // The arrow keeps out of the band too, although the tap it belongs to lies above the band's
    // lower edge.
    EXPECT_GE(view_->calloutArrow()->frame().minY(), kBand);
}

TEST_F(GeoOverlayViewCalloutTest, CalloutGolden) {
    // The cells print local times, so the zone is fixed to give the same picture on any machine.
    testing_support::TimeZoneScope zone("America/Chicago");
    auto quake = std::make_shared<GeoEarthquakeObject>();
    quake->setMagnitude(3.4f);
    quake->setDateIndex(1);
    quake->setValidDate(1765605600);
    // An end time of two-digit hours: the longest the cell shows.
    auto incident = std::make_shared<GeoTrafficIncidentsObject>();
    // The first group holds the type and times, the second the descriptions. 04:02 UTC is 22:02
    // the evening before in Chicago, which gives the hour its two digits on a 12-hour clock too.
    incident->readRecord(
        {{{"type", "4"}, {"startTime", "2026-12-13T05:40:00Z"}, {"endTime", "2026-12-15T04:02:00Z"}},
         {{"FullDesc", "Crash on I-93 northbound at exit 41. Left lane closed."}, {"ParameterizedDescription", "NB"}}});
    auto incidentCell = incident->createCalloutViewCell({});
    auto callout = GeoCalloutView::create(*map_, {{incidentCell}, {quake->createCalloutViewCell({})}}, settings_);
    // Layout comes first, as the labels' final sizes decide whether their texts are truncated.
    callout->layoutIfNeeded();
    for (const auto& view : incidentCell->subviews()) {
        const auto* label = dynamic_cast<const platform::ui::Label*>(view.get());
        if (label) {
            // Not a fatal check, so each label that is cut off is reported with its text.
            EXPECT_FALSE(label->isTruncated()) << label->text();
        }
    }
    // Rendered at two pixels to a point, as the stored picture is.
    auto image = platform::ui::renderViewToImage(*callout, 2);
    ASSERT_TRUE(image);
    EXPECT_TRUE(testing_support::matchesGolden(*image, "engine/geodata/callout"));
}

// A section's legend lies on the callout's header ground, stretched by its caps: the light
// rule at its top stays a hairline and the shading keeps its depth, however tall the legend.
TEST_F(GeoOverlayViewCalloutTest, ASectionHeaderStretchesItsGroundByItsCaps) {
    auto quake = std::make_shared<GeoEarthquakeObject>();
    quake->setMagnitude(3.4f);
    auto callout = GeoCalloutView::create(*map_, {{quake->createCalloutViewCell({})}}, settings_);
    // Asks for the header of section 0 as the table would, then keeps it on its own, so it can be
    // resized without laying out the callout again.
    auto header = std::dynamic_pointer_cast<platform::ui::ImageView>(
        callout->tableViewViewForHeaderInSection(*callout->geoObjectsTable(), 0));
    ASSERT_TRUE(header && header->image());
    EXPECT_EQ(header->image()->capInsets(), (platform::ui::EdgeInsets{3, 0, 16, 0}));
    EXPECT_EQ(header->contentMode(), platform::ui::ContentMode::ScaleToFill);
    // At 60 points the caps keep 3 at the top and 16 at the bottom, and the 41 between them take
    // up all the stretching.
    header->setFrame({0, 0, header->frame().width(), 60});
    auto image = platform::ui::renderViewToImage(*header, 2);
    ASSERT_TRUE(image);
    EXPECT_TRUE(testing_support::matchesGolden(*image, "engine/geodata/callout_section_header"));
}

// The storm cell's callout: the named severities over the section's band, which shows evenly
// behind them, and an opaque panel that no map line shows through.
TEST_F(GeoOverlayViewCalloutTest, StormCellCalloutGolden) {
    testing_support::TimeZoneScope zone("America/Chicago");
    auto cell = std::make_shared<GeoStormCellObject>();
    // The severity, speed, direction and time are fixed, since each of them may show in the
    // picture compared at the end.
    cell->setSeverity(8);
    cell->setSpeed(38);
    cell->setDirection(22);
    cell->setValidTime(1765831560);
    auto callout = GeoCalloutView::create(*map_, {{cell->createCalloutViewCell({})}}, settings_);
    callout->layoutIfNeeded();
    // Drawn over stripes, as a map's lines would lie under it.
    auto image = platform::ui::Image::draw(callout->bounds().size, 2, [&](cairo_t* cr) {
        // Bright stripes 4 points wide start every 12 points across the full height, so a
        // see-through part of the panel would change the picture wherever it lies.
        for (double x = 0; x < callout->bounds().width(); x += 12) {
            cairo_set_source_rgb(cr, 0.95, 0.8, 0.1);
            cairo_rectangle(cr, x, 0, 4, callout->bounds().height());
            cairo_fill(cr);
        }
        // Draws the callout into the same context after the stripes, so it lies on top of them as
        // it does over a map.
        platform::ui::Renderer::drawContent(cr, *callout, 2);
    });
    ASSERT_TRUE(image);
    EXPECT_TRUE(testing_support::matchesGolden(*image, "engine/geodata/storm_cell_callout"));
}

}  // namespace
}  // namespace engine
