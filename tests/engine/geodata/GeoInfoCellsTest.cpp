// The callout cells of the weather point families and the base cell's text colour rule.
#include <gtest/gtest.h>

#include "engine/geodata/GeoEarthquakeObject.hpp"
#include "engine/geodata/GeoHurricaneObject.hpp"
#include "engine/geodata/GeoInfoCells.hpp"
#include "engine/geodata/GeoStormCellObject.hpp"
#include "engine/services/KZJLocalization.hpp"
#include "engine/services/settings/KZJSettings.hpp"
#include "platform/ui/Label.hpp"

namespace engine {
namespace {

// Texts come back in subview order, so index 0 in the tests is the first label added to the cell.
// Only direct subviews are looked at, and views other than labels are skipped.
std::vector<std::string> labelTexts(const platform::ui::View& cell) {
    std::vector<std::string> texts;
    for (const auto& view : cell.subviews())
        if (auto* label = dynamic_cast<platform::ui::Label*>(view.get())) texts.push_back(label->text());
    return texts;
}

// Holds the shared wind unit at a chosen value for one scope. The destructor puts the earlier
// value back even when a failed ASSERT leaves the test early, so later tests do not inherit the
// unit.
class WindUnit {
public:
    explicit WindUnit(int unit) : saved_(KZJSettings::sharedSettings().windUnit()) {
        KZJSettings::sharedSettings().setWindUnit(unit);
    }
    ~WindUnit() { KZJSettings::sharedSettings().setWindUnit(saved_); }

private:
    int saved_;
};

TEST(GeoInfoCellsTest, StormCellLinesFollowItsMotionAndTheWindUnit) {
    // Unit 2 makes the cell write speeds in knots, as the expected knots_sign below shows.
    WindUnit knots(2);
    auto cell = std::make_shared<GeoStormCellObject>();
    cell->setValidTime(1765600000);
    const auto still = labelTexts(*cell->createCalloutViewCell());
    ASSERT_EQ(still.size(), 2u) << "a cell that does not move shows the date and time only";
    // rfind with start position 0 is a "begins with" check, so the date behind the caption is left
    // open.
    EXPECT_EQ(still[0].rfind(KZJLocalization::localizedString("geo_callout_date"), 0), 0u);

    cell->setSpeed(46);
    cell->setDirection(90);
    auto view = cell->createCalloutViewCell();
    const auto moving = labelTexts(*view);
    ASSERT_EQ(moving.size(), 4u);
    // 46 miles per hour are 39.97 knots, which the cell rounds to 40.
    EXPECT_EQ(moving[0], KZJLocalization::localizedString("geo_callout_storm_speed") + " 40" +
                             KZJLocalization::localizedString("knots_sign"));
    // A margin of 5 above and below four lines of 15 each gives 70.
    EXPECT_EQ(view->frame().height(), 5 + 4 * 15 + 5);
}

TEST(GeoInfoCellsTest, EarthquakeCellKeepsTheCellSize) {
    auto quake = std::make_shared<GeoEarthquakeObject>();
    quake->setMagnitude(4.25f);
    auto cell = quake->createCalloutViewCell();
    const auto texts = labelTexts(*cell);
    ASSERT_EQ(texts.size(), 4u);
    // 4.25 has an exact binary form, so the float brings no stray digits into the text.
    EXPECT_EQ(texts[0], KZJLocalization::localizedString("geo_callout_earthquake_magnitude") + " 4.25");
    EXPECT_EQ(cell->frame(), (platform::ui::Rect{0, 0, 215, 70}));
    EXPECT_EQ(cell->heightForHeaderInSection(0), 41);
}

TEST(GeoInfoCellsTest, OnlyHurricanesShowTheirStrength) {
    auto storm = std::make_shared<GeoHurricanePositionObject>();
    storm->setStormName("KATIA");
    storm->setStormType("Tropical Storm");
    const auto tropical = labelTexts(*storm->createCalloutViewCell());
    ASSERT_GE(tropical.size(), 4u);
    EXPECT_EQ(tropical[0], KZJLocalization::localizedString("geo_callout_storm_name") + " Katia");
    // No line of the tropical storm may hold the strength caption, wherever it stands in the line.
    for (const auto& text : tropical)
        EXPECT_EQ(text.find(KZJLocalization::localizedString("geo_callout_hurricane_strength")), std::string::npos);
    storm->setStormType("Hurricane");
    // The same object with a new type yields exactly one line more than before, so the strength is
    // added and replaces nothing.
    EXPECT_EQ(labelTexts(*storm->createCalloutViewCell()).size(), tropical.size() + 1);
    EXPECT_EQ(storm->createCalloutViewCell()->headerForItemsCount(1),
              KZJLocalization::localizedString("geo_callout_legend_hurricane_hurricane"));
}

std::vector<platform::ui::Color> textColors(const platform::ui::View& cell) {
    std::vector<platform::ui::Color> colors;
    for (const auto& view : cell.subviews())
        if (auto* label = dynamic_cast<platform::ui::Label*>(view.get())) colors.push_back(label->textColor());
    return colors;
}

TEST(GeoInfoCellsTest, TextTurnsBlackOnlyAboveHalfBrightness) {
    auto cell = std::make_shared<GeoEarthquakeObject>()->createCalloutViewCell();
    // 0.5 is the boundary itself and still counts as dark, so the text stays white; 0.51 is the
    // first value tried beyond it.
    cell->setTextColorByBackground(platform::ui::Color::withWhite(0.5));
    EXPECT_EQ(textColors(*cell), std::vector<platform::ui::Color>(4, platform::ui::Color::white()));
    cell->setTextColorByBackground(platform::ui::Color::withWhite(0.51));
    EXPECT_EQ(textColors(*cell), std::vector<platform::ui::Color>(4, platform::ui::Color::black()));
}

TEST(GeoInfoCellsTest, WarningTypesOrderTheirCells) {
    EXPECT_EQ(GeoWeatherWarningsInfoCell::tagForWarningType("W"), 0);
    EXPECT_EQ(GeoWeatherWarningsInfoCell::tagForWarningType("A"), 1);
    EXPECT_EQ(GeoWeatherWarningsInfoCell::tagForWarningType("Y"), 2);
    EXPECT_EQ(GeoWeatherWarningsInfoCell::tagForWarningType("S"), 3);
    // The match is case-sensitive: "w" is not taken for "W" and gets 4, behind the four capital
    // letters.
    EXPECT_EQ(GeoWeatherWarningsInfoCell::tagForWarningType("w"), 4);
}

}  // namespace
}  // namespace engine
