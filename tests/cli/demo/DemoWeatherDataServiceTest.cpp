/*
 * Checks the markup that the demo's weather data routes return, by searching reply bodies for
 * expected fragments. DemoWeatherDataService is installed on a DemoService before that is started,
 * and a client then sends a table of requests: places by number, coordinate or name, reports by
 * filter, and unknown places.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include "StationPaths.hpp"
#include "cli/demo/DemoService.hpp"
#include "cli/demo/DemoWeatherDataService.hpp"
#include "support/LoopbackServer.hpp"

namespace {

TEST(DemoWeatherDataServiceTest, AnswersLocationsAndReportsOfTheDemoPlaces) {
    demo::DemoService service(STATION_DEMO_DIR);
    demo::DemoWeatherDataService::install(service);
    ASSERT_TRUE(service.start());
    auto client = testing_support::loopbackClient(service.port());
    const std::string cities = "/wxsvc/200904-01/560493728/Locations/Cities/";

    struct Case {
        std::string path;
        int status;
        // An empty string is found at position 0 of any body, so the 404 row tests the status
        // alone.
        std::string contains;
    } cases[] = {
        {"/wxsvc", 200, "ok"},
        {cities + "62701", 200, R"(<City Id="USIL1104" Name="Springfield")"},
        {cities + "40.100000/-88.200000", 200, R"(Id="USIL0211")"},
        {cities + "US/IL/decatur", 200, R"(Id="USIL0293")"},
        {cities + "99999", 200, "<Cities></Cities>"},
        {cities + "..%2F..%2Fetc", 200, "<Cities></Cities>"},
        {"/wxsvc/200904-01/560493728/Weather/Report/USIL1104?filter=1&locale=en", 200, "<CurrentObservation"},
        {"/wxsvc/200904-01/560493728/Weather/Report/USIL1104?filter=4&days=5%20&locale=en", 200, "<DailyForecast><Day"},
        {"/wxsvc/200904-01/560493728/Weather/Report/USIL1104?filter=3&hours=24%20", 200, "<HourlyForecast><Hour"},
        {"/wxsvc/200904-01/560493728/Weather/Report/USIL1104?filter=9", 200, "<Alert "},
        {"/wxsvc/200904-01/560493728/Weather/Report/NOPE?filter=1", 404, ""},
    };
    for (const auto& c : cases) {
        auto reply = client.Get(c.path);
        ASSERT_TRUE(reply) << c.path;
        EXPECT_EQ(reply->status, c.status) << c.path;
        EXPECT_NE(reply->body.find(c.contains), std::string::npos) << c.path << "\n" << reply->body;
    }
    auto days = client.Get("/wxsvc/200904-01/x/Weather/Report/USIL1104?filter=4&days=5%20");
    ASSERT_TRUE(days);
    std::size_t count = 0;
    // Each search starts one past the last hit, so no tag is counted twice, and the space after
    // "Day" leaves out longer tag names. The query's 5%20 decodes to "5 " and must still give five
    // days.
    for (auto at = days->body.find("<Day "); at != std::string::npos; at = days->body.find("<Day ", at + 1)) ++count;
    EXPECT_EQ(count, 5u);
    service.stop();
}

}  // namespace
