/*
 * Fills the callout cells of the aviation families with caption and value rows taken from the
 * cell's geo object. Each setViewContent starts from a frame of full width and zero height, casts
 * the object to its own family's class and adds no rows if the cast fails. Otherwise it places
 * rows from the top down and gives the frame its final height. A row's tag ties its label to its
 * text, so a tag stands for one row within a cell. Where a text can wrap, its measured height
 * moves what stands below it.
 */
#include "engine/geodata/families/GeoAviationInfoCells.hpp"

#include <cstdio>

#include "engine/foundation/util/KZJConstants.hpp"
#include "engine/geodata/callouts/CalloutsConstants.hpp"
#include "engine/geodata/families/GeoAirmetObject.hpp"
#include "engine/geodata/families/GeoCorvaneSIGMETObject.hpp"
#include "engine/geodata/families/GeoEnrouteHazardObject.hpp"
#include "engine/geodata/families/GeoMETARsObject.hpp"
#include "engine/geodata/families/GeoOceanTrackObject.hpp"
#include "engine/geodata/families/GeoTAPSAreasObject.hpp"
#include "engine/geodata/families/GeoTAPSObject.hpp"
#include "engine/geodata/families/GeoTFRsObject.hpp"
#include "engine/geodata/objects/GeoObject.hpp"
#include "engine/geodata/objects/GeoParsingHelpers.hpp"
#include "platform/foundation/Log.hpp"
#include "platform/ui/Font.hpp"
#include "platform/ui/Geometry.hpp"
#include "platform/ui/TextLayout.hpp"

namespace engine {

using platform::ui::Rect;

namespace {

constexpr double W = GeoAviationInfoCell::kCellWidth;
constexpr double kRowHeight = 12;
// The row step of the en-route hazard cell: a 12-point row and a 3-point gap. The other cells step
// by 17, which leaves a gap of 5.
constexpr double kLine = 15;
// Leading spaces for multi-line texts, so that the first line of the text starts to the right of
// its caption. They are part of the measured text, so a longer indent can push words onto another
// line and make the row higher.
const std::string kDiscussionIndent(24, ' ');
const std::string kShortIndent(15, ' ');
const std::string kRouteIndent(13, ' ');
const std::string kRemarksIndent(19, ' ');

template <typename... Args>
std::string format(const char* pattern, Args... args) {
    char buffer[256];
    // Output longer than 255 characters is cut off, so this suits short number texts only. The
    // pattern and the argument types must agree, as for printf; a std::string can't be passed.
    std::snprintf(buffer, sizeof buffer, pattern, args...);
    return buffer;
}

}  // namespace

// ---- GeoAviationInfoCell ---------------------------------------------------------------

double GeoAviationInfoCell::heightForHeaderInSection(long section) const {
    // The first section gets no header space. GeoTAPSAreaInfoCell overrides this to go back to the
    // base class's height.
    return section == 0 ? 0 : CalloutsConstants::kCalloutSectionHeaderHeight;
}

double GeoAviationInfoCell::textHeight(const std::string& text, double width) {
    // The font and width must match those of the label that shows the text, or the lines wrap
    // differently from what was measured.
    return platform::ui::measureText(text, platform::ui::Font::systemFont(12), width).height;
}

void GeoAviationInfoCell::addRow(Rect frame, long tag, const std::string& caption, const std::string& value) {
    // The label is created under its tag before the text is set by that same tag, so the two calls
    // must stay in this order.
    addCustomLabelWithFrame(frame, tag, *this);
    setCustomLabelWithTag(tag, caption, value, *this);
}

double GeoAviationInfoCell::addDiscussionRow(double x, double y, double width, long tag, const std::string& caption,
                                             const std::string& value) {
    // The value is measured as passed, so callers add the indent beforehand. A text 45 points high
    // gives a label of 42, and 42 is also what the caller gets back to place the next row.
    const double height = textHeight(value, width) - 3;
    addCustomLabelWithFrame({x, y, width, height}, tag, *this);
    setDiscussionLabelWithTag(tag, caption, value, *this);
    return height;
}

// ---- En-route hazards and SIGMETs -------------------------------------------------------

namespace {

bool isSIGMET(const GeoEnrouteHazardObject& hazard) {
    // A SIGMET is told by its class and not by its hazard type, so both sorts of object can carry
    // the same type codes and share the row blocks.
    return dynamic_cast<const GeoSIGMETsObject*>(&hazard) != nullptr;
}

}  // namespace

std::string GeoEnrouteHazardInfoCell::hazardTypeNameForObject(const GeoEnrouteHazardObject& hazard) {
    struct Row {
        const char* code;
        const char* name;
    };
    static constexpr Row kNames[] = {{"CNVC", "Convective"},   {"TURB", "Turbulence"},   {"ICNG", "Icing"},
                                     {"VASH", "Volcanic Ash"}, {"BLDU", "Blowing Dust"}, {"OZNE", "Ozone"}};
    // SPEC has no fixed name: the object's sub-type is shown as its name, even if that is empty.
    if (hazard.hazardType() == "SPEC") return hazard.hazardSubType();
    for (const auto& row : kNames)
        if (hazard.hazardType() == row.code) return row.name;
    return "Unknown";
}

std::optional<std::string> GeoEnrouteHazardInfoCell::severityTextByNumber(std::uint32_t value) {
    static constexpr const char* kTexts[] = {"", "", "LGT", "LGT-OCNL MDT", "MDT", "MDT-OCNL SVR", "SVR"};
    // The value is unsigned, so this one check covers both ends: a negative number converted to it
    // becomes far too large. 5 gives "MDT-OCNL SVR" and 7 gives none, while 0 and 1 give a text
    // that is present but empty.
    if (value >= std::size(kTexts)) return std::nullopt;
    return kTexts[value];
}

std::optional<std::string> GeoEnrouteHazardInfoCell::discussionOfHazard(const GeoEnrouteHazardObject& hazard) {
    // An empty discussion is still returned and keeps its row; only none makes the layout leave
    // the row out.
    if (isSIGMET(hazard) || hazard.hazardType() == "OZNE" || hazard.hazardType() == "SPEC") return hazard.discussion();
    return std::nullopt;
}

std::optional<std::string> GeoEnrouteHazardInfoCell::headerForItemsCount(long count) const {
    const auto* hazard = dynamic_cast<const GeoEnrouteHazardObject*>(geoObject().get());
    // A cell without an object ends here too, since casting a null pointer gives null.
    if (!hazard) return std::nullopt;
    std::string header = isSIGMET(*hazard) ? "KZJ SIGMET" : "KZJ ZHTP";
    // The name comes from this cell's own object, so it is added only when that object is the
    // whole section.
    if (count == 1) header += " - " + hazardTypeNameForObject(*hazard);
    return header;
}

void GeoEnrouteHazardInfoCell::setViewContent() {
    setFrame({0, 0, W, 0});
    const auto* hazard = dynamic_cast<const GeoEnrouteHazardObject*>(geoObject().get());
    if (!hazard) return;
    const std::string& type = hazard->hazardType();
    const auto discussion = discussionOfHazard(*hazard);

    // The three common rows stand at 6, 21 and 36, which leaves y at 51 for the first row of the
    // type's block.
    double y = 6;
    for (long tag : {1, 2, 3}) {
        addCustomLabelWithFrame({4, y, W - 4, kRowHeight}, tag, *this);
        y += kLine;
    }
    // The rows of the type's block; the discussion row sits one line below the first pair
    // and the rows after it start exactly its text height lower.
    auto discussionRow = [&](double at) {
        // With no discussion the position comes back unchanged, so the rows below close up and
        // leave no gap.
        if (!discussion) return at;
        // The same indented text must be set on label 5 further down, since the height reserved
        // here was measured from it.
        const std::string text = kDiscussionIndent + *discussion;
        const double height = textHeight(text, W - 4);
        addCustomLabelWithFrame({4, at, W - 4, height - 3}, 5, *this);
        return at + height;
    };
    auto row = [&](double x, double at, double width, long tag) {
        addCustomLabelWithFrame({x, at, width, kRowHeight}, tag, *this);
    };
    // With no discussion the first pair stands at 51, movement at 66, outlook at 81 and the ID at
    // 96, for a cell 114 high. A discussion 45 points high moves the last three to 111, 126 and
    // 141, and the height to 159.
    if (type == "CNVC") {
        row(4, y, W - 144, 4);
        row(140, y, W - 140, 13);
        const double after = discussionRow(y + kLine);
        row(4, after, W - 4, 7);
        row(4, after + kLine, W - 4, 9);
        y = after + 2 * kLine;
    } else if (type == "TURB") {
        row(4, y, W - 144, 15);
        row(112, y, W - 144, 14);
        const double after = discussionRow(y + kLine);
        // Movement takes a line of its own here; altitude and outlook share the next one, so the
        // block is as high as the convective one.
        row(4, after, W - 4, 7);
        row(4, after + kLine, W - 140, 8);
        row(148, after + kLine, W - 4, 9);
        y = after + 2 * kLine;
    } else if (type == "ICNG") {
        row(4, y, W - 144, 6);
        row(140, y, W - 4, 7);
        const double after = discussionRow(y + kLine);
        row(4, after, W - 140, 8);
        row(4, after + kLine, W - 4, 9);
        y = after + 2 * kLine;
    } else if (type == "VASH" || type == "BLDU") {
        // Altitude and outlook share one line, so this block ends a line earlier than the icing
        // one: with no discussion the ID stands at 81.
        row(4, y, W - 144, 6);
        row(140, y, W - 4, 7);
        const double after = discussionRow(y + kLine);
        row(4, after, W - 140, 8);
        row(140, after, W - 4, 9);
        y = after + kLine;
    } else if (type == "OZNE" || type == "SPEC") {
        // The discussion closes this block, so y moves on by its height alone. Both types have one
        // by the rule in discussionOfHazard.
        row(4, y, W - 140, 8);
        row(148, y, W - 4, 9);
        y = discussionRow(y + kLine);
    }
    // A type with no block of its own comes here with y still at 51, so the ID follows straight
    // after the common rows and the cell is 69 high.
    row(4, y, W - 4, 10);
    setFrame({0, 0, W, y + 18});

    const std::string kind = isSIGMET(*hazard) ? "SIGMET" : "ZHTP";
    // From here on texts are matched to the labels above by tag alone. A tag changed in the layout
    // must be changed here as well.
    setCustomLabelWithTag(1, "KZJ " + kind + " - " + hazardTypeNameForObject(*hazard), " ", *this);
    setCustomLabelWithTag(2, "Issued:", hazard->lastUpdate(), *this);
    setCustomLabelWithTag(3, "Valid:", hazard->startTime() + " to " + hazard->endTime(), *this);
    setCustomLabelWithTag(7, "Movement:", hazard->direction() + " at " + hazard->speed() + "kts", *this);
    setCustomLabelWithTag(9, "Outlook:", hazard->outlook(), *this);
    setCustomLabelWithTag(10, "ID:", hazard->idLabel() + "   " + hazard->signature(), *this);
    if (discussion) setDiscussionLabelWithTag(5, "Discussion:", kDiscussionIndent + *discussion, *this);
    const std::string altitude = "FL" + hazard->baseFlightLevel() + " to FL" + hazard->topFlightLevel();
    if (type == "ICNG" || type == "VASH" || type == "BLDU" || type == "OZNE" || type == "SPEC") {
        setCustomLabelWithTag(6, "Intensity:", hazard->intensity(), *this);
        setCustomLabelWithTag(8, "Altitude:", altitude, *this);
    } else if (type == "CNVC") {
        setCustomLabelWithTag(4, "Coverage:", hazard->coverage(), *this);
        // Convective hazards show the two levels the other way round from the altitude text: the
        // top level first, as the maximum, then the base level, as the average. A top of 450 and a
        // base of 300 read "FL450/FL300".
        setCustomLabelWithTag(
            13, "Max / Avg Tops:", "FL" + hazard->topFlightLevel() + "/FL" + hazard->baseFlightLevel(), *this);
    } else if (type == "TURB") {
        setCustomLabelWithTag(15, "Type:", hazard->turbulenceType(), *this);
        // A severity above 6 has no text and leaves the value blank, with the caption still shown.
        setCustomLabelWithTag(14, "Severity:", severityTextByNumber(hazard->turbulenceValue()).value_or(""), *this);
        setCustomLabelWithTag(8, "Altitude:", altitude, *this);
    }
}

// ---- Airmets -------------------------------------------------------------------------------

void GeoAirmetInfoCell::setViewContent() {
    setFrame({0, 0, W, 0});
    const auto* airmet = dynamic_cast<const GeoAirmetObject*>(geoObject().get());
    if (!airmet) return;
    std::string title = airmet->reportType();
    if (!airmet->subType().empty()) title += " - " + airmet->subType();
    // The title goes in as the caption with an empty value, which is how the cells here write a
    // heading row.
    addRow({4, 5, W - 4, kRowHeight}, 1, title, "");
    addRow({4, 22, W - 4, kRowHeight}, 2, "Valid:", airmet->startTime() + " to " + airmet->endTime());
    const double height =
        addDiscussionRow(4, 39, kDiscussionWidth, 3, "Discussion:", kDiscussionIndent + airmet->discussion());
    // The discussion starts at 39 and 5 points are left below it. A text 45 points high gives a
    // row of 42 and a cell of 86.
    setFrame({0, 0, W, height + 5 + 39});
}

// ---- Airport observations -------------------------------------------------------------

std::optional<platform::ui::Color> GeoMETARsInfoCell::metarColor(std::int32_t flightRule) {
    // An unknown flight rule is a case with its own colour; none is returned only for a number
    // outside the listed rules.
    switch (flightRule) {
        case GeoMETARsObject::kCAT1:
            return KZJConstants::cat1METARsColor();
        case GeoMETARsObject::kIFR:
            return KZJConstants::ifrMETARsColor();
        case GeoMETARsObject::kLIFR:
            return KZJConstants::lifrMETARsColor();
        case GeoMETARsObject::kMVFR:
            return KZJConstants::mvfrMETARsColor();
        case GeoMETARsObject::kUnknown:
            return KZJConstants::unkMETARsColor();
        case GeoMETARsObject::kVFR:
            return KZJConstants::vfrMETARsColor();
        default:
            return std::nullopt;
    }
}

std::string GeoMETARsInfoCell::windText(std::int32_t knots, std::int32_t directionDeg, std::int32_t gustsKnots) {
    // Zero knots reads "calm" whatever the direction, and a direction of 0 means variable rather
    // than north: 12 knots from 0 gives "12 kts @ variable". Gusts are added to either form.
    std::string text =
        knots == 0 ? "calm"
                   : format("%i kts @ ", knots) + (directionDeg == 0 ? "variable" : format("%d degrees", directionDeg));
    if (gustsKnots != 0) text += format("(Gusts: %i kts)", gustsKnots);
    return text;
}

void GeoMETARsInfoCell::setViewContent() {
    setFrame({0, 0, W, 0});
    const auto* metar = dynamic_cast<const GeoMETARsObject*>(geoObject().get());
    if (!metar) return;
    const auto background = metarColor(metar->flightRule());
    // A rule without a colour leaves the background as it was, and the text colour is then chosen
    // against clear at the end.
    if (background) setBackgroundColor(*background);
    addRow({4, 5, W - 4, kRowHeight}, 1, "Type: " + metar->flightRuleString(), "");
    addRow({4, 22, 70, kRowHeight}, 2, "ID:", metar->icaoSiteId());
    addRow({70, 22, W - 74, kRowHeight}, 3, "Observed:", metar->validTime());
    addRow({4, 39, W - 4, kRowHeight}, 4,
           "Wind:", windText(metar->windKnots(), metar->windDirDeg(), metar->gustsKnots()));
    addRow({4, 56, 100, kRowHeight}, 5, "Ceiling:", format("%d ft", metar->ceilingFt()));
    // Converts metres to statute miles with one decimal: 10000 m reads "6.2 SM".
    addRow({100, 56, W - 104, kRowHeight}, 6,
           "Visibility:", format("%.1f SM", static_cast<double>(metar->visibilityM() * 0.0006213712f)));
    const double height = addDiscussionRow(4, 73, kDiscussionWidth, 7, "Metar:", kShortIndent + metar->data());
    setFrame({0, 0, W, height + 5 + 73});
    setTextColorByBackground(background.value_or(platform::ui::Color::clear()));
}

// ---- Flight restrictions --------------------------------------------------------------

void GeoTFRsInfoCell::setViewContent() {
    setFrame({0, 0, W, 0});
    const auto* tfr = dynamic_cast<const GeoTFRsObject*>(geoObject().get());
    if (!tfr) return;
    addRow({4, 5, W - 4, kRowHeight}, 1, "Type: " + tfr->reportType(), "");
    double y = 22;
    // Only stadium restrictions have a location row; it pushes everything below it down by 17.
    if (tfr->reportType() == "STADIUM") {
        addRow({4, 22, W - 4, kRowHeight}, 2, "Location:", tfr->location());
        y = 39;
    }
    // The row is placed at the old y, then y moves past it with a gap of 5. A text 30 points high
    // makes a row of 27, so from 22 the radius row lands at 54, the ID at 71 and the cell is 88
    // high.
    y += addDiscussionRow(4, y, kDiscussionWidth, 3, "Active:", kShortIndent + tfr->startTime()) + 5;
    addRow({4, y, 120, kRowHeight}, 4, "Radius:", format("%.2f NM", static_cast<double>(tfr->radius())));
    // Shares the radius row's line, so y moves on only after both have been added.
    addRow({120, y, W - 124, kRowHeight}, 5, "Max Altitude:", tfr->altitude() + " ft MSL");
    y += 17;
    addRow({4, y, W - 4, kRowHeight}, 6, "ID:", tfr->tfrId());
    setFrame({0, 0, W, y + 17});
}

// ---- Government SIGMETs ---------------------------------------------------------------

platform::Result<std::string> GeoCorvaneSIGMETInfoCell::titleForType(std::int32_t sigmetType) {
    static constexpr const char* kTitles[] = {"Convective",   "Dust",       "Icing",     "Sand",
                                              "Surface Wind", "Turbulence", "Visibilty", "Volcanic Ash"};
    // The type is the index into the titles, so their order is fixed by the numbering: 0 is
    // "Convective", 3 is "Sand". The range is checked before the lookup, and a bad type comes back
    // as an error value.
    if (sigmetType < 0 || sigmetType >= static_cast<std::int32_t>(std::size(kTitles)))
        return platform::Error{kAviationInfoErrorDomain, kAviationInfoUndefinedType,
                               "Undefined sigmet type in -[GeoCorvaneSIGMETInfoCell titleForType:]"};
    return std::string(kTitles[sigmetType]);
}

void GeoCorvaneSIGMETInfoCell::addSIGMETRow(long tag, const std::string& caption, const std::string& value) {
    addRow({4, yOffset_, W - 4, kRowHeight}, tag, caption, value);
    // Each row leaves the member at the place of the next one, so the order of the calls is the
    // order on screen.
    yOffset_ += 17;
}

void GeoCorvaneSIGMETInfoCell::setViewContent() {
    setFrame({0, 0, W, 0});
    // The offset outlives the call, so it must be reset here; otherwise filling the cell a second
    // time would start below the earlier rows.
    yOffset_ = 5;
    const auto* sigmet = dynamic_cast<const GeoCorvaneSIGMETObject*>(geoObject().get());
    if (!sigmet) return;
    const std::int32_t type = sigmet->sigmetType();
    // This range has to match the titles in titleForType, whose value is taken below without
    // another check. A type outside it leaves a cell 5 points high with no rows.
    if (type < 0 || type > 7) {
        platform::log("Undefined sigmet type in -[GeoCorvaneSIGMETInfoCell setViewContent]");
        setFrame({0, 0, W, yOffset_});
        return;
    }
    // The type was checked above, so its title is there.
    addSIGMETRow(1, "Govt SIGMET - " + titleForType(type).value(), "");
    addSIGMETRow(
        2, "Valid:",
        std::string(textBeforePlus(sigmet->activeAt())) + " to " + std::string(textBeforePlus(sigmet->expireAt())));
    // Sand, surface wind and turbulence (3 to 5) have no movement row. For them the altitude
    // stands at 39 and the discussion at 56; for the other types they stand at 56 and 73.
    if (type < 3 || type > 5)
        addSIGMETRow(4, "Movement:", sigmet->speed() + " kts @ " + sigmet->direction_deg() + " degrees");
    addSIGMETRow(5, "Altitude:", sigmet->lowerLevel() + " to " + sigmet->upperLevel());
    // The discussion is measured and laid out at the full row width here, 319 points instead of
    // the usual 313.
    yOffset_ += addDiscussionRow(4, yOffset_, W - 4, 3, "Discussion:", kDiscussionIndent + sigmet->discussion()) + 5;
    setFrame({0, 0, W, yOffset_});
}

// ---- Turbulence reports ---------------------------------------------------------------

std::optional<platform::ui::Color> GeoTAPSInfoCell::TAPSInfoCellColorForTAPSObject(const GeoObject& report) {
    const auto* taps = dynamic_cast<const GeoTAPSObject*>(&report);
    // None has two causes: the object is of another class, or its ride value has no colour.
    return taps ? GeoTAPSObject::colorForRideValue(taps->rideValue()) : std::nullopt;
}

std::optional<std::string> GeoTAPSInfoCell::headerForItemsCount(long) const {
    const auto* report = dynamic_cast<const GeoTAPSObject*>(geoObject().get());
    const auto ride = report ? GeoTAPSObject::getRideValueStringWithValue(report->rideValue()) : std::nullopt;
    // The header is kept even when no ride text is found; only its middle part is then empty.
    return "TAPS " + ride.value_or("") + " Report";
}

void GeoTAPSInfoCell::setViewContent() {
    setFrame({0, 0, W, 0});
    const auto* report = dynamic_cast<const GeoTAPSObject*>(geoObject().get());
    if (!report) return;
    const auto background = TAPSInfoCellColorForTAPSObject(*report);
    if (background) setBackgroundColor(*background);
    // Only a value above zero gets a plus sign put before it; a negative one brings its own minus.
    // 12.6 reads "+13".
    const double temperature = report->temperatureDegCel();
    addRow({4, 5, W - 4, kRowHeight}, 1, "Observed Time:", report->observedTime());
    addRow({4, 22, W - 4, kRowHeight}, 2, "Wind:",
           format("%.0f kts @ %.0f degrees", static_cast<double>(report->windSpeedNMi()),
                  static_cast<double>(report->windDirectionDeg())));
    // The unit is the Cyrillic capital Es (U+0421), which looks like a Latin C.
    addRow({4, 39, W - 4, kRowHeight}, 3,
           "Temperature:", format("%s%.0f\u0421", temperature > 0 ? "+" : "", temperature));
    addRow({4, 56, W - 4, kRowHeight}, 4, "Equipment Type:", report->aircraftTypeID());
    // A flight level of -1 stands for unknown. Others are padded to three digits, so 90 reads
    // "FL090".
    addRow({4, 73, W - 4, kRowHeight}, 5,
           "Altitude:", report->flightLevel() == -1 ? std::string("FL?") : format("FL%03i", report->flightLevel()));
    addRow({100, 73, W - 104, kRowHeight}, 6, "EDR:", report->EDR());
    // This pattern gives one significant digit: 0.37 reads "0.4".
    addRow({214, 73, W - 204, kRowHeight}, 7, "RMSG:", format("%.g", static_cast<double>(report->RMSG())));
    // No row here wraps, so the height is fixed: the last line starts at 73, is 12 high and has 5
    // points below it.
    setFrame({0, 0, W, 90});
    setTextColorByBackground(background.value_or(platform::ui::Color::clear()));
}

// ---- Ocean tracks -----------------------------------------------------------------------

std::string GeoOceanTrackInfoCell::labelText(const GeoObject& object) {
    const auto* track = dynamic_cast<const GeoOceanTrackObject*>(&object);
    // An object of another class gives an empty label rather than an error.
    return track ? track->title() : std::string();
}

void GeoOceanTrackInfoCell::setViewContent() {
    setFrame({0, 0, W, 0});
    const auto* track = dynamic_cast<const GeoOceanTrackObject*>(geoObject().get());
    if (!track) return;
    addRow({4, 5, W - 4, kRowHeight}, 1, "ID:", labelText(*track));
    addRow({4, 22, W - 4, kRowHeight}, 2, "Issued:", track->referenceTime());
    addRow({4, 39, W - 4, kRowHeight}, 3, "Valid:", track->startTime() + " to " + track->endTime());
    addRow({4, 56, W - 4, kRowHeight}, 4, "Flight Levels:", track->flightLevels());
    struct Row {
        long tag;
        const char* caption;
        std::string text;
        bool atLeastOneLine;
    } rows[] = {{5, "Route:", kRouteIndent + track->waypoints(), false},
                {6, "Data:", kRouteIndent + track->data(), false},
                {7, "Remarks:", kRemarksIndent + track->remarks(), true},
                {8, "Misc:", kRouteIndent + track->misc(), true}};
    // The wrapping rows start one step below the flight levels. With four texts 30 points high
    // they stand at 73, 105, 137 and 169, and the cell is 201 high.
    double y = 73;
    for (const auto& row : rows) {
        double height = textHeight(row.text);
        // Remarks and misc keep a line even when their text measures nothing: 17 gives a label of
        // 14 and puts the next row 19 lower.
        if (height == 0 && row.atLeastOneLine) height = 17;
        addCustomLabelWithFrame({4, y, kDiscussionWidth, height - 3}, row.tag, *this);
        setDiscussionLabelWithTag(row.tag, row.caption, row.text, *this);
        y += height - 3 + 5;
    }
    setFrame({0, 0, W, y});
}

// ---- Turbulence advisory areas ----------------------------------------------------------

void GeoTAPSAreaInfoCell::setViewContent() {
    setFrame({0, 0, W, 0});
    // Set before the object is looked at, so a cell without an area is green as well.
    setBackgroundColor(platform::ui::Color::rgba(0, 1, 0));
    const auto* area = dynamic_cast<const GeoTAPSAreasObject*>(geoObject().get());
    if (!area) return;
    const std::string altitude = "FL" + area->baseFlightLevel() + " to FL" + area->topFlightLevel();
    // The tags in this cell don't follow the order on screen; the frames alone decide where a row
    // stands.
    addRow({4, 5, W - 4, kRowHeight}, 4, "Issued:", area->lastUpdate());
    addRow({4, 22, W - 4, kRowHeight}, 2, "Valid:", area->startTime() + " to " + area->endTime());
    addRow({4, 39, W - 4, kRowHeight}, 5, "Altitude:", altitude);
    // The outlook stands on the altitude's line, 12 points after its text.
    const double altitudeWidth =
        platform::ui::measureText("Altitude: " + altitude, platform::ui::Font::systemFont(12), kDiscussionWidth).width;
    // The measured text spells out the caption and a space, so a change to the altitude row's
    // caption must be made there too, or the gap before the outlook is off.
    addRow({altitudeWidth + 12, 39, W - 4, kRowHeight}, 7, "Outlook:", area->outlook());
    const std::string discussion = kDiscussionIndent + area->discussion();
    const double m = textHeight(discussion);
    addCustomLabelWithFrame({4, 56, kDiscussionWidth, m - 3}, 3, *this);
    setDiscussionLabelWithTag(3, "Discussion:", discussion, *this);
    // The discussion label ends at m + 53, so the ID row starts 5 points below it.
    addRow({4, m + 58, W - 4, kRowHeight}, 6, "ID:", area->signature());
    setFrame({0, 0, W, 2 * m + 60});
}

}  // namespace engine
