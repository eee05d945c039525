/*
 * Checks how map drawing styles are read from an XML document and applied to geo objects. A style
 * is first told which keys to look for; a reload parses the document and keeps the entries with
 * those keys, and applyStyleForObject then sets colours and line width on a drawing context and
 * returns the path mode. A good document goes through that whole path, a rejected one has to leave
 * the earlier table and defaults in place, and the last test covers styles fixed in code and the
 * text parsers.
 */
#include <gtest/gtest.h>

#include "engine/foundation/util/KZJConstants.hpp"
#include "engine/geodata/callouts/GeoDrawingContext.hpp"
#include "engine/geodata/drawing/GeoDrawingStyle.hpp"
#include "engine/geodata/families/GeoStormCellObject.hpp"
#include "engine/geodata/objects/GeoObject.hpp"
#include "engine/geodata/objects/KZJAreaObject.hpp"
#include "platform/foundation/Log.hpp"
#include "platform/foundation/UnderlyingError.hpp"

namespace {

using namespace engine;
using platform::ui::Color;

// A document style keyed by the object's storm id (the families key by their own fields).
class KeyedStyle : public AreaDrawingStyle {
public:
    // The cast is unchecked, so this style may only be given GeoStormCellObject instances; keyed()
    // below builds such objects with the wanted key as their storm id.
    std::optional<std::string> styleKeyForObject(const GeoObject& object) const override {
        return static_cast<const GeoStormCellObject&>(object).stormId();
    }
};

// An entry's key is its type, joined to a non-empty subtype by an underscore: Tornado with Warning
// becomes Tornado_Warning. Other and Legend are tags the reader does not expect, and Unasked is an
// entry whose key is not requested.
const char* const kDocument = R"(<?xml version="1.0"?>
<Styles>
  <DefaultProperties>
    <Property name="fillColor" value="10,20,30"/>
    <Property name="outlineThickness" value="4"/>
    <Other/>
  </DefaultProperties>
  <Style type="Tornado" subtype="Warning" fillColor="255,0,0" fillOpacity="0.5" outlineColor="0,0,255"/>
  <Style type="Tornado" subtype="" drawFilled="no" drawOutlined="YES" outlineColor="0,255,0"/>
  <Style type="Fog" drawFilled="0" drawOutlined="false"/>
  <Style type="Empty"/>
  <Style type="Unasked" fillColor="1,2,3"/>
  <Legend/>
</Styles>)";

std::shared_ptr<GeoStormCellObject> keyed(const std::string& key) {
    auto object = std::make_shared<GeoStormCellObject>();
    object->setStormId(key);
    return object;
}

TEST(GeoDrawingStyleTest, DocumentStylesToDrawingModes) {
    KeyedStyle style;
    // Keys have to be registered before the reload, since only requested entries enter the table.
    for (const char* key : {"Tornado_Warning", "Tornado", "Fog", "Empty", "Missing"}) style.addStyleName(key);
    platform::LogCapture log;
    ASSERT_TRUE(style.reloadStylesFromDocument(kDocument, "test.xml"));
    EXPECT_TRUE(log.contains("Unexpected XML tag Other"));
    EXPECT_TRUE(log.contains("Unexpected XML tag Legend"));
    // Five keys were asked for and Missing has no entry, which leaves four. Empty counts although
    // it sets nothing.
    EXPECT_EQ(style.stylesCollection().size(), 4u);
    EXPECT_TRUE(style.tmpStyleNames().empty());

    // A colour of nullopt means the context must keep the one it had. The line width 4 comes from
    // the document's outlineThickness default, and 1 is the value set on the context before each
    // case.
    struct Case {
        std::string key;
        int mode;
        std::optional<Color> fill, stroke;
        double lineWidth;
    } cases[] = {
        // Both flags default on: fill and stroke, the entry's colours with its opacities.
        {"Tornado_Warning", kPathFillStroke, Color::rgba(1, 0, 0, 0.5), Color::rgba(0, 0, 1, 1), 4},
        // The type alone when the subtype is empty; only outlined.
        {"Tornado", kPathStroke, std::nullopt, Color::rgba(0, 1, 0, 1), 4},
        // Neither flag: 0 and no colour set.
        {"Fog", kPathFill, std::nullopt, std::nullopt, 1},
        // An empty entry and a missing one: no style.
        {"Empty", gGeoDrawerStyleIsNotSet, std::nullopt, std::nullopt, 1},
        {"Missing", gGeoDrawerStyleIsNotSet, std::nullopt, std::nullopt, 1},
    };
    // Put into the context before each case, so that a colour the style leaves alone can be read
    // back and compared through value_or below.
    const Color unset = Color::rgba(0.5, 0.5, 0.5, 0.5);
    for (const auto& c : cases) {
        GeoDrawingContext context(nullptr);
        context.setFillColor(unset), context.setStrokeColor(unset), context.setLineWidth(1);
        EXPECT_EQ(style.applyStyleForObject(keyed(c.key).get(), context), c.mode) << c.key;
        const Color fill = c.fill.value_or(unset), stroke = c.stroke.value_or(unset);
        EXPECT_NEAR(context.fillColor().r, fill.r, 1e-6) << c.key;
        EXPECT_NEAR(context.fillColor().a, fill.a, 1e-6) << c.key;
        EXPECT_NEAR(context.strokeColor().b, stroke.b, 1e-6) << c.key;
        EXPECT_NEAR(context.strokeColor().g, stroke.g, 1e-6) << c.key;
        EXPECT_DOUBLE_EQ(context.lineWidth(), c.lineWidth) << c.key;
    }
    // The entry's fill colour represents the object; without an entry the style's own.
    EXPECT_NEAR(style.colorForObject(keyed("Tornado_Warning").get()).r, 1, 1e-6);
    EXPECT_NEAR(style.colorForObject(keyed("Missing").get()).g, 20 / 255.0, 1e-6);

    // A reload that finds none of its keys keeps the table, but its defaults take effect.
    style.addStyleName("Nothing");
    // Nothing is absent from this document, so the old table stays, yet outlineThickness moves
    // from 4 to 7.
    ASSERT_TRUE(style.reloadStylesFromDocument(
        R"(<Styles><DefaultProperties><Property name="outlineThickness" value="7"/></DefaultProperties></Styles>)",
        "second.xml"));
    EXPECT_EQ(style.stylesCollection().size(), 4u);
    EXPECT_FLOAT_EQ(style.outlineThickness, 7);
}

TEST(GeoDrawingStyleTest, BadDocumentsChangeNothing) {
    KeyedStyle style;
    style.addStyleName("Fog");
    ASSERT_TRUE(style.reloadStylesFromDocument(
        R"(<Styles><DefaultProperties><Property name="outlineThickness" value="3"/></DefaultProperties>)"
        R"(<Style type="Fog" fillColor="1,2,3"/></Styles>)",
        "good.xml"));
    const auto kept = style.stylesCollection();
    ASSERT_EQ(kept.size(), 1u);

    // Nested entities that would expand into 32 MB: the XML parser's amplification limit
    // refuses the document.
    const std::string expanding =
        "<!DOCTYPE Styles [<!ENTITY a \"aaaaaaaaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">"
        "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;\">"
        "<!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;\"><!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;\">"
        "<!ENTITY g \"&f;&f;&f;&f;&f;&f;&f;&f;\"><!ENTITY h \"&g;&g;&g;&g;&g;&g;&g;&g;\">]>"
        "<Styles><Style type=\"Fog\" fillColor=\"&h;\"/></Styles>";
    // Each document here must be refused as a whole with the given code. In the last case entity a
    // is 16 characters and each of the seven after it repeats the previous one eight times, so h
    // would be 16 * 8^7 = 33,554,432 characters long.
    const struct {
        const char* name;
        std::string document;
        long code;
    } cases[] = {
        {"wrong root", "<Colours><Style type=\"Fog\" fillColor=\"9,9,9\"/></Colours>", kStyleDocumentWrongRoot},
        {"truncated", "<Styles><Style type=\"Fog\" ", kStyleDocumentMalformed},
        // The entries read before the fault are not applied either.
        {"fault after an entry",
         "<Styles><DefaultProperties><Property name=\"outlineThickness\" value=\"9\"/></DefaultProperties>"
         "<Style type=\"Fog\" fillColor=\"9,9,9\"/><Style></Styles>",
         kStyleDocumentMalformed},
        {"not xml", "not xml", kStyleDocumentMalformed},
        {"empty", "", kStyleDocumentMalformed},
        {"entity expansion", expanding, kStyleDocumentMalformed},
    };
    for (const auto& c : cases) {
        // The key is added again in each round although the failed reload before it left it
        // pending; the check at the end of the loop expects a single Fog, so a repeated name must
        // not be listed twice.
        style.addStyleName("Fog");
        platform::LogCapture log;
        const auto reload = style.reloadStylesFromDocument(c.document, "bad.xml");
        ASSERT_FALSE(reload.ok()) << c.name;
        EXPECT_EQ(reload.error().domain, kStyleDocumentErrorDomain) << c.name;
        EXPECT_EQ(reload.error().code, c.code) << c.name;
        // A malformed document says what the XML parser found; a wrong root has no such cause.
        EXPECT_EQ(platform::underlyingError(reload.error()).has_value(), c.code == kStyleDocumentMalformed) << c.name;
        EXPECT_TRUE(log.contains("Incorrect data file format in file bad.xml")) << c.name;
        // The table and the defaults stay; the requested keys wait for the next reload.
        EXPECT_EQ(style.stylesCollection().size(), kept.size()) << c.name;
        // 1 / 255 is the red of the good document's 1,2,3; several of the refused entries use 9,
        // which would show here.
        EXPECT_NEAR(style.stylesCollection().at("Fog").fillColor->r, 1 / 255.0, 1e-6) << c.name;
        EXPECT_FLOAT_EQ(style.outlineThickness, 3) << c.name;
        EXPECT_EQ(style.tmpStyleNames(), std::vector<std::string>{"Fog"}) << c.name;
    }

    platform::LogCapture log;
    // No file exists under this name; the reload logs a warning that ends with the name.
    AreaDrawingStyle missing("no_such_styles");
    missing.reloadStyles();
    EXPECT_TRUE(log.contains("WARNING! No file with styles is present - no_such_styles"));
}

TEST(GeoDrawingStyleTest, FixedStylesAndTexts) {
    // One context serves all the styles below, so each result has to be read before the next style
    // overwrites it.
    GeoDrawingContext context(nullptr);
    EXPECT_EQ(GeoDrawingStyle().applyStyleForObject(nullptr, context), kPathFillStroke);

    GeoStormCellObject cell;
    cell.setSeverity(8);
    StormCellsDrawingStyle storm;
    EXPECT_EQ(storm.applyStyleForObject(&cell, context), kPathStroke);
    EXPECT_EQ(context.strokeColor(), KZJConstants::redStormCellColor());
    EXPECT_DOUBLE_EQ(context.lineWidth(), 3);
    EXPECT_EQ(HurricaneWindsDrawingStyle().applyStyleForObject(nullptr, context), kPathFill);
    EXPECT_NEAR(context.fillColor().a, 0.6, 1e-6);
    EXPECT_EQ(FlightRouteDrawingStyle().applyStyleForObject(nullptr, context), kPathStroke);
    EXPECT_EQ(context.strokeColor(), Color::rgba(1, 0, 0));

    // Marine zones: even-odd fill when their outline has parts, fill and stroke otherwise.
    MarineForecastDrawingStyle marine;
    KZJAreaObject zone;
    EXPECT_EQ(marine.applyStyleForObject(&zone, context), kPathFillStroke);
    EXPECT_NEAR(context.fillColor().r, 160 / 255.0, 1e-6);
    EXPECT_NEAR(context.strokeColor().a, 128 / 255.0, 1e-6);
    // A single line point is enough to switch the mode from fill and stroke to even-odd fill.
    zone.linePoints().push_back({1, 2});
    EXPECT_EQ(marine.applyStyleForObject(&zone, context), kPathEOFill);
    EXPECT_EQ(marine.colorForObject(&zone), Color{});
    EXPECT_EQ(TFRsDrawingStyle().colorForObject(&zone), KZJConstants::fillTFRsColor());

    // Leading blanks and leading zeros do not decide the result: 007 is true for its 7, whereas a
    // lone 0, no and the empty text are false.
    struct Case {
        std::string text;
        bool value;
    } flags[] = {{"YES", true}, {"  true", true}, {"007", true}, {"0", false}, {"no", false}, {"", false}};
    for (const auto& c : flags) EXPECT_EQ(AreaDrawingStyle::boolFromText(c.text), c.value) << c.text;
    // Components are divided by 255, so 51 becomes 0.2, and alpha is 1. Components left out count
    // as 0, which makes 255 alone pure red.
    EXPECT_EQ(AreaDrawingStyle::parseUIColor("255,0,51"), Color::rgba(1, 0, 0.2, 1));
    EXPECT_EQ(AreaDrawingStyle::parseUIColor("255"), Color::rgba(1, 0, 0, 1));
}

}  // namespace
