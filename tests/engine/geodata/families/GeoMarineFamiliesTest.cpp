/*
 * Reads buoys, tide stations, marine zones and radar sites from fixture documents and checks the
 * resulting objects and their callout text. An overlay's type picks a family from the table, the
 * family creates a manager, and the manager parses the document into the objects it holds. The
 * forecast tests work on single zone objects instead, which fetch their text over HTTP from a
 * loopback server or the demo service. Expected times depend on the time zone, so the fixtures fix
 * it for the length of a test.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "StationPaths.hpp"
#include "cli/demo/DemoService.hpp"
#include "cli/demo/DemoWeatherDataService.hpp"
#include "engine/foundation/layers/KZJOverlay.hpp"
#include "engine/foundation/localization/KZJLocalization.hpp"
#include "engine/geodata/families/GeoBuoyObject.hpp"
#include "engine/geodata/families/GeoCalloutFormat.hpp"
#include "engine/geodata/families/GeoMarineForecastObject.hpp"
#include "engine/geodata/families/GeoRadarObject.hpp"
#include "engine/geodata/families/GeoTideObject.hpp"
#include "engine/geodata/managers/GeoFamilyTable.hpp"
#include "engine/geodata/managers/GeoMarineManagers.hpp"
#include "engine/geodata/objects/GeoObject.hpp"
#include "platform/foundation/Log.hpp"
#include "platform/net/HttpClient.hpp"
#include "support/LoopbackServer.hpp"
#include "support/MainLoopTest.hpp"
#include "support/TimeZoneScope.hpp"

namespace {

using namespace engine;

std::string marineFixture(const std::string& name) {
    return testing_support::readFile(testing_support::fixturePath("engine/geodata/" + name));
}

// An empty dataType leaves the overlay without any provider configuration, rather than with an
// empty parameter. The marine zone test relies on that as one of its two refused cases.
std::shared_ptr<KZJOverlay> overlayOfType(std::int32_t type, const std::string& dataType = {}) {
    auto overlay = std::make_shared<KZJOverlay>();
    overlay->setOverlayID(type);
    overlay->setName("Overlay " + std::to_string(type));
    if (!dataType.empty()) {
        auto config = std::make_shared<DataProviderConfiguration>();
        config->parameters()["dataType"] = dataType;
        overlay->setDataProviderConfig(config);
    }
    return overlay;
}

// A point family's objects in document order (objects that compare equal are inserted
// before each other, so the managers hold them reversed).
template <typename Object>
std::vector<std::shared_ptr<Object>> objectsOf(const KZJGeoObjectManager& manager) {
    std::vector<std::shared_ptr<Object>> out;
    // Inserting at the front turns the manager's order round. An object of another class becomes a
    // null entry instead of being dropped, so it still counts in the size checks.
    for (const auto& object : manager.geoObjects()) out.insert(out.begin(), std::dynamic_pointer_cast<Object>(object));
    return out;
}

// Goes straight to the family's create function and returns null for a type without a family, so
// the tests assert the result before using it. createGeoObjectManager, used further down, reports
// an error instead.
std::shared_ptr<KZJGeoObjectManager> managerFor(std::int32_t type, const std::string& dataType = {}) {
    const GeoFamily* family = geoFamilyForDataType(type);
    return family ? family->create(overlayOfType(type, dataType)) : nullptr;
}

class GeoMarineTest : public testing::Test {
protected:
    // The buoy time is expected as "06:50PM UTC", which would change with the zone of the machine
    // running the test.
    testing_support::TimeZoneScope utc_{"UTC"};
};

TEST_F(GeoMarineTest, BuoyReadingsFollowTheUsersUnits) {
    auto manager = managerFor(18);
    ASSERT_TRUE(manager);
    EXPECT_EQ(manager->mutex().name(), "Buoy Object Manager.mutex");
    EXPECT_TRUE(manager->parseData(marineFixture("buoys.gml")).ok());
    auto buoys = objectsOf<GeoBuoyObject>(*manager);
    ASSERT_EQ(buoys.size(), 2u);
    const GeoBuoyObject& boston = *buoys[0];
    EXPECT_EQ(boston.buoyID(), "44013");
    EXPECT_EQ(boston.buoyStatus(), 1);
    EXPECT_EQ(buoys[1]->buoyStatus(), 0);
    // The point property gives the position; LATITUDE / LONGITUDE of a buoy are not read.
    EXPECT_FLOAT_EQ(boston.geoY(), 41.5f);
    EXPECT_FLOAT_EQ(boston.geoX(), -70.25f);

    const std::string mph = KZJLocalization::localizedString("mph_sign");
    const std::string north = KZJLocalization::localizedString("wind_direction_n");
    const std::string west = KZJLocalization::localizedString("wind_direction_w");
    // The five numbers choose units separately, and all zeros give °F, mph, feet, inches of
    // mercury and miles. A reading without a value shows "N/A" in its usual place, so the rows
    // keep their positions.
    auto imperial = GeoCalloutFormat::buoyRows(boston, {0, 0, 0, 0, 0});
    EXPECT_EQ(imperial.name, "Name: Boston 16 NM East of Boston");
    EXPECT_EQ(imperial.time, "Time: May 20 06:50PM UTC");
    ASSERT_EQ(imperial.rows.size(), 6u);
    EXPECT_EQ(imperial.rows[0], std::make_pair(std::string("Air Temp: 45.0°F"), "Wind: N/A 11" + mph));
    EXPECT_EQ(imperial.rows[1], std::make_pair(std::string("Feels Like: N/A"), "Wind Gusts: 16" + mph));
    EXPECT_EQ(imperial.rows[2], std::make_pair(std::string("Dew Point: 40.5°F"), std::string("Wave Height: 6.6ft")));
    EXPECT_EQ(imperial.rows[3], std::make_pair(std::string("Humidity: N/A"), std::string("Dom Wave Period: 9s")));
    EXPECT_EQ(imperial.rows[4], std::make_pair(std::string("Water Temp: 50.0°F"), std::string("Pressure: 29.92\"")));
    // The sign of the longitude moves into the letter: -70.25 is shown as 70.25 with the west
    // letter.
    EXPECT_EQ(imperial.rows[5],
              std::make_pair(std::string("Visibility: 10.0mi"), "Lat/Long: 41.50" + north + " 70.25" + west));

    // The same readings in other units: 45.0°F is (45 - 32) * 5 / 9 = 7.2°C, 10 miles are 16.1 km,
    // and 2.0 m is the wave height shown above as 6.6ft.
    auto metric = GeoCalloutFormat::buoyRows(boston, {1, 1, 1, 1, 1});
    EXPECT_EQ(metric.rows[0].first, "Air Temp: 7.2°C");
    EXPECT_EQ(metric.rows[2].second, "Wave Height: 2.0m");
    EXPECT_EQ(metric.rows[4].second, "Pressure: 1013mb");
    EXPECT_EQ(metric.rows[5].first, "Visibility: 16.1km");
    // Ten miles divided by 1.151 give 8.7 nautical miles. Two of the selectors are 2 here, so this
    // check does not tell which of them governs visibility.
    EXPECT_EQ(GeoCalloutFormat::buoyRows(boston, {0, 2, 0, 2, 0}).rows[5].first, "Visibility: 8.7nmi");
    // A longitude of 0 carries no letter.
    EXPECT_EQ(GeoCalloutFormat::buoyRows(*buoys[1], {}).rows[5].second, "Lat/Long: 37.75" + north + " 0.00");

    // copy() returns the base type, hence the cast. The pressure is kept as the text that was
    // read, "1013.25"; rounding and conversion happen only when the rows are formatted.
    auto copy = std::dynamic_pointer_cast<GeoBuoyObject>(boston.copy());
    EXPECT_EQ(copy->pressure(), "1013.25");
    EXPECT_EQ(copy->buoyStatus(), 1);
}

TEST_F(GeoMarineTest, TidesComeInCompleteNumberedTriples) {
    auto manager = managerFor(20);
    ASSERT_TRUE(manager);
    EXPECT_TRUE(manager->parseData(marineFixture("tides.gml")).ok());
    auto stations = objectsOf<GeoTideObject>(*manager);
    ASSERT_EQ(stations.size(), 2u);
    const GeoTideObject& honolulu = *stations[0];
    EXPECT_EQ(honolulu.name(), "Honolulu");
    EXPECT_EQ(honolulu.siteId(), "1612340");
    // TIME_1 and TYPE_1 without HEIGHT_1 make no second tide.
    ASSERT_EQ(honolulu.tides().size(), 1u);
    EXPECT_EQ(honolulu.tides()[0], (GeoTideObject::Tide{"May 20, 2014 04:12 UTC", "High", "3.5"}));
    EXPECT_FLOAT_EQ(honolulu.geoY(), 21.3f);
    // Tides numbered from 1 are never read.
    EXPECT_TRUE(stations[1]->tides().empty());

    // Unit 0 keeps feet and unit 1 converts: 3.5 * 0.3048 = 1.07, shown as 1.1 m. An unknown unit
    // gives an empty string.
    EXPECT_EQ(GeoCalloutFormat::tideHeight("3.5", 0), "3.5 ft");
    EXPECT_EQ(GeoCalloutFormat::tideHeight("3.5", 1), "1.1 m");
    EXPECT_EQ(GeoCalloutFormat::tideHeight("3.5", 7), "");
    // A negative value takes the second letter and loses its sign, with two decimals kept.
    EXPECT_EQ(GeoCalloutFormat::formatMapCoordinates(-157.9f, "N", "W"), "157.90W");
    // Text that does not parse as a date is handed back unchanged, so the callout still has
    // something to show.
    EXPECT_EQ(GeoCalloutFormat::reformatTideDate("not a date"), "not a date");
}

TEST_F(GeoMarineTest, MarineZonesReadTheirRingAndOutline) {
    // For this type the overlay's dataType decides which class the manager creates: "Coastal"
    // here, "Offshore" further down.
    auto coastal = managerFor(19, "Coastal");
    ASSERT_TRUE(coastal);
    EXPECT_EQ(coastal->mutex().name(), "Marine forecast object Manager.mutex");
    EXPECT_TRUE(coastal->parseData(marineFixture("marine_zones.gml")).ok());
    // Area families keep document order.
    std::vector<std::shared_ptr<GeoMarineForecastBaseObject>> zones;
    for (const auto& object : coastal->geoObjects())
        zones.push_back(std::dynamic_pointer_cast<GeoMarineForecastBaseObject>(object));
    ASSERT_EQ(zones.size(), 2u);
    EXPECT_STREQ(zones[0]->className(), "GeoMarineForecastCoastalObject");
    EXPECT_EQ(zones[0]->ugCode(), "ANZ230");
    // The trailing blank adds no vertex at (0, 0).
    ASSERT_EQ(zones[0]->areaPoints().size(), 6u);
    // Compared with a tolerance because the coordinates are decimal fractions that binary floating
    // point cannot hold exactly.
    EXPECT_NEAR(zones[0]->areaPoints()[1].longitude, -70.8, 1e-5);
    EXPECT_NEAR(zones[0]->areaPoints()[1].latitude, 42.3, 1e-5);
    // The ring comes back to its first vertex in the middle: a separator there, first and
    // last vertices left out.
    const auto& line = zones[0]->linePoints();
    // Of the six vertices, those at indices 1 to 4 remain. The one at index 3, where the ring
    // returns to its start, has become the separator and is therefore line[2].
    ASSERT_EQ(line.size(), 4u);
    EXPECT_TRUE(KZJAreaObject::isSeparator(line[2]));
    ASSERT_TRUE(zones[0]->bottomRightBoundingPoint());
    // An empty "ts" splits at blanks.
    EXPECT_EQ(zones[1]->areaPoints().size(), 3u);
    EXPECT_TRUE(zones[1]->linePoints().empty());

    auto offshore = managerFor(19, "Offshore");
    ASSERT_TRUE(offshore);
    // Asking for a parser object shows the chosen class without parsing a document.
    EXPECT_STREQ(offshore->createParserObject()->className(), "GeoMarineForecastOffshoreObject");

    // The first value differs from the accepted "Coastal" only in case, so the match is
    // case-sensitive. The second gives an overlay with no provider configuration. Both must end in
    // the same error.
    for (const std::string& dataType : {std::string("coastal"), std::string()}) {
        const auto refused = createGeoObjectManager(overlayOfType(19, dataType));
        ASSERT_FALSE(refused) << dataType;
        EXPECT_EQ(refused.error().description,
                  "GeoMarineForecastObjectManager: DataProvider config for MarineForecast overlay should have defined "
                  "dataType param.");
    }
}

// Answers forecast requests with whatever reply_ and status_ hold when the request arrives, so a
// test can change them between two requests of one zone. The tests read the zone straight after
// requestDetailedText, which returns once the exchange is over.
class MarineForecastRequestTest : public testing::Test {
protected:
    void SetUp() override {
        // The handler runs on a thread of the server, which is why the counter and the status are
        // atomic. The plain strings are touched by the test only while no request is under way.
        server_.server.Get(R"(/Marine/Forecast/(.*))", [this](const httplib::Request& request, httplib::Response& res) {
            ++requests_;
            // The target is the path as sent, still percent-encoded; the decoded path would hide
            // whether the zone code had been escaped.
            lastPath_ = request.target;
            res.status = status_;
            res.set_content(reply_, "text/xml");
        });
        server_.start();
    }
    std::string serviceURL() const { return server_.baseUrl() + "/Marine/Forecast/"; }

    // A zone away from UTC, so that an expiry wrongly read as local time would be off by hours and
    // fail the comparison.
    testing_support::TimeZoneScope zone_{"America/New_York"};
    testing_support::LoopbackServer server_;
    std::string reply_;
    std::atomic<int> status_{200};
    std::atomic<int> requests_{0};
    std::string lastPath_;
    platform::net::HttpClient http_{nullptr};
};

TEST_F(MarineForecastRequestTest, ThreeForecastsJoinedWithTheLatestExpiry) {
    // The middle forecast expires last, so neither the first nor the last expiry would pass for
    // the latest. The element without text has a much later date, and must add neither a part to
    // the text nor its expiry.
    reply_ =
        "<Marine><Forecast ExpireUtc=\"20140520120000\"><Text>Today: NE wind 10 kt.</Text></Forecast>"
        "<Forecast ExpireUtc=\"20140521000000\"><Text>Tonight: seas 2 ft.</Text></Forecast>"
        "<Empty ExpireUtc=\"20990101000000\"/>"
        "<Forecast ExpireUtc=\"20140520180000\"><Text>Wed: rain.</Text></Forecast></Marine>";
    GeoMarineForecastCoastalObject zone;
    zone.setUgCode("ANZ230");
    zone.requestDetailedText(serviceURL(), http_);
    EXPECT_EQ(zone.forecastText(), "Today: NE wind 10 kt.\n\n--\n\nTonight: seas 2 ft.\n\n--\n\nWed: rain.");
    ASSERT_TRUE(zone.forecastExpireDateTime());
    // "ExpireUtc" is read as UTC, whatever the device's zone.
    EXPECT_DOUBLE_EQ(platform::secondsSince1970(*zone.forecastExpireDateTime()), 1400630400);
    // The limit itself counts as expired: one second earlier the forecast still holds, at the
    // exact second a new one is needed.
    EXPECT_FALSE(zone.needsForecast(platform::dateFromSecondsSince1970(1400630399)));
    EXPECT_TRUE(zone.needsForecast(platform::dateFromSecondsSince1970(1400630400)));
}

TEST_F(MarineForecastRequestTest, CodesStayOnePathSegmentAndFailuresAreShown) {
    reply_ = "<Error><Message>Unknown zone</Message></Error>";
    GeoMarineForecastOffshoreObject zone;
    // Unescaped, the slash would start a new path segment and the question mark a query. Escaped
    // as %2F, %20 and %3F, the whole code stays one segment.
    zone.setUgCode("../ANZ 231?x");
    zone.requestDetailedText(serviceURL(), http_);
    EXPECT_EQ(lastPath_, "/Marine/Forecast/..%2FANZ%20231%3Fx");
    // The message of an error reply takes the place of the forecast, and no expiry is set.
    EXPECT_EQ(zone.forecastText(), "Unknown zone");
    EXPECT_FALSE(zone.forecastExpireDateTime());

    // A reply of another kind changes nothing; without a code nothing is asked.
    reply_ = "<html><body>maintenance</body></html>";
    zone.requestDetailedText(serviceURL(), http_);
    EXPECT_EQ(zone.forecastText(), "Unknown zone");
    GeoMarineForecastOffshoreObject nameless;
    // Counted before the call, because the two requests above have already raised the number.
    const int before = requests_;
    nameless.requestDetailedText(serviceURL(), http_);
    EXPECT_EQ(requests_, before);
    EXPECT_FALSE(nameless.forecastText());

    // Nothing listens on this port, so the connection fails. Unlike the unrelated reply above,
    // that does replace the text already held.
    zone.requestDetailedText("http://127.0.0.1:" + std::to_string(testing_support::unusedLoopbackPort()) + "/", http_);
    EXPECT_EQ(zone.forecastText(), GeoMarineForecastBaseObject::kReceiveErrorText);
}

TEST_F(MarineForecastRequestTest, AnErrorStatusIsAFailureWhateverItsBody) {
    reply_ = "<Marine><Forecast ExpireUtc=\"20140520120000\"><Text>Today: NE wind 10 kt.</Text></Forecast></Marine>";
    // The body is a valid forecast, which proves that the status is looked at first: neither its
    // text nor its expiry may reach the zone.
    status_ = 503;
    GeoMarineForecastCoastalObject zone;
    zone.setUgCode("ANZ230");
    zone.requestDetailedText(serviceURL(), http_);
    EXPECT_EQ(zone.forecastText(), GeoMarineForecastBaseObject::kReceiveErrorText);
    EXPECT_FALSE(zone.forecastExpireDateTime());
}

// Runs the real request against the demo service over HTTP, so the replies that service makes up
// must be in the form the zone reads.
TEST(MarineForecastDemoTest, TheDemoServiceForecastsEveryZone) {
    demo::DemoService service(STATION_DEMO_DIR);
    demo::DemoWeatherDataService::install(service);
    ASSERT_TRUE(service.start());
    platform::net::HttpClient http(nullptr);
    // The doubled slash is part of the address under test; the demo service has to answer it as
    // written.
    const std::string marine = demo::DemoWeatherDataService::servicesURL(service) + "/200904-01//Marine/Forecast/";
    GeoMarineForecastCoastalObject zone;
    zone.setUgCode("ANZ230");
    zone.requestDetailedText(marine, http);
    ASSERT_TRUE(zone.forecastText());
    // rfind with position 0 can match only at the start, which makes this a test for the prefix.
    EXPECT_EQ(zone.forecastText()->rfind("Today: ", 0), 0u) << *zone.forecastText();
    EXPECT_NE(zone.forecastText()->find("\n\n--\n\nTomorrow: "), std::string::npos);
    ASSERT_TRUE(zone.forecastExpireDateTime());
    // The expiry is expected 18 hours from now, with two minutes allowed for the time between the
    // reply and this check.
    EXPECT_NEAR(platform::secondsSince1970(*zone.forecastExpireDateTime()) -
                    platform::secondsSince1970(std::chrono::system_clock::now()),
                18 * 3600, 120);
    // The zone already holds a forecast, so this also shows that an error message replaces it.
    zone.setUgCode("nowhere");
    zone.requestDetailedText(marine, http);
    EXPECT_EQ(zone.forecastText(), "Unknown marine zone");
    service.stop();
}

TEST_F(GeoMarineTest, RadarSitesReadTypeAndState) {
    auto manager = managerFor(26);
    ASSERT_TRUE(manager);
    EXPECT_EQ(manager->mutex().name(), "Live Radar Object Manager.mutex");
    EXPECT_TRUE(manager->parseData(marineFixture("radar_sites.gml")).ok());
    // Taken in the manager's own order, not through objectsOf, since the sorting is what is being
    // checked.
    GeoObjectList sorted = manager->geoObjects();
    std::vector<std::shared_ptr<GeoRadarObject>> sites;
    for (const auto& object : sorted) sites.push_back(std::dynamic_pointer_cast<GeoRadarObject>(object));
    ASSERT_EQ(sites.size(), 4u);
    // Sorted by type, then state.
    EXPECT_EQ(sites[0]->radarID(), "radar_kilx");
    EXPECT_EQ(sites[1]->radarSite(), "KLSX");
    EXPECT_EQ(sites[1]->radarState(), GeoRadarObject::kOutOfService);
    EXPECT_EQ(sites[2]->radarType(), GeoRadarObject::kTDWR);
    EXPECT_EQ(sites[3]->radarType(), GeoRadarObject::kOtherType);
    EXPECT_EQ(sites[3]->radarState(), GeoRadarObject::kUnknownState);
    EXPECT_FLOAT_EQ(sites[0]->geoY(), 40.15f);
    EXPECT_EQ(sites[0]->overlay()->getDataType(), 26);

    // The type gives the start of the name, and "Disabled" is added for a site out of service. A
    // type or state without a picture gives an empty name.
    EXPECT_EQ(GeoRadarObject::iconName(GeoRadarObject::kNexrad, GeoRadarObject::kOutOfService),
              "NEXRADDisabled_radar_icon.png");
    EXPECT_EQ(GeoRadarObject::iconName(GeoRadarObject::kCanadian, GeoRadarObject::kOperational),
              "Canada_radar_icon.png");
    EXPECT_EQ(GeoRadarObject::iconName(GeoRadarObject::kOtherType, GeoRadarObject::kOperational), "");
    EXPECT_EQ(GeoRadarObject::iconName(GeoRadarObject::kTDWR, GeoRadarObject::kUnknownState), "");
}

}  // namespace
