/*
 * Builds the callout cells of aviation objects and checks the text, colours and layout they show.
 * Each test fills an object through its setters, has it create a cell, and looks up the cell's
 * labels by tag: a caption has the row's tag, and its value has the same tag plus a fixed offset.
 * The last test checks that neighbouring rows keep apart and that text fits its frame, then
 * compares two rendered cells with stored images.
 */
#include <gtest/gtest.h>

#include "engine/foundation/util/KZJConstants.hpp"
#include "engine/geodata/families/GeoAirmetObject.hpp"
#include "engine/geodata/families/GeoAviationInfoCells.hpp"
#include "engine/geodata/families/GeoCorvaneSIGMETObject.hpp"
#include "engine/geodata/families/GeoEnrouteHazardObject.hpp"
#include "engine/geodata/families/GeoMETARsObject.hpp"
#include "engine/geodata/families/GeoOceanTrackObject.hpp"
#include "engine/geodata/families/GeoTAPSAreasObject.hpp"
#include "engine/geodata/families/GeoTAPSObject.hpp"
#include "engine/geodata/families/GeoTFRsObject.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/Render.hpp"
#include "platform/ui/TextLayout.hpp"
#include "support/Golden.hpp"
#include "support/MainLoopTest.hpp"

namespace {

using namespace engine;

class GeoAviationCalloutsTest : public testing_support::MainLoopTest {};

// Looks only at the cell's direct subviews and returns the first with the tag, or null if there is
// none or it is not a Label. The pointer is borrowed from the cell's view and must not outlive it.
const platform::ui::Label* row(const GeoObjectInfoCell& cell, long tag) {
    for (const auto& view : cell.subviews())
        if (view->tag() == tag) return dynamic_cast<const platform::ui::Label*>(view.get());
    return nullptr;
}

// The marker (absent) keeps a row that does not exist apart from one whose text is empty.
std::string caption(const GeoObjectInfoCell& cell, long tag) {
    const auto* label = row(cell, tag);
    return label ? label->text() : "(absent)";
}

std::string value(const GeoObjectInfoCell& cell, long tag) {
    return caption(cell, tag + GeoObjectInfoCell::kValueTagOffset);
}

// Creates a new cell from the object's present fields; the tests call it again after changing a
// field rather than expect an existing cell to follow.
template <typename Object>
std::shared_ptr<GeoObjectInfoCell> cellOf(const std::shared_ptr<Object>& object) {
    auto cell = object->createCalloutViewCell({});
    EXPECT_TRUE(cell);
    return cell;
}

TEST_F(GeoAviationCalloutsTest, EnrouteHazardsAndSIGMETs) {
    auto turb = std::make_shared<GeoEnrouteHazardObject>();
    turb->setHazardType("TURB");
    turb->setTurbulenceValue(7);
    turb->setBaseFlightLevel("240");
    turb->setTopFlightLevel("380");
    turb->setDirection("NE");
    turb->setSpeed("25");
    auto cell = cellOf(turb);
    EXPECT_EQ(cell->headerForItemsCount(1), "KZJ ZHTP - Turbulence");
    EXPECT_EQ(cell->headerForItemsCount(2), "KZJ ZHTP");
    EXPECT_EQ(caption(*cell, 1), "KZJ ZHTP - Turbulence");
    EXPECT_EQ(value(*cell, 14), "");  // severity 7 has no text
    EXPECT_EQ(value(*cell, 8), "FL240 to FL380");
    EXPECT_EQ(value(*cell, 7), "NE at 25kts");
    EXPECT_EQ(caption(*cell, 5), "(absent)");  // no discussion for a plain turbulence hazard
    EXPECT_EQ(caption(*cell, 4), "(absent)");  // coverage belongs to convective hazards
    EXPECT_DOUBLE_EQ(cell->frame().width(), 323);
    // Rows 1-3, the block (its discussion line stays even without a discussion), the ID row.
    EXPECT_DOUBLE_EQ(cell->frame().height(), 51 + 15 + 30 + 18);

    auto ash = std::make_shared<GeoEnrouteHazardObject>();
    ash->setHazardType("VASH");
    ash->setDiscussion("Ash cloud drifting east.");
    // A plain hazard shows no discussion row even when it has a discussion; the SIGMET below, with
    // the same type and text, does.
    EXPECT_EQ(caption(*cellOf(ash), 5), "(absent)");
    auto ashSigmet = std::make_shared<GeoSIGMETsObject>();
    ashSigmet->setHazardType("VASH");
    ashSigmet->setDiscussion("Ash cloud drifting east.");
    auto sigmetCell = cellOf(ashSigmet);
    EXPECT_EQ(caption(*sigmetCell, 5), "Discussion:");
    // The 24 leading blanks are part of the value's own text, so they count in comparisons and in
    // measured heights.
    EXPECT_EQ(value(*sigmetCell, 5), std::string(24, ' ') + "Ash cloud drifting east.");
    EXPECT_EQ(sigmetCell->headerForItemsCount(1), "KZJ SIGMET - Volcanic Ash");
    EXPECT_GT(sigmetCell->frame().height(), cellOf(ash)->frame().height());

    auto special = std::make_shared<GeoEnrouteHazardObject>();
    special->setHazardType("SPEC");
    // A SPEC hazard is named by its subtype. The subtype stays set when the type becomes XXXX
    // below, and the name is still Unknown, so an unrecognised type does not fall back to it.
    special->setHazardSubType("Mountain wave");
    EXPECT_EQ(GeoEnrouteHazardInfoCell::hazardTypeNameForObject(*special), "Mountain wave");
    special->setHazardType("XXXX");
    EXPECT_EQ(GeoEnrouteHazardInfoCell::hazardTypeNameForObject(*special), "Unknown");
    // Indexed by severity number: 0 and 1 give an empty text, 7 gives none at all, which the cell
    // above shows as an empty value.
    const std::optional<std::string> severities[] = {"",    "",          "LGT", "LGT-OCNL MDT", "MDT", "MDT-OCNL SVR",
                                                     "SVR", std::nullopt};
    for (std::uint32_t i = 0; i < 8; ++i) EXPECT_EQ(GeoEnrouteHazardInfoCell::severityTextByNumber(i), severities[i]);
}

TEST_F(GeoAviationCalloutsTest, Airmets) {
    auto airmet = std::make_shared<GeoAirmetObject>();
    airmet->setReportType("Icing Airmet");
    airmet->setStartTime("15Z");
    airmet->setEndTime("21Z");
    airmet->setDiscussion("Moderate icing.");
    auto cell = cellOf(airmet);
    EXPECT_EQ(cell->headerForItemsCount(3), "NWS AIRMETs");
    EXPECT_EQ(caption(*cell, 1), "Icing Airmet");
    EXPECT_EQ(value(*cell, 2), "15Z to 21Z");
    // The height is measured on the same indented text the row shows, and the rest of the cell
    // adds a fixed 41 points to it.
    const double discussion = GeoAviationInfoCell::textHeight(std::string(24, ' ') + "Moderate icing.");
    EXPECT_DOUBLE_EQ(cell->frame().height(), discussion - 3 + 5 + 39);
    airmet->setSubType("ICE");
    EXPECT_EQ(caption(*cellOf(airmet), 1), "Icing Airmet - ICE");
}

TEST_F(GeoAviationCalloutsTest, AirportObservations) {
    // The arguments are speed, direction and gusts. Zero speed reads calm even with a direction of
    // 250, direction 0 reads variable, and zero gusts are left out.
    EXPECT_EQ(GeoMETARsInfoCell::windText(0, 250, 0), "calm");
    EXPECT_EQ(GeoMETARsInfoCell::windText(12, 0, 0), "12 kts @ variable");
    EXPECT_EQ(GeoMETARsInfoCell::windText(12, 250, 20), "12 kts @ 250 degrees(Gusts: 20 kts)");

    auto metar = std::make_shared<GeoMETARsObject>();
    metar->setFlightRuleString("VFR");
    // Has to follow setFlightRuleString: it takes no argument and works on the text already stored
    // in the object.
    metar->parseFlightRule();
    metar->setIcaoSiteId("KSPI");
    metar->setCeilingFt(2500);
    // 16093.4 m divided by 1609.34 m per statute mile gives the 10.0 SM expected below.
    metar->setVisibilityM(16093.4f);
    metar->setData("KSPI 201853Z");
    auto cell = cellOf(metar);
    EXPECT_EQ(cell->headerForItemsCount(1), "METARs");
    EXPECT_EQ(cell->backgroundColor(), KZJConstants::vfrMETARsColor());
    EXPECT_EQ(caption(*cell, 1), "Type: VFR");
    EXPECT_EQ(value(*cell, 5), "2500 ft");
    EXPECT_EQ(value(*cell, 6), "10.0 SM");
    EXPECT_EQ(value(*cell, 7), std::string(15, ' ') + "KSPI 201853Z");
    EXPECT_EQ(row(*cell, 1)->textColor(), platform::ui::Color::black());  // bright cyan: black text
    EXPECT_EQ(GeoMETARsInfoCell::metarColor(6), std::nullopt);
}

TEST_F(GeoAviationCalloutsTest, FlightRestrictions) {
    auto tfr = std::make_shared<GeoTFRsObject>();
    tfr->setReportType("Security");
    tfr->setLocation("Soldier Field");
    tfr->setStartTime("Permanent");
    tfr->setRadius(3);
    tfr->setAltitude("18000");
    tfr->setTfrId("4/1234");
    auto security = cellOf(tfr);
    EXPECT_EQ(security->headerForItemsCount(1), "TFRs");
    // The location is set, yet only the stadium report below shows it; that extra row makes its
    // cell 17 points taller.
    EXPECT_EQ(caption(*security, 2), "(absent)");
    EXPECT_EQ(value(*security, 4), "3.00 NM");
    EXPECT_EQ(value(*security, 5), "18000 ft MSL");
    tfr->setReportType("STADIUM");
    auto stadium = cellOf(tfr);
    EXPECT_EQ(value(*stadium, 2), "Soldier Field");
    EXPECT_DOUBLE_EQ(stadium->frame().height() - security->frame().height(), 17);
}

TEST_F(GeoAviationCalloutsTest, GovernmentSIGMETs) {
    auto sigmet = std::make_shared<GeoCorvaneSIGMETObject>();
    sigmet->setPhenomenon("CONV");
    // The start carries a UTC offset and the end does not; the cell shows both without it.
    sigmet->setActiveAt("2014-05-20T18:00:00+00:00");
    sigmet->setExpireAt("2014-05-20T22:00:00");
    sigmet->setSpeed("25");
    sigmet->setDirection_deg("90");
    auto convective = cellOf(sigmet);
    EXPECT_EQ(convective->headerForItemsCount(1), "Government SIGMETs");
    EXPECT_EQ(caption(*convective, 1), "Govt SIGMET - Convective");
    EXPECT_EQ(value(*convective, 2), "2014-05-20T18:00:00 to 2014-05-20T22:00:00");
    EXPECT_EQ(value(*convective, 4), "25 kts @ 90 degrees");
    // Speed and direction are still set, but a WINDS report has no movement row, which takes 17
    // points off the height.
    sigmet->setPhenomenon("WINDS");
    auto winds = cellOf(sigmet);
    EXPECT_EQ(caption(*winds, 4), "(absent)");
    EXPECT_DOUBLE_EQ(convective->frame().height() - winds->frame().height(), 17);
    // A phenomenon without a title leaves out the title row instead of showing an empty one.
    sigmet->setPhenomenon("SMOKE");
    EXPECT_EQ(caption(*cellOf(sigmet), 1), "(absent)");
    EXPECT_EQ(GeoCorvaneSIGMETInfoCell::titleForType(6).valueOr(""), "Visibilty");
    // These numbers yield an error with this exact description, not a title, and the assertion
    // guards the call to error().
    for (const std::int32_t undefined : {-1, 8}) {
        const auto title = GeoCorvaneSIGMETInfoCell::titleForType(undefined);
        ASSERT_FALSE(title) << undefined;
        EXPECT_EQ(title.error().description, "Undefined sigmet type in -[GeoCorvaneSIGMETInfoCell titleForType:]");
    }
}

TEST_F(GeoAviationCalloutsTest, TurbulenceReports) {
    auto report = std::make_shared<GeoTAPSObject>();
    report->setRideValue(GeoTAPSObject::kModerate);
    // Levels are padded to three digits, so 5 becomes FL005; the temperature is rounded to whole
    // degrees and a positive one gets a plus sign, 3.6 becoming +4.
    report->setFlightLevel(5);
    report->setTemperatureDegCel(3.6f);
    report->setRMSG(0.23f);
    report->setWindSpeedNMi(65.4f);
    report->setWindDirectionDeg(270);
    auto cell = cellOf(report);
    EXPECT_EQ(cell->headerForItemsCount(1), "TAPS Moderate Report");
    EXPECT_EQ(value(*cell, 2), "65 kts @ 270 degrees");
    // The escape is the Cyrillic capital Es, which looks like a Latin C; text with the Latin
    // letter would not match.
    EXPECT_EQ(value(*cell, 3), "+4\u0421");
    EXPECT_EQ(value(*cell, 5), "FL005");
    EXPECT_EQ(value(*cell, 7), "0.2");
    EXPECT_EQ(cell->backgroundColor(), KZJConstants::moderateTAPSColor());
    EXPECT_EQ(row(*cell, 1)->textColor(), platform::ui::Color::black());
    EXPECT_DOUBLE_EQ(cell->frame().height(), 90);
    EXPECT_DOUBLE_EQ(cell->heightForHeaderInSection(1), 18);

    // RMSG is shown with one significant digit: 0.23 above gives 0.2, 0.05 stays, and 12 turns
    // into 1e+01. A level of -1 reads FL?, and zero degrees gets no sign.
    const struct {
        float temperature, rmsg;
        std::int32_t level;
        const char *degrees, *rmsgText, *levelText;
    } cases[] = {{-2.2f, 12, -1, "-2\u0421", "1e+01", "FL?"}, {0, 0.05f, 350, "0\u0421", "0.05", "FL350"}};
    for (const auto& c : cases) {
        report->setTemperatureDegCel(c.temperature);
        report->setRMSG(c.rmsg);
        report->setFlightLevel(c.level);
        auto other = cellOf(report);
        EXPECT_EQ(value(*other, 3), c.degrees);
        EXPECT_EQ(value(*other, 7), c.rmsgText);
        EXPECT_EQ(value(*other, 5), c.levelText);
    }
    report->setRideValue(GeoTAPSObject::kNoTurbulence);
    auto none = cellOf(report);
    // No turbulence has no name for the header, which leaves two blanks around the empty name.
    EXPECT_EQ(none->headerForItemsCount(2), "TAPS  Report");
    EXPECT_EQ(row(*none, 1)->textColor(), platform::ui::Color::black());
    report->setRideValue(GeoTAPSObject::kSmooth);
    EXPECT_EQ(row(*cellOf(report), 1)->textColor(), platform::ui::Color::white());
}

TEST_F(GeoAviationCalloutsTest, OceanTracks) {
    auto track = std::make_shared<GeoOceanTrackObject>();
    // The codes are translated for display: type 1 and direction 2 with track C read NAT West C.
    track->setTrackType("1");
    track->setDirection("2");
    track->setTrackID("C");
    track->setStartTime("11:30Z");
    track->setEndTime("19:00Z");
    track->setWaypoints("ERAKA 60/20 61/30");
    auto cell = cellOf(track);
    EXPECT_EQ(cell->headerForItemsCount(5), "Ocean Tracks");
    EXPECT_EQ(value(*cell, 1), "NAT West C");
    EXPECT_EQ(value(*cell, 3), "11:30Z to 19:00Z");
    EXPECT_EQ(value(*cell, 5), std::string(13, ' ') + "ERAKA 60/20 61/30");
    // An empty Remarks element still gives a row one line high.
    const auto* remarks = row(*cell, 7);
    ASSERT_TRUE(remarks);
    EXPECT_GT(remarks->frame().height(), 5);
    // Rows are laid out 3 points lower than their text and 5 apart; the text is drawn whole.
    EXPECT_DOUBLE_EQ(cell->frame().height(), row(*cell, 8 + GeoObjectInfoCell::kValueTagOffset)->frame().maxY() + 2);
}

TEST_F(GeoAviationCalloutsTest, TurbulenceAdvisoryAreas) {
    auto area = std::make_shared<GeoTAPSAreasObject>();
    area->setBaseFlightLevel("180");
    area->setTopFlightLevel("240");
    area->setOutlook("Improving");
    area->setSignature("TA-1");
    area->setDiscussion("Moderate turbulence.");
    auto cell = cellOf(area);
    EXPECT_EQ(cell->headerForItemsCount(3), "KZJ Hazard \u2013 Turbulence Advisory");
    EXPECT_EQ(value(*cell, 5), "FL180 to FL240");
    // The discussion's height m moves row 6 down and enters the cell's height twice: with m = 30
    // the caption of row 6 sits at 86 and the cell is 120 high.
    const double m = GeoAviationInfoCell::textHeight(std::string(24, ' ') + "Moderate turbulence.");
    EXPECT_DOUBLE_EQ(row(*cell, 6)->frame().y(), m + 58 - 2);  // captions sit 2 points up
    EXPECT_DOUBLE_EQ(cell->frame().height(), 2 * m + 60);
    EXPECT_GT(row(*cell, 7)->frame().x(), 100);  // the outlook follows the altitude's text
}

// Where a row's text ends: its value, or its caption when it has none.
double textEnd(const GeoObjectInfoCell& cell, long tag) {
    // Call it only for a row that has both labels. The value's end is its frame's start plus the
    // measured width of the text, because the frame may be wider than what it shows.
    const auto* value = row(cell, tag + GeoObjectInfoCell::kValueTagOffset);
    if (value->text().empty()) return row(cell, tag)->frame().maxX();
    return value->frame().x() + platform::ui::measureText(value->text(), value->font(), 0).width;
}

// Rows side by side keep apart (the first layout's columns were made for a narrower font: "5000
// ftVisibility:", "FL330Outlook:"), every row is a whole line high (descenders were cut), and
// caption and value share their line.
TEST_F(GeoAviationCalloutsTest, RowsKeepApartAndShowTheirWholeLine) {
    auto metar = std::make_shared<GeoMETARsObject>();
    metar->setFlightRuleString("VFR");
    metar->parseFlightRule();
    metar->setIcaoSiteId("KSPI");
    metar->setValidTime("2026-12-15T18:27:00");
    metar->setWindKnots(15);
    metar->setWindDirDeg(80);
    metar->setCeilingFt(25000);
    metar->setVisibilityM(16093.4f);
    metar->setData("KSPI 201837Z 08015KT 10SM BKN050 22/11 A2992");
    auto area = std::make_shared<GeoTAPSAreasObject>();
    area->setLastUpdate("2026-12-15 17:16Z");
    area->setStartTime("2026-12-15 18:00Z");
    area->setEndTime("2026-12-15 22:00Z");
    area->setBaseFlightLevel("240");
    area->setTopFlightLevel("330");
    area->setOutlook("Continuing");
    area->setSignature("TA-1");
    area->setDiscussion(
        "Moderate turbulence reported by 10 aircraft between the flight levels; expected to "
        "continue through the period.");
    auto metarCell = cellOf(metar);
    auto areaCell = cellOf(area);
    // The entries hold references, so the two cells are kept in local pointers that outlive the
    // loop.
    const struct {
        const GeoObjectInfoCell& cell;
        long left, right;
    } pairs[] = {{*metarCell, 2, 3}, {*metarCell, 5, 6}, {*areaCell, 5, 7}};
    for (const auto& pair : pairs) {
        EXPECT_GE(row(pair.cell, pair.right)->frame().x(), textEnd(pair.cell, pair.left) + 8) << pair.left;
        EXPECT_DOUBLE_EQ(row(pair.cell, pair.right)->frame().y(),
                         row(pair.cell, pair.right + GeoObjectInfoCell::kValueTagOffset)->frame().y());
    }
    // X with g reaches from capital height down into a descender, so its height stands for a whole
    // line of the 12 point font.
    const double line = platform::ui::measureText("Xg", platform::ui::Font::systemFont(12), 0).height;
    for (long tag : {2, 4, 5, 6})
        EXPECT_GE(row(*metarCell, tag + GeoObjectInfoCell::kValueTagOffset)->frame().height(), line) << tag;
    const auto* discussion = row(*areaCell, 3 + GeoObjectInfoCell::kValueTagOffset);
    // Measured at the frame's own width, so a wrapped discussion has to fit with all its lines.
    EXPECT_GE(discussion->frame().height(),
              platform::ui::measureText(discussion->text(), discussion->font(), discussion->frame().width()).height);

    for (const auto& [cell, name] : {std::pair{metarCell, "engine/geodata/aviation/metar_cell"},
                                     {areaCell, "engine/geodata/aviation/taps_area_cell"}}) {
        // Laid out before rendering, so the image shows the final positions; scale 2 gives two
        // pixels per point.
        cell->layoutIfNeeded();
        auto image = platform::ui::renderViewToImage(*cell, 2);
        ASSERT_TRUE(image);
        EXPECT_TRUE(testing_support::matchesGolden(*image, name));
    }
}

}  // namespace
