/*
 * Checks place lookup on a gazetteer table: direct forward and reverse searches on the bundled
 * one, the asynchronous geocoding calls that answer through the main loop, and the parser that
 * turns CSV text into places. The asynchronous answers arrive only when the loop is drained, so
 * each request is followed by drain() before its result is read.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/foundation/Error.hpp"
#include "platform/foundation/Result.hpp"
#include "platform/location/GazetteerGeocoder.hpp"
#include "support/MainLoopTest.hpp"

namespace {

using namespace platform::location;

class GazetteerGeocoderTest : public testing_support::MainLoopTest {};

TEST_F(GazetteerGeocoderTest, ForwardSearchForms) {
    auto table = GazetteerGeocoder::bundledTable();
    ASSERT_TRUE(table);
    GazetteerGeocoder geocoder(*table);
    EXPECT_GT(geocoder.size(), 50u);
    // A null state means that only the number of matches is checked, as for the bare
    // "Springfield", which is found in three places.
    struct Case {
        const char* query;
        std::size_t count;
        const char* state;
    };
    const Case cases[] = {
        {"Springfield, IL", 1, "IL"},
        {"  springfield ,  illinois ", 1, "IL"},
        {"Springfield", 3, nullptr},
        {"Springfield, IL 62701", 1, "IL"},
        {"62701", 1, "IL"},
        {"Springfield, ZZ", 0, nullptr},
        {"Decatur IL", 1, "IL"},  // the station's "city state", as services read it
        {"Springfield ZZ", 0, nullptr},
        {"", 0, nullptr},
        {",", 0, nullptr},
    };
    for (const auto& c : cases) {
        auto found = geocoder.search(c.query);
        EXPECT_EQ(found.size(), c.count) << c.query;
        if (c.state && !found.empty()) {
            EXPECT_EQ(found.front().state, c.state) << c.query;
        }
    }
}

TEST_F(GazetteerGeocoderTest, ReverseSearchAndDeliveryOnTheMainLoop) {
    GazetteerGeocoder geocoder(*GazetteerGeocoder::bundledTable());
    EXPECT_EQ(geocoder.nearest({39.78, -89.65})->city, "Springfield");
    EXPECT_EQ(geocoder.nearest({39.78, -89.65})->timeZone, "America/Chicago");
    EXPECT_FALSE(geocoder.nearest({0, -30})) << "too far from every place";

    int calls = 0;
    std::vector<Placemark> places;
    std::optional<platform::Error> error;
    // Each answer replaces the last one completely: a failure empties the places and a success
    // clears the error, so no check can pass on what an earlier request left behind.
    auto record = [&](platform::Result<std::vector<Placemark>> answer) {
        ++calls;
        places = answer.valueOr({});
        error.reset();
        if (!answer) error = answer.error();
    };
    geocoder.reverseGeocodeLocation({39.78, -89.65}, record);
    EXPECT_EQ(calls, 0) << "never during the call";
    loop().drain();
    ASSERT_EQ(places.size(), 1u);
    EXPECT_EQ(places[0].addressDictionary()["City"], "Springfield");
    EXPECT_EQ(places[0].addressDictionary()["State"], "IL");

    geocoder.geocodeAddressString("Atlantis", record);
    loop().drain();
    EXPECT_TRUE(places.empty());
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, kGeocodeFoundNoResult);

    // A latitude of 120 lies outside -90 to 90, so this is reported as bad input, not as a search
    // that found nothing.
    geocoder.reverseGeocodeLocation({120, 0}, record);
    loop().drain();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, kGeocodeBadInput);
}

TEST(GazetteerParseTest, HostileRowsAreSkipped) {
    auto places = parseGazetteer(
        "city,state,state_name,postal_code,latitude,longitude\n"
        "Good,IL,Illinois,62701,39.8,-89.6\n"
        "Short,IL\n"
        ",IL,Illinois,1,1,1\n"
        "Bad,IL,Illinois,1,north,-89\n"
        "Far,IL,Illinois,1,95,-89\n"
        "Trail,IL,Illinois,1,39.8x,-89\n"
        "Comma,IL,Illi,nois,1,39,-89\n"
        "Zoned,HI,Hawaii,96813,21.3,-157.9,Pacific/Honolulu\n"
        "Unzoned,HI,Hawaii,96813,21.3,-157.9,Not/AZone\n"
        "Tail,IL,Illinois,62702,39.7,-89.5");
    // Good, Zoned and Tail remain, Tail although no newline ends it. In the Comma row the extra
    // comma shifts the fields: the latitude becomes 1, the longitude 39, and -89 lands where a
    // time zone belongs.
    ASSERT_EQ(places.size(), 3u);
    EXPECT_EQ(places[1].timeZone, "Pacific/Honolulu");
    EXPECT_EQ(places[2].postalCode, "62702");
    EXPECT_EQ(places[2].timeZone, "");
    EXPECT_TRUE(parseGazetteer("").empty());
    EXPECT_EQ(distanceBetween({0, 0}, {0, 1}), distanceBetween({0, 1}, {0, 0}));
    // One degree along the equator on a sphere of radius 6371 km: 6371000 * pi / 180 is about
    // 111195 m.
    EXPECT_NEAR(distanceBetween({0, 0}, {0, 1}), 111195, 10);
}

}  // namespace
