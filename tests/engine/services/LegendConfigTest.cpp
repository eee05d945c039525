/*
 * Checks that legend texts stored per unit system are picked by the units in force when the text
 * is asked for. The fixture writes three unit settings into the shared KZJSettings object, and one
 * config, left untouched in between, must give a different text after each change. Because that
 * object outlives a test, TearDown sets all three units back to 0.
 */
#include <gtest/gtest.h>

#include "engine/services/settings/CustomLineLegendItemConfig.hpp"
#include "engine/services/settings/KZJSettings.hpp"
#include "engine/services/settings/MapLegendConfig.hpp"

namespace {

using namespace engine;

class LegendConfigTest : public ::testing::Test {
protected:
    void TearDown() override { setUnits(0, 0, 0); }
    static void setUnits(int wind, int temperature, int distance) {
        auto& settings = KZJSettings::sharedSettings();
        settings.setWindUnit(wind);
        settings.setTemperatureUnit(temperature);
        settings.setDistanceMKmUnit(distance);
    }
};

TEST_F(LegendConfigTest, UnitDependentTextsFollowTheCurrentUnits) {
    CustomLineLegendItemConfig line;
    line.setTitleType(legend::legendItemLabelTypeFromString("SpeedType"));
    line.setTitle("km/h", kLegendMetric);
    line.setTitle("mph", kLegendImperial);
    line.setTitle("kts", kLegendMarine);
    // Passing no text leaves the earlier one in place: the first case below still expects kts.
    line.setTitle(std::nullopt, kLegendMarine);
    line.setSubTitleType(kLabelTemperature);
    line.setSubTitle("deg", kLegendImperial);
    // A second text for the same unit system is joined to the first, so deg and F give degF.
    line.setSubTitle("F", kLegendImperial);

    struct Case {
        int wind, temperature;
        std::optional<std::string> title, subTitle;
    };
    // The title follows the wind unit and the subtitle the temperature unit. Temperature 1 yields
    // no subtitle, since only an imperial one was stored.
    const Case cases[] = {{2, 0, "kts", "degF"}, {0, 0, "mph", "degF"}, {1, 1, "km/h", std::nullopt}};
    for (const auto& c : cases) {
        setUnits(c.wind, c.temperature, 0);
        EXPECT_EQ(line.getUnitDependentTitle(), c.title);
        EXPECT_EQ(line.getUnitDependentSubTitle(), c.subTitle);
    }

    SubScaleItemConfig mark;
    mark.setTitle("5", kLegendMetric);
    EXPECT_FALSE(mark.getUnitDependentTitle());  // text type: only unit system 0 counts
    mark.setTitle("light", kLegendNoUnits);
    EXPECT_EQ(mark.getUnitDependentTitle(), "light");
    mark.setTitleType(7);
    EXPECT_FALSE(mark.getUnitDependentTitle());

    EXPECT_EQ(legend::legendItemUnitFromDistanceUnits(0), kLegendImperial);
    EXPECT_EQ(legend::legendItemUnitFromDistanceUnits(1), kLegendMetric);
    EXPECT_EQ(MapLegendConfig().legendItemsOrder(), MapLegendConfig::kHorizontalOrder);
}

}  // namespace
