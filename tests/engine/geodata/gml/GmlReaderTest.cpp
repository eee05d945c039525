#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/geodata/gml/GmlReader.hpp"
#include "support/MainLoopTest.hpp"

namespace {

using namespace engine;
using testing_support::readFile;
using testing_support::sourcePath;

std::string textOfBits(float value) {
    char text[16];
    std::snprintf(text, sizeof text, "%08x", std::bit_cast<std::uint32_t>(value));
    return text;
}

// A member as its reader handed it over: names, attributes, texts and read vertices (to the
// bit), in document order. The tree keeps no white space alone between tags.
void describe(const GmlElement& element, std::string& out) {
    out += "<";
    out += element.name();
    for (const auto* key : {"cs", "ts", "decimal", "gml:id", "srsName"})
        if (auto value = element.attribute(key)) out += std::string(" ") + key + "=" + std::string(*value);
    out += ">";
    if (element.text().find_first_not_of(" \t\r\n") != std::string_view::npos) out += element.text();
    if (const auto* vertices = element.vertices())
        for (const GmlVertex& v : *vertices) out += textOfBits(v.latitude) + "," + textOfBits(v.longitude) + ";";
    for (const GmlElement& child : children(element)) describe(child, out);
    out += "</>";
}

struct Reading {
    GmlReader::Outcome outcome;
    std::vector<std::string> members;
};

Reading readWith(bool tree, std::string_view bytes) {
    GmlReader reader("test");
    Reading reading;
    const auto isCollection = [](std::string_view root) {
        return root == "gml:collection" || root == "collection" || root == "Inrix";
    };
    const auto onMember = [&](const GmlElement& member) { describe(member, reading.members.emplace_back()); };
    reading.outcome =
        tree ? reader.read(bytes, isCollection, onMember) : reader.readStreamed(bytes, isCollection, onMember);
    return reading;
}

// Every feature document the demo serves and the tests and fuzzing seed with, whole and cut
// short, reads the same with the tree reader as with the streaming one.
TEST(GmlReaderTest, TreeReadingMatchesStreamedReading) {
    int documents = 0;
    for (const char* folder : {"demo/tilesvc/features", "tests/fixtures/engine/geodata", "fuzz/corpus/gml_fuzz"}) {
        if (!std::filesystem::exists(sourcePath(folder))) continue;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(sourcePath(folder))) {
            const auto extension = entry.path().extension();
            if (!entry.is_regular_file() || (extension != ".gml" && extension != ".xml")) continue;
            const std::string bytes = readFile(entry.path());
            for (const std::size_t length : {bytes.size(), bytes.size() / 2}) {
                const std::string_view document(bytes.data(), length);
                const Reading streamed = readWith(false, document);
                const Reading tree = readWith(true, document);
                EXPECT_EQ(tree.outcome, streamed.outcome) << entry.path() << " at " << length;
                if (streamed.outcome == GmlReader::Outcome::Read) {
                    EXPECT_EQ(tree.members, streamed.members) << entry.path();
                }
            }
            ++documents;
        }
    }
    EXPECT_GT(documents, 20);
}

// Names, texts and attributes are handed over as views where they last and as copies where
// they do not: a text in several pieces (around a CDATA section, a comment, a reference) and
// many attributes read the same from the tree and from the streaming reader, member after
// member.
TEST(GmlReaderTest, TextsInPiecesAndManyAttributesReadAlike) {
    std::string attributes;
    for (int i = 0; i < 40; ++i) attributes += " a" + std::to_string(i) + "=\"" + std::to_string(i) + "\"";
    const std::string member = "<gml:featureMember><A" + attributes +
                               " gml:id=\"first\" srsName='EPSG:4326'><B>a<![CDATA[<b>]]>c<!-- n -->d&amp;e</B>"
                               "<C>one piece</C><D/></A></gml:featureMember>";
    const std::string document = "<collection>" + member + member + "</collection>";
    const Reading streamed = readWith(false, document);
    const Reading tree = readWith(true, document);
    ASSERT_EQ(streamed.outcome, GmlReader::Outcome::Read);
    EXPECT_EQ(tree.outcome, streamed.outcome);
    ASSERT_EQ(streamed.members.size(), 2u);
    EXPECT_EQ(streamed.members[0],
              "<gml:featureMember><A gml:id=first srsName=EPSG:4326><B>a<b>cd&e</><C>one piece</><D></></></>");
    EXPECT_EQ(tree.members, streamed.members);
}

// A large document's lists are read on several threads before its members are handed over:
// every kind of list, wherever it falls, reads as the streaming reader reads it. Where every
// list found in the bytes is an element's whole text, the tree is parsed without those texts;
// a "list" in a comment, a CDATA section or an attribute value has it parsed whole.
TEST(GmlReaderTest, LargeDocumentsReadAsTheStreamingReaderReadsThem) {
    const std::vector<std::string> elementLists = {
        R"(<gml:coordinates cs="," ts=" ">-99.123456,30.5 -98.5,31.25 1e5,x +2,-.5 7,8,9 ,, 5.,.5 </gml:coordinates>)",
        R"(<gml:coordinates cs=",">-0,0 16777217,0.100000001490116119384765625 12345678901234567890,1</gml:coordinates>)",
        R"(<gml:coordinates cs=" " ts=";">1.5 2.5;3 4 99</gml:coordinates>)",
        R"(<gml:coordinates cs=",">1,2 3&#44;4 5,<![CDATA[6 7]]>,8</gml:coordinates>)",
        R"(<gml:coordinates cs=","><!-- a note -->1,2 3,4</gml:coordinates>)",
        R"(<gml:coordinates cs=","/>)",
        R"(<gml:coordinates cs=",">   </gml:coordinates>)",
        R"(<gml:coordinates>1,2 3,4</gml:coordinates>)",
        // Lists the tree keeps otherwise than they are written.
        R"(<gml:coordinates cs=',' ts = " " >1,2 3,4</gml:coordinates >)",
        R"(<gml:coordinates cs="," ts="&#32;">1,2 3,4</gml:coordinates>)",
        "<gml:coordinates cs=\",\"\r\n>1,2\r\n3,4 5,6\r</gml:coordinates>",
        "<gml:coordinates cs=\",\" ts=\"\t\">1,2 3,4</gml:coordinates>",
        R"(<gml:coordinatesX cs=",">1,2</gml:coordinatesX>)",
        R"(<gml:coordinates cs=","><![CDATA[1,2 3,4]]></gml:coordinates>)",
        R"(<gml:coordinates cs=",">1,2 3,4<x/>5,6</gml:coordinates>)",
        R"(<gml:coordinates cs="," ts=" ">1,2 &lt;3,4</gml:coordinates>)",
    };
    // Places that only look like lists.
    std::vector<std::string> everyList = elementLists;
    everyList.insert(everyList.end(), {
                                          R"(<!-- <gml:coordinates cs=",">5,6 7,8</gml:coordinates> -->)",
                                          R"(<NOTE><![CDATA[<gml:coordinates cs=",">5,6 7,8</x>]]></NOTE>)",
                                          R"(<NOTE><?note <gml:coordinates cs=",">5,6 7,8</x> ?></NOTE>)",
                                      });
    const auto largeDocument = [](const std::vector<std::string>& lists) {
        std::string document =
            "<gml:collection><other>skipped 1,2 <gml:coordinates cs=\",\">9,9 8,8</gml:coordinates></other>";
        for (int member = 0; document.size() < GmlReader::kParallelListsDocumentBytes + (1u << 20); ++member) {
            document +=
                "<gml:featureMember><AREA><NAME>area " + std::to_string(member) + "</NAME><gml:polygonProperty>";
            // Most lists are long runs of plain tuples, the odd ones among them.
            document += R"(<gml:coordinates cs="," ts=" ">)";
            for (int v = 0; v < 300 + member % 7; ++v)
                document += std::to_string(-100 + (member * 31 + v) % 200) + "." + std::to_string(v * 7919 % 1000000) +
                            "," + std::to_string(member % 90) + "." + std::to_string(v % 13) + " ";
            document += "</gml:coordinates>" + lists[member % lists.size()] + "</gml:polygonProperty></AREA>";
            document += "</gml:featureMember>";
        }
        return document + "</gml:collection>";
    };
    for (const auto& lists : {elementLists, everyList}) {
        const std::string document = largeDocument(lists);
        // Cut short, a large document is read on the threads up to its fault too.
        for (const std::size_t length : {document.size(), document.size() - 1000, document.size() / 2}) {
            const std::string_view bytes(document.data(), length);
            const Reading streamed = readWith(false, bytes);
            const Reading tree = readWith(true, bytes);
            EXPECT_EQ(tree.outcome, streamed.outcome) << "at " << length;
            ASSERT_EQ(tree.members.size(), streamed.members.size()) << "at " << length;
            for (std::size_t i = 0; i < tree.members.size(); ++i) ASSERT_EQ(tree.members[i], streamed.members[i]) << i;
        }
    }
    const std::string document = largeDocument(elementLists);
    const std::vector<std::string>& lists = elementLists;
    // The same reader reads a small document afterwards as it reads it alone.
    GmlReader reader("test");
    std::vector<std::string> members;
    const auto collect = [&](const GmlElement& member) { describe(member, members.emplace_back()); };
    const auto any = [](std::string_view) { return true; };
    ASSERT_EQ(reader.read(document, any, [](const GmlElement&) {}), GmlReader::Outcome::Read);
    const std::string small = "<collection><gml:featureMember>" + lists[0] + "</gml:featureMember></collection>";
    ASSERT_EQ(reader.read(small, any, collect), GmlReader::Outcome::Read);
    EXPECT_EQ(members, readWith(false, small).members);
}

// The tree reader keeps the streaming reader's rules (one root, nothing beside it), leaves
// what it cannot read alike to the streaming reader (bytes that are no UTF-8, declared
// entities) and refuses a tree larger than its bound.
TEST(GmlReaderTest, TreeReadingRefusals) {
    const std::string member = "<gml:featureMember><A>1</A></gml:featureMember>";
    std::string emptyTags = "<collection>" + member + "<gml:featureMember><F>";
    while (emptyTags.size() < (1u << 20)) emptyTags += "<x/>";
    emptyTags += "</F></gml:featureMember></collection>";
    struct Case {
        std::string document;
        GmlReader::Outcome outcome;
        std::size_t members;
        std::string lastMemberHolds = {};
    } cases[] = {
        {"<collection>" + member + "</collection><collection/>", GmlReader::Outcome::Malformed, 1},
        {"<collection>" + member + "</collection>text", GmlReader::Outcome::Malformed, 1},
        {"<collection>" + member + "<gml:featureMember><A>\xC3\x28</A></gml:featureMember></collection>",
         GmlReader::Outcome::Malformed, 1},
        {"<!DOCTYPE collection [<!ENTITY big \"0123456789\">]><collection><gml:featureMember><A>&big;</A>"
         "</gml:featureMember></collection>",
         GmlReader::Outcome::Read, 1, "<A>0123456789</>"},
        {emptyTags, GmlReader::Outcome::Malformed, 1},
        {"<?xml version=\"1.0\"?>\n<!-- a feed -->\n<collection>\r\n" + member + "</collection>\n",
         GmlReader::Outcome::Read, 1},
    };
    for (const auto& c : cases) {
        const Reading tree = readWith(true, c.document);
        EXPECT_EQ(tree.outcome, c.outcome) << c.document.substr(0, 80);
        EXPECT_EQ(tree.members.size(), c.members) << c.document.substr(0, 80);
        if (!tree.members.empty()) {
            EXPECT_NE(tree.members.back().find(c.lastMemberHolds), std::string::npos) << tree.members.back();
        }
    }
}

}  // namespace
