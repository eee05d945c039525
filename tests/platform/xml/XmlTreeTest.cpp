#include "platform/xml/XmlTree.hpp"

#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/xml/XmlParser.hpp"
#include "support/MainLoopTest.hpp"

namespace {

using platform::xml::XmlParser;
using platform::xml::XmlTree;

// Every event as one line, consecutive texts merged; text that is only white space is left
// out, since the tree keeps none between two tags.
class EventRecorder : public platform::xml::XmlParserDelegate {
public:
    std::vector<std::string> events;
    std::string text;

    void didStartElement(XmlParser&, std::string_view name, const platform::xml::XmlAttributes& attributes) override {
        flush();
        std::string line = "start " + std::string(name);
        for (const auto& [key, value] : attributes) line += " " + std::string(key) + "=" + std::string(value);
        events.push_back(line);
    }
    void foundCharacters(XmlParser&, std::string_view piece) override { text += piece; }
    void foundCDATA(XmlParser&, std::string_view bytes) override {
        flush();
        events.push_back("cdata " + std::string(bytes));
    }
    void didEndElement(XmlParser&, std::string_view name) override {
        flush();
        events.push_back("end " + std::string(name));
    }
    void flush() {
        if (text.find_first_not_of(" \t\n") != std::string::npos) events.push_back("text " + text);
        text.clear();
    }
};

// The documents the event reader is tested and fuzzed with give the same events from the
// tree, and the same verdict.
TEST(XmlTreeTest, DeliversTheEventReadersEvents) {
    int documents = 0;
    for (const char* folder : {"tests/fixtures/xml", "tests/fixtures/engine/forecast", "fuzz/corpus/forecast_xml_fuzz",
                               "fuzz/corpus/vast_fuzz", "fuzz/corpus/traffic_reply_fuzz"}) {
        for (const auto& entry : std::filesystem::directory_iterator(testing_support::sourcePath(folder))) {
            const auto extension = entry.path().extension();
            if (extension != ".xml" && extension != ".gml") continue;
            const std::string bytes = testing_support::readFile(entry.path());
            EventRecorder streamed, fromTree;
            XmlParser parser(&streamed);
            const bool streamedWell = parser.parse(bytes).ok();
            streamed.flush();
            XmlTree tree;
            const bool treeWell = tree.parse(bytes) == XmlTree::Fault::None;
            XmlParser treeParser;
            tree.deliver(treeParser, fromTree);
            fromTree.flush();
            EXPECT_EQ(treeWell, streamedWell) << entry.path() << ": " << tree.faultDescription();
            if (streamedWell && treeWell) {
                EXPECT_EQ(fromTree.events, streamed.events) << entry.path();
            }
            ++documents;
        }
    }
    EXPECT_GT(documents, 10);
}

// What the tree refuses (and then delivers nothing of), and its memory bound.
TEST(XmlTreeTest, FaultsAndWhatIsDeliveredBeforeThem) {
    std::string emptyTags = "<r>";
    while (emptyTags.size() < 100000) emptyTags += "<x/>";
    emptyTags += "</r>";
    // Large documents have their bytes checked beside the parse: the same faults, wherever
    // the wrong byte lies.
    const std::string largeText(XmlTree::kConcurrentCheckBytes, 'a');
    const std::string large = "<r>" + largeText + "</r>";
    struct Case {
        std::string document;
        XmlTree::Fault fault;
        std::vector<std::string> events;
    } cases[] = {
        {"<r a=\"1\n2\"><![CDATA[<c>]]>&amp;&#65;\r\n</r>",
         XmlTree::Fault::None,
         {"start r a=1 2", "cdata <c>", "text &A\n", "end r"}},
        {"<r><a/><b x=\"1\"/><c y=\"", XmlTree::Fault::Malformed, {}},
        {"<r/><r/>", XmlTree::Fault::Malformed, {}},
        {"<r/>text", XmlTree::Fault::Malformed, {}},
        {"", XmlTree::Fault::Malformed, {}},
        {"<r>\xFF</r>", XmlTree::Fault::NotUtf8, {}},
        {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r>\xC3\xA9</r>", XmlTree::Fault::NotUtf8, {}},
        {std::string("<\0r\0/\0>\0", 8), XmlTree::Fault::NotUtf8, {}},
        {std::string("<r/>\0<x", 8), XmlTree::Fault::NotUtf8, {}},
        {"\xEF\xBB\xBF<?xml version='1.0' encoding='UTF-8'?><r>\xC3\xA9</r>",
         XmlTree::Fault::None,
         {"start r", "text \xC3\xA9", "end r"}},
        {"<!DOCTYPE r [<!ENTITY e \"x\">]><r>&e;</r>", XmlTree::Fault::Malformed, {}},
        {emptyTags, XmlTree::Fault::TooLarge, {}},
        {large, XmlTree::Fault::None, {"start r", "text " + largeText, "end r"}},
        {"<r>" + largeText + "\xFF</r>", XmlTree::Fault::NotUtf8, {}},
        {"<r>\xC3" + largeText + "</r>", XmlTree::Fault::NotUtf8, {}},
        {"<r>" + largeText + std::string("\0</r>", 5), XmlTree::Fault::NotUtf8, {}},
        {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + large, XmlTree::Fault::NotUtf8, {}},
        {large + "<r/>", XmlTree::Fault::Malformed, {}},
    };
    for (const auto& c : cases) {
        XmlTree tree(XmlTree::Limits{8, 64 * 1024});
        EXPECT_EQ(tree.parse(c.document), c.fault) << c.document.substr(0, 40);
        EventRecorder recorder;
        XmlParser parser;
        tree.deliver(parser, recorder);
        recorder.flush();
        EXPECT_EQ(recorder.events, c.events) << c.document.substr(0, 40);
        EXPECT_EQ(parser.status(), XmlParser::Status::Idle);
    }
}

// Stretches left out of the parse (texts a caller reads itself) are missing from the tree, the
// bytes are still checked whole, and every place the tree gives is the place in the document.
TEST(XmlTreeTest, StretchesLeftOutOfTheParse) {
    const std::string document = "<r><a x=\"1\">abc</a><b>de</b><a>xyz</a></r>";
    const auto at = [&](std::string_view text) { return document.find(text); };
    const XmlTree::Stretch texts[] = {{at("abc"), 3}, {at("xyz"), 3}};
    XmlTree tree;
    ASSERT_EQ(tree.parse(document, texts), XmlTree::Fault::None);
    EventRecorder recorder;
    XmlParser parser;
    tree.deliver(parser, recorder);
    recorder.flush();
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"start r", "start a x=1", "end a", "start b", "text de",
                                                         "end b", "start a", "end a", "end r"}));
    const pugi::xml_node b = tree.root().child("b");
    EXPECT_EQ(tree.offsetInDocument(b.name()), at("b>de"));
    EXPECT_EQ(tree.offsetInDocument(b.first_child().value()), at("de"));
    EXPECT_EQ(tree.offsetInDocument(b.next_sibling().name()), at("a>xyz"));
    EXPECT_EQ(tree.offsetInDocument(tree.root().first_child().name()), at("a x="));

    // A byte that is no UTF-8 is found in a stretch left out too.
    const std::string notUtf8 = "<r><a>\xFF</a></r>";
    const XmlTree::Stretch wrongByte[] = {{notUtf8.find('\xFF'), 1}};
    EXPECT_EQ(tree.parse(notUtf8, wrongByte), XmlTree::Fault::NotUtf8);
    // Stretches out of order or past the end are not left out: the document is parsed whole.
    const XmlTree::Stretch unordered[] = {{at("xyz"), 3}, {at("abc"), 3}};
    const XmlTree::Stretch pastTheEnd[] = {{document.size() - 2, 3}};
    for (const auto stretches :
         {std::span<const XmlTree::Stretch>(unordered), std::span<const XmlTree::Stretch>(pastTheEnd)}) {
        ASSERT_EQ(tree.parse(document, stretches), XmlTree::Fault::None);
        EXPECT_STREQ(tree.root().child("a").child_value(), "abc");
        EXPECT_EQ(tree.offsetInDocument(tree.root().child("b").name()), at("b>de"));
    }
}

}  // namespace
