// The area families' drawers: which lists they fill and which they stroke, by the mode their
// style answers.
#include "engine/geodata/drawing/GeoAreaFamilyDrawers.hpp"

#include <gtest/gtest.h>

#include <cairo.h>

#include "engine/geodata/callouts/GeoDrawingContext.hpp"
#include "engine/geodata/drawing/GeoDrawingStyle.hpp"
#include "engine/geodata/drawing/GeoObjectsDrawer.hpp"
#include "engine/geodata/drawing/GeoPolylineDrawer.hpp"
#include "engine/geodata/families/GeoMarineForecastObject.hpp"
#include "engine/geodata/objects/GeoObject.hpp"
#include "engine/geodata/objects/KZJAreaObject.hpp"
#include "platform/map/MapView.hpp"
#include "platform/ui/Image.hpp"

namespace engine {
namespace {

using Coordinate = GeoPolylineDrawer::Coordinate;

// Fills red and strokes blue, 4 points wide, in the mode it is given.
class FixedStyle : public GeoDrawingStyle {
public:
    explicit FixedStyle(int mode) : mode_(mode) {}
    int applyStyleForObject(const GeoObject*, GeoDrawingContext& context) override {
        context.setFillColor(platform::ui::Color::rgba(1, 0, 0));
        context.setStrokeColor(platform::ui::Color::rgba(0, 0, 1));
        context.setLineWidth(4);
        return mode_;
    }

private:
    int mode_;
};

class GeoAreaFamilyDrawersTest : public ::testing::Test {
protected:
    void SetUp() override {
        map_ = std::make_shared<platform::map::MapView>(platform::ui::Rect{0, 0, 512, 512});
        map_->setVisibleMapRect(platform::map::kMapRectWorld);
    }

    // A square from -20 to 20 degrees; with `leftSide`, its outline list is only its west side.
    template <typename Area = KZJAreaObject>
    static std::shared_ptr<Area> square(bool leftSide) {
        auto area = std::make_shared<Area>();
        for (Coordinate c : {Coordinate{-20, -20}, {-20, 20}, {20, 20}, {20, -20}, {-20, -20}}) area->addAreaPoint(c);
        area->setBoundRectWithMinLatitude(-20, 20, -20, 20);
        if (leftSide) area->linePoints() = {{-20, -20}, {20, -20}};
        return area;
    }

    // What lies on the west and the east side of the square and inside it.
    struct Look {
        platform::ui::Color west, east, inside;
    };
    Look draw(GeoObjectsDrawer& drawer) {
        auto image = platform::ui::Image::draw({512, 512}, 1, [&](cairo_t* cr) {
            GeoDrawingContext context(cr);
            drawer.drawInContext(context, *map_, *map_);
        });
        EXPECT_TRUE(image);
        auto pixel = [&](double latitude, double longitude) {
            const auto p = map_->convertCoordinateToPoint({latitude, longitude});
            return image->pixel(static_cast<int>(p.x), static_cast<int>(p.y));
        };
        return {pixel(0, -20), pixel(0, 20), pixel(0, 0)};
    }
    static bool blue(const platform::ui::Color& p) { return p.b > 0.8 && p.r < 0.2; }
    static bool red(const platform::ui::Color& p) { return p.r > 0.8 && p.b < 0.2; }
    static bool empty(const platform::ui::Color& p) { return p.a < 0.1; }

    std::shared_ptr<platform::map::MapView> map_;
};

TEST_F(GeoAreaFamilyDrawersTest, AWarningIsFilledAndItsOutlineListStroked) {
    WnWObjectsDrawer filledAndStroked(std::make_shared<FixedStyle>(kPathFillStroke));
    filledAndStroked.addGeoObject(square(true));
    auto look = draw(filledAndStroked);
    EXPECT_TRUE(blue(look.west));  // the stroked line
    EXPECT_TRUE(red(look.east));   // filled, its own outline left out
    EXPECT_TRUE(red(look.inside));

    // Without an outline list, the area is filled and outlined.
    WnWObjectsDrawer plain(std::make_shared<FixedStyle>(kPathFillStroke));
    plain.addGeoObject(square(false));
    look = draw(plain);
    EXPECT_TRUE(blue(look.west));
    EXPECT_TRUE(blue(look.east));

    // A style that only fills draws no line.
    WnWObjectsDrawer fillOnly(std::make_shared<FixedStyle>(kPathFill));
    fillOnly.addGeoObject(square(true));
    look = draw(fillOnly);
    EXPECT_TRUE(red(look.west));
    EXPECT_TRUE(red(look.inside));
}

TEST_F(GeoAreaFamilyDrawersTest, StylesChooseWhatIsDrawn) {
    // An area its style has no entry for is not drawn.
    SIGMETsDrawer unstyled(std::make_shared<FixedStyle>(-1));
    unstyled.addGeoObject(square(false));
    EXPECT_TRUE(empty(draw(unstyled).inside));

    EnrouteHazardDrawer stroked(std::make_shared<FixedStyle>(kPathStroke));
    stroked.addGeoObject(square(true));
    auto look = draw(stroked);
    EXPECT_TRUE(blue(look.east));
    EXPECT_TRUE(empty(look.inside));

    // A marine zone with an outline list is filled even-odd in grey and the list stroked.
    MarineForecastDrawer marine;
    marine.addGeoObject(square<GeoMarineForecastCoastalObject>(true));
    look = draw(marine);
    EXPECT_GT(look.inside.a, 0.2);
    EXPECT_LT(look.inside.a, 0.6);
    EXPECT_GT(look.west.a, look.east.a);
}

TEST_F(GeoAreaFamilyDrawersTest, TrackAreasDrawEveryObjectAndGiveNoCallout) {
    auto outline = [](const GeoObject& object) -> const GeoPolylineDrawer::PointList* {
        auto* area = dynamic_cast<const KZJAreaObject*>(&object);
        return area ? &area->areaPoints() : nullptr;
    };
    HurricaneConesDrawer cones(std::make_shared<FixedStyle>(kPathFill), outline);
    cones.addGeoObject(square(false));
    EXPECT_TRUE(red(draw(cones).inside));
    const auto centre = map_->convertCoordinateToPoint({0, 0});
    EXPECT_FALSE(cones.objectsInRect({{centre.x - 12, centre.y - 12}, {24, 24}}, *map_));
}

}  // namespace
}  // namespace engine
