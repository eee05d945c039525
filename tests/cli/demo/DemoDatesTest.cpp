/*
 * Checks how recorded demo documents are re-dated so that they look current, first on plain
 * strings and then through the running HTTP service. One function moves the earliest date of a
 * text to a given day; the other moves observations as late as possible without passing a given
 * moment. Both shift all dates of a text by the same number of days and leave times of day alone.
 * The service tests set a virtual clock before the service starts, so the expected dates are
 * fixed.
 */
#include <fstream>
#include <regex>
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
    // 10 August is 82 days after 20 May, and 82 days after 13 December 2026 is 5 March 2027. The
    // storm number AL012014, the bare year and the 14 digits stay, the last because 56 cannot be a
    // month.
    const std::string moved =
        "<A t=\"2026-12-13 18:30:00+00\" b=\"12/13/2026 10:16:00 PM\" c=\"20261214185900\">"
        "<T>Dec 13, 2026 07:17 UTC</T><V>Mar 5, 2027 12:00 PM ET</V><I>2026-12-14T18:00:00+00:00</I>"
        "<N>AL012014</N><M>2014</M><Z>12345678901234</Z></A>";
    EXPECT_EQ(demo::moveDatesToDay(recorded, kToday), moved);

    // Text without a possible date comes back unchanged, impossible dates included, so nothing is
    // rolled over into a neighbouring month.
    const std::pair<std::string, std::string> unchanged[] = {
        {"no dates at all: 1234 56", "no dates at all"},
        {"<x>2014-13-40 and 99/99/2014</x>", "impossible dates"},
        {"", "empty"},
    };
    for (const auto& [text, why] : unchanged) EXPECT_EQ(demo::moveDatesToDay(text, kToday), text) << why;
}

TEST(DemoDatesTest, ObservationsMoveToTheLastDayThatLeavesThemAllInThePast) {
    struct Case {
        const char* recorded;
        sys_seconds now;
        const char* moved;
        const char* why;
    };
    const sys_days dec16 = sys_days{year(2026) / December / 16};
    // The latest observation decides. At 07:13 on the 16th, 21:57 that day is still to come, so
    // all move to the 15th; at exactly 21:57 the 16th is allowed. An earlier date keeps its
    // distance: 1 May is 19 days before 20 May and lands on 26 November, 19 days before 15
    // December. A date without a time counts as late as its day can be, so even at 23:00 it goes
    // to the day before.
    const Case cases[] = {
        {"<T>2014-05-20 18:41:00+00</T><T>2014-05-20 21:57:00+00</T>", dec16 + hours(7) + minutes(13),
         "<T>2026-12-15 18:41:00+00</T><T>2026-12-15 21:57:00+00</T>", "the evening's cells, early next morning"},
        {"<T>2014-05-20 18:41:00+00</T><T>2014-05-20 21:57:00+00</T>", dec16 + hours(21) + minutes(57),
         "<T>2026-12-16 18:41:00+00</T><T>2026-12-16 21:57:00+00</T>", "the latest at the very moment"},
        {"<I>2014-05-20T18:52:00+00:00</I><C>20140519185900</C>", dec16 + hours(18) + minutes(51),
         "<I>2026-12-15T18:52:00+00:00</I><C>20261214185900</C>", "ISO and compact forms, a minute early"},
        {"<A>05/20/2014 10:16:00 PM</A>", dec16 + hours(21), "<A>12/15/2026 10:16:00 PM</A>", "PM is after 21:00"},
        {"<A>05/20/2014 10:16:00 AM</A>", dec16 + hours(21), "<A>12/16/2026 10:16:00 AM</A>", "AM is before it"},
        {"<D>May 01, 2014</D><D>May 20, 2014</D>", dec16 + hours(23), "<D>Nov 26, 2026</D><D>Dec 15, 2026</D>",
         "a date without its time may be any time of it"},
        {"no dates at all: 1234 56", dec16, "no dates at all: 1234 56", "nothing to move"},
    };
    for (const auto& c : cases) EXPECT_EQ(demo::moveDatesBefore(c.recorded, c.now), c.moved) << c.why;
}

// The storm-cell feed served at 07:13 shows no cell of the evening to come, whatever the
// recorded document's times of day.
TEST(DemoDatesTest, ObservedFeatureDocumentsHoldNoTimeAfterTheServicesClock) {
    const auto now = system_clock::time_point(sys_days{year(2026) / December / 16}) + hours(7) + minutes(13);
    demo::DemoService service(STATION_DEMO_DIR);
    service.setClock(std::make_shared<platform::VirtualClock>(now));
    demo::DemoTileService::install(service);
    ASSERT_TRUE(service.start());
    auto client = testing_support::loopbackClient(service.port());
    const auto reply = client.Get("/tilesvc/tile/0144/1/0/0/0/0.png");
    ASSERT_TRUE(reply);
    ASSERT_EQ(reply->status, 200);
    // The expression is a named object because the iterator keeps a pointer to it and must not
    // outlive it; the same holds for the reply's body.
    const std::regex validTime("<VALID_TIME>([^<]+)</VALID_TIME>");
    int cells = 0;
    for (std::sregex_iterator it(reply->body.begin(), reply->body.end(), validTime), end; it != end; ++it, ++cells)
        EXPECT_LE((*it)[1].str(), "2026-12-16 07:13:00+00") << "a storm cell dated after the service's clock";
    // Without a minimum count, a document in which nothing matched would pass the loop above
    // unnoticed.
    EXPECT_GT(cells, 10);
    service.stop();
}

TEST(DemoDatesTest, FeatureDocumentsAreServedAsOfTheServicesDay) {
    demo::DemoService service(STATION_DEMO_DIR);
    service.setClock(std::make_shared<platform::VirtualClock>(system_clock::time_point(kToday) + hours(15)));
    demo::DemoTileService::install(service);
    ASSERT_TRUE(service.start());
    auto client = testing_support::loopbackClient(service.port());
    // Storm cells and aviation reports (METARs, SIGMETs). Observations recorded later in the
    // day than the service's 15:00 are served as of the day before.
    const std::pair<const char*, bool> layers[] = {{"0144", true}, {"0163", true}, {"0133", true}, {"0134", false}};
    for (const auto& [layer, observed] : layers) {
        const auto reply = client.Get(std::string("/tilesvc/tile/") + layer + "/1/0/0/0/0.png");
        ASSERT_TRUE(reply) << layer;
        EXPECT_EQ(reply->status, 200) << layer;
        // Stricter than looking for old dates: the digits 2014 may not occur anywhere in the
        // reply, so a form of date that was missed shows up too.
        EXPECT_EQ(reply->body.find("2014"), std::string::npos) << layer << " still shows a date of 2014";
        // The layers write their dates in different forms, so one match in any of the three is
        // enough.
        auto shows = [&](const char* iso, const char* us, const char* compact) {
            return reply->body.find(iso) != std::string::npos || reply->body.find(us) != std::string::npos ||
                   reply->body.find(compact) != std::string::npos;
        };
        const bool today = shows("2026-12-13", "12/13/2026", "20261213");
        const bool yesterday = shows("2026-12-12", "12/12/2026", "20261212");
        EXPECT_TRUE(today || (observed && yesterday)) << layer << " shows no date of today";
    }
    service.stop();
}

}  // namespace
