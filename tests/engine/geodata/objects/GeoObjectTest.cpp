/*
 * Exercises the GML reader and the basic geo objects on small inputs. The reader takes a document,
 * a check on the root element's name and a callback run for each feature member it accepts; the
 * callback either counts the member or hands its content to an object, whose position or polygon
 * is then compared with the expected numbers. The remaining tests set coordinates, levels and
 * bounds directly and check distances, list lookup, copies and text labels.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/geodata/gml/GeoObjectParsingContext.hpp"
#include "engine/geodata/gml/GmlReader.hpp"
#include "engine/geodata/objects/KZJAreaObject.hpp"
#include "engine/geodata/objects/KZJGeoObject.hpp"

namespace {

using namespace engine;

// Reads the first feature member of a one-member collection into `object`.
template <typename Object>
void parseFeature(Object& object, const std::string& feature) {
    GmlReader reader("test");
    GeoObjectParsingContext context(nullptr);
    // The feature text must contain an element, because the callback dereferences the member's
    // first child.
    auto outcome = reader.read(
        "<gml:collection><gml:featureMember>" + feature + "</gml:featureMember></gml:collection>",
        [](std::string_view root) { return root == "gml:collection"; },
        [&](const GmlElement& member) { object.parseXMLElement(*member.firstChild(), context); });
    ASSERT_EQ(outcome, GmlReader::Outcome::Read);
}

TEST(GmlReaderTest, Outcomes) {
    std::string crowded = "<collection><gml:featureMember><F>";
    // The loop runs one time more than the limit, so the feature is too large even if F itself is
    // not counted.
    for (std::size_t i = 0; i <= GmlReader::kMaxElementsPerFeature; ++i) crowded += "<x/>";
    crowded += "</F></gml:featureMember></collection>";
    // The members field is the number of callback runs. In the first case it is 2, not 3, because
    // the feature member nested inside Other is not reported. In the truncated case it is 1: the
    // complete first member was delivered before the reader met the broken end. The unclosed br
    // tag does not make the HTML page Malformed, as it has an outcome of its own.
    struct Case {
        std::string document;
        GmlReader::Outcome outcome;
        int members;
    } cases[] = {
        {"<collection><gml:featureMember><A/></gml:featureMember><Other><gml:featureMember/></Other>"
         "<gml:featureMember><B>text<C/></B></gml:featureMember></collection>",
         GmlReader::Outcome::Read, 2},
        {"<html><body><br></body></html>", GmlReader::Outcome::HtmlPage, 0},
        {"<Features/>", GmlReader::Outcome::WrongRoot, 0},
        {"<collection><gml:featureMember><A/></gml:featureMember><gml:featureMember><B>", GmlReader::Outcome::Malformed,
         1},
        {"", GmlReader::Outcome::Malformed, 0},
        {crowded, GmlReader::Outcome::Malformed, 0},
    };
    for (const auto& c : cases) {
        GmlReader reader("test");
        int members = 0;
        // The message shows only the first 60 characters because the crowded document is very
        // long.
        EXPECT_EQ(reader.read(
                      c.document, [](std::string_view root) { return root == "collection"; },
                      [&](const GmlElement&) { ++members; }),
                  c.outcome)
            << c.document.substr(0, 60);
        // Checked for failed reads too, since a callback may have run before the outcome turned
        // out to be Malformed.
        EXPECT_EQ(members, c.members) << c.document.substr(0, 60);
    }
}

TEST(GeoObjectTest, PositionReading) {
    // A trailing S or W makes the value negative, a leading blank is accepted, and text that is no
    // number gives 0. So does 1e40, which is beyond the largest float, about 3.4e38.
    struct Case {
        std::string feature;
        float latitude, longitude;
    } cases[] = {
        // LATITUDE / LONGITUDE are read after gml:X / gml:Y and win.
        {"<F><LATITUDE>12.5</LATITUDE><gml:X>3</gml:X><gml:Y>4</gml:Y><LONGITUDE>20</LONGITUDE></F>", 12.5f, 20},
        {"<F><LATITUDE>12.5S</LATITUDE><LONGITUDE>71.25W</LONGITUDE></F>", -12.5f, -71.25f},
        {"<F><LATITUDE> 12.5</LATITUDE><LONGITUDE>north</LONGITUDE></F>", 12.5f, 0},
        {"<F><gml:X>-97.5</gml:X><gml:Y>35.25</gml:Y></F>", 35.25f, -97.5f},
        // Later elements overwrite earlier ones; unknown elements are ignored.
        {"<F><LATITUDE>1</LATITUDE><LATITUDE>2</LATITUDE><OTHER>9</OTHER></F>", 2, 0},
        {"<F><LATITUDE>1e40</LATITUDE></F>", 0, 0},
    };
    for (const auto& c : cases) {
        KZJGeoObject object;
        parseFeature(object, c.feature);
        // Y is the latitude and X the longitude, so a gml:X of -97.5 must come back from geoX.
        EXPECT_FLOAT_EQ(object.geoY(), c.latitude) << c.feature;
        EXPECT_FLOAT_EQ(object.geoX(), c.longitude) << c.feature;
    }
}

TEST(GeoObjectTest, DistancesAndLocation) {
    KZJGeoObject a, b, c;
    a.setLatitude(40), a.setLongitude(-100);
    // These two points bracket the tolerance: b is 0.000009 degrees off on both axes, about a
    // metre, and still counts as the same place; c is 0.00002 degrees off in latitude, about two
    // metres, and does not.
    b.setLatitude(40.000009), b.setLongitude(-100.000009);
    c.setLatitude(40.00002), c.setLongitude(-100);
    EXPECT_TRUE(a.isAtSameLocationAs(b));
    EXPECT_FALSE(a.isAtSameLocationAs(c));
    // The distance to itself is bounded rather than compared with zero, which leaves room for
    // rounding; a not-a-number result would fail both checks.
    EXPECT_GE(a.distanceToObject(a), 0.0f);
    EXPECT_LT(a.distanceToObject(a), 0.01f);

    // One degree of longitude at 40 degrees north is about 85 km; its pixels follow the
    // larger of the two levels.
    KZJGeoObject d;
    d.setLatitude(40), d.setLongitude(-99);
    // A degree of longitude shrinks with the cosine of the latitude: 111.2 km times 0.766 gives
    // 85.2.
    EXPECT_NEAR(a.distanceToObject(d), 85.2, 0.5);
    a.setZ(1), d.setZ(5);
    const auto atFive = a.pixelDistanceToObject(d);
    a.setZ(5), d.setZ(1);
    EXPECT_EQ(a.pixelDistanceToObject(d), atFive);
    // Now d has the larger level, one above the 5 used before. The check asks for at least double,
    // not exactly double, because whole pixels lose fractions: 10.6 cut to 10 becomes 21.2, cut to
    // 21.
    d.setZ(6);
    EXPECT_GE(a.pixelDistanceToObject(d), 2 * atFive);

    // A position read as not-a-number measures as far away, never as an undefined integer.
    KZJGeoObject broken;
    broken.setGeoY(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(a.pixelDistanceToObject(broken), INT32_MAX);

    // The default object has the same class as a but another position, so it must not match. The
    // copy of b does match, although it is a separate object and slightly off, so the lookup goes
    // by location and not by identity.
    std::vector<std::shared_ptr<GeoObject>> list{std::make_shared<KZJGeoObject>()};
    EXPECT_FALSE(a.containedInArray(&list));
    list.push_back(b.copy());
    EXPECT_TRUE(a.containedInArray(&list));
    // A null list counts as one that does not contain the object.
    EXPECT_FALSE(a.containedInArray(nullptr));
}

TEST(GeoObjectTest, AreaCoordinatesAndBoundingBox) {
    // Each pair is written longitude first, so 10,20 becomes latitude 20 and longitude 10. The cs
    // attribute separates the numbers of a pair and ts the pairs. The first vertex is repeated at
    // the end to close the ring, which turns two pairs into three vertices. A third number in a
    // pair, like 99, is dropped; without cs, or with blank text, no vertex is added at all.
    struct Case {
        std::string coordinates;
        std::vector<std::pair<double, double>> vertices;  // latitude, longitude
    } cases[] = {
        {R"(<gml:coordinates cs=",">10,20 30,40</gml:coordinates>)", {{20, 10}, {40, 30}, {20, 10}}},
        {R"(<gml:coordinates cs="," ts="">10,20 30,40 </gml:coordinates>)", {{20, 10}, {40, 30}, {20, 10}}},
        {R"(<gml:coordinates cs=" " ts=";">1.5 2.5;3 4 99</gml:coordinates>)", {{2.5, 1.5}, {4, 3}, {2.5, 1.5}}},
        {R"(<gml:coordinates>10,20 30,40</gml:coordinates>)", {}},
        {R"(<gml:coordinates cs=",">  </gml:coordinates>)", {}},
    };
    for (const auto& c : cases) {
        KZJAreaObject area;
        GmlReader reader("test");
        (void)reader.read(
            "<collection><gml:featureMember><A><gml:polygonProperty><gml:Polygon><gml:outerBoundaryIs>"
            "<gml:LinearRing>" +
                c.coordinates +
                "</gml:LinearRing></gml:outerBoundaryIs></gml:Polygon></gml:polygonProperty></A>"
                "</gml:featureMember></collection>",
            [](std::string_view) { return true; },
            [&](const GmlElement& member) { area.addAreaPointsFromProperty(*member.firstChild()->firstChild()); });
        // Fatal, because the loop below indexes areaPoints by the expected count.
        ASSERT_EQ(area.areaPoints().size(), c.vertices.size()) << c.coordinates;
        for (std::size_t i = 0; i < c.vertices.size(); ++i) {
            EXPECT_DOUBLE_EQ(area.areaPoints()[i].latitude, c.vertices[i].first);
            EXPECT_DOUBLE_EQ(area.areaPoints()[i].longitude, c.vertices[i].second);
        }
    }

    KZJAreaObject area;
    // The arguments are minimum and maximum latitude, then minimum and maximum longitude. The top
    // left corner therefore pairs the maximum latitude 2 with the minimum longitude 3, and the
    // bottom right pairs 1 with 4.
    area.setBoundRectWithMinLatitude(1, 2, 3, 4);
    EXPECT_EQ(*area.topLeftBoundingPoint(), (KZJAreaObject::Coordinate{2, 3}));
    EXPECT_EQ(*area.bottomRightBoundingPoint(), (KZJAreaObject::Coordinate{1, 4}));
    area.addAreaPoint({5, 6});
    auto copy = std::dynamic_pointer_cast<KZJAreaObject>(area.copy());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->areaPoints(), area.areaPoints());
    // The corners are dereferenced so that their values are compared, not the handles to them.
    EXPECT_EQ(*copy->topLeftBoundingPoint(), *area.topLeftBoundingPoint());
    EXPECT_EQ(*copy->bottomRightBoundingPoint(), *area.bottomRightBoundingPoint());
}

TEST(GeoObjectTest, LabelsAndTypes) {
    EXPECT_EQ(GeoObject().uniqueObjectID(), "Geo Object");
    EXPECT_EQ(KZJGeoObject().uniqueObjectID(), "KZJ Geo Object");
    EXPECT_EQ(GeoPinObject().uniqueObjectID(), "Pin Object");
    EXPECT_EQ(GeoWatchBoxObject().type(), 3);
    EXPECT_TRUE(GeoWatchBoxObject().rootXMLTag().empty());
    EXPECT_EQ(KZJAreaObject().uniqueObjectID(), "Area object");
    EXPECT_FALSE(KZJAreaObject().isSingleGeoPoint());
    GeoObject object;
    // Both coordinates are exact in binary, so the six printed decimals show no rounding error;
    // latitude comes from Y and is printed first.
    object.setGeoX(-71.5f), object.setGeoY(42.25f), object.setZ(3);
    EXPECT_EQ(object.description(), "Geo Object LAT: 42.250000, LONG: -71.500000, Z: 3");
}

}  // namespace
