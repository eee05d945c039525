/*
 * Exercises the geocoder client end to end over a loopback service, and its reply parser directly
 * on literal documents. The fixture builds on the main loop's own, and a test makes a client from
 * the running service's address. Its callback stores the outcome in locals, and runUntil turns the
 * loop until that has happened. A result is either a list of places or an error, and the tests
 * keep an empty list, which is a success, apart from an error.
 */
#include <gtest/gtest.h>

#include "StationPaths.hpp"
#include "cli/demo/DemoGeocoderService.hpp"
#include "cli/demo/DemoService.hpp"
#include "platform/foundation/Error.hpp"
#include "platform/location/ServiceGeocoder.hpp"
#include "support/MainLoopTest.hpp"

namespace {

using namespace platform::location;

// The geocoding service's client against the demo's counterpart on loopback.
class ServiceGeocoderTest : public testing_support::MainLoopTest {
protected:
    void SetUp() override {
        MainLoopTest::SetUp();
        demo::DemoGeocoderService::install(service_);
        // A fatal failure here makes gtest skip the test body but still run TearDown, so stop() is
        // also called on a service that did not start.
        ASSERT_TRUE(service_.start());
    }
    void TearDown() override {
        service_.stop();
        MainLoopTest::TearDown();
    }

    struct Answer {
        bool arrived = false;
        std::vector<Placemark> places;
        std::optional<platform::Error> error;
    };
    // Turns the asynchronous call into one that returns its answer. The geocoder is a temporary
    // that ends with its statement, before the loop is turned, so the request must outlive the
    // object that made it.
    Answer forward(const std::string& text) {
        Answer answer;
        ServiceGeocoder(demo::DemoGeocoderService::serviceURL(service_))
            .geocodeAddressString(text, [&](platform::Result<std::vector<Placemark>> places) {
                answer.arrived = true;
                if (places)
                    answer.places = std::move(*places);
                else
                    answer.error = places.error();
            });
        EXPECT_FALSE(answer.arrived) << "never during the call";
        EXPECT_TRUE(runUntil([&] { return answer.arrived; }));
        return answer;
    }

    demo::DemoService service_{STATION_DEMO_DIR};
};

TEST_F(ServiceGeocoderTest, ForwardAnswersPlacesAndTheStreetTyped) {
    auto answer = forward("12 Main St, Springfield, IL");
    ASSERT_FALSE(answer.error);
    ASSERT_EQ(answer.places.size(), 1u);
    const auto& place = answer.places.front();
    EXPECT_EQ(place.subThoroughfare, "12");
    EXPECT_EQ(place.thoroughfare, "Main St");
    EXPECT_EQ(place.city, "Springfield");
    EXPECT_EQ(place.stateName, "Illinois");
    EXPECT_EQ(place.state, "IL");
    EXPECT_NEAR(place.coordinate.latitude, 39.8, 0.1);

    EXPECT_EQ(forward("Springfield IL").places.size(), 1u) << "a station's city and state";

    // A text that would leave the query value stays inside it.
    for (const char* text : {"Nowhere, ZZ", "../../reverse?latitude=1&longitude=2#"}) {
        auto unknown = forward(text);
        // This must be an ASSERT, because the next line reads through the optional.
        ASSERT_TRUE(unknown.error) << text;
        EXPECT_EQ(unknown.error->code, kGeocodeFoundNoResult) << text;
    }
    // Blank input has its own code, distinct from a search without a match. It too goes through
    // forward, so even this refusal must come after the call has returned.
    EXPECT_EQ(forward("  ").error->code, kGeocodeBadInput);
}

TEST_F(ServiceGeocoderTest, ReverseAnswersTheNearestPlaceOrNone) {
    ServiceGeocoder geocoder(demo::DemoGeocoderService::serviceURL(service_));
    std::vector<std::pair<std::vector<Placemark>, std::optional<platform::Error>>> answers;
    auto record = [&](platform::Result<std::vector<Placemark>> places) {
        if (places)
            answers.emplace_back(std::move(*places), std::nullopt);
        else
            answers.emplace_back(std::vector<Placemark>{}, places.error());
    };
    geocoder.reverseGeocodeLocation({39.80, -89.64}, record);
    geocoder.reverseGeocodeLocation({0, 0}, record);
    ASSERT_TRUE(runUntil([&] { return answers.size() == 2; }));
    for (const auto& [places, error] : answers) EXPECT_FALSE(error);
    // The two replies may come in either order, so the places are summed: 1 + 0 or 0 + 1. An empty
    // list without an error is the right answer for open sea.
    std::size_t found = answers[0].first.size() + answers[1].first.size();
    EXPECT_EQ(found, 1u) << "Springfield, and nothing in the Gulf of Guinea";
}

TEST_F(ServiceGeocoderTest, AFailingServiceIsAnError) {
    // The service is running, so what fails here is the path and not the connection.
    ServiceGeocoder geocoder(service_.baseUrl() + "/nothing-here");
    std::optional<platform::Error> error;
    bool arrived = false;
    geocoder.geocodeAddressString("Springfield", [&](platform::Result<std::vector<Placemark>> places) {
        if (!places) error = places.error();
        arrived = true;
    });
    ASSERT_TRUE(runUntil([&] { return arrived; }));
    EXPECT_TRUE(error);
}

TEST(GeocoderReply, MalformedAndHostileDocuments) {
    struct Case {
        const char* body;
        bool ok;
        std::size_t places;
    };
    // A bad entry is dropped, while a bad document fails as a whole. In the third case the text
    // latitude, latitude 91, null, the array and the entry without a latitude all go; the last one
    // stays although its locality is a number, which leaves 1. A number too large for a double,
    // 1e999, fails the entire reply.
    const Case cases[] = {
        {R"({"placemarks":[{"latitude":39.8,"longitude":-89.6,"locality":"Springfield"}]})", true, 1},
        {R"({"placemarks":[]})", true, 0},
        {R"({"placemarks":[{"latitude":"x","longitude":1},{"latitude":91,"longitude":0},null,[],)"
         R"({"longitude":0},{"latitude":10,"longitude":10,"locality":7}]})",
         true, 1},
        {R"({"placemarks":[{"latitude":1e999,"longitude":0}]})", false, 0},
        {R"({"placemarks":{}})", false, 0},
        {R"([1,2])", false, 0},
        {R"({"placemarks":[{"latitude":1)", false, 0},
        {"", false, 0},
    };
    for (const auto& c : cases) {
        auto places = parseGeocoderReply(c.body);
        EXPECT_EQ(static_cast<bool>(places), c.ok) << c.body;
        if (places) {
            EXPECT_EQ(places->size(), c.places) << c.body;
        }
    }

    std::string many = R"({"placemarks":[)";
    // The comma goes before each entry but the first. A reply with too many places is cut to the
    // limit instead of refused, which this shows only while the limit is below 80.
    for (int i = 0; i < 80; ++i) many += std::string(i ? "," : "") + R"({"latitude":1,"longitude":2})";
    many += "]}";
    EXPECT_EQ(parseGeocoderReply(many)->size(), kMaxReplyPlacemarks);

    // The letters are one byte each, so the limit in bytes falls between characters and the size
    // can be compared exactly.
    const std::string longName(1000, 'x');
    auto cut = parseGeocoderReply(R"({"placemarks":[{"latitude":1,"longitude":2,"locality":")" + longName + R"("}]})");
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->front().city.size(), kMaxPlacemarkTextBytes);
}

}  // namespace
