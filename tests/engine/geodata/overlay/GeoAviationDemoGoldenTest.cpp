// The aviation families of the demo tile service, read by their managers and drawn by the
// geo overlay view's drawers over the middle of the United States.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <cairo.h>

#include "StationPaths.hpp"
#include "engine/foundation/layers/KZJOverlay.hpp"
#include "engine/foundation/settings/KZJSettings.hpp"
#include "engine/geodata/managers/GeoFamilyTable.hpp"
#include "engine/geodata/managers/KZJGeoObjectManager.hpp"
#include "engine/geodata/overlay/KZJGeoOverlayView.hpp"
#include "platform/map/MapView.hpp"
#include "platform/ui/Image.hpp"
#include "support/Golden.hpp"
#include "support/MainLoopTest.hpp"

namespace {

using namespace engine;

class GeoAviationDemoGoldenTest : public testing_support::MainLoopTest {
protected:
    void SetUp() override {
        MainLoopTest::SetUp();
        // Every aviation overlay with all its categories chosen.
        std::string overlays;
        for (int type : {11, 12, 13, 14, 15, 16, 21, 22, 23, 24})
            overlays += "<Overlay><OverlayID>" + std::to_string(type) + "</OverlayID><Name>Overlay " +
                        std::to_string(type) + "</Name><Multiselection>YES</Multiselection></Overlay>";
        configure("<C><Overlays>" + overlays + "</Overlays></C>");
        // (Turbulence reports without their wind barbs, category 3, which would hide the map.)
        for (int type : {13, 14, 15, 16, 21, 24})
            for (int category = 0; category < 16; ++category)
                if (type != 21 || category != 3) settings_.overlayAtType(type)->selectCategory(category);
    }
    void configure(const std::string& document) {
        settings_.setShouldClearOverlays(true);
        ASSERT_TRUE(settings_.parseConfig(document, false));
    }
    static std::string demoDocument(const std::string& layer) {
        std::ifstream file(std::string(STATION_DEMO_DIR) + "/tilesvc/features/" + layer + ".gml", std::ios::binary);
        std::ostringstream bytes;
        bytes << file.rdbuf();
        return bytes.str();
    }

    KZJSettings settings_;
};

TEST_F(GeoAviationDemoGoldenTest, DemoFamiliesOverTheMap) {
    auto map = std::make_shared<platform::map::MapView>(platform::ui::Rect{0, 0, 512, 320});
    map->setRegion({{38, -91}, {16, 26}});
    auto view = KZJGeoOverlayView::create(map->bounds());
    view->setMapView(map);
    view->setSettings(&settings_);
    // The managers announce their style keys while reading; the view hands them to the styles.
    const std::pair<int, const char*> layers[] = {{11, "0130"}, {12, "0131"}, {13, "0132"}, {14, "0133"}, {15, "0134"},
                                                  {16, "0135"}, {21, "0136"}, {22, "0137"}, {23, "0138"}, {24, "0139"}};
    for (const auto& [type, layer] : layers) {
        auto overlay = settings_.overlayAtType(type);
        auto manager = geoFamilyForDataType(type)->create(overlay);
        EXPECT_TRUE(manager->parseData(demoDocument(layer)).ok());
        ASSERT_FALSE(manager->geoObjects().empty()) << layer;
        view->addVisibleObjects(manager->geoObjects());
    }
    auto image = platform::ui::Image::draw({512, 320}, 1, [&](cairo_t* cr) {
        cairo_set_source_rgb(cr, 0.16, 0.22, 0.3);
        cairo_paint(cr);
        view->drawRect(cr, view->bounds());
    });
    ASSERT_TRUE(image);
    EXPECT_TRUE(testing_support::matchesGolden(*image, "engine/geodata/aviation_demo"));
}

}  // namespace
