/*
 * Checks which legend text is shown for the user's units. Texts are stored per unit system, a
 * label type decides which unit setting matters, and the lookup returns nothing when no text fits.
 * Units are passed in as a value, either written out or taken from a settings object.
 */
#include <gtest/gtest.h>

#include "engine/foundation/settings/CustomLineLegendItemConfig.hpp"
#include "engine/foundation/settings/KZJSettings.hpp"
#include "engine/foundation/settings/MapLegendConfig.hpp"

namespace {

using namespace engine;

TEST(LegendConfig, UnitDependentTextsFollowTheGivenUnits) {
    CustomLineLegendItemConfig line;
    line.setTitleType(legend::legendItemLabelTypeFromString("SpeedType"));
    line.setTitle("km/h", kLegendMetric);
    line.setTitle("mph", kLegendImperial);
    line.setTitle("kts", kLegendMarine);
    // An absent text changes nothing: "kts" is still found below.
    line.setTitle(std::nullopt, kLegendMarine);
    line.setSubTitleType(kLabelTemperature);
    line.setSubTitle("deg", kLegendImperial);
    // A second text for the same unit system is appended, giving "degF".
    line.setSubTitle("F", kLegendImperial);

    struct Case {
        int wind, temperature;
        std::optional<std::string> title, subTitle;
    };
    // Wind units 0, 1 and 2 select imperial, metric and marine. Temperature unit 1 selects metric,
    // which has no subtitle here.
    const Case cases[] = {{2, 0, "kts", "degF"}, {0, 0, "mph", "degF"}, {1, 1, "km/h", std::nullopt}};
    for (const auto& c : cases) {
        const legend::LegendUnits units{c.wind, 0, c.temperature};
        EXPECT_EQ(line.getUnitDependentTitle(units), c.title);
        EXPECT_EQ(line.getUnitDependentSubTitle(units), c.subTitle);
    }

    // An engine's legends follow its own settings' units.
    KZJSettings metric;
    metric.preferences().windUnit = 1;
    metric.preferences().temperatureUnit = 1;
    EXPECT_EQ(line.getUnitDependentTitle(legend::LegendUnits::of(metric)), "km/h");
    EXPECT_EQ(line.getUnitDependentTitle(legend::LegendUnits::of(KZJSettings())), "mph");

    SubScaleItemConfig mark;
    mark.setTitle("5", kLegendMetric);
    const legend::LegendUnits imperial;
    EXPECT_FALSE(mark.getUnitDependentTitle(imperial));  // text type: only unit system 0 counts
    mark.setTitle("light", kLegendNoUnits);
    EXPECT_EQ(mark.getUnitDependentTitle(imperial), "light");
    // An unknown label type yields no title, although texts are stored.
    mark.setTitleType(7);
    EXPECT_FALSE(mark.getUnitDependentTitle(imperial));

    EXPECT_EQ(legend::legendItemUnitFromDistanceUnits(0), kLegendImperial);
    EXPECT_EQ(legend::legendItemUnitFromDistanceUnits(1), kLegendMetric);
    EXPECT_EQ(MapLegendConfig().legendItemsOrder(), MapLegendConfig::kHorizontalOrder);
}

}  // namespace
