#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "engine/geodata/gml/GmlCoordinates.hpp"
#include "engine/geodata/gml/GmlReader.hpp"
#include "platform/xml/XmlTree.hpp"
#include "support/MainLoopTest.hpp"

namespace {

using namespace engine;

std::uint32_t bitsOf(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// What a value of a feature reads as, by the general reader: after white space and one '+',
// the float from_chars answers, 0 when there is none or it is not finite.
float generalReading(std::string_view text) {
    while (!text.empty() && (text[0] == ' ' || text[0] == '\t' || text[0] == '\n' || text[0] == '\r'))
        text.remove_prefix(1);
    if (!text.empty() && text[0] == '+') text.remove_prefix(1);
    float value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    (void)end;
    return error == std::errc() && std::isfinite(value) ? value : 0.0f;
}

void expectSameReading(const std::string& text) {
    EXPECT_EQ(bitsOf(GmlElement::leadingFloat(text)), bitsOf(generalReading(text)))
        << '"' << text << "\" read " << GmlElement::leadingFloat(text) << ", expected " << generalReading(text);
}

TEST(GmlNumbersTest, PlainDecimalsReadAsTheGeneralReaderReadsThem) {
    const char* tricky[] = {
        "-99.123456",
        "+1.5",
        "  \t\n42.25",
        "+-1",
        "--1",
        "-",
        ".",
        "",
        "garbage",
        ".5",
        "-.5",
        "1.",
        "0",
        "-0",
        "-0.000",
        "00000123.4500",
        "1.5.5",
        "1,5",
        "1 5",
        "0x10",
        "1e400",
        "-1e400",
        "1e-400",
        "1e5",
        "1E-5",
        "2.5e",
        "2.5e+",
        "2.5e+3",
        "nan",
        "-nan",
        "inf",
        "-infinity",
        "1234567890123456789",
        "12345678901234567890",
        "9007199254740992",
        "9007199254740993",
        "0.0000000000000000000001",
        "0.00000000000000000000001",
        "123456789.0123456789",
        // Halfway between two floats, on it and a digit to either side.
        "16777217",
        "16777217.000000001",
        "16777216.999999999",
        "0.100000001490116119384765625",
        "3.4028235e38",
        "3.5e38",
        "1e-45",
        "1e-50",
        "340282356779733661637539395458142568448",
    };
    for (const char* text : tricky) expectSameReading(text);

    // Decimals next to the points halfway between two floats, where a double rounded once
    // more to float can go the wrong way, and random plain decimals of every length.
    std::mt19937_64 random(7);
    for (int i = 0; i < 20000; ++i) {
        const float below = std::ldexp(static_cast<float>(random() % (1u << 24)) / float(1u << 24) + 0.5f,
                                       static_cast<int>(random() % 80) - 40);
        const double halfway = (double(below) + double(std::nextafter(below, 1e30f))) / 2;
        for (int digits : {8, 12, 15, 16, 17, 19}) {
            char text[64];
            std::snprintf(text, sizeof text, "%.*f", std::max(0, digits - 1 - int(std::floor(std::log10(halfway)))),
                          halfway);
            expectSameReading(text);
            for (int step : {-1, 1}) {
                std::string near = text;
                const int last = near.back() - '0' + step;
                if (last < 0 || last > 9) continue;
                near.back() = static_cast<char>('0' + last);
                expectSameReading(near);
            }
        }
        std::string plain = random() % 2 ? "-" : "";
        const int whole = static_cast<int>(random() % 10), fraction = static_cast<int>(random() % 14);
        for (int d = 0; d < whole; ++d) plain += char('0' + random() % 10);
        if (fraction) plain += '.';
        for (int d = 0; d < fraction; ++d) plain += char('0' + random() % 10);
        expectSameReading(plain);
    }
}

// The vertices of a coordinate list as its whole text reads: split at blanks, each tuple at
// commas, the first two values read.
std::vector<std::pair<float, float>> verticesOfText(std::string_view text) {
    std::vector<std::pair<float, float>> vertices;
    while (true) {
        const std::size_t end = text.find(' ');
        const std::string_view tuple = text.substr(0, end);
        if (const std::size_t comma = tuple.find(','); comma != std::string_view::npos) {
            const std::string_view rest = tuple.substr(comma + 1);
            vertices.emplace_back(generalReading(rest.substr(0, rest.find(','))),
                                  generalReading(tuple.substr(0, comma)));
        }
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return vertices;
}

std::vector<std::pair<float, float>> readVertices(const std::string& coordinates, const std::string& attributes) {
    std::vector<std::pair<float, float>> vertices;
    GmlReader reader("test");
    const auto outcome = reader.read(
        "<collection><gml:featureMember><A><gml:coordinates " + attributes + ">" + coordinates +
            "</gml:coordinates></A></gml:featureMember></collection>",
        [](std::string_view) { return true; },
        [&](const GmlElement& member) {
            readGmlCoordinates(*member.firstChild(), [&](double latitude, double longitude) {
                vertices.emplace_back(static_cast<float>(latitude), static_cast<float>(longitude));
            });
        });
    EXPECT_EQ(outcome, GmlReader::Outcome::Read) << coordinates;
    return vertices;
}

TEST(GmlCoordinatesTest, ListsReadAsTheyArriveMatchTheirWholeText) {
    const std::string lists[] = {
        "-99.123456,30.5 -98.5,31.25 -97,32",
        "10,20  30,40 ",
        " 10,20,99 30 ,40,50,60 7,8",
        "+1.5,-.5 1e3,2E-2 nan,inf 1e400,x ,5 6, ,",
        "1,2\n3,4\t5,6",
        "123456789012345678901234567890,0.000000000000000000000000001 16777217,-16777217",
        ",,, , 1,2",
        "",
    };
    for (const std::string& text : lists) {
        const auto expected = verticesOfText(text);
        EXPECT_EQ(readVertices(text, R"(cs="," ts=" ")"), expected) << text;
        EXPECT_EQ(readVertices(text, R"(cs=",")"), expected) << text;
        // A character reference makes the reader hand the text over in three pieces: cut at
        // every place, numbers and separators included, the vertices stay the same.
        for (std::size_t cut = 0; cut < text.size(); ++cut) {
            const std::string pieces =
                text.substr(0, cut) + "&#" + std::to_string(int(text[cut])) + ";" + text.substr(cut + 1);
            EXPECT_EQ(readVertices(pieces, R"(cs="," ts=" ")"), expected) << pieces;
        }
        // CDATA sections are text like any other.
        EXPECT_EQ(readVertices("<![CDATA[" + text + "]]>", R"(cs=",")"), expected) << text;
    }
    // Other layouts keep their text and are read from it.
    EXPECT_EQ(readVertices("1.5 2.5;3 4 99", R"(cs=" " ts=";")"),
              (std::vector<std::pair<float, float>>{{2.5f, 1.5f}, {4, 3}}));
}

TEST(GmlCoordinatesTest, LongListsWithOddPlacesMatchTheirWholeText) {
    // Long runs of plain tuples are read in blocks; whatever is odd in them, wherever it falls
    // in a block, reads as the whole text does.
    const std::string odd[] = {",,",
                               "  ",
                               ",7,8 ",
                               "1e5,",
                               "\n",
                               "123456789012345678.5,",
                               "+2,",
                               "x,",
                               ",5 ",
                               "-,",
                               "9 ",
                               "1.5.5,",
                               "  1,2 ",
                               "0.123456789,",
                               "-0,-0.0 ",
                               "inf,-nan ",
                               "1.,.5 ",
                               "-.5,-. ",
                               "00000000.00000001,",
                               "12345678.1234567,",
                               "12345678.12345678,",
                               "123456789.5,",
                               "1-2,",
                               "--1,",
                               "1.5e,",
                               "16777217,16777217.0 ",
                               "\t3,"};
    std::string plain;
    for (int i = 0; i < 400; ++i)
        plain += std::to_string(-100 + i % 57) + "." + std::to_string(100000 + i * 7919 % 900000) + "," +
                 std::to_string(i % 89) + "." + std::to_string(i % 7) + " ";
    for (std::size_t at = 0; at < plain.size(); at += 61) {
        const std::string& insert = odd[at / 61 % std::size(odd)];
        const std::string text = plain.substr(0, at) + insert + plain.substr(at);
        const auto expected = verticesOfText(text);
        EXPECT_EQ(readVertices(text, R"(cs=",")"), expected) << "at " << at;
        // In three pieces, the cut somewhere in the long run behind the odd place.
        const std::size_t cut = std::min(text.size() - 1, at + 150 + at % 64);
        const std::string pieces =
            text.substr(0, cut) + "&#" + std::to_string(int(text[cut])) + ";" + text.substr(cut + 1);
        EXPECT_EQ(readVertices(pieces, R"(cs=",")"), expected) << "at " << at << ", cut " << cut;
    }
}

TEST(GmlCoordinatesTest, NumberCutAtTheEdgeOfTheReadersPieces) {
    // The XML reader hands expat a megabyte at a time: a list longer than that is cut
    // inside a number wherever the edge falls.
    std::string text;
    for (int i = 0; text.size() < (3u << 20) / 2; ++i)
        text += std::to_string(-100 + i % 37) + "." + std::to_string(100000 + i % 900000) + "," +
                std::to_string(i % 89) + ".12345 ";
    const auto expected = verticesOfText(text);
    for (std::size_t shift : {0, 1, 2, 3, 5, 8, 13}) {
        const std::string padded = std::string(shift, ' ') + text;
        EXPECT_EQ(readVertices(padded, R"(cs=",")"), expected) << "shift " << shift;
    }
}

TEST(GmlCoordinatesTest, ListValuesReadAsTheGeneralReaderReadsThem) {
    // A list's values are read where they stand in the document's text, up to their
    // separators: random plain decimals, a few other forms among them.
    std::mt19937_64 random(11);
    const char* others[] = {"1e5", "+2", "\t3", "nan", "-", "1.5.5", "12345678901234567890", "7x"};
    std::string text;
    std::vector<std::string> values;
    for (int i = 0; i < 4000; ++i) {
        std::string value = random() % 2 ? "-" : "";
        const int whole = static_cast<int>(random() % 12), fraction = static_cast<int>(random() % 12);
        for (int d = 0; d < whole; ++d) value += char('0' + random() % 10);
        if (fraction || random() % 4 == 0) value += '.';
        for (int d = 0; d < fraction; ++d) value += char('0' + random() % 10);
        if (random() % 16 == 0) value = others[random() % std::size(others)];
        values.push_back(value);
        text += value + (i % 2 ? " " : ",");
    }
    std::vector<std::pair<float, float>> expected;
    for (std::size_t i = 0; i + 1 < values.size(); i += 2)
        expected.emplace_back(generalReading(values[i + 1]), generalReading(values[i]));
    const auto read = readVertices(text, R"(cs=",")");
    ASSERT_EQ(read.size(), expected.size());
    for (std::size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(bitsOf(read[i].first), bitsOf(expected[i].first)) << values[2 * i + 1];
        EXPECT_EQ(bitsOf(read[i].second), bitsOf(expected[i].second)) << values[2 * i];
    }
}

// The lists in the usual layout of a document parsed on its own, in document order: each
// one's whole text split as `verticesOfText` splits it.
std::vector<std::vector<std::pair<float, float>>> listsOfTree(pugi::xml_node root) {
    std::vector<std::vector<std::pair<float, float>>> lists;
    for (pugi::xml_node member = root.child("gml:featureMember"); member;
         member = member.next_sibling("gml:featureMember")) {
        std::vector<pugi::xml_node> pending{member};
        while (!pending.empty()) {
            const pugi::xml_node node = pending.back();
            pending.pop_back();
            for (pugi::xml_node child = node.last_child(); child; child = child.previous_sibling())
                if (child.type() == pugi::node_element) pending.push_back(child);
            const std::string_view ts = node.attribute("ts").value();
            if (std::string_view(node.name()) != "gml:coordinates" ||
                std::string_view(node.attribute("cs").value()) != "," || !(ts.empty() || ts == " "))
                continue;
            std::string text;
            for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
                if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) text += child.value();
            lists.push_back(verticesOfText(text));
        }
    }
    return lists;
}

std::vector<std::pair<std::uint32_t, std::uint32_t>> bitsOfVertices(const std::vector<std::pair<float, float>>& list) {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> bits;
    for (const auto& [latitude, longitude] : list) bits.emplace_back(bitsOf(latitude), bitsOf(longitude));
    return bits;
}

TEST(GmlCoordinatesTest, TuplesNearHalfwayBetweenFloatsReadAsTheGeneralReaderReadsThem) {
    // Plain tuples whose values lie on or next to a point halfway between two floats, as
    // the tuples of a long list (read whole, both values at once), to the bit.
    std::mt19937_64 random(5);
    std::vector<std::string> values;
    for (int i = 0; i < 3000; ++i) {
        const float below = std::ldexp(static_cast<float>(random() % (1u << 24)) / float(1u << 24) + 0.5f,
                                       static_cast<int>(random() % 40) - 20);
        const double halfway = (double(below) + double(std::nextafter(below, 1e30f))) / 2;
        char text[64];
        const int digits = 9 + static_cast<int>(random() % 7);
        std::snprintf(text, sizeof text, "%.*f", std::max(0, digits - 1 - int(std::floor(std::log10(halfway)))),
                      halfway);
        std::string value = text;
        if (random() % 3 == 0) value.back() = static_cast<char>(value.back() == '9' ? '8' : value.back() + 1);
        values.push_back(random() % 2 ? "-" + value : value);
    }
    std::string text;
    for (std::size_t i = 0; i < values.size(); ++i) text += values[i] + (i % 2 ? " " : ",");
    const auto expected = verticesOfText(text);
    const auto read = readVertices(text, R"(cs=",")");
    ASSERT_EQ(read.size(), expected.size());
    for (std::size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(bitsOf(read[i].first), bitsOf(expected[i].first)) << values[2 * i + 1];
        EXPECT_EQ(bitsOf(read[i].second), bitsOf(expected[i].second)) << values[2 * i];
    }
}

TEST(GmlCoordinatesTest, BenchmarkPolygonListsReadAsTheGeneralReaderReadsThem) {
    // The lists the polygon benchmark reads (its writer's layout: six decimals, a ring
    // around a point), a few polygons of them.
    for (int p : {0, 7, 39, 40, 479}) {
        std::string text;
        for (int v = 0; v < 2000; ++v) {
            const double angle = 6.283185307 * v / 2000;
            text += std::to_string(-100 + p % 40 + std::cos(angle)) + "," +
                    std::to_string(30 + p / 40 + std::sin(angle)) + " ";
        }
        const auto expected = verticesOfText(text);
        const auto read = readVertices(text, R"(cs="," ts=" ")");
        ASSERT_EQ(read.size(), 2000u);
        EXPECT_EQ(bitsOfVertices(read), bitsOfVertices(expected)) << "polygon " << p;
    }
}

// Every list the demo serves and the tests and fuzzing seed with reads, to the bit, as the
// general reader reads its text.
TEST(GmlCoordinatesTest, ShippedDocumentsListsReadAsTheGeneralReaderReadsThem) {
    using testing_support::sourcePath;
    std::size_t lists = 0;
    for (const char* folder : {"demo/tilesvc/features", "tests/fixtures/engine/geodata", "fuzz/corpus"}) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(sourcePath(folder))) {
            const auto extension = entry.path().extension();
            if (!entry.is_regular_file() || (extension != ".gml" && extension != ".xml")) continue;
            const std::string bytes = testing_support::readFile(entry.path());
            platform::xml::XmlTree tree(platform::xml::XmlTree::Limits{16, 1u << 20});
            if (tree.parse(bytes) != platform::xml::XmlTree::Fault::None) continue;
            const auto expected = listsOfTree(tree.root());
            std::vector<std::vector<std::pair<float, float>>> read;
            GmlReader reader("test");
            reader.read(
                bytes, [](std::string_view) { return true; },
                [&](const GmlElement& member) {
                    std::vector<const GmlElement*> pending{&member};
                    while (!pending.empty()) {
                        const GmlElement* element = pending.back();
                        pending.pop_back();
                        std::vector<const GmlElement*> children;
                        for (const GmlElement& child : engine::children(*element)) children.push_back(&child);
                        pending.insert(pending.end(), children.rbegin(), children.rend());
                        if (const auto* vertices = element->vertices()) {
                            auto& list = read.emplace_back();
                            for (const GmlVertex& v : *vertices) list.emplace_back(v.latitude, v.longitude);
                        }
                    }
                });
            ASSERT_EQ(read.size(), expected.size()) << entry.path();
            for (std::size_t i = 0; i < read.size(); ++i)
                EXPECT_EQ(bitsOfVertices(read[i]), bitsOfVertices(expected[i])) << entry.path() << " list " << i;
            lists += read.size();
        }
    }
    EXPECT_GT(lists, 100u);
}

}  // namespace
