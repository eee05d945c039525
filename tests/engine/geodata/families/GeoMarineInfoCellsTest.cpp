// The callout rows of buoys, tide stations and marine zones.
#include "engine/geodata/families/GeoMarineInfoCells.hpp"

#include <gtest/gtest.h>

#include <atomic>

#include "engine/foundation/layers/KZJOverlay.hpp"
#include "engine/foundation/settings/KZJSettings.hpp"
#include "engine/geodata/callouts/CalloutsConstants.hpp"
#include "engine/geodata/callouts/KZJCustomBackgroundButton.hpp"
#include "engine/geodata/drawing/GeoObjectsDrawer.hpp"
#include "engine/geodata/families/GeoBuoyObject.hpp"
#include "engine/geodata/families/GeoMarineForecastObject.hpp"
#include "engine/geodata/families/GeoTideObject.hpp"
#include "engine/geodata/managers/GeoFamilyTable.hpp"
#include "engine/geodata/managers/KZJGeoObjectManager.hpp"
#include "engine/geodata/objects/GeoCalloutSettings.hpp"
#include "platform/foundation/Date.hpp"
#include "platform/net/HttpClient.hpp"
#include "platform/ui/ActivityIndicatorView.hpp"
#include "platform/ui/Geometry.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/ScrollView.hpp"
#include "support/EngineServiceClient.hpp"
#include "support/LoopbackServer.hpp"
#include "support/MainLoopTest.hpp"
#include "support/TimeZoneScope.hpp"

namespace engine {
namespace {

// Expected positions are computed from the same constants table by key, so a changed margin or
// width does not need new numbers here.
double dimension(const char* key) {
    return CalloutsConstants::sharedCalloutsConstants().dimentionForKey(key);
}

// The objects of a fixture document, by the family of `type`.
GeoObjectList read(std::int32_t type, const std::string& fixture) {
    // The overlay needs no more than its type for the families read here. The list is returned by
    // value and holds shared pointers, so the objects outlive the manager, which goes away on
    // return.
    auto overlay = std::make_shared<KZJOverlay>();
    overlay->setOverlayID(type);
    auto manager = geoFamilyForDataType(type)->create(overlay);
    const std::string document = testing_support::readFile(testing_support::fixturePath("engine/geodata/" + fixture));
    EXPECT_TRUE(manager->parseData(document).ok());
    return manager->geoObjects();
}

// Looks at direct subviews only, in the order the cell holds them, and the index checks below
// depend on that order. The pointers belong to the cell, so it must outlive the result.
std::vector<const platform::ui::Label*> labels(const platform::ui::View& cell) {
    std::vector<const platform::ui::Label*> out;
    for (const auto& view : cell.subviews())
        if (auto* label = dynamic_cast<const platform::ui::Label*>(view.get())) out.push_back(label);
    return out;
}

// The base class supplies the main loop: runUntil waits for results that reach a cell later, and
// advance moves the clock.
class GeoMarineInfoCellsTest : public testing_support::MainLoopTest {
protected:
    testing_support::TimeZoneScope utc_{"UTC"};
};

TEST_F(GeoMarineInfoCellsTest, ABuoyRowGrowsWithItsName) {
    std::shared_ptr<GeoBuoyObject> boston;
    // Picked by ID instead of by position, because the order in the list is not the document's.
    for (const auto& object : read(18, "buoys.gml"))
        if (auto buoy = std::dynamic_pointer_cast<GeoBuoyObject>(object); buoy->buoyID() == "44013") boston = buoy;
    ASSERT_TRUE(boston);
    auto cell = GeoObjectInfoCell::create<GeoBuoyInfoCell>(boston, GeoCalloutUnits{});
    EXPECT_EQ(cell->headerForItemsCount(3), "Marine Observation");
    const auto rows = labels(*cell);
    // Name and time come first, then six rows of two labels: 2 + 6 * 2 = 14. Index 2 is therefore
    // the left label of the first row.
    ASSERT_EQ(rows.size(), 14u);
    EXPECT_EQ(rows[0]->text(), "Name: Boston 16 NM East of Boston");
    EXPECT_EQ(rows[2]->text(), "Air Temp: 45.0°F");
    const double m = dimension("GeoObjectInfoLabelMarginY");
    const double firstRow = rows[2]->frame().y();
    // The first row starts below the top margin, the name and the time, so its position depends on
    // how tall the name became.
    EXPECT_DOUBLE_EQ(firstRow, m + rows[0]->frame().height() + rows[1]->frame().height());
    EXPECT_DOUBLE_EQ(cell->frame().width(), dimension("kGeoObjectWideCellWidth"));
    EXPECT_DOUBLE_EQ(cell->frame().height(), rows.back()->frame().maxY() + m);

    // A name that wraps pushes every row down by its extra height.
    auto overlay = std::make_shared<KZJOverlay>();
    overlay->setOverlayID(18);
    auto manager = geoFamilyForDataType(18)->create(overlay);
    // This buoy has a name and no readings at all, which is why its wind label ends up as "Wind:
    // N/A N/A".
    const std::string longName =
        "<gml:collection><gml:featureMember><BUOY><NAME>Station with a very long name that runs on and on "
        "across the whole callout and further still</NAME></BUOY></gml:featureMember></gml:collection>";
    EXPECT_TRUE(manager->parseData(longName).ok());
    ASSERT_EQ(manager->geoObjects().size(), 1u);
    auto wrapped = GeoObjectInfoCell::create<GeoBuoyInfoCell>(manager->geoObjects()[0], GeoCalloutUnits{});
    const auto wrappedRows = labels(*wrapped);
    const double extra = wrappedRows[0]->frame().height() - rows[0]->frame().height();
    EXPECT_GT(extra, 0);
    // Only the name differs in height between the two cells, so the shift of the first row must
    // equal that difference exactly.
    EXPECT_DOUBLE_EQ(wrappedRows[2]->frame().y(), firstRow + extra);
    EXPECT_EQ(wrappedRows[3]->text(), "Wind: N/A N/A");
}

TEST_F(GeoMarineInfoCellsTest, ATideStationWithoutTidesSaysSo) {
    std::shared_ptr<GeoTideObject> honolulu, sanDiego;
    // Every station not called Honolulu lands in sanDiego, which works because the fixture holds
    // just two.
    for (const auto& object : read(20, "tides.gml")) {
        auto station = std::dynamic_pointer_cast<GeoTideObject>(object);
        (station->name() == "Honolulu" ? honolulu : sanDiego) = station;
    }
    // The second argument is the height unit; 1 selects metres, so the 3.5 feet of the fixture
    // appear as 1.1 m.
    auto cell = GeoObjectInfoCell::create<GeoTideInfoCell>(honolulu, 1);
    auto rows = labels(*cell);
    ASSERT_EQ(rows.size(), 7u);  // title, three heads, one tide
    // Only the start is compared, since the coordinates continue after it. Title and heads take
    // indices 0 to 3, so the cells of the tide begin at 4, with its height at 5 and its type at 6.
    EXPECT_EQ(rows[0]->text().rfind("Honolulu - 21.30", 0), 0u);
    EXPECT_EQ(rows[5]->text(), "1.1 m");
    EXPECT_EQ(rows[6]->text(), "High");
    const double h = dimension("GeoObjectCellLabelHeight"), my = dimension("GeoObjectMarginY");
    // Top margin, title, one line for the heads and one for the single tide, bottom margin. Each
    // further tide would make this sum different.
    EXPECT_DOUBLE_EQ(cell->frame().height(), my + rows[0]->frame().height() + 2 * h + my);

    auto empty = GeoObjectInfoCell::create<GeoTideInfoCell>(sanDiego, 0);
    rows = labels(*empty);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1]->text(), "No tide data available");
    const double g = rows[0]->frame().height(), t = rows[1]->frame().height();
    // Without tides the height no longer uses the label constant: it is two margins plus twice the
    // heights of the title and of the message.
    EXPECT_DOUBLE_EQ(empty->frame().height(), 2 * my + 2 * g + 2 * t);
}

TEST_F(GeoMarineInfoCellsTest, AForecastIsFetchedOnceUntilItExpires) {
    testing_support::LoopbackServer server;
    std::atomic<int> requests{0};
    // Set by the test and read by the server's thread when it builds a reply, hence atomic.
    std::atomic<long long> expiry{0};
    server.server.Get(R"(/Marine/Forecast/(.*))", [&](const httplib::Request&, httplib::Response& res) {
        ++requests;
        // The attribute is read as UTC, so it is written in UTC with a fixed locale, as fourteen
        // digits such as 20140521000000.
        const platform::DateFormatter utc("yyyyMMddHHmmss", "en_US_POSIX", platform::TimeZone::utc());
        res.set_content("<Marine><F ExpireUtc=\"" +
                            utc.format(platform::dateFromSecondsSince1970(static_cast<double>(expiry.load()))) +
                            "\"><T>Seas 2 to 4 ft.</T></F></Marine>",
                        "text/xml");
    });
    server.start();
    const std::string service = server.baseUrl() + "/Marine/Forecast/";
    const auto http = std::make_shared<platform::net::HttpClient>(nullptr);
    auto zone = std::make_shared<GeoMarineForecastCoastalObject>();
    zone->setUgCode("ANZ230");

    // Based on the platform clock, the one advance() moves. The cast drops the fraction of a
    // second, so the expiry is never more than 3600 seconds away and advance(3600) is sure to
    // reach it.
    expiry = static_cast<long long>(platform::secondsSince1970(platform::now())) + 3600;
    auto cell = GeoObjectInfoCell::create<GeoMarineForecastInfoCell>(zone, service, http);
    // The indicator runs from creation until the forecast has arrived, so its stopping serves as
    // the sign that the text can be read.
    EXPECT_TRUE(cell->activityIndicator()->isAnimating());
    ASSERT_TRUE(runUntil([&] { return !cell->activityIndicator()->isAnimating(); }));
    EXPECT_EQ(cell->detailLabel()->text(), "Seas 2 to 4 ft.");
    EXPECT_EQ(requests, 1);
    // The scrolled area is as tall as the text, which lets a forecast longer than the cell be
    // scrolled to its end.
    EXPECT_EQ(cell->scrollView()->contentSize().height, cell->detailLabel()->frame().height());

    // A new cell for the same zone. The forecast is kept by the zone and not by the cell, so the
    // request count stays at 1.
    auto second = GeoObjectInfoCell::create<GeoMarineForecastInfoCell>(zone, service, http);
    ASSERT_TRUE(runUntil([&] { return !second->activityIndicator()->isAnimating(); }));
    EXPECT_EQ(second->detailLabel()->text(), "Seas 2 to 4 ft.");
    EXPECT_EQ(requests, 1);

    advance(3600);  // the forecast expires
    auto third = GeoObjectInfoCell::create<GeoMarineForecastInfoCell>(zone, service, http);
    ASSERT_TRUE(runUntil([&] { return !third->activityIndicator()->isAnimating(); }));
    // The server still sends the old expiry, but only the count matters here: an expired forecast
    // leads to one new request.
    EXPECT_EQ(requests, 2);

    // A zone without a code asks nothing and has nothing to show.
    auto nameless = GeoObjectInfoCell::create<GeoMarineForecastInfoCell>(
        std::make_shared<GeoMarineForecastOffshoreObject>(), service, http);
    ASSERT_TRUE(runUntil([&] { return !nameless->activityIndicator()->isAnimating(); }));
    EXPECT_EQ(nameless->detailLabel()->text(), GeoMarineForecastInfoCell::kNoForecastText);
    EXPECT_EQ(requests, 2);
    // Stopped while the counter and the expiry still exist, since the handler uses both by
    // reference.
    server.stop();
}

// Each engine's service knows its own client (a session cookie of that engine's client
// only): a forecast asked on another client, the process's say, is refused.
TEST_F(GeoMarineInfoCellsTest, EachEngineAsksItsOwnMarineServiceOnItsOwnClient) {
    testing_support::LoopbackServer server;
    server.server.Get(R"(/200904-01/(\w+)/Marine/Forecast/(.*))",
                      [](const httplib::Request& req, httplib::Response& res) {
                          // The first group of the path is the service name, and the cookie must
                          // carry that same name. A client bound to "east" is therefore refused by
                          // "west".
                          const std::string service = req.matches[1];
                          if (req.get_header_value("Cookie") != "engine=" + service) {
                              res.status = 403;
                              res.set_content("<Marine><F><T>Not yours</T></F></Marine>", "text/xml");
                              return;
                          }
                          res.set_content("<Marine><F><T>Seas for " + service + "</T></F></Marine>", "text/xml");
                      });
    server.start();
    for (const char* service : {"east", "west"}) {
        // Fresh settings and a fresh drawer for each service, so nothing of the first binding, its
        // cookie included, can help the second.
        KZJSettings settings;
        GeoObjectsDrawer drawer;
        ASSERT_TRUE(testing_support::bindDrawerToService(settings, drawer, server.baseUrl(), service));
        auto zone = std::make_shared<GeoMarineForecastCoastalObject>();
        zone->setUgCode("ANZ230");
        // The cell is made from the drawer's callout settings and not from an address and a client
        // passed by hand. They are its only way to the right service and client, which is the link
        // under test.
        auto cell = std::dynamic_pointer_cast<GeoMarineForecastInfoCell>(
            zone->createCalloutViewCell(drawer.calloutSettingsFor(*zone)));
        ASSERT_TRUE(cell);
        ASSERT_TRUE(runUntil([&] { return !cell->activityIndicator()->isAnimating(); }));
        EXPECT_EQ(cell->detailLabel()->text(), std::string("Seas for ") + service);
    }
    server.stop();
}

TEST_F(GeoMarineInfoCellsTest, BackgroundButtonStretchesBetweenItsCaps) {
    // The first image is for the normal state, the second for both the highlighted and the
    // selected state.
    KZJCustomBackgroundButton button({0, 0, 120, 40}, "MapIcon_Buoy.png", "MapIcon_Tides.png", {});
    auto normal = button.backgroundImageForState(platform::ui::ControlStateNormal);
    ASSERT_TRUE(normal);
    // 22 x 22 points: a 10-point left cap and an 11-point top cap, one column and row between.
    EXPECT_EQ(normal->capInsets(), (platform::ui::EdgeInsets{11, 10, 10, 11}));
    EXPECT_TRUE(button.backgroundImageForState(platform::ui::ControlStateHighlighted));
    EXPECT_EQ(button.backgroundImageForState(platform::ui::ControlStateHighlighted),
              button.backgroundImageForState(platform::ui::ControlStateSelected));
    EXPECT_FALSE(button.adjustsImageWhenHighlighted());
    // An image that cannot be found gives an empty result instead of a background of no size.
    EXPECT_FALSE(KZJCustomBackgroundButton::stretchableBackground("no_such_image.png", {}));
}

}  // namespace
}  // namespace engine
