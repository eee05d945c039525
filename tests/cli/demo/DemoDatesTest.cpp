#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <httplib.h>

#include "StationPaths.hpp"
#include "cli/demo/DemoDates.hpp"
#include "cli/demo/DemoService.hpp"
#include "cli/demo/DemoTileService.hpp"
#include "support/LoopbackServer.hpp"

namespace {

using namespace std::chrono;

constexpr sys_days kToday = sys_days{year(2026) / December / 13};

TEST(DemoDatesTest, EveryFormOfDateMovesByTheSameDays) {
    // The earliest date (20 May 2014) becomes today; the others keep their distance to it.
    const std::string recorded =
        "<A t=\"2014-05-20 18:30:00+00\" b=\"05/20/2014 10:16:00 PM\" c=\"20140521185900\">"
        "<T>May 20, 2014 07:17 UTC</T><V>Aug 10, 2014 12:00 PM ET</V><I>2014-05-21T18:00:00+00:00</I>"
        "<N>AL012014</N><M>2014</M><Z>12345678901234</Z></A>";
    const std::string moved =
        "<A t=\"2026-12-13 18:30:00+00\" b=\"12/13/2026 10:16:00 PM\" c=\"20261214185900\">"
        "<T>Dec 13, 2026 07:17 UTC</T><V>Mar 5, 2027 12:00 PM ET</V><I>2026-12-14T18:00:00+00:00</I>"
        "<N>AL012014</N><M>2014</M><Z>12345678901234</Z></A>";
    EXPECT_EQ(demo::moveDatesToDay(recorded, kToday), moved);

    const std::pair<std::string, std::string> unchanged[] = {
        {"no dates at all: 1234 56", "no dates at all"},
        {"<x>2014-13-40 and 99/99/2014</x>", "impossible dates"},
        {"", "empty"},
    };
    for (const auto& [text, why] : unchanged) EXPECT_EQ(demo::moveDatesToDay(text, kToday), text) << why;
}

TEST(DemoDatesTest, FeatureDocumentsAreServedAsOfTheServicesDay) {
    demo::DemoService service(STATION_DEMO_DIR);
    demo::DemoTileService::install(service, [] { return system_clock::time_point(kToday) + hours(15); });
    ASSERT_TRUE(service.start());
    auto client = testing_support::loopbackClient(service.port());
    // Storm cells and aviation reports (METARs, SIGMETs).
    for (const char* layer : {"0144", "0163", "0133", "0134"}) {
        const auto reply = client.Get(std::string("/tilesvc/tile/") + layer + "/1/0/0/0/0.png");
        ASSERT_TRUE(reply) << layer;
        EXPECT_EQ(reply->status, 200) << layer;
        EXPECT_EQ(reply->body.find("2014"), std::string::npos) << layer << " still shows a date of 2014";
        const bool today = reply->body.find("2026-12-13") != std::string::npos ||
                           reply->body.find("12/13/2026") != std::string::npos ||
                           reply->body.find("20261213") != std::string::npos;
        EXPECT_TRUE(today) << layer << " shows no date of today";
    }
    service.stop();
}

}  // namespace
