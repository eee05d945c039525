/*
 * Checks the tree that XmlDocument::parse builds: moving between parents, children and siblings,
 * looking up attributes, and joining an element's text. Elements are reached as plain pointers
 * into the document, where null means that there is no such relative. Bad input gives an error in
 * place of a document, and very deep input must still parse.
 */
#include "platform/xml/XmlDocument.hpp"

#include <string>

#include <gtest/gtest.h>

#include "platform/xml/XmlParser.hpp"
#include "support/MainLoopTest.hpp"

namespace {

using platform::xml::XmlDocument;
using platform::xml::XmlElement;

std::vector<std::string> names(const std::vector<const XmlElement*>& elements) {
    std::vector<std::string> result;
    for (const XmlElement* element : elements) result.push_back(element->name());
    return result;
}

TEST(XmlDocument, NavigatesAGmlFeatureDocument) {
    auto document = XmlDocument::parse(testing_support::readFile(testing_support::fixturePath("xml/features.gml")));
    ASSERT_TRUE(document);
    const XmlElement* root = document->root();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->name(), "gml:collection");
    EXPECT_EQ(root->parent(), nullptr);
    EXPECT_EQ(names(root->children()),
              (std::vector<std::string>{"gml:featureMember", "metadata", "gml:featureMember"}));
    ASSERT_EQ(root->children("gml:featureMember").size(), 2u);

    // The first step enters the first gml:featureMember, the second the feature inside it.
    const XmlElement* storm = root->firstChild()->firstChild();
    ASSERT_NE(storm, nullptr);
    EXPECT_EQ(storm->name(), "STORM");
    EXPECT_EQ(storm->parent(), root->firstChild());
    EXPECT_EQ(storm->attribute("id"), "A1");
    EXPECT_EQ(storm->attribute("missing"), std::nullopt);
    EXPECT_EQ(storm->attributes().size(), 2u);
    EXPECT_EQ(storm->child("NAME")->text(), "Cell & hail");
    EXPECT_EQ(storm->child("NOTE")->text(), "<b>Heavy</b> rain");
    EXPECT_EQ(storm->child("nothing"), nullptr);

    const XmlElement* coord = storm->child("gml:pointProperty")->child("gml:Point")->child("gml:coord");
    ASSERT_NE(coord, nullptr);
    EXPECT_EQ(coord->child("gml:X")->text(), "-95.37");
    EXPECT_EQ(coord->firstChild()->nextSibling()->text(), "29.76");
    EXPECT_EQ(coord->firstChild()->nextSibling()->nextSibling(), nullptr);
    EXPECT_EQ(coord->text(), "");  // the children's text is theirs alone

    // The metadata element stands between the two members, so two sibling steps are needed to
    // reach the second one.
    const XmlElement* second = root->firstChild()->nextSibling()->nextSibling();
    const XmlElement* line = second->firstChild()->firstChild();
    EXPECT_EQ(line->attribute("cs"), ",");
    EXPECT_EQ(line->text(), "-95.1,29.1 -95.2,29.2");
    EXPECT_EQ(second->nextSibling(), nullptr);
}

TEST(XmlDocument, TextJoinsPiecesAroundChildren) {
    auto document = XmlDocument::parse("<p>one &amp;\ntwo<br/>three<![CDATA[ & four]]></p>");
    ASSERT_TRUE(document);
    // The entity is decoded, the line break kept and the CDATA text added, while the br element
    // leaves no separator: "two" and "three" meet as "twothree".
    EXPECT_EQ(document->root()->text(), "one &\ntwothree & four");
}

TEST(XmlDocument, BadDocumentsGiveAnErrorAndNoTree) {
    for (const std::string& bytes :
         {std::string(""), std::string("<a><b></a>"), std::string("{\"json\": 1}"), std::string(200000, '<')}) {
        // The inputs are an empty document, a mismatched tag, JSON, and a long run of opening
        // brackets.
        auto document = XmlDocument::parse(bytes);
        ASSERT_FALSE(document);
        EXPECT_EQ(document.error().domain, platform::xml::kXmlParserErrorDomain);
        EXPECT_TRUE(document.error().userInfo.contains("line"));
    }
}

TEST(XmlDocument, DeepNestingNeedsNoStack) {
    std::string bytes;
    constexpr int kDepth = 100000;
    for (int i = 0; i < kDepth; ++i) bytes += "<a>";
    for (int i = 0; i < kDepth; ++i) bytes += "</a>";
    XmlDocument document = XmlDocument::parse(bytes).value();
    int depth = 0;
    // The depth is counted with a loop, since a recursive walk of 100000 levels could exhaust the
    // stack of the test itself.
    for (const XmlElement* element = document.root(); element; element = element->firstChild()) ++depth;
    EXPECT_EQ(depth, kDepth);
    XmlDocument moved = std::move(document);
    // After the move, a child's parent link must still lead to the root that the new document
    // returns.
    EXPECT_EQ(moved.root()->firstChild()->parent(), moved.root());
}

}  // namespace
