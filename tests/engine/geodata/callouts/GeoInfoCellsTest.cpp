// The callout cells of the weather point families, the base cell's text colour rule and the
// callout sizes on phones and tablets.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/foundation/localization/KZJLocalization.hpp"
#include "engine/foundation/settings/KZJSettings.hpp"
#include "engine/foundation/util/KZJConstants.hpp"
#include "engine/geodata/callouts/CalloutsConstants.hpp"
#include "engine/geodata/callouts/GeoCalloutView.hpp"
#include "engine/geodata/callouts/GeoObjectInfoCell.hpp"
#include "engine/geodata/families/GeoEarthquakeObject.hpp"
#include "engine/geodata/families/GeoHurricaneObject.hpp"
#include "engine/geodata/families/GeoInfoCells.hpp"
#include "engine/geodata/families/GeoStormCellObject.hpp"
#include "engine/geodata/families/GeoVRDNCellObject.hpp"
#include "platform/foundation/Device.hpp"
#include "platform/map/MapView.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/ImageView.hpp"
#include "platform/ui/Label.hpp"
#include "support/MainLoopTest.hpp"
#include "support/TimeZoneScope.hpp"

namespace engine {
namespace {

// The order of the subviews is kept, which lets the tests address a line by its index. An icon
// view does not shift the indexes, because only labels are collected.
std::vector<std::string> labelTexts(const platform::ui::View& cell) {
    std::vector<std::string> texts;
    for (const auto& view : cell.subviews())
        if (auto* label = dynamic_cast<platform::ui::Label*>(view.get())) texts.push_back(label->text());
    return texts;
}

// The unit travels in a settings value handed to each cell, so no shared setting is changed and
// nothing has to be restored after a test. The other settings keep their defaults.
GeoCalloutSettings inWindUnit(int unit) {
    GeoCalloutSettings settings;
    settings.units.wind = unit;
    return settings;
}

TEST(GeoInfoCellsTest, StormCellLinesFollowItsMotionAndTheWindUnit) {
    const GeoCalloutSettings knots = inWindUnit(2);
    auto cell = std::make_shared<GeoStormCellObject>();
    cell->setValidTime(1765600000);
    const auto still = labelTexts(*cell->createCalloutViewCell(knots));
    ASSERT_EQ(still.size(), 2u) << "a cell that does not move shows the date and time only";
    // Only the start of the line is compared, which keeps the test independent of how the date is
    // written. The time given is 04:26:40 UTC on 13 December 2025, still the 12th in zones more
    // than four and a half hours behind UTC.
    EXPECT_EQ(still[0].rfind(KZJLocalization::localizedString("geo_callout_date"), 0), 0u);

    cell->setSpeed(46);
    cell->setDirection(90);
    // A new cell is made after the speed and direction are set; the two motion lines come on top
    // of the date and time, making four.
    auto view = cell->createCalloutViewCell(knots);
    const auto moving = labelTexts(*view);
    ASSERT_EQ(moving.size(), 4u);
    // The speed is held in miles per hour: 46 / 1.15078 is 39.97, shown as 40 knots.
    EXPECT_EQ(moving[0], KZJLocalization::localizedString("geo_callout_storm_speed") + " 40" +
                             KZJLocalization::localizedString("knots_sign"));
    EXPECT_EQ(view->frame().height(), 5 + 4 * 15 + 5);
}

TEST(GeoInfoCellsTest, EarthquakeCellKeepsTheCellSize) {
    auto quake = std::make_shared<GeoEarthquakeObject>();
    quake->setMagnitude(4.25f);
    auto cell = quake->createCalloutViewCell({});
    const auto texts = labelTexts(*cell);
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0], KZJLocalization::localizedString("geo_callout_earthquake_magnitude") + " 4.25");
    // The standard phone size. Four lines of 15 with margins of 5 also come to 70, so the content
    // fits without the cell growing.
    EXPECT_EQ(cell->frame(), (platform::ui::Rect{0, 0, 215, 70}));
    EXPECT_EQ(cell->heightForHeaderInSection(0), 41);
}

TEST(GeoInfoCellsTest, OnlyHurricanesShowTheirStrength) {
    auto storm = std::make_shared<GeoHurricanePositionObject>();
    storm->setStormName("KATIA");
    storm->setStormType("Tropical Storm");
    const auto tropical = labelTexts(*storm->createCalloutViewCell({}));
    ASSERT_GE(tropical.size(), 4u);
    // The name is set in capitals and shown with only its first letter large.
    EXPECT_EQ(tropical[0], KZJLocalization::localizedString("geo_callout_storm_name") + " Katia");
    for (const auto& text : tropical)
        EXPECT_EQ(text.find(KZJLocalization::localizedString("geo_callout_hurricane_strength")), std::string::npos);
    storm->setStormType("Hurricane");
    // One line more than the tropical storm had, with nothing else changed on the object, so the
    // extra line is the strength.
    EXPECT_EQ(labelTexts(*storm->createCalloutViewCell({})).size(), tropical.size() + 1);
    EXPECT_EQ(storm->createCalloutViewCell({})->headerForItemsCount(1),
              KZJLocalization::localizedString("geo_callout_legend_hurricane_hurricane"));
}

// Frames are in the coordinates of the cell, so x is the distance of a line from the cell's left
// edge.
std::vector<platform::ui::Rect> labelFrames(const platform::ui::View& cell) {
    std::vector<platform::ui::Rect> frames;
    for (const auto& view : cell.subviews())
        if (dynamic_cast<platform::ui::Label*>(view.get())) frames.push_back(view->frame());
    return frames;
}

TEST(GeoInfoCellsTest, PlainStormCellOfTheFeedShowsMotionAndTheTimeInTheDeviceZone) {
    // The sign in Etc zone names is reversed: Etc/GMT+5 lies five hours behind UTC, not ahead.
    // 18:30 UTC therefore becomes 13:30, or 1:30 PM. The scope object must live until the texts
    // have been made.
    testing_support::TimeZoneScope fiveHoursBehind("Etc/GMT+5");
    const GeoCalloutSettings milesPerHour = inWindUnit(0);
    auto storm = std::make_shared<GeoVRDNCellObject>();
    storm->setValidTime(1765650600);  // 2025-12-13 18:30:00 UTC
    storm->setIcon(4);
    storm->setSpeed(30);
    storm->setDirection(90);
    auto cell = GeoObjectInfoCell::create<GeoVRDNInfoCell>(storm, milesPerHour);
    const auto texts = labelTexts(*cell);
    ASSERT_EQ(texts.size(), 4u);
    // Unit 0 leaves the speed as it was set, 30. The check stops after the number, so the unit
    // sign behind it is not pinned.
    EXPECT_EQ(texts[0].rfind(KZJLocalization::localizedString("geo_callout_storm_speed") + " 30", 0), 0u) << texts[0];
    // A direction of 90 degrees is written as the compass point E.
    EXPECT_EQ(texts[1], KZJLocalization::localizedString("geo_callout_storm_direction") + " E");
    EXPECT_EQ(texts[2].rfind(KZJLocalization::localizedString("geo_callout_date"), 0), 0u);
    EXPECT_NE(texts[3].find("1:30 PM"), std::string::npos) << "18:30 UTC shown five hours behind: " << texts[3];
    EXPECT_EQ(cell->frame(), (platform::ui::Rect{0, 0, 215, 5 + 4 * 15 + 5}));
    EXPECT_EQ(cell->headerForItemsCount(1), KZJConstants::stormCellCalloutTitle());
    auto legend = cell->legendForSection(0);
    ASSERT_TRUE(legend) << "the storm-cell legend";
    // Compares pointers: a second call must return the same view and not an equal new one.
    EXPECT_EQ(cell->legendForSection(0), legend) << "made once and kept";
    // The header takes its height from the legend view, unlike the earthquake cell with its fixed
    // 41, so a taller legend needs no second change here.
    EXPECT_EQ(cell->heightForHeaderInSection(0), legend->frame().height());

    // Still, and of a rank outside the table: no icon, no motion lines.
    storm->setSpeed(0);
    storm->setIcon(6);
    // The changed object gets a fresh cell. Only the date and time labels remain, and since the
    // cell has two subviews in all, there is no room for an icon view among them.
    auto still = GeoObjectInfoCell::create<GeoVRDNInfoCell>(storm, milesPerHour);
    EXPECT_EQ(labelTexts(*still).size(), 2u);
    EXPECT_EQ(still->subviews().size(), 2u) << "no icon view";
}

TEST(CalloutsConstantsTest, EveryKeyHasAPhoneAndATabletValue) {
    // Each key is listed with its phone value first and its tablet value second. They are whole
    // numbers, which a double holds exactly, so comparing with EXPECT_EQ is sound.
    const struct {
        const char* key;
        double phone, tablet;
    } rows[] = {
        {"GeoObjectCellWidth", 215, 400},
        {"GeoObjectCellHeight", 70, 70},
        {"kGeoObjectWideCellWidth", 270, 400},
        {"GeoObjectWideCellHeight", 300, 300},
        {"GeoObjectCellLabelHeight", 15, 15},
        {"VRDNCellWidth", 270, 315},
        {"gVRDNCellHeight", 220, 250},
        {"VRDNLegendWidth", 90, 120},
        {"GeoObjectFirstColMargin", 5, 10},
        {"GeoObjectSecondColMargin", 140, 200},
        {"GeoObjectThirdColMargin", 220, 300},
        {"GeoObjectFirstColumnWidth", 125, 135},
        {"GeoObjectSecondColumnWidth", 135, 150},
        {"GeoObjectMarginX", 5, 10},
        {"GeoObjectMarginY", 5, 5},
        {"GeoObjectInfoLabelMarginX", 30, 40},
        {"GeoObjectInfoLabelMarginY", 5, 5},
    };
    // The argument picks the column: 0 for phone, 1 for tablet.
    const CalloutsConstants phone(0), tablet(1);
    for (const auto& row : rows) {
        EXPECT_EQ(phone.dimentionForKey(row.key), row.phone) << row.key;
        EXPECT_EQ(tablet.dimentionForKey(row.key), row.tablet) << row.key;
    }
    // The key differs from GeoObjectCellWidth in a single small letter. An unknown key gives 0 and
    // raises no error, so a misspelt one would show up only as a size or margin of zero.
    EXPECT_EQ(tablet.dimentionForKey("GeoObjectCellwidth"), 0) << "keys are exact";
}

class TabletCalloutTest : public testing_support::MainLoopTest {};

TEST_F(TabletCalloutTest, CellsAndTheCalloutTakeTheTabletSizes) {
    // The idiom must be set before the cells are made, because a cell gets its frame when it is
    // created.
    platform::Device::current().setUserInterfaceIdiom(platform::UserInterfaceIdiom::Pad);
    auto quake = std::make_shared<GeoEarthquakeObject>();
    auto quakeCell = quake->createCalloutViewCell({});
    EXPECT_EQ(quakeCell->frame(), (platform::ui::Rect{0, 0, 400, 70}));
    auto storm = std::make_shared<GeoVRDNCellObject>();
    // With a speed the cell has motion lines as well as date and time, so the loop below measures
    // both kinds.
    storm->setSpeed(10);
    auto stormCell = GeoObjectInfoCell::create<GeoVRDNInfoCell>(storm);
    // Lines start at the tablet's info margin of 40 and span the width less both margins.
    for (const auto& frame : labelFrames(*stormCell)) {
        EXPECT_EQ(frame.x(), 40);
        // 400 less 40 on each side leaves 320 for the text.
        EXPECT_EQ(frame.width(), 400 - 2 * 40);
    }

    auto map = std::make_shared<platform::map::MapView>(platform::ui::Rect{0, 0, 1024, 768});
    const KZJSettings engine;
    // Two sections with one cell each, on a map 1024 wide.
    auto callout = GeoCalloutView::create(*map, {{quakeCell}, {stormCell}}, engine);
    EXPECT_EQ(callout->geoObjectsTable()->frame().width(), 400);
    // The callout is 2 wider than its table on either side: 400 + 4 = 404.
    EXPECT_EQ(callout->frame().width(), 404);
    // Centring the table gives (1024 - 400) / 2 = 312, and the 2 on the left moves the callout's
    // edge to 310.
    EXPECT_EQ(callout->frame().x(), std::round((1024 - 400) / 2.0 - 2));

    // The size can be asked for without making a cell, and it has to agree with the frame a
    // created cell gets.
    EXPECT_EQ(GeoObjectInfoCell::sizeOfObjectCell(*quake), (platform::ui::Size{400, 70}));

    // Back on a phone the same cells are made narrower.
    platform::Device::current().setUserInterfaceIdiom(platform::UserInterfaceIdiom::Phone);
    EXPECT_EQ(quake->createCalloutViewCell({})->frame().width(), 215);
    // The size is worked out anew from the current idiom; the 400 returned earlier for the same
    // object is not kept.
    EXPECT_EQ(GeoObjectInfoCell::sizeOfObjectCell(*quake), (platform::ui::Size{215, 70}));
}

// Defaults of the base class: callers must expect null for the ready-made contents, and a plain
// "Undefined" as header text.
TEST(GeoInfoCellsTest, TheBaseCellHasNoReadyMadeContent) {
    const GeoEarthquakeObject quake;
    EXPECT_EQ(GeoObjectInfoCell::legendCellContentForObject(quake), nullptr);
    EXPECT_EQ(GeoObjectInfoCell::cellContentForObject(quake), nullptr);
    EXPECT_EQ(GeoObjectInfoCell::headerText(), "Undefined");
}

TEST(GeoCalloutViewTest, IconWithFrameShowsTheImageInTheFrame) {
    auto image = platform::ui::Image::fromColor(platform::ui::Color::white(), {18, 18});
    auto icon = GeoCalloutView::iconWithFrame(image, {3, 4, 18, 18});
    EXPECT_EQ(icon->frame(), (platform::ui::Rect{3, 4, 18, 18}));
    // The pointers are compared, so the view must show the given image itself and not a scaled or
    // copied one.
    EXPECT_EQ(icon->image(), image);
}

// One colour for each label, in subview order. Comparing with a vector of four therefore checks
// the number of labels too.
std::vector<platform::ui::Color> textColors(const platform::ui::View& cell) {
    std::vector<platform::ui::Color> colors;
    for (const auto& view : cell.subviews())
        if (auto* label = dynamic_cast<platform::ui::Label*>(view.get())) colors.push_back(label->textColor());
    return colors;
}

TEST(GeoInfoCellsTest, TextTurnsBlackOnlyAboveHalfBrightness) {
    auto cell = std::make_shared<GeoEarthquakeObject>()->createCalloutViewCell({});
    cell->setTextColorByBackground(platform::ui::Color::withWhite(0.5));
    EXPECT_EQ(textColors(*cell), std::vector<platform::ui::Color>(4, platform::ui::Color::white()));
    // The same cell is coloured a second time, so the labels must follow each new background and
    // not keep the first result.
    cell->setTextColorByBackground(platform::ui::Color::withWhite(0.51));
    EXPECT_EQ(textColors(*cell), std::vector<platform::ui::Color>(4, platform::ui::Color::black()));
}

// The tags run W, A, Y, S from 0 to 3. Letters are matched by case, so "w" falls behind them with
// 4.
TEST(GeoInfoCellsTest, WarningTypesOrderTheirCells) {
    EXPECT_EQ(GeoWeatherWarningsInfoCell::tagForWarningType("W"), 0);
    EXPECT_EQ(GeoWeatherWarningsInfoCell::tagForWarningType("A"), 1);
    EXPECT_EQ(GeoWeatherWarningsInfoCell::tagForWarningType("Y"), 2);
    EXPECT_EQ(GeoWeatherWarningsInfoCell::tagForWarningType("S"), 3);
    EXPECT_EQ(GeoWeatherWarningsInfoCell::tagForWarningType("w"), 4);
}

}  // namespace
}  // namespace engine
