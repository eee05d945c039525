/*
 * Escapes sample strings, compares the exact output, then parses a document built from it to show
 * that the original text comes back.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/xml/XmlDocument.hpp"
#include "platform/xml/XmlElement.hpp"
#include "platform/xml/XmlEscaping.hpp"

namespace {

TEST(XmlEscapingTest, EscapedTextReadsBackUnchanged) {
    // The text "&amp;" becomes "&amp;amp;": escaping does not spare what already looks like an
    // entity, or the parser would give back a bare ampersand.
    struct Case {
        const char* text;
        const char* escaped;
    } cases[] = {{"", ""},
                 {"plain", "plain"},
                 {"a&b", "a&amp;b"},
                 {"<tag>", "&lt;tag&gt;"},
                 {"say \"hi\"", "say &quot;hi&quot;"},
                 {"Coeur d'Alene", "Coeur d&apos;Alene"},
                 {"&amp;", "&amp;amp;"},
                 {"caf\xc3\xa9", "caf\xc3\xa9"}};
    for (const auto& c : cases) {
        EXPECT_EQ(platform::xml::escaped(c.text), c.escaped);
        // In element text and in attribute values of either quote, the parser gives the
        // text back.
        const std::string value = platform::xml::escaped(c.text);
        const std::string document = "<r a=\"" + value + "\" b='" + value + "'>" + value + "</r>";
        auto parsed = platform::xml::XmlDocument::parse(document);
        ASSERT_TRUE(parsed.ok()) << document;
        const platform::xml::XmlElement* root = parsed.value().root();
        ASSERT_NE(root, nullptr);
        // The fallback "?" is none of the sample texts, so a missing attribute fails even where
        // the expected value is empty.
        EXPECT_EQ(root->attribute("a").value_or("?"), c.text);
        EXPECT_EQ(root->attribute("b").value_or("?"), c.text);
        EXPECT_EQ(root->text(), c.text);
    }
}

}  // namespace
