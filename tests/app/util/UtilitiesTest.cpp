/*
 * Checks the text, date and colour helpers and the map pin's texts, mostly by running tables of
 * input and expected output through one function. Two separate decoders of character references
 * are covered: one that knows only a fixed table of hexadecimal references, and one that follows
 * the HTML rules for names and numbers. The date test depends on a time zone set for its duration;
 * the others use no shared state.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "app/AppTest.hpp"
#include "app/location/KZJPinAnnotation.hpp"
#include "app/text/NamedCharacterReferences.hpp"
#include "app/text/StringUtils.hpp"
#include "app/text/UtilitiesManager.hpp"
#include "app/util/ColorUtils.hpp"
#include "app/util/DateUtils.hpp"
#include "support/TimeZoneScope.hpp"

namespace {

using namespace app;

TEST(StringUtilsTest, HexReferenceTable) {
    EXPECT_EQ(string::htmlHexTable().size(), 245u);
    struct Case {
        const char* in;
        const char* out;
    };
    // Only hexadecimal references found in the table are replaced, in either letter case: &#xe9;
    // and &#XE9; both decode. Decimal ones, zero-padded ones such as &#x0041;, named ones and
    // those lacking the semicolon stay as written. The text is decoded once, so &#x26;#x41; gives
    // &#x41; and not A.
    const Case cases[] = {
        {"&#x41;&#x9F;&#xA0;&#x2122;", "A ™"},
        {"&#x1F;&#65;&#x0041;&amp;", "&#x1F;&#65;&#x0041;&amp;"},
        {"&#xe9;&#XE9;&#xAD;&#x2014;&#x20AC;", "éé —€"},
        {"&#x26;#x41; tail &", "&#x41; tail &"},
        {"&#x", "&#x"},
        {"&#x41", "&#x41"},
    };
    for (const auto& c : cases) EXPECT_EQ(string::stringByDecodingHTMLHex(c.in), c.out) << c.in;
}

// Titles are decoded as the HTML standard reads character references in text, unlike
// article bodies.
TEST(StringUtilsTest, EntityReferences) {
    struct Case {
        const char* in;
        const char* out;
    };
    // Decoding is a single pass here too: &amp;amp; ends as &amp;. In &notit; no full name
    // matches, so the legacy name "not" is taken and "it;" stays as text, while &notin; is a name
    // of its own. The length of a number says nothing of its value: twenty-one digits that end in
    // 66 are still B, while twenty nines exceed 64 bits and must give U+FFFD and not a
    // wrapped-around character.
    const Case cases[] = {
        {"Fish &amp; Chips &quot;Q&apos;s&quot; &lt;b&gt;", "Fish & Chips \"Q's\" <b>"},
        {"&#233;&#xE9;&#XE9;&#8212;&#x1F600;&nbsp;", "\u00e9\u00e9\u00e9\u2014\U0001F600\u00a0"},
        {"&amp;amp; &bogus; & alone &; &#; &#x; &#xZZ; AT&T Q&A &",
         "&amp; &bogus; & alone &; &#; &#x; &#xZZ; AT&T Q&A &"},
        {"Pe&ntilde;a &euro;5k caf&eacute; &Eacute;t&eacute;", "Pe\u00f1a \u20ac5k caf\u00e9 \u00c9t\u00e9"},
        {"&NotEqualTilde; &fjlig; &CounterClockwiseContourIntegral;", "\u2242\u0338 fj \u2233"},
        {"&AElig;&zwnj;&Zopf;&zopf;", "\u00c6\u200c\u2124\U0001D56B"},
        // Names are exact: no other case, no letter more, and only the legacy ones without ";".
        {"&EACUTE; &fjligX; &fjlig &zwnj x &euro5", "&EACUTE; &fjligX; &fjlig &zwnj x &euro5"},
        {"&CounterClockwiseContourIntegralX;", "&CounterClockwiseContourIntegralX;"},
        // Legacy names without ";": the longest that the letters begin with.
        {"caf&eacute au &copy 2024 &copy2024", "caf\u00e9 au \u00a9 2024 \u00a92024"},
        {"tail &amp", "tail &"},
        {"&ntilde,a &frac34s &frac12; &sup2x", "\u00f1,a \u00bes \u00bd \u00b2x"},
        {"&notit; &notin; &notin &ampfoo; &lt3 &LT;&GT", "\u00acit; \u2209 \u00acin &foo; <3 <>"},
        // Numbers without ";" end at the first character that is not a digit.
        {"&#233 &#xE9ta &#66C &#x41;", "\u00e9 \u00e9ta BC A"},
        {"&#x00000041; &#0065; &#000000000000000000066;", "A A B"},
        // 0, surrogates and numbers beyond the last code point, however long.
        {"&#0;&#xD800;&#xDFFF&#x110000;&#99999999999999999999;&#xFFFFFFFFFFFF", "\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
        // 0x80 to 0x9F as windows-1252; the five it leaves undefined stay as they are.
        {"Don&#146;t &#150; &#x80;5 &#159; &#x99", "Don\u2019t \u2013 \u20ac5 \u0178 \u2122"},
        {"&#129;&#x8D;&#143;&#x90;&#157;&#127;&#160;", "\u0081\u008d\u008f\u0090\u009d\u007f\u00a0"},
    };
    for (const auto& c : cases) EXPECT_EQ(string::stringByDecodingHTMLEntities(c.in), c.out) << c.in;
}

// Every name of the table is found, which a binary search does only in a table sorted the
// way it compares; the legacy ones are found without their ";" too.
TEST(StringUtilsTest, EveryNamedReferenceDecodes) {
    const auto table = string::namedCharacterReferences();
    EXPECT_EQ(table.size(), 2125u);
    // A legacy name has one entry, with a flag, and not a second entry without the semicolon. The
    // 2125 entries thus stand for 2125 + 106 = 2231 accepted spellings.
    EXPECT_EQ(std::count_if(table.begin(), table.end(), [](const auto& entry) { return entry.legacy; }), 106);
    for (const auto& entry : table) {
        const std::string name(entry.name), text(entry.text);
        // The angle brackets around the reference show that decoding takes exactly the name and
        // its semicolon, and nothing of the text on either side.
        EXPECT_EQ(string::stringByDecodingHTMLEntities("<&" + name + ";>"), "<" + text + ">") << name;
        if (entry.legacy) {
            // The space ends the name and must survive, as it is not part of the reference.
            EXPECT_EQ(string::stringByDecodingHTMLEntities("<&" + name + " >"), "<" + text + " >") << name;
        }
    }
}

TEST(StringUtilsTest, HtmlStripping) {
    struct Case {
        std::string (*function)(std::string_view);
        const char* in;
        const char* out;
    };
    // A removed tag or comment leaves a space, so that words on either side do not run together;
    // "Storm <b>warning" therefore gets two. A "<" or "<!--" that is never closed is ordinary text
    // and stays. For line breaks, leading ones are dropped, <P> becomes a newline, </P> vanishes
    // and the mixed-case <Br> is not recognised. The encoder also escapes "&" and "/", so its
    // result can stand as one value in a query.
    const Case cases[] = {
        {string::removeHTML, "<p>Storm <b>warning</b></p>&nbsp;&amp; more", " Storm  warning  & more"},
        {string::removeHTML, "a < b", "a < b"},
        {string::removeHTMLComments, "x<!-- note -->y<!-- open", "x y<!-- open"},
        {string::removeHTMLFromString, "<!-- <b> -->Hi<br>", " Hi "},
        {string::replaceHTMLLineBreaks, " <br> First<P>Second</P><Br>", "First\nSecond<Br>"},
        {string::removeInlineStyles, R"(<p style="color:red">x</p>)", R"(<p  color:red">x</p>)"},
        {string::encodedString, "snow day & more/less", "snow%20day%20%26%20more%2Fless"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.function(c.in), c.out) << c.in;
    EXPECT_EQ(string::replaceString("a-b-c", "-", "+"), "a+b+c");
}

TEST(DateUtilsTest, ArticleDatesAndIsoDates) {
    // The zone must be set before the first formatter is used, or the expected wall-clock times
    // below would depend on the machine that runs the test.
    testing_support::TimeZoneScope zone("America/New_York");
    UtilitiesManager utilities;  // its formatters keep the zone they are first used in
    EXPECT_EQ(utilities.formattedStringForArticleDetailDate(std::nullopt), "");
    auto date = utilities.dateForArticleDetailFromString("2026-03-04 21:05:00");
    ASSERT_TRUE(date);
    EXPECT_EQ(utilities.formattedStringForArticleDetailDate(date), "March 4, 9:05 PM");
    // The seconds are required: a time that stops at the minutes gives no date.
    EXPECT_FALSE(utilities.dateForArticleDetailFromString("2026-03-04 21:05"));

    auto zulu = date::dateFromISO8601String("2026-03-04T14:05:00Z");
    ASSERT_TRUE(zulu);
    // The three spellings name one instant: 14:05 UTC is 09:05 at five hours behind.
    EXPECT_EQ(zulu, date::dateFromISO8601String("2026-03-04T14:05:00+00:00"));
    EXPECT_EQ(zulu, date::dateFromISO8601String("2026-03-04T09:05:00-05:00"));
    EXPECT_FALSE(date::dateFromISO8601String(std::nullopt));
    EXPECT_FALSE(date::dateFromISO8601String("yesterday"));

    // New York in March 2026: EST (-5 h) before the 8th, EDT (-4 h) after.
    auto start = date::startOfDay(*zulu);
    // The instant is 09:05 in New York, so its local day began 9 hours and 5 minutes earlier. The
    // day ends at its last whole second, 23:59:59, hence 86400 - 1 seconds later.
    EXPECT_EQ(platform::secondsSince1970(start), platform::secondsSince1970(*zulu) - 9 * 3600 - 5 * 60);
    EXPECT_EQ(platform::secondsSince1970(date::endOfDay(*zulu)) - platform::secondsSince1970(start), 86399);
    // Clocks go forward on this day, which therefore lasts 23 hours: its end is 82799 seconds
    // after its start. Adding a fixed 86399 seconds to the start would run into the next day.
    auto beforeSwitch = *date::dateFromISO8601String("2026-03-08T01:00:00-05:00");
    EXPECT_EQ(platform::secondsSince1970(date::endOfDay(beforeSwitch)) -
                  platform::secondsSince1970(date::startOfDay(beforeSwitch)),
              23 * 3600 - 1);
    EXPECT_EQ(date::toGlobalTime(date::toLocalTime(*zulu)), *zulu);
    // The local time is a shifted time point, moved by the zone's offset of -5 hours, and no
    // longer the same instant. It has to go back through toGlobalTime before it is compared with
    // real instants.
    EXPECT_EQ(platform::secondsSince1970(date::toLocalTime(*zulu)), platform::secondsSince1970(*zulu) - 5 * 3600);
}

TEST(ColorUtilsTest, ComponentsAndHexText) {
    // Red, green and blue are given from 0 to 255 and stored from 0 to 1, while alpha is already
    // from 0 to 1 and passes unchanged.
    EXPECT_EQ(color::colorFromR(255, 0, 0, 0.5), (platform::ui::Color{1, 0, 0, 0.5}));
    EXPECT_EQ(color::colorFromHexString("#0D9AF8"), color::colorFromR(13, 154, 248, 1));
    EXPECT_EQ(color::colorFromHexString("#93004F"), color::colorForSponsoredContent());
    // Text that holds no hexadecimal number, or none at all, gives opaque black and not a
    // transparent colour or a failure.
    EXPECT_EQ(color::colorFromHexString("#zz"), (platform::ui::Color{0, 0, 0, 1}));
    EXPECT_EQ(color::colorFromHexString(""), (platform::ui::Color{0, 0, 0, 1}));
}

TEST(KZJPinAnnotationTest, TextsShowFourDecimals) {
    KZJPinAnnotation pin({38.9, -77.04});
    EXPECT_EQ(pin.title(), "KZJPinAnnotation");
    // Coordinates are padded to four decimals, 38.9 becoming 38.9000, and the description is the
    // title, a space and this subtitle.
    EXPECT_EQ(pin.subtitle(), "lat=38.9000, lon=-77.0400");
    EXPECT_EQ(pin.description(), "KZJPinAnnotation lat=38.9000, lon=-77.0400");
}

}  // namespace
