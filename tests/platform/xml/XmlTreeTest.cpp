#include "platform/xml/XmlTree.hpp"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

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

}  // namespace
