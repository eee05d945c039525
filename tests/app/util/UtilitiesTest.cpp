#include <gtest/gtest.h>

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

// Titles are decoded with every kind of reference, unlike article bodies.
TEST(StringUtilsTest, EntityReferences) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"Fish &amp; Chips &quot;Q&apos;s&quot; &lt;b&gt;", "Fish & Chips \"Q's\" <b>"},
        {"&#233;&#xE9;&#XE9;&#8212;&#x1F600;&nbsp;", "\u00e9\u00e9\u00e9\u2014\U0001F600\u00a0"},
        {"&amp;amp; &bogus; & alone &#; &#x; &#xZZ;", "&amp; &bogus; & alone &#; &#x; &#xZZ;"},
        {"&#0;&#xD800;&#x110000;", "\uFFFD\uFFFD\uFFFD"},
        {"tail &amp", "tail &amp"},
        {"Pe&ntilde;a &euro;5k caf&eacute; &Eacute;t&eacute;", "Pe\u00f1a \u20ac5k caf\u00e9 \u00c9t\u00e9"},
        {"&NotEqualTilde; &fjlig; &CounterClockwiseContourIntegral;", "\u2242\u0338 fj \u2233"},
        {"&AElig;&zwnj;&Zopf;&zopf;", "\u00c6\u200c\u2124\U0001D56B"},
        {"&EACUTE; &eacute &ntilde,a &fjligX;", "&EACUTE; &eacute &ntilde,a &fjligX;"},
        {"&CounterClockwiseContourIntegralX;", "&CounterClockwiseContourIntegralX;"},
    };
    for (const auto& c : cases) EXPECT_EQ(string::stringByDecodingHTMLEntities(c.in), c.out) << c.in;
}

// Every name of the table is found, which a binary search does only in a table sorted the
// way it compares.
TEST(StringUtilsTest, EveryNamedReferenceDecodes) {
    const auto table = string::namedCharacterReferences();
    EXPECT_EQ(table.size(), 2125u);
    for (const auto& entry : table) {
        const std::string reference = "<&" + std::string(entry.name) + ";>";
        EXPECT_EQ(string::stringByDecodingHTMLEntities(reference), "<" + std::string(entry.text) + ">") << reference;
    }
}

TEST(StringUtilsTest, HtmlStripping) {
    struct Case {
        std::string (*function)(std::string_view);
        const char* in;
        const char* out;
    };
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
    testing_support::TimeZoneScope zone("America/New_York");
    UtilitiesManager utilities;  // its formatters keep the zone they are first used in
    EXPECT_EQ(utilities.formattedStringForArticleDetailDate(std::nullopt), "");
    auto date = utilities.dateForArticleDetailFromString("2026-03-04 21:05:00");
    ASSERT_TRUE(date);
    EXPECT_EQ(utilities.formattedStringForArticleDetailDate(date), "March 4, 9:05 PM");
    EXPECT_FALSE(utilities.dateForArticleDetailFromString("2026-03-04 21:05"));

    auto zulu = date::dateFromISO8601String("2026-03-04T14:05:00Z");
    ASSERT_TRUE(zulu);
    EXPECT_EQ(zulu, date::dateFromISO8601String("2026-03-04T14:05:00+00:00"));
    EXPECT_EQ(zulu, date::dateFromISO8601String("2026-03-04T09:05:00-05:00"));
    EXPECT_FALSE(date::dateFromISO8601String(std::nullopt));
    EXPECT_FALSE(date::dateFromISO8601String("yesterday"));

    // New York in March 2026: EST (-5 h) before the 8th, EDT (-4 h) after.
    auto start = date::startOfDay(*zulu);
    EXPECT_EQ(platform::secondsSince1970(start), platform::secondsSince1970(*zulu) - 9 * 3600 - 5 * 60);
    EXPECT_EQ(platform::secondsSince1970(date::endOfDay(*zulu)) - platform::secondsSince1970(start), 86399);
    auto beforeSwitch = *date::dateFromISO8601String("2026-03-08T01:00:00-05:00");
    EXPECT_EQ(platform::secondsSince1970(date::endOfDay(beforeSwitch)) -
                  platform::secondsSince1970(date::startOfDay(beforeSwitch)),
              23 * 3600 - 1);
    EXPECT_EQ(date::toGlobalTime(date::toLocalTime(*zulu)), *zulu);
    EXPECT_EQ(platform::secondsSince1970(date::toLocalTime(*zulu)), platform::secondsSince1970(*zulu) - 5 * 3600);
}

TEST(ColorUtilsTest, ComponentsAndHexText) {
    EXPECT_EQ(color::colorFromR(255, 0, 0, 0.5), (platform::ui::Color{1, 0, 0, 0.5}));
    EXPECT_EQ(color::colorFromHexString("#0D9AF8"), color::colorFromR(13, 154, 248, 1));
    EXPECT_EQ(color::colorFromHexString("#93004F"), color::colorForSponsoredContent());
    EXPECT_EQ(color::colorFromHexString("#zz"), (platform::ui::Color{0, 0, 0, 1}));
    EXPECT_EQ(color::colorFromHexString(""), (platform::ui::Color{0, 0, 0, 1}));
}

TEST(KZJPinAnnotationTest, TextsShowFourDecimals) {
    KZJPinAnnotation pin({38.9, -77.04});
    EXPECT_EQ(pin.title(), "KZJPinAnnotation");
    EXPECT_EQ(pin.subtitle(), "lat=38.9000, lon=-77.0400");
    EXPECT_EQ(pin.description(), "KZJPinAnnotation lat=38.9000, lon=-77.0400");
}

}  // namespace
