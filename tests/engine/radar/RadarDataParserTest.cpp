/*
 * Checks how radar scan JSON becomes an image with one row per azimuth step and one pixel per
 * range bin, and how unusable input is turned into an error with a reason. The tests build a valid
 * synthetic scan with sweep(), alter it where needed, dump it to text and pass it to the parser,
 * then read pixels, sizes or the error. Recorded demo scans go the same way. The last test feeds
 * the same text through the parser's two entry points and demands equal results.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "StationPaths.hpp"
#include "engine/radar/RadarDataParser.hpp"
#include "platform/foundation/Log.hpp"
#include "support/MainLoopTest.hpp"

namespace {

using engine::RadarDataParser;
using nlohmann::json;

// Radials at 180, 181, ..., 359, 0, ..., 179 degrees; radial k has `bins(k)` bins of
// palette index `index(k)`.
json sweep(int radials, const std::function<int(int)>& bins, const std::function<int(int)>& index) {
    // The sweep starts in the south, so its azimuths fall from 359 to 0 halfway through when there
    // are 360 radials. A parser that takes a radial's place in the list for its image row would
    // put radial 0 in row 0 instead of row 180.
    json list = json::array();
    for (int k = 0; k < radials; ++k) {
        json values = json::array();
        for (int j = 0; j < bins(k); ++j) values.push_back(index(k));
        list.push_back({{"Azimuth", (180 + k) % 360}, {"Elevation", 0.5}, {"Bins", values}});
    }
    // Four RGBA colours stored flat, sixteen numbers in all, so the valid bin values are 0 to 3.
    json palette = json::array();
    for (int i = 0; i < 4; ++i) {
        // Entry 1 is stored as 266, 267, 268, 511 and must come out as 10, 11, 12, 255.
        for (int c : {10 * i, 10 * i + 1, 10 * i + 2, 255}) palette.push_back(c + 0x100);  // low 8 bits kept
    }
    return {{"Timestamp", 20260101120000}, {"Latitude", 40.15}, {"Longitude", -89.34}, {"InitialBin", 2125},
            {"BinResolution", 250},        {"Radials", list},   {"Palette", palette}};
}

// The short radial shows that the widest radial sets the image width, and that a missing bin stays
// transparent.
TEST(RadarDataParserTest, AFullSweepFromSouthFillsOneRowPerDegree) {
    // Radial k gets index k % 4; the radial at 0 degrees (k = 180) is one bin short.
    const json document = sweep(
        360, [](int k) { return k == 180 ? 919 : 920; }, [](int k) { return k % 4; });
    auto read = RadarDataParser::parseJSONData(document.dump());
    ASSERT_TRUE(read) << read.error().description;
    const auto& data = *read;
    const auto& image = data->textureImageData;
    EXPECT_EQ(920.0f, image.width);
    EXPECT_EQ(360.0f, image.height);
    EXPECT_EQ("20260101120000", data->version);
    EXPECT_DOUBLE_EQ(40.15, data->centerPoint.latitude);
    EXPECT_NEAR(232116.0, data->beamLength, 1.0);  // (2125 + 230000) x cos(0.5 degrees)

    auto pixel = [&](int x, int y) {
        // Four bytes a pixel and 920 pixels a row: pixel (5, 181) starts at byte (181 x 920 + 5) x
        // 4 = 666100.
        const std::size_t at = (static_cast<std::size_t>(y) * 920 + x) * 4;
        return std::vector<int>(image.imageData.begin() + at, image.imageData.begin() + at + 4);
    };
    // Row 0 is azimuth 0: radial k = 180, index 0; its last bin has no data.
    EXPECT_EQ((std::vector<int>{0, 1, 2, 255}), pixel(0, 0));
    // Four zeros differ from palette entry 0, whose alpha is 255, so padding can be told from a
    // bin that really holds index 0.
    EXPECT_EQ((std::vector<int>{0, 0, 0, 0}), pixel(919, 0));
    // Row 181 is azimuth 181: radial k = 1, index 1; row 2 is radial 182, index 2.
    EXPECT_EQ((std::vector<int>{10, 11, 12, 255}), pixel(5, 181));
    EXPECT_EQ((std::vector<int>{20, 21, 22, 255}), pixel(919, 2));
}

// Of the 359 steps between neighbours, 358 are +1 and one is -359. Averaged as they stand they
// would give about -0.003 degrees, and no sensible row count could follow from that.
TEST(RadarDataParserTest, TheWrapFromThreeFiftyNineIsNoAzimuthStep) {
    const json document = sweep(
        360, [](int) { return 1; }, [](int) { return 0; });
    const auto context = RadarDataParser::imageParsingContextForRadialsArray(document["Radials"]);
    EXPECT_FLOAT_EQ(1.0f, context.avgAzimuthDif);
    EXPECT_EQ(360, context.imageHeight);
    EXPECT_EQ(1, context.imageWidth);
    // An azimuth just under 360 must stay in the last row. Rounding it up would give row 360, one
    // past the end of the image.
    EXPECT_EQ(359, RadarDataParser::yPosForAzimuth(359.9f, context));
}

TEST(RadarDataParserTest, HostileScansAreRefusedWithTheReason) {
    // One way to spoil a good scan, and the part of the error text that must name the cause.
    struct Case {
        const char* name;
        std::function<void(json&)> change;
        const char* logged;
    };
    // The limits are tested right at their edge: 360 is already out of range for an azimuth, and 4
    // is the first index past a palette of four colours.
    const Case cases[] = {
        {"one radial", [](json& d) { d["Radials"] = json::array({d["Radials"][0]}); }, "fewer than two radials"},
        {"no radials", [](json& d) { d.erase("Radials"); }, "no radials"},
        {"azimuth 360", [](json& d) { d["Radials"][3]["Azimuth"] = 360; }, "an azimuth out of range"},
        {"negative azimuth", [](json& d) { d["Radials"][3]["Azimuth"] = -1; }, "an azimuth out of range"},
        {"index past the palette", [](json& d) { d["Radials"][5]["Bins"][0] = 4; }, "a palette index out of range"},
        {"negative index", [](json& d) { d["Radials"][5]["Bins"][0] = -1; }, "a palette index out of range"},
        {"text bin", [](json& d) { d["Radials"][5]["Bins"][0] = "2"; }, "a bin that is no palette index"},
        {"absurd bin count", [](json& d) { d["Radials"][5]["Bins"] = json(std::vector<int>(5000, 1)); },
         "too many range bins"},
        {"one azimuth for all",
         [](json& d) {
             // Equal azimuths make the step 0, and a row count got by dividing 360 by it would
             // have no value.
             for (auto& r : d["Radials"]) r["Azimuth"] = 10;
         },
         "no usable azimuth step"},
        {"tiny azimuth steps",
         [](json& d) {
             // A step of 0.001 degrees would ask for 360 / 0.001 = 360000 rows.
             for (std::size_t k = 0; k < d["Radials"].size(); ++k) d["Radials"][k]["Azimuth"] = 0.001 * k;
         },
         "no usable azimuth step"},
        {"radial is a number", [](json& d) { d["Radials"][7] = 3; }, "a radial that is no object"},
    };
    for (const auto& c : cases) {
        // Each case starts from a newly built valid scan, so one change cannot affect the next and
        // the refusal has a single cause.
        json document = sweep(
            360, [](int) { return 8; }, [](int k) { return k % 4; });
        c.change(document);
        platform::LogCapture log;
        const auto read = RadarDataParser::parseJSONData(document.dump());
        ASSERT_FALSE(read) << c.name;
        EXPECT_EQ(read.error().domain, engine::kRadarScanErrorDomain) << c.name;
        EXPECT_EQ(read.error().code, engine::kRadarScanRefused) << c.name;
        EXPECT_EQ(read.error().description, std::string("Radar scan refused: ") + c.logged + ".") << c.name;
        // Wrapping the literal in std::string compares the text, where two char pointers would
        // compare addresses. The case without radials is held to its error alone.
        if (c.name != std::string("no radials")) {
            EXPECT_TRUE(log.contains(c.logged)) << c.name;
        }
    }
}

// Three stages fail with three codes: no text at all, text that is not JSON, and JSON that is not
// a scan.
TEST(RadarDataParserTest, EmptyAndMalformedDocumentsAreErrors) {
    {
        platform::LogCapture log;
        const auto read = RadarDataParser::parseJSONData("");
        ASSERT_FALSE(read);
        EXPECT_EQ(read.error().code, engine::kRadarScanEmpty);
        EXPECT_TRUE(log.contains("WARNING! No radar data for parse"));
    }
    {
        platform::LogCapture log;
        // The text breaks off inside an array and is 16 characters long, which is the length the
        // log line below must report.
        const auto read = RadarDataParser::parseJSONData("{\"Radials\": [1, ");
        ASSERT_FALSE(read);
        EXPECT_EQ(read.error().code, engine::kRadarScanBadJSON);
        // rfind with position 0 can match only at the start, so this tests the prefix and leaves
        // the JSON library's own message open.
        EXPECT_EQ(read.error().description.rfind("Radar scan refused: bad JSON (", 0), 0u) << read.error().description;
        EXPECT_TRUE(log.contains("Radar data length for parse: 16"));
        EXPECT_TRUE(log.contains("Error during JSON parsing: "));
        EXPECT_TRUE(log.contains("Radar data: {\"Radials\": [1, "));
    }
    // Both texts are well-formed JSON, so they pass the syntax stage and must be refused for their
    // shape.
    for (const char* notAScan : {"[1, 2]", "null"}) {
        const auto read = RadarDataParser::parseJSONData(notAScan);
        ASSERT_FALSE(read) << notAScan;
        EXPECT_EQ(read.error().code, engine::kRadarScanRefused) << notAScan;
    }
}

TEST(RadarDataParserTest, TheDemoSitesScansAreWholeSweeps) {
    for (const char* site : {"KILX", "KLSX", "KDVN"}) {
        const std::string bytes = testing_support::readFile(std::string(STATION_DEMO_DIR) + "/radar/" + site + ".json");
        auto read = RadarDataParser::parseJSONData(bytes);
        ASSERT_TRUE(read) << site;
        const auto& data = *read;
        EXPECT_EQ(460.0f, data->textureImageData.width) << site;
        EXPECT_EQ(360.0f, data->textureImageData.height) << site;
        // The range along the beam, 232125, is laid flat by the cosine of the 0.5 degree
        // elevation, giving about 232116.
        EXPECT_NEAR(232125.0 * std::cos(0.5 * M_PI / 180), data->beamLength, 1.0) << site;
    }
}

}  // namespace

namespace {

// Scans read from their bytes (without building a document) and from the general JSON
// reader's document give the same picture: the demo sites' scans, the fuzzing seeds, the
// refusal table's documents and documents that repeat keys or carry odd values.
TEST(RadarDataParserTest, BytesAndDocumentReadTheSame) {
    std::vector<std::string> documents;
    for (const char* site : {"KILX", "KLSX", "KDVN"})
        documents.push_back(testing_support::readFile(std::string(STATION_DEMO_DIR) + "/radar/" + site + ".json"));
    documents.push_back(
        testing_support::readFile(testing_support::sourcePath("fuzz/corpus/radar_scan_fuzz/small_scan.json")));
    // Ninety radials cover 180 to 269 degrees, a quarter of a turn.
    json twice = sweep(
        90, [](int) { return 3; }, [](int k) { return k % 4; });
    std::string repeated = twice.dump();
    // Position 1 is just after the opening brace, so the strange values come before the real ones.
    // Both readers must settle a repeated key the same way, and the byte reader must get past a
    // nested value where it expects a plain one.
    repeated.insert(1, "\"Latitude\": 1, \"Timestamp\": [1, 2.5, {\"a\": null}], \"Radials\": 7, ");
    documents.push_back(repeated);
    json odd = twice;
    // Far beyond a 64-bit integer, so both readers have to turn an oversized number into the same
    // version text or the same error.
    odd["Timestamp"] = 1.5e300;
    // Dumped as 2.0, so it reaches the readers as a floating-point number where bins normally hold
    // integers.
    odd["Radials"][3]["Bins"][1] = 2.0;
    documents.push_back(odd.dump());
    json unsignedPalette = twice;
    // The largest unsigned 64-bit value does not fit a signed one; its low 8 bits are 255.
    unsignedPalette["Palette"][0] = 18446744073709551615u;
    documents.push_back(unsignedPalette.dump());
    platform::LogCapture log;
    for (const std::string& bytes : documents) {
        const auto bytesRead = RadarDataParser::parseJSONData(bytes);
        const auto documentRead = RadarDataParser::parseJSONDocument(json::parse(bytes));
        // Both must succeed or both must fail. Stopping here also keeps the lines below from
        // reading a result that holds no data.
        ASSERT_EQ(!bytesRead, !documentRead) << bytes.substr(0, 80);
        if (!bytesRead) {
            EXPECT_EQ(bytesRead.error(), documentRead.error()) << bytes.substr(0, 80);
            continue;
        }
        const auto& fromBytes = *bytesRead;
        const auto& fromDocument = *documentRead;
        EXPECT_EQ(fromBytes->version, fromDocument->version);
        // Compared exactly, without a tolerance, since both paths start from the same digits.
        EXPECT_EQ(fromBytes->centerPoint.latitude, fromDocument->centerPoint.latitude);
        EXPECT_EQ(fromBytes->centerPoint.longitude, fromDocument->centerPoint.longitude);
        EXPECT_EQ(fromBytes->beamLength, fromDocument->beamLength);
        EXPECT_EQ(fromBytes->textureImageData.width, fromDocument->textureImageData.width);
        EXPECT_EQ(fromBytes->textureImageData.height, fromDocument->textureImageData.height);
        EXPECT_TRUE(fromBytes->textureImageData.imageData == fromDocument->textureImageData.imageData);
    }
}

}  // namespace
