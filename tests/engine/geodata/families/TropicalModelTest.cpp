// Tropical model tracks: read, coloured by their model, and hit near their lines.
#include "engine/geodata/drawing/TropicalModelDrawer.hpp"

#include <gtest/gtest.h>

#include "engine/foundation/layers/KZJOverlay.hpp"
#include "engine/geodata/families/GeoTropicalModelObject.hpp"
#include "engine/geodata/managers/GeoFamilyTable.hpp"
#include "engine/geodata/managers/KZJGeoObjectManager.hpp"
#include "platform/map/MapView.hpp"
#include "platform/ui/Geometry.hpp"
#include "platform/ui/Label.hpp"
#include "support/MainLoopTest.hpp"

namespace engine {
namespace {

class TropicalModelTest : public testing_support::MainLoopTest {
protected:
    std::vector<std::shared_ptr<GeoTropicalModelObject>> read() {
        auto overlay = std::make_shared<KZJOverlay>();
        overlay->setOverlayID(28);
        manager_ = geoFamilyForDataType(28)->create(overlay);
        const std::string models =
            testing_support::readFile(testing_support::fixturePath("engine/geodata/tropical_models.gml"));
        EXPECT_TRUE(manager_->parseData(models).ok());
        std::vector<std::shared_ptr<GeoTropicalModelObject>> out;
        // Tracks compare equal: each is inserted before the ones read earlier.
        for (const auto& object : manager_->geoObjects())
            out.insert(out.begin(), std::dynamic_pointer_cast<GeoTropicalModelObject>(object));
        return out;
    }
    std::shared_ptr<KZJGeoObjectManager> manager_;
};

TEST_F(TropicalModelTest, ModelsGetTheirColours) {
    const auto tracks = read();
    ASSERT_EQ(tracks.size(), 3u);
    EXPECT_EQ(tracks[0]->stormName(), "Bertha");
    EXPECT_EQ(tracks[0]->stormNumber(), "AL04");
    EXPECT_EQ(tracks[0]->reportTypeID(), GeoTropicalModelObject::kHWRF);
    EXPECT_EQ(tracks[0]->trackArray().size(), 3u);
    EXPECT_EQ(tracks[0]->description(), "Tropical Model, 3 points");
    EXPECT_EQ(tracks[0]->color(), platform::ui::Color::rgba(0.6, 0.0, 1.0, 0.8));
    // The later "report_typ" wins; a model differing only in case is no model of the table.
    EXPECT_EQ(tracks[1]->reportType(), "Gfs");
    EXPECT_EQ(tracks[1]->color(), platform::ui::Color::rgba(1.0, 0.0, 0.0, 0.9));
    EXPECT_EQ(tracks[2]->reportTypeID(), GeoTropicalModelObject::kOtherModel);

    const std::pair<const char*, platform::ui::Color> table[] = {
        {"GFDL", platform::ui::Color::rgba(1.0, 0.6, 0.0, 0.8)},
        {"GFDN", platform::ui::Color::rgba(0.2, 1.0, 0.0, 0.8)},
        {"ECMWF", platform::ui::Color::rgba(1.0, 0.0, 0.0, 0.8)},
        {"GFS", platform::ui::Color::rgba(1.0, 1.0, 0.0, 0.8)},
        {"TVCN", platform::ui::Color::rgba(0.0, 0.0, 1.0, 0.8)},
        {"TCON", platform::ui::Color::rgba(0.0, 1.0, 1.0, 0.8)},
        {"NHC_LBAR", platform::ui::Color::rgba(1.0, 0.6, 0.6, 0.8)},
        {"NHC LBAR", platform::ui::Color::rgba(1.0, 0.0, 0.0, 0.9)},
        {"gfdl", platform::ui::Color::rgba(1.0, 0.0, 0.0, 0.9)},
    };
    for (const auto& [model, colour] : table)
        EXPECT_EQ(GeoTropicalModelObject::colorForReportType(GeoTropicalModelObject::typeFromString(model)), colour)
            << model;
}

TEST_F(TropicalModelTest, ATapNearTracksNamesThemInOrder) {
    // The test circle's radius is the smaller side of the rectangle, not half of it.
    const platform::ui::Rect wide{{0, 0}, {40, 20}};
    EXPECT_TRUE(TropicalModelDrawer::doesLineWithStartPoint({39, 10}, {60, 10}, wide));  // 19 from the centre
    EXPECT_FALSE(TropicalModelDrawer::doesLineWithStartPoint({41, 10}, {60, 10}, wide));
    EXPECT_TRUE(TropicalModelDrawer::doesLineWithStartPoint({-30, -5}, {70, -5}, wide));  // passes above
    EXPECT_FALSE(TropicalModelDrawer::doesLineWithStartPoint({-30, -15}, {70, -15}, wide));

    auto map = std::make_shared<platform::map::MapView>(platform::ui::Rect{0, 0, 400, 400});
    map->setRegion({{17, -63}, {8, 10}});
    TropicalModelDrawer drawer;
    for (const auto& track : read()) drawer.addGeoObject(track);
    auto tap = [&](double latitude, double longitude) {
        const auto p = map->convertCoordinateToPoint({latitude, longitude}, map.get());
        return drawer.objectsInRect({{p.x - 12, p.y - 12}, {24, 24}}, *map);
    };
    // Both tracks start at 15N 60W.
    auto both = tap(15, -60);
    ASSERT_TRUE(both);
    ASSERT_EQ(both->size(), 2u);
    EXPECT_EQ(both->front()->geoObject()->description(), "Tropical Model, 3 points");
    EXPECT_EQ(both->front()->headerForItemsCount(2), "Tropical Model Tracks");
    EXPECT_EQ(both->front()->backgroundColor(), platform::ui::Color::rgba(0.6, 0.0, 1.0, 0.8));
    // Only the last leg of the HWRF track passes here; the lone point is never hit.
    auto last = tap(17.5, -63.5);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->size(), 1u);
    EXPECT_FALSE(tap(20, -70));
}

}  // namespace
}  // namespace engine
