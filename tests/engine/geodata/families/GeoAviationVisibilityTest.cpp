/*
 * Checks which aviation objects show on the map for the categories selected on their overlays.
 * Each test starts from settings parsed out of a small XML configuration, selects categories on an
 * overlay held by those settings, and then asks an object whether it is visible under the overlay
 * found by the object's own type. Selections stay on the overlay between checks, so the order of
 * the select and deselect calls matters. The airport display mode is worked out from an overlay in
 * the same way.
 */
#include <gtest/gtest.h>

#include "engine/foundation/layers/KZJOverlay.hpp"
#include "engine/foundation/settings/KZJSettings.hpp"
#include "engine/geodata/drawing/METARsDrawer.hpp"
#include "engine/geodata/families/GeoAirmetObject.hpp"
#include "engine/geodata/families/GeoCorvaneSIGMETObject.hpp"
#include "engine/geodata/families/GeoOceanTrackObject.hpp"
#include "engine/geodata/families/GeoTAPSObject.hpp"
#include "engine/geodata/families/GeoTFRsObject.hpp"
#include "engine/geodata/objects/GeoObject.hpp"

namespace {

using namespace engine;

/// Engine settings of the test's own configured with the aviation overlays (multiple
/// selection, nothing selected); objects are asked with the configured overlay of their type.
class GeoAviationVisibilityTest : public testing::Test {
protected:
    void SetUp() override {
        std::string overlays;
        // The tests below look up exactly these types; a new one has to be added here before
        // overlay() can find it.
        for (int type : {13, 14, 15, 16, 21, 24})
            overlays += "<Overlay><OverlayID>" + std::to_string(type) + "</OverlayID><Name>Overlay " +
                        std::to_string(type) + "</Name><Multiselection>YES</Multiselection></Overlay>";
        configure("<Configuration><Overlays>" + overlays + "</Overlays></Configuration>");
    }

    // WithoutTheOverlayNothingShows calls this a second time after SetUp and needs the earlier
    // overlays gone, hence the clear flag before the parse. A failed ASSERT leaves only this
    // helper, and the calling test goes on.
    void configure(const std::string& document) {
        settings_.setShouldClearOverlays(true);
        ASSERT_TRUE(settings_.parseConfig(document, false));
    }
    std::shared_ptr<KZJOverlay> overlay(std::int32_t type) {
        // A fatal ASSERT cannot be used in a function that returns a value, so a missing overlay
        // is reported with its type and the empty pointer is still returned.
        auto found = settings_.overlayAtType(type);
        EXPECT_TRUE(found) << type;
        return found;
    }
    // The pointer passed on is null when no overlay of the object's type is configured, a case the
    // tests use on purpose.
    bool isVisible(const GeoObject& object) { return object.isVisible(settings_.overlayAtType(object.type()).get()); }

    KZJSettings settings_;
};

TEST_F(GeoAviationVisibilityTest, TurbulenceReportsNeedTheirTypeAndRideCategories) {
    GeoTAPSObject moderateOnce;
    moderateOnce.setRideValue(GeoTAPSObject::kModerate);
    moderateOnce.setReportType(GeoTAPSObject::kOnce);
    auto taps = overlay(21);
    // Index 2 stands for the moderate ride and index 14 for the "once" report, and both must be
    // selected. {1, 3, 14} has the right report type with other rides, {2, 13, 15} the right ride
    // with other report types.
    const struct {
        std::vector<int> selected;
        bool visible;
    } cases[] = {{{}, false}, {{2}, false}, {{14}, false}, {{2, 14}, true}, {{1, 3, 14}, false}, {{2, 13, 15}, false}};
    for (const auto& c : cases) {
        // Index -1 empties the selection. Without it the 2 chosen for {2, 14} would still be there
        // for {1, 3, 14} and make the report visible.
        taps->selectCategory(-1);
        for (int index : c.selected) taps->selectCategory(index);
        EXPECT_EQ(isVisible(moderateOnce), c.visible) << testing::PrintToString(c.selected);
    }
}

TEST_F(GeoAviationVisibilityTest, AreasAndTracksFollowTheirCategory) {
    GeoAirmetObject turbulence, icing;
    turbulence.setReportType("Turbulence Airmet");
    icing.setReportType("Icing Airmet");
    // Both indices stay selected because the overlays are configured with Multiselection;
    // deselecting 0 later must hide turbulence and leave icing alone.
    overlay(13)->selectCategory(0);
    overlay(13)->selectCategory(1);
    EXPECT_TRUE(isVisible(turbulence));
    EXPECT_TRUE(isVisible(icing));
    overlay(13)->deselectCategory(0);
    EXPECT_FALSE(isVisible(turbulence));
    EXPECT_TRUE(isVisible(icing));

    GeoCorvaneSIGMETObject ash;
    ash.setPhenomenon("VA");
    EXPECT_FALSE(isVisible(ash));
    overlay(15)->selectCategory(7);
    EXPECT_TRUE(isVisible(ash));

    GeoTFRsObject stadium;
    stadium.setReportType("Stadium");
    // Category 0 is tried first to show that selecting just anything on the overlay is not enough.
    overlay(16)->selectCategory(0);
    EXPECT_FALSE(isVisible(stadium));
    overlay(16)->selectCategory(1);
    EXPECT_TRUE(isVisible(stadium));

    GeoOceanTrackObject natWest;
    // The values are set as text: type "1" becomes the number 1, which is also the category that
    // shows the track, while direction "2" and the ID supply "West C" in the title.
    natWest.setTrackType("1");
    natWest.setDirection("2");
    natWest.setTrackID("C");
    EXPECT_EQ(natWest.title(), "NAT West C");
    EXPECT_EQ(natWest.objectType(), 1);
    overlay(24)->selectCategory(0);
    EXPECT_FALSE(isVisible(natWest));
    overlay(24)->selectCategory(1);
    EXPECT_TRUE(isVisible(natWest));
}

TEST_F(GeoAviationVisibilityTest, WithoutTheOverlayNothingShows) {
    configure("<Configuration><Overlays/></Configuration>");
    GeoTAPSObject report;
    GeoAirmetObject airmet;
    EXPECT_FALSE(isVisible(report));
    EXPECT_FALSE(isVisible(airmet));
    // A null overlay gives the same mode as an overlay with nothing selected.
    EXPECT_EQ(METARsDrawer::displayMode(settings_.overlayAtType(14).get()), METARsDrawer::kBarbsOnly);
}

TEST_F(GeoAviationVisibilityTest, AirportDisplayModeFollowsTheCategories) {
    auto metars = overlay(14);
    const struct {
        std::vector<int> selected;
        // Index 0 alone gives dots, and 1 next to it adds the barbs. Selecting 2 as well turns {0,
        // 1} from both back to dots only.
        METARsDrawer::DisplayMode mode;
    } cases[] = {{{}, METARsDrawer::kBarbsOnly},
                 {{1}, METARsDrawer::kBarbsOnly},
                 {{0}, METARsDrawer::kDotsOnly},
                 {{0, 1}, METARsDrawer::kBoth},
                 {{0, 1, 2}, METARsDrawer::kDotsOnly}};
    for (const auto& c : cases) {
        metars->selectCategory(-1);
        for (int index : c.selected) metars->selectCategory(index);
        EXPECT_EQ(METARsDrawer::displayMode(metars.get()), c.mode) << testing::PrintToString(c.selected);
    }
}

}  // namespace
