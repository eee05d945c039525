/*
 * Feeds documents to XmlParser, whole or byte by byte, and compares the callbacks it makes with
 * the expected ones. Most tests attach a Recorder, which turns the callbacks into lines of text
 * and can abort the parse from inside one. After a parse the tests read the outcome from the
 * parser's status and error, with error codes taken from expat. The later tests cover malformed
 * input, entity expansion and references to external files.
 */
#include "platform/xml/XmlParser.hpp"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <expat.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

using platform::xml::XmlAttributes;
using platform::xml::XmlParser;

// Writes every event as one line; consecutive text pieces are kept apart in `pieces` and
// merged in `events`, since where the reader splits text is its own business.
class Recorder : public platform::xml::XmlParserDelegate {
public:
    std::vector<std::string> events;
    std::vector<std::string> pieces;
    // An element name, or the word "cdata", at which the recorder aborts the parse.
    std::string abortAt;
    int errors = 0;

    void didStartElement(XmlParser& parser, std::string_view name, const XmlAttributes& attributes) override {
        std::string line = "start " + std::string(name);
        for (auto [key, value] : attributes) line += " " + std::string(key) + "=" + std::string(value);
        events.push_back(line);
        // The event is recorded before the abort, so the element that triggers it is the last line
        // in `events`.
        if (name == abortAt) parser.abort();
    }
    void foundCharacters(XmlParser&, std::string_view text) override {
        pieces.emplace_back(text);
        // Only text directly following text is merged, so text on either side of a tag stays in
        // separate lines.
        if (!events.empty() && events.back().starts_with("text "))
            events.back() += text;
        else
            events.push_back("text " + std::string(text));
    }
    // CDATA is never merged here: a section delivered in two pieces would show up as two events.
    void foundCDATA(XmlParser& parser, std::string_view bytes) override {
        events.push_back("cdata " + std::string(bytes));
        if (abortAt == "cdata") parser.abort();
    }
    void didEndElement(XmlParser&, std::string_view name) override { events.push_back("end " + std::string(name)); }
    // Only the number of reports is kept; the tests read the error itself from the parser.
    void parseErrorOccurred(XmlParser&, const platform::Error&) override { ++errors; }
};

constexpr std::string_view kConfig =
    "<?xml version=\"1.0\"?>\n"
    "<Configuration version=\"2\" kind=\"master\">"
    "<gml:Point srs=\"a&amp;b\"/>"
    "<MSG><![CDATA[<b>Hello</b>]]></MSG>"
    "<SiteCode>KX &lt;1&gt;</SiteCode>"
    "</Configuration>";

// The empty gml:Point still gives both a start and an end, entities arrive decoded in attributes
// and text, and the CDATA section comes as its own event with its markup untouched.
const std::vector<std::string> kConfigEvents = {
    "start Configuration version=2 kind=master",
    "start gml:Point srs=a&b",
    "end gml:Point",
    "start MSG",
    "cdata <b>Hello</b>",
    "end MSG",
    "start SiteCode",
    "text KX <1>",
    "end SiteCode",
    "end Configuration",
};

TEST(XmlParser, DeliversEventsInDocumentOrderWithLiteralPrefixedNames) {
    Recorder recorder;
    XmlParser parser(&recorder);
    ASSERT_TRUE(parser.parse(kConfig));
    EXPECT_EQ(recorder.events, kConfigEvents);
    EXPECT_EQ(parser.status(), XmlParser::Status::Finished);
    EXPECT_FALSE(parser.error());
}

TEST(XmlParser, ByteByByteFeedingGivesTheSameEventsAndReassemblesText) {
    // A two-byte character and a CDATA section are cut across pieces.
    const std::string document = "<r><a>Z\xC3\xBCrich is long enough to split</a><b><![CDATA[x]]y]]></b></r>";
    Recorder recorder;
    XmlParser parser(&recorder);
    // The second argument of feed() marks the end of the document and is true for the last byte
    // alone.
    for (std::size_t i = 0; i < document.size(); ++i)
        ASSERT_TRUE(parser.feed(std::string_view(document).substr(i, 1), i + 1 == document.size()));
    EXPECT_EQ(parser.status(), XmlParser::Status::Finished);
    // More than one piece proves that the text really was delivered in parts, so the merged line
    // below tests the reassembly.
    EXPECT_GT(recorder.pieces.size(), 1u);
    // The "]]" inside the section does not end it, as no ">" follows, and the whole section
    // arrives as a single event although it was fed in single bytes.
    EXPECT_EQ(recorder.events,
              (std::vector<std::string>{"start r", "start a", "text Z\xC3\xBCrich is long enough to split", "end a",
                                        "start b", "cdata x]]y", "end b", "end r"}));
}

TEST(XmlParser, AttributesKeepOrderAndAnswerLookups) {
    struct Probe : platform::xml::XmlParserDelegate {
        std::vector<std::string> seen;
        void didStartElement(XmlParser&, std::string_view, const XmlAttributes& attributes) override {
            seen.push_back(std::to_string(attributes.size()) + " " + std::string(attributes[0].first));
            seen.push_back(std::string(attributes.value("ts").value_or("missing")));
            seen.push_back(std::string(attributes.value("nope").value_or("missing")));
        }
    } probe;
    XmlParser parser(&probe);
    ASSERT_TRUE(parser.parse("<c cs=',' ts='&#32;;' x=''/>"));
    // The three attributes start with cs, the reference &#32; is decoded to a space before the
    // semicolon, and an absent name gives no value.
    EXPECT_EQ(probe.seen, (std::vector<std::string>{"3 cs", " ;", "missing"}));
}

TEST(XmlParser, AbortFromCallbackStopsEventsAndDiffersFromMalformed) {
    Recorder recorder;
    recorder.abortAt = "stop";
    XmlParser parser(&recorder);
    EXPECT_FALSE(parser.parse("<r><a/><stop/><after>text</after></r>"));
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"start r", "start a", "end a", "start stop"}));
    EXPECT_EQ(parser.status(), XmlParser::Status::Aborted);
    ASSERT_TRUE(parser.error());
    EXPECT_EQ(parser.error()->code, XmlParser::kAbortedErrorCode);
    // An abort is the delegate's own choice, so it is kept in error() but not reported through
    // parseErrorOccurred.
    EXPECT_EQ(recorder.errors, 0);
    // Once aborted, the parser refuses further input until parse() starts a new document.
    EXPECT_FALSE(parser.feed("<more/>", true));

    // An abort from the end of a CDATA section drops the text and elements after it.
    recorder = Recorder();
    // The recorder is assigned in place, so the pointer the parser holds stays valid and only its
    // contents are reset.
    recorder.abortAt = "cdata";
    EXPECT_FALSE(parser.parse("<r><m><![CDATA[x]]></m>tail<after/></r>"));
    // Not even the end of the enclosing m element is delivered after the abort.
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"start r", "start m", "cdata x"}));

    // The same parser reads the next document from the start.
    recorder = Recorder();
    ASSERT_TRUE(parser.parse(kConfig));
    EXPECT_EQ(recorder.events, kConfigEvents);
}

TEST(XmlParser, ErrorCarriesLineColumnAndMessageAndIsReportedOnce) {
    Recorder recorder;
    XmlParser parser(&recorder);
    // A good document goes first, so the line number checked below also shows that the position
    // starts again with each parse.
    EXPECT_TRUE(parser.parse("<ok/>"));
    auto failed = parser.parse("<a>\n  <b></c></a>");
    ASSERT_FALSE(failed);
    EXPECT_EQ(parser.status(), XmlParser::Status::Malformed);
    EXPECT_EQ(failed.error(), parser.error());
    ASSERT_TRUE(parser.error());
    EXPECT_EQ(parser.error()->domain, platform::xml::kXmlParserErrorDomain);
    EXPECT_EQ(parser.error()->code, XML_ERROR_TAG_MISMATCH);
    EXPECT_EQ(parser.error()->description, "mismatched tag");
    EXPECT_EQ(parser.error()->userInfo.json().value("line", 0), 2);
    // Counted from 1, column 8 of the second line is the c of the closing tag that does not match.
    EXPECT_EQ(parser.error()->userInfo.json().value("column", 0), 8);
    EXPECT_EQ(parser.lineNumber(), 2);
    EXPECT_EQ(recorder.errors, 1);
    // Feeding a parser that has failed is refused without a second report.
    EXPECT_FALSE(parser.feed("</a>", true));
    EXPECT_EQ(recorder.errors, 1);
}

// Builds a document of nested entities: each one from lol1 to lol9 refers ten times to the one
// before, so the single reference in the body stands for 10 to the power of 9 copies of lol0.
std::string billionLaughs() {
    std::string dtd = "<!DOCTYPE lolz [<!ENTITY lol0 \"lollollollollollollollollollol\">";
    for (int i = 1; i <= 9; ++i) {
        dtd += "<!ENTITY lol" + std::to_string(i) + " \"";
        for (int j = 0; j < 10; ++j) dtd += "&lol" + std::to_string(i - 1) + ";";
        dtd += "\">";
    }
    return dtd + "]><lolz>&lol9;</lolz>";
}

TEST(XmlParser, RejectsMalformedAndHostileDocuments) {
    struct Case {
        std::string name;
        std::string document;
        long code;
    };
    // A document that ends with elements still open gives XML_ERROR_NO_ELEMENTS, as the empty one
    // does, while one cut inside a tag gives XML_ERROR_UNCLOSED_TOKEN.
    const std::vector<Case> cases = {
        {"empty", "", XML_ERROR_NO_ELEMENTS},
        {"not xml", "<html>oops", XML_ERROR_NO_ELEMENTS},
        {"plain text", "hello", XML_ERROR_SYNTAX},
        {"truncated", "<a><b>text</b>", XML_ERROR_NO_ELEMENTS},
        {"truncated inside tag", "<a><b attr=\"x", XML_ERROR_UNCLOSED_TOKEN},
        {"mismatched", "<a><b></a></b>", XML_ERROR_TAG_MISMATCH},
        {"two roots", "<a/><b/>", XML_ERROR_JUNK_AFTER_DOC_ELEMENT},
        {"undefined entity", "<a>&nope;</a>", XML_ERROR_UNDEFINED_ENTITY},
        {"duplicate attribute", "<a x='1' x='2'/>", XML_ERROR_DUPLICATE_ATTRIBUTE},
        {"invalid byte", "<a>\xFF</a>", XML_ERROR_INVALID_TOKEN},
        {"billion laughs", billionLaughs(), XML_ERROR_AMPLIFICATION_LIMIT_BREACH},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Recorder recorder;
        XmlParser parser(&recorder);
        EXPECT_FALSE(parser.parse(c.document));
        EXPECT_EQ(parser.status(), XmlParser::Status::Malformed);
        ASSERT_TRUE(parser.error());
        EXPECT_EQ(parser.error()->code, c.code) << parser.error()->description;
        EXPECT_EQ(recorder.errors, 1);
        // Text already passed to the delegate before the error is counted in bytes, and 16u << 20
        // allows at most 16 MiB of it.
        std::size_t delivered = 0;
        for (const std::string& piece : recorder.pieces) delivered += piece.size();
        // The entity bomb would expand to 3 GB; it must stop long before that.
        EXPECT_LT(delivered, 16u << 20);
    }
}

TEST(XmlParser, NeverLoadsExternalEntitiesOrDtds) {
    // The process ID in the name keeps test runs going on at the same time from sharing the file.
    const auto secret = std::filesystem::temp_directory_path() / ("xml-secret-" + std::to_string(::getpid()));
    // The temporary stream closes at the end of this statement, so the marker is on disk before
    // any document is parsed.
    std::ofstream(secret) << "SECRET-MARKER";
    const std::string url = "file://" + secret.string();
    // The files are referred to in turn from an entity in text (twice), an external DTD, a
    // parameter entity, and an entity in an attribute value.
    const std::vector<std::string> documents = {
        "<!DOCTYPE x [<!ENTITY e SYSTEM \"" + url + "\">]><x>&e;</x>",
        "<!DOCTYPE x [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><x>&e;</x>",
        "<!DOCTYPE x SYSTEM \"" + url + "\"><x>a</x>",
        "<!DOCTYPE x [<!ENTITY % p SYSTEM \"" + url + "\"> %p;]><x>a</x>",
        "<!DOCTYPE x [<!ENTITY e SYSTEM \"" + url + "\">]><x a=\"&e;\"/>",
    };
    for (const std::string& document : documents) {
        SCOPED_TRACE(document);
        Recorder recorder;
        XmlParser parser(&recorder);
        (void)parser.parse(document);
        // Whether each parse succeeds is left open; what counts is that no file content reaches an
        // event. Attribute values are searched too, since the recorder writes them into the start
        // lines.
        for (const std::string& event : recorder.events) {
            EXPECT_EQ(event.find("SECRET-MARKER"), std::string::npos);
            EXPECT_EQ(event.find("root:"), std::string::npos);
        }
    }
    // The checks above are EXPECTs, which do not leave the test, so the file is removed even when
    // one fails.
    std::filesystem::remove(secret);
}

}  // namespace
