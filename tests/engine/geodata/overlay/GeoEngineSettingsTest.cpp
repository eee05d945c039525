/*
 * Builds two engines side by side, each with its own context, settings, geo overlay controller and
 * map, and feeds both the same feature objects. Since the data is shared, a difference in the
 * airmets kept, the storm labels or the callout texts can come only from each engine's settings.
 * An engine is configured in its constructor before its view gets a map, then features are added,
 * and the results are read back from the view's drawers and hit test.
 */
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/context/KZJEngineContext.hpp"
#include "engine/foundation/layers/KZJOverlay.hpp"
#include "engine/foundation/localization/KZJLocalization.hpp"
#include "engine/foundation/settings/KZJSettings.hpp"
#include "engine/geodata/callouts/GeoObjectInfoCell.hpp"
#include "engine/geodata/drawing/GeoObjectsDrawer.hpp"
#include "engine/geodata/drawing/StormCellsDrawer.hpp"
#include "engine/geodata/families/GeoAirmetObject.hpp"
#include "engine/geodata/families/GeoInfoCells.hpp"
#include "engine/geodata/families/GeoStormCellObject.hpp"
#include "engine/geodata/overlay/KZJGeoOverlayView.hpp"
#include "engine/geodata/overlay/KZJGeoOverlayViewController.hpp"
#include "platform/map/MapView.hpp"
#include "platform/ui/Geometry.hpp"
#include "platform/ui/Label.hpp"
#include "support/MainLoopTest.hpp"
#include "support/RemoveFolder.hpp"

namespace {

using namespace engine;

// Goes both into the storm and into the expected texts, so the two sides of each comparison
// convert the same number.
constexpr float kStormMilesPerHour = 46;

/// One engine's geo features as its map shows them: a context of its own, and the geo overlay
/// controller its map makes over it, drawing over a 400-point map of the central states.
struct GeoEngine {
    // Stays declared before the controller: members are initialised in declaration order, and the
    // controller is built from the context's settings and environment.
    std::shared_ptr<KZJEngineContext> context;
    std::shared_ptr<KZJGeoOverlayViewController> controller;
    std::shared_ptr<platform::map::MapView> map;

    /// The engine's choices: the wind unit, the storm-cell overlay's name and the one airmet
    /// category selected; its tile cache in `folder`.
    GeoEngine(const std::filesystem::path& folder, int windUnit, const std::string& stormOverlayName,
              int airmetCategory)
        : context(KZJEngineContext::create({folder / "tiles", folder / "data", folder / "preferences", {}})),
          controller(std::make_shared<KZJGeoOverlayViewController>(
              context->settings(), KZJGeoOverlaysDataSource::Environment::forContext(context))),
          map(std::make_shared<platform::map::MapView>(platform::ui::Rect{{0, 0}, {400, 400}})) {
        // Checked with EXPECT_TRUE, as a fatal assertion returns from its function in a way a
        // constructor does not allow.
        auto& settings = context->settings();
        EXPECT_TRUE(
            settings.parseConfig("<Configuration><Overlays><Overlay><OverlayID>2</OverlayID><Name>" + stormOverlayName +
                                     "</Name></Overlay><Overlay><OverlayID>13</OverlayID><Name>Airmets</Name>"
                                     "<Multiselection>YES</Multiselection></Overlay></Overlays></Configuration>",
                                 false));
        // Comes after the parse, which defines overlay 13; the result of the lookup is
        // dereferenced without a check.
        settings.overlayAtType(13)->selectCategory(airmetCategory);
        settings.preferences().windUnit = windUnit;
        // Centred on 38, -98, exactly where the test puts its storm, so the tap falls in the
        // middle of the map.
        map->setRegion({{38, -98}, {30, 40}});
        controller->geoOverlayView()->setMapView(map);
    }

    /// The texts of the callout cells opened by a tap at a place.
    std::vector<std::string> calloutTexts(platform::map::LocationCoordinate2D place) const {
        std::vector<std::string> texts;
        const platform::ui::Point tap = map->convertCoordinateToPoint(place, map.get());
        // Asks the hit test directly, without opening a callout. Only labels that are direct
        // subviews of a cell are gathered, in subview order, so index 0 is the first label of the
        // first cell that has one.
        for (const auto& section : controller->geoOverlayView()->hitTestCells(tap))
            for (const auto& cell : section)
                for (const auto& view : cell->subviews())
                    if (auto* label = dynamic_cast<platform::ui::Label*>(view.get())) texts.push_back(label->text());
        return texts;
    }
    // Reads the airmets back from their drawer, so the list shows what was left after the view
    // handed the features on. The cast is unchecked and relies on this drawer holding airmets
    // alone.
    std::vector<std::string> airmetsDrawn() const {
        std::vector<std::string> kinds;
        for (const auto& object : controller->geoOverlayView()->getGeoDrawerFor<GeoAirmetObject>()->geoObjects())
            kinds.push_back(static_cast<const GeoAirmetObject&>(*object).reportType());
        return kinds;
    }
};

class GeoEngineSettingsTest : public testing_support::MainLoopTest {
protected:
    // The engines are locals of the test body and are gone by the time this removes the folder
    // their tiles, data and preferences live in.
    void TearDown() override {
        testing_support::removeFolder(root_);
        MainLoopTest::TearDown();
    }

    // The process id keeps test runs going on at the same time out of each other's folder.
    const std::filesystem::path root_ =
        std::filesystem::temp_directory_path() / ("geo-engine-settings-" + std::to_string(::getpid()));
};

// Two engines over contexts of their own, handed the same features, each show them by their
// own settings: the airmet categories selected, the storm-cell labels and the callouts' unit.
TEST_F(GeoEngineSettingsTest, EachEnginesFeaturesFollowItsOwnSettings) {
    // The two engines differ in each choice: wind unit 2 against 0, the radar summary name against
    // another one, and airmet category 0 against 1.
    GeoEngine weather(root_ / "weather", 2, StormCellsDrawer::kRadarSummaryName, 0);
    GeoEngine traffic(root_ / "traffic", 0, "Storm Tracks", 1);

    auto storm = std::make_shared<GeoStormCellObject>();
    storm->setGeoY(38);
    storm->setGeoX(-98);
    storm->setSpeed(kStormMilesPerHour);
    storm->setDirection(90);
    storm->setValidTime(1765600000);
    auto turbulence = std::make_shared<GeoAirmetObject>();
    turbulence->setReportType("Turbulence Airmet");
    auto icing = std::make_shared<GeoAirmetObject>();
    icing->setReportType("Icing Airmet");
    // Both views receive the very same objects, not copies made for each engine.
    for (const auto* engine : {&weather, &traffic}) {
        engine->controller->geoOverlayView()->addVisibleObjects({storm});
        engine->controller->geoOverlayView()->addVisibleObjects({turbulence, icing});
    }

    // Each view was given both airmets: category 0 keeps the turbulence one and category 1 the
    // icing one.
    EXPECT_EQ(weather.airmetsDrawn(), std::vector<std::string>{"Turbulence Airmet"});
    EXPECT_EQ(traffic.airmetsDrawn(), std::vector<std::string>{"Icing Airmet"});

    // The overlay is looked up through the drawer, so the name tested is the one in that engine's
    // configuration.
    auto labelsAreOn = [](const GeoEngine& engine) {
        auto drawer = engine.controller->geoOverlayView()->getGeoDrawerFor<GeoStormCellObject>();
        return StormCellsDrawer::labelsAreOn(drawer->configuredOverlay(2).get());
    };
    EXPECT_TRUE(labelsAreOn(weather));
    EXPECT_FALSE(labelsAreOn(traffic));

    // The first label reads as the localized caption, a space and the speed with its unit.
    const std::string speed = KZJLocalization::localizedString("geo_callout_storm_speed") + " ";
    const auto weatherTexts = weather.calloutTexts({storm->geoY(), storm->geoX()});
    const auto trafficTexts = traffic.calloutTexts({storm->geoY(), storm->geoX()});
    ASSERT_FALSE(weatherTexts.empty());
    ASSERT_FALSE(trafficTexts.empty());
    EXPECT_EQ(weatherTexts[0], speed + GeoStormTrackInfoCell::speedInWindUnit(kStormMilesPerHour, 2));
    EXPECT_EQ(trafficTexts[0], speed + GeoStormTrackInfoCell::speedInWindUnit(kStormMilesPerHour, 0));
    // Guards the two checks above, which would also pass if the conversion ignored the unit it is
    // given.
    EXPECT_NE(weatherTexts[0], trafficTexts[0]);
}

}  // namespace
