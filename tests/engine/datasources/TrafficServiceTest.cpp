/*
 * Runs the Inrix traffic provider, and the route data source that sits on it, against HTTP servers
 * on loopback. One fixture talks to the demo traffic service and checks the URLs, the tile
 * parameters and what becomes of refusals; the other scripts the gateway's replies and counts its
 * requests, so that expiry, waiting threads, error statuses and server paths can be arranged
 * exactly. In both, the first call that needs a token makes the provider register a device and
 * then authorize, which yields the token and the server paths that URLs are built from. Settings
 * are parsed and published before a provider is made over them, and the provider is released
 * before its server stops.
 */
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

#include "StationPaths.hpp"
#include "cli/demo/DemoService.hpp"
#include "cli/demo/DemoTrafficService.hpp"
#include "engine/connectivity/KZJConnectionManager.hpp"
#include "engine/datasources/KZJInrixDataProvider.hpp"
#include "engine/datasources/KZJInrixRouteDataSource.hpp"
#include "engine/foundation/geometry/KZJTilePosition.hpp"
#include "engine/foundation/layers/KZJOverlay.hpp"
#include "engine/foundation/settings/KZJSettings.hpp"
#include "engine/foundation/util/KZJConstants.hpp"
#include "platform/foundation/Date.hpp"
#include "platform/foundation/Log.hpp"
#include "platform/foundation/NotificationCenter.hpp"
#include "platform/foundation/UnderlyingError.hpp"
#include "platform/foundation/UserDefaults.hpp"
#include "platform/net/CookieStorage.hpp"
#include "platform/net/HttpClient.hpp"
#include "support/LoopbackServer.hpp"
#include "support/MainLoopTest.hpp"

namespace {

using engine::KZJInrixDataProvider;
using engine::KZJTilePosition;

// The values are pasted in as they are, so callers must pass text without XML markup characters.
std::string inrixSection(const std::string& domain, const std::string& vendor = demo::DemoTrafficService::kVendorID) {
    return "<Configuration><Inrix><Domain>" + domain + "</Domain><MobileToken>mobile-secret</MobileToken><VendorID>" +
           vendor + "</VendorID></Inrix></Configuration>";
}

// A transport failure gives an empty string and the HTTP status is not looked at, so callers have
// to check the body for what they expect.
std::string fetch(const std::string& url) {
    platform::net::Request request;
    request.url = url;
    auto reply = platform::net::HttpClient::shared().sendSync(request);
    return reply ? reply.value().body : std::string();
}

/// The parameter's value as it stands in the URL (still escaped).
std::string parameter(const std::string& url, const std::string& name) {
    // The leading ampersand keeps a name from matching the tail of a longer one. It also finds the
    // first parameter, because the provider writes an ampersand even straight after the question
    // mark.
    const auto at = url.find("&" + name + "=");
    if (at == std::string::npos) return "(absent)";
    // The 2 covers the ampersand and the equals sign: for "&a=1" and the name "a", the match is at
    // 0 and the value starts at 0 + 1 + 2 = 3.
    const auto start = at + name.size() + 2;
    // For the last parameter find gives npos; npos minus start is still larger than what remains,
    // and substr cuts the length to the end of the string.
    return url.substr(start, url.find('&', start) - start);
}

/// A provider over its own settings, speaking to the demo traffic service on loopback.
class TrafficServiceTest : public testing_support::MainLoopTest {
protected:
    void SetUp() override {
        MainLoopTest::SetUp();
        demo::DemoTrafficService::install(service_);
        // A fatal failure here, or inside configure, makes gtest skip the test body, so tests can
        // use provider_ without checking it.
        ASSERT_TRUE(service_.start());
        configure(demo::DemoTrafficService::domain(service_));
    }
    void TearDown() override {
        // The provider goes first, while the service it speaks to is still running.
        provider_.reset();
        service_.stop();
        MainLoopTest::TearDown();
    }
    // May be called again within a test: the settings object stays and is parsed over, while the
    // provider is replaced by one that has no token or server paths yet.
    void configure(const std::string& domain, const std::string& vendor = demo::DemoTrafficService::kVendorID) {
        ASSERT_TRUE(settings_.parseConfig(inrixSection(domain, vendor), false));
        settings_.publishSnapshot();
        provider_ = std::make_unique<KZJInrixDataProvider>(settings_, settings_.defaults(), *http_);
    }

    demo::DemoService service_{STATION_DEMO_DIR};
    engine::KZJSettings settings_;
    std::shared_ptr<platform::net::HttpClient> http_ = std::make_shared<platform::net::HttpClient>(nullptr);
    // Declared last, so it is also destroyed before the settings and the client it was built on.
    std::unique_ptr<KZJInrixDataProvider> provider_;
};

TEST_F(TrafficServiceTest, RegistersAuthorizesAndBuildsTileURLsTheServiceAnswers) {
    // Capturing starts before the first URL is asked for, so the search below covers the lines
    // written during registration and authorization too.
    platform::LogCapture log;
    // The call answers with either an error or an optional URL; valueOr folds the error into an
    // empty optional, so one check covers both.
    auto url = provider_->urlForLayer("INRIX", {3, 5, 12, 0}, "ignored").valueOr(std::nullopt);
    ASSERT_TRUE(url);
    const auto deviceID = settings_.defaults().stringForKey(KZJInrixDataProvider::kDeviceIDDefaultsKey);
    ASSERT_TRUE(deviceID) << "the registered device id is kept";
    EXPECT_EQ(*deviceID, provider_->inrixDeviceID());
    EXPECT_TRUE(provider_->isAuthorizationValid());
    EXPECT_EQ(parameter(*url, "Action"), "Mobile.Tile");
    // Zoom 12 takes road classes "1,2", whose comma is escaped to %2C in the URL, and a pen width
    // of 11.692.
    EXPECT_EQ(parameter(*url, "FRCLevel"), "1%2C2");
    EXPECT_EQ(parameter(*url, "PenWidth"), "11.692");
    EXPECT_EQ(parameter(*url, "Layers"), "T");
    EXPECT_EQ(parameter(*url, "Format"), "png");
    EXPECT_EQ(parameter(*url, "token"), provider_->inrixAuthorizationToken());
    EXPECT_TRUE(url->starts_with(service_.baseUrl() + "/traffic/tts/Tile.ashx?")) << *url;
    // A PNG file begins with the byte 0x89 and the letters PNG; the hex escape ends by itself
    // because P is not a hex digit.
    EXPECT_TRUE(fetch(*url).starts_with("\x89PNG")) << "the demo draws the tile";

    // Credentials never reach the log, nor the provider's description.
    const std::string token = provider_->inrixAuthorizationToken();
    // Searching for an empty string succeeds at position 0, so an empty token would fail these
    // checks instead of slipping through them.
    for (const auto& line : log.lines()) {
        EXPECT_EQ(line.find(token), std::string::npos) << line;
        EXPECT_EQ(line.find(*deviceID), std::string::npos) << line;
    }
    EXPECT_EQ(provider_->description().find(token), std::string::npos);
    EXPECT_EQ(provider_->description().find(*deviceID), std::string::npos);

    // A provider made later finds the stored device id and does not register again.
    KZJInrixDataProvider second(settings_, settings_.defaults(), *http_);
    EXPECT_EQ(second.inrixDeviceID(), *deviceID);
}

TEST_F(TrafficServiceTest, QuadkeysPenWidthsAndRoadClassesByZoom) {
    // The first value is the column and the second the row counted from the bottom, so the row is
    // flipped before the bits are paired. At zoom 3, row 5 becomes 7 - 5 = 2; column 011 and row
    // 010 give, with the row bit worth 2, the digits 0, 3 and 1.
    EXPECT_EQ(KZJInrixDataProvider::getQuadKeyForTilePosition({3, 5, 3, 0}), "031");
    // Zoom 0 has a single tile and no bits to pair, hence the empty key.
    EXPECT_EQ(KZJInrixDataProvider::getQuadKeyForTilePosition({0, 0, 0, 0}), "");
    EXPECT_EQ(KZJInrixDataProvider::getQuadKeyForTilePosition({0, 1, 1, 0}), "0");
    EXPECT_EQ(KZJInrixDataProvider::getQuadKeyForTilePosition({1, 0, 1, 0}), "3");
    struct Row {
        int zoom;
        const char* penWidth;
        const char* frcLevel;
    };
    // The pen width grows in a straight line from 2 at zoom 3 to 16 at zoom 16 and is held at
    // those ends: zoom 8 gives 2 + 5 * 14 / 13 = 7.385. Road classes stay at "1" through zoom 8
    // and at "1,2" through 12, then gain one class per zoom until all six are in at 16.
    for (const Row& row :
         {Row{2, "2.000", "1"}, Row{3, "2.000", "1"}, Row{8, "7.385", "1"}, Row{9, "8.462", "1,2"},
          Row{10, "9.538", "1,2"}, Row{12, "11.692", "1,2"}, Row{13, "12.769", "1,2,3"}, Row{14, "13.846", "1,2,3,4"},
          Row{15, "14.923", "1,2,3,4,5"}, Row{16, "16.000", "1,2,3,4,5,6"}, Row{19, "16.000", "1,2,3,4,5,6"}}) {
        std::string penWidth, frcLevel;
        KZJInrixDataProvider::getParametersForZoomLevel(row.zoom, penWidth, frcLevel);
        EXPECT_EQ(penWidth, row.penWidth) << "zoom " << row.zoom;
        EXPECT_EQ(frcLevel, row.frcLevel) << "zoom " << row.zoom;
    }
    // The provider declines zooms below 6, although the parameter function above still answers for
    // 2 and 3.
    EXPECT_FALSE(provider_->supportsZoomLevel(5));
    EXPECT_TRUE(provider_->supportsZoomLevel(6));
    EXPECT_EQ(provider_->maxZoomForLayer("INRIX"), 16);

    const auto at = [](int hour, int minute) {
        // Whole days since the epoch put the base on a UTC midnight; the extra 17 seconds show
        // that seconds are dropped.
        return platform::dateFromSecondsSince1970(86400.0 * 20000 + hour * 3600 + minute * 60 + 17);
    };
    // The version keeps just the time of day, rounded down to five minutes, on a fixed date of 1
    // January 1970. Day 20000 falls in 2024, yet 13:07:17 becomes 130500 and 00:02:17 becomes
    // 000000, so the stamp repeats from day to day.
    EXPECT_EQ(KZJInrixDataProvider::versionForDate(at(13, 7)), "19700101130500");
    EXPECT_EQ(KZJInrixDataProvider::versionForDate(at(0, 2)), "19700101000000");
}

TEST_F(TrafficServiceTest, IncidentsAroundAPointAndRouteURLs) {
    engine::KZJOverlay overlay;
    overlay.setOverlayID(engine::KZJOverlay::kTrafficIncidentsType);
    // No parameters: the loader is told why there is no URL.
    const auto refused = provider_->urlForOverlay(overlay, 10);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().code, engine::kDataProviderMissingParameters);
    EXPECT_EQ(refused.error().description, "KZJInrixDataProvider: missing parameters for overlay!");
    overlay.setLocation(39.8, -89.64, nullptr);
    overlay.setRadius(50, nullptr);
    auto url = provider_->urlForOverlay(overlay, 10).valueOr(std::nullopt);
    ASSERT_TRUE(url);
    EXPECT_EQ(parameter(*url, "Action"), "Mobile.Incidents.Radius");
    // Coordinates are printed with six decimals, latitude first. Here a bar joins them, escaped to
    // %7C, whereas the route waypoints below are joined by a comma, %2C.
    EXPECT_EQ(parameter(*url, "Center"), "39.800000%7C-89.640000");
    EXPECT_EQ(parameter(*url, "Radius"), "50.000000");
    const std::string incidents = fetch(*url);
    EXPECT_NE(incidents.find("<Incident "), std::string::npos) << incidents;
    EXPECT_NE(incidents.find("<FullDesc>"), std::string::npos);
    // The same incidents in a box, which the engine does not ask for.
    const auto box =
        provider_->getGeoDataURLForDataTypeBounds(engine::KZJOverlay::kTrafficIncidentsType, 40.1, -90.2, 39.5, -89.1);
    ASSERT_TRUE(box);
    EXPECT_EQ(parameter(*box, "Action"), "Mobile.Incidents.Box");
    // The first corner is the north-west one and the second the south-east one, in the order the
    // bounds were passed.
    EXPECT_EQ(parameter(*box, "Corner1"), "40.100000%7C-90.200000");
    EXPECT_EQ(parameter(*box, "Corner2"), "39.500000%7C-89.100000");

    const std::vector<engine::KZJDataProviderProtocol::Waypoint> eleven(11, {39.8, -89.6});
    // Both times are nonzero here: 600 produces a departure time, and the 900 for arrival is then
    // left out. The calls below pass 0 and 60 and get an arrival time instead.
    auto route = provider_->urlForRouteWithWaypoints(eleven, 7, 600, 900, true);
    ASSERT_TRUE(route);
    EXPECT_EQ(parameter(*route, "Action"), "Mobile.Route.Find");
    // From eleven points the highest waypoint name is wp_10.
    EXPECT_EQ(parameter(*route, "wp_10"), "39.800000%2C-89.600000");
    EXPECT_EQ(parameter(*route, "wp_11"), "(absent)");
    EXPECT_NE(parameter(*route, "DepartureTime"), "(absent)");
    EXPECT_EQ(parameter(*route, "ArrivalTime"), "(absent)");
    // Seven routes are asked for and two alternates are sent: the count leaves out the main route
    // and stops at 2. Asking for 3 also gives 2, and asking for 1 drops the parameter.
    EXPECT_EQ(parameter(*route, "MaxAlternates"), "2");
    EXPECT_EQ(parameter(*route, "Units"), "1");
    EXPECT_EQ(parameter(*route, "RouteOutputFields"), "D%2CS");
    const std::vector<engine::KZJDataProviderProtocol::Waypoint> two{{39.8, -89.6}, {39.84, -88.95}};
    EXPECT_EQ(parameter(*provider_->urlForRouteWithWaypoints(two, 1, 0, 60, false), "MaxAlternates"), "(absent)");
    EXPECT_EQ(parameter(*provider_->urlForRouteWithWaypoints(two, 3, 0, 60, false), "MaxAlternates"), "2");
    EXPECT_NE(parameter(*provider_->urlForRouteWithWaypoints(two, 3, 0, 60, false), "ArrivalTime"), "(absent)");
    // One waypoint makes no route, so there is no URL.
    EXPECT_FALSE(provider_->urlForRouteWithWaypoints({{39.8, -89.6}}, 3, 0, 0, false));
}

TEST_F(TrafficServiceTest, VendorForbiddenPostsItsNotificationEveryTime) {
    // A new provider with a vendor the demo service refuses; nothing has been registered yet at
    // this point.
    configure(demo::DemoTrafficService::domain(service_), "999");
    // Declared ahead of the observer's token, so the counter the callback writes to outlives it.
    std::atomic<int> posted{0};
    auto token = platform::NotificationCenter::defaultCenter().addObserver(
        engine::gInvalidInrixVendorErrorNotification, nullptr, [&](const platform::Notification&) { ++posted; });
    platform::LogCapture log;
    // The refused registration does not stop the authorization from being tried, so this single
    // call posts twice and still returns an empty token.
    EXPECT_EQ(provider_->inrixAuthorizationToken(), "");
    EXPECT_TRUE(log.contains("WARNING! Invalid vendor error (3: vendor forbidden)"));
    EXPECT_EQ(posted, 2) << "registration and authorization were both refused";
    // The refusal is not remembered: asking for a URL registers and authorizes again, which takes
    // the count from 2 to 4.
    const auto noPaths = provider_->urlForLayer("INRIX", {1, 1, 8, 0}, "");
    ASSERT_FALSE(noPaths) << "no server paths, no URL";
    EXPECT_EQ(noPaths.error().code, engine::kDataProviderNotInitialized);
    EXPECT_EQ(noPaths.error().description, "WARNING! Inrix servers urls are not initialized!");
    EXPECT_EQ(posted, 4) << "the next URL tries again";
}

TEST_F(TrafficServiceTest, ValuesAreEscapedOnceWhereTheyEnterTheURL) {
    std::string url = "http://host/path?";
    // Left unescaped, the ampersand and equals sign in this value would start a second Action
    // parameter; as %26 and %3D they stay part of the vendor id.
    KZJInrixDataProvider::appendURL(url, KZJInrixDataProvider::kVendorId, "1&Action=Evil");
    KZJInrixDataProvider::appendURL(url, KZJInrixDataProvider::kCenter, "1|2 %");
    // No parameter name belongs to 21, so the call must leave the URL as it was.
    KZJInrixDataProvider::appendURL(url, 21, "anything");
    EXPECT_EQ(url, "http://host/path?&VendorId=1%26Action%3DEvil&Center=1%7C2%20%25");
}

// Scripted replies of a traffic service: registration, then authorization with an expiry
// and server paths chosen by the test; every request counted.
class ScriptedTrafficServiceTest : public testing_support::MainLoopTest {
protected:
    void SetUp() override {
        MainLoopTest::SetUp();
        server_.server.Get("/gateway", [this](const httplib::Request& request, httplib::Response& response) {
            // A unique_lock, because the waits below have to release the mutex; otherwise no
            // caller could raise callers_ while a reply is held back.
            std::unique_lock lock(mutex_);
            const auto action = request.get_param_value("Action");
            // An error status with a body that reads as a sound answer: the status decides.
            if (const int status = errorStatus_) response.status = status;
            if (action == "Mobile.Device.Register") {
                ++registrations_;
                registrationCookie_ = request.get_header_value("Cookie");
                // Only a test that sets this flag holds the registration back; elsewhere it is
                // answered at once and just the authorization waits.
                if (holdRegistration_)
                    callersChanged_.wait_for(lock, std::chrono::seconds(30),
                                             [this] { return callers_ >= expectedCallers_; });
                response.set_content(R"(<Inrix statusId="0" statusText=""><DeviceId>dev-1</DeviceId></Inrix>)",
                                     "text/xml");
                return;
            }
            // The count becomes part of the token, so "tok-2" tells a test that its token came
            // from the second authorization request. Refused requests count too.
            ++authorizations_;
            // The reply waits for the callers a test expects, so they all ask while one
            // authorizes; the bound only ends a test whose callers never come.
            callersChanged_.wait_for(lock, std::chrono::seconds(30), [this] { return callers_ >= expectedCallers_; });
            // The status reads as an expired token while the answer itself is complete, which
            // checks that the provider reports the status and still takes the token and the paths.
            // The Other element is one more thing it has to read past.
            response.set_content(R"(<Inrix statusId="43" statusText="TokenExpired"><AuthResponse><AuthToken expiry=")" +
                                     expiry_ + R"(">tok-)" + std::to_string(authorizations_) +
                                     "</AuthToken><ServerPath>" + defaultPath_ + "</ServerPath><ServerPaths>" + paths_ +
                                     "<Other/></ServerPaths></AuthResponse></Inrix>",
                                 "text/xml");
        });
        server_.server.Get("/mobile", [this](const httplib::Request&, httplib::Response& response) {
            // This handler does not take mutex_, which is why the counter and the status it reads
            // are atomic.
            ++routeRequests_;
            const int status = errorStatus_;
            response.status = status ? status : 200;
            response.set_content(R"(<Inrix statusId="0" statusText=""><Route id="1"/><Text>Take I-55</Text></Inrix>)",
                                 "text/xml");
        });
        // The handlers are in place before the server starts, and the server runs before its
        // address goes into the settings.
        server_.start();
        ASSERT_TRUE(settings_.parseConfig(inrixSection(server_.baseUrl() + "/gateway"), false));
        settings_.publishSnapshot();
        provider_ = std::make_unique<KZJInrixDataProvider>(settings_, settings_.defaults(), *http_);
    }
    void TearDown() override {
        provider_.reset();
        server_.stop();
        MainLoopTest::TearDown();
    }
    // Fixed locale and UTC keep the expiry text independent of the machine the test runs on.
    static std::string iso(platform::Date date) {
        static const platform::DateFormatter formatter("yyyy-MM-dd'T'HH:mm:ssZ", "en_US_POSIX",
                                                       platform::TimeZone::utc());
        return formatter.format(date);
    }

    testing_support::LoopbackServer server_;
    // Guards the plain counters and the captured cookie, which handlers write on server threads
    // while test bodies read them.
    std::mutex mutex_;
    std::condition_variable callersChanged_;
    // With both at zero the handlers' wait condition already holds, so replies are immediate
    // unless a test raises expectedCallers_.
    int callers_ = 0, expectedCallers_ = 0;
    int registrations_ = 0, authorizations_ = 0;
    std::atomic<int> errorStatus_{0};
    std::atomic<int> routeRequests_{0};
    bool holdRegistration_ = false;  // set before any request
    // Tests fill these in before their first request and without the lock; changing them later
    // would race with the handler.
    std::string expiry_, defaultPath_, paths_;
    std::string registrationCookie_;
    engine::KZJSettings settings_;
    // Must stay above http_: members are initialized in declaration order, and the client is built
    // with this jar.
    std::shared_ptr<platform::net::CookieStorage> cookies_ = std::make_shared<platform::net::CookieStorage>();
    std::shared_ptr<platform::net::HttpClient> http_ = std::make_shared<platform::net::HttpClient>(nullptr, cookies_);
    std::unique_ptr<KZJInrixDataProvider> provider_;
};

TEST_F(ScriptedTrafficServiceTest, TheTokenIsRenewedFiveMinutesBeforeItsExpiry) {
    // With 600 seconds of life and a margin of 300, the token is good until 300 seconds have
    // passed. The test asks at 299, which keeps tok-1, and again at 299 + 2 = 301, which fetches
    // tok-2.
    expiry_ = iso(platform::now() + std::chrono::seconds(600));
    paths_ = "<ServerPath type=\"TTS\" region=\"NA\">" + server_.baseUrl() + "/tiles</ServerPath>";
    platform::LogCapture log;
    EXPECT_EQ(provider_->inrixAuthorizationToken(), "tok-1");
    EXPECT_TRUE(log.contains("WARNING! Authorization token has espired.")) << "the status is reported";
    EXPECT_EQ(provider_->serverPaths().at("TTS_NA"), server_.baseUrl() + "/tiles") << "the rest was still read";
    advance(299);
    EXPECT_EQ(provider_->inrixAuthorizationToken(), "tok-1");
    advance(2);
    // The script still sends the old expiry, so tok-2 is inside the margin as well; a further
    // token request here would change the count checked below.
    EXPECT_EQ(provider_->inrixAuthorizationToken(), "tok-2");
    std::lock_guard lock(mutex_);
    // Renewing authorizes again but reuses the device id.
    EXPECT_EQ(registrations_, 1);
    EXPECT_EQ(authorizations_, 2);
}

TEST_F(ScriptedTrafficServiceTest, OneThreadAuthorizesWhileTheOthersWait) {
    expiry_ = iso(platform::now() + std::chrono::seconds(3600));
    std::vector<std::thread> threads;
    // Sized before the threads start, so each writes its own element without a lock and the vector
    // does not move.
    std::vector<std::string> tokens(6);
    {
        std::lock_guard lock(mutex_);
        // Set before the threads start; with 0 expected callers the first authorization would be
        // answered at once and the others might not be asking yet.
        expectedCallers_ = static_cast<int>(tokens.size());
    }
    for (std::size_t i = 0; i < tokens.size(); ++i)
        threads.emplace_back([&, i] {
            {
                std::lock_guard lock(mutex_);
                // Counted before the provider is called, since the thread that authorizes must be
                // included: its reply waits for all six.
                ++callers_;
            }
            callersChanged_.notify_all();
            tokens[i] = provider_->inrixAuthorizationToken();
        });
    // The join comes first because the tokens are read without a lock.
    for (auto& thread : threads) thread.join();
    for (const auto& token : tokens) EXPECT_EQ(token, "tok-1");
    std::lock_guard lock(mutex_);
    EXPECT_EQ(registrations_, 1);
    EXPECT_EQ(authorizations_, 1);
}

TEST_F(ScriptedTrafficServiceTest, ServerPathsOffTheConfiguredDomainAreIgnored) {
    expiry_ = iso(platform::now() + std::chrono::seconds(3600));
    defaultPath_ = "http://evil.example.net/collect";
    paths_ =
        "<ServerPath type=\"TTS\" region=\"NA\">https://evil.example.net/tiles</ServerPath>"
        "<ServerPath type=\"Mobile\" region=\"NA\">" +
        server_.baseUrl() + "/mobile</ServerPath>";
    (void)provider_->inrixAuthorizationToken();
    // Paths are stored under type and region, as in TTS_NA, and the default path under a key of
    // its own. Each path is judged separately, so the Mobile one is kept although the other two
    // are dropped.
    const auto paths = provider_->serverPaths();
    EXPECT_EQ(paths.count("TTS_NA"), 0u);
    EXPECT_EQ(paths.count("InrixDefaultServerPath"), 0u);
    EXPECT_EQ(paths.at("Mobile_NA"), server_.baseUrl() + "/mobile");
    // Tiles need the TTS path, and without it there is no URL even though the token is good.
    EXPECT_FALSE(provider_->urlForLayer("INRIX", {1, 1, 8, 0}, ""));

    struct Row {
        const char* path;
        const char* domain;
        bool accepted;
    };
    // The scheme must equal the gateway's, a user name in the address is refused, and host names
    // are compared from the right by their last two labels. A tts host therefore passes for a
    // gateway called api or na.api under the same name, while a host that merely begins with the
    // right name fails. For numeric addresses the whole address has to match, and the port may
    // differ.
    for (const Row& row : {Row{"https://tts.traffic.example.com/x?", "https://api.traffic.example.com/gw", true},
                           Row{"http://tts.traffic.example.com/x", "https://api.traffic.example.com/gw", false},
                           Row{"https://traffic.example.com.evil.net/x", "https://api.traffic.example.com/gw", false},
                           Row{"https://user@api.traffic.example.com/x", "https://api.traffic.example.com/gw", false},
                           Row{"ftp://api.traffic.example.com/x", "https://api.traffic.example.com/gw", false},
                           Row{"https://tts.traffic.example.com/x", "https://na.api.traffic.example.com/gw", true},
                           Row{"https://other.example.net/x", "https://traffic.example.com/gw", false},
                           Row{"https://example.com/x", "https://traffic.example.com/gw", true},
                           Row{"http://127.0.0.1:9/x", "http://127.0.0.1:80/gw", true},
                           Row{"http://127.0.0.2/x", "http://127.0.0.1/gw", false}})
        EXPECT_EQ(KZJInrixDataProvider::isServerPathOnDomain(row.path, row.domain), row.accepted) << row.path;
}

TEST_F(ScriptedTrafficServiceTest, TheServiceIsAskedThroughTheClientTheProviderIsGiven) {
    expiry_ = iso(platform::now() + std::chrono::seconds(3600));
    // The cookie exists only in the jar behind http_, so finding it in the registration request
    // shows which client sent it.
    ASSERT_TRUE(cookies_->setCookie({"engine", "weather", "127.0.0.1"}));
    EXPECT_EQ(provider_->inrixAuthorizationToken(), "tok-1");
    std::lock_guard lock(mutex_);
    EXPECT_EQ(registrationCookie_, "engine=weather");
}

TEST_F(ScriptedTrafficServiceTest, AnErrorStatusIsNoRegistrationNorToken) {
    expiry_ = iso(platform::now() + std::chrono::seconds(3600));
    // The bodies stay well formed while this is set, so taking them despite the status would store
    // a device id and return tok-1.
    errorStatus_ = 503;
    platform::LogCapture log;
    EXPECT_EQ(provider_->inrixAuthorizationToken(), "");
    EXPECT_TRUE(log.contains("Error: HTTP status 503"));
    EXPECT_FALSE(settings_.defaults().stringForKey(KZJInrixDataProvider::kDeviceIDDefaultsKey));
    EXPECT_TRUE(provider_->serverPaths().empty());

    errorStatus_ = 0;
    // The number is 2 because the refused authorization was counted as well.
    EXPECT_EQ(provider_->inrixAuthorizationToken(), "tok-2") << "a later sound answer is taken";
}

// ---------------------------------------------------------------------------------------
// Routes

class RouteListener : public engine::KZJInrixRouteDataDelegate {
public:
    void onInrixRouteDataReceived(const std::optional<engine::KZJInrixRouteList>& routes) override {
        // An empty optional is stored like any other value, so the size of the list is the number
        // of calls.
        received.push_back(routes);
    }
    void onInrixRouteFailure(const platform::Error& error) override { failures.push_back(error); }
    std::vector<std::optional<engine::KZJInrixRouteList>> received;
    std::vector<platform::Error> failures;
};

TEST_F(TrafficServiceTest, RouteRepliesReachTheDelegateOnce) {
    auto listener = std::make_shared<RouteListener>();
    // provider_ is null from here on, so the reset in TearDown has nothing left to do; the
    // provider lives as long as this pointer and the source need it.
    std::shared_ptr<engine::KZJDataProviderProtocol> provider = std::move(provider_);
    auto source = engine::KZJInrixRouteDataSource::initWithDelegate(listener, provider, http_);
    // Too few waypoints: the source sends nothing and calls nobody, so the one result expected
    // below belongs to the second request.
    source->requestRouteWithWayPoints({{39.8, -89.6}}, 3, 0, 0, false);
    source->requestRouteWithWayPoints({{39.80, -89.64}, {39.84, -88.95}}, 3, 0, 0, false);
    // Results are delivered through the main loop, which has to be run for the listener to hear of
    // them.
    ASSERT_TRUE(runUntil([&] { return !listener->received.empty() || !listener->failures.empty(); }));
    ASSERT_EQ(listener->received.size(), 1u) << "one waypoint asked for nothing";
    ASSERT_TRUE(listener->received[0]);
    ASSERT_EQ(listener->received[0]->size(), 3u);
    EXPECT_EQ(listener->received[0]->at(0).at("id"), "1");
    EXPECT_TRUE(listener->received[0]->at(2).at(engine::kRouteDescriptionKey).starts_with("Take IL-4 N"));

    struct Case {
        const char* reply;
        int routes;  // -1: a failure
        long code;
        const char* description;
    };
    // A nonzero service status fails with that status as its code, even when a route is present.
    // Cut-off XML and a page of another kind fail with -1, and the route already read before the
    // cut is not delivered.
    for (const Case& c :
         {Case{R"(<Inrix statusId="0" statusText=""><Route a="1" b="x"/><Text>first</Text><Route a="2"/>)"
               R"(<Text>second</Text></Inrix>)",
               2, 0, ""},
          Case{R"(<Inrix statusId="3" statusText="No route"><Route a="1"/></Inrix>)", -1, 3, "No route"},
          Case{R"(<Inrix statusId="0" statusText=""></Inrix>)", 0, 0, ""},
          Case{R"(<Inrix statusId="0" statusText=""><Route a="1"/><Te)", -1, -1, ""},
          Case{R"(<html><body>busy</body></html>)", -1, -1, ""}}) {
        auto quiet = std::make_shared<RouteListener>();
        auto parser = engine::KZJInrixRouteDataSource::initWithDelegate(quiet, provider, http_);
        // Hands the body straight to the parser without a request; the listener has been called by
        // the time this returns, so no loop is run.
        parser->connectionDidFinishLoading(c.reply);
        ASSERT_EQ(quiet->received.size() + quiet->failures.size(), 1u) << c.reply;
        if (c.routes < 0) {
            ASSERT_EQ(quiet->failures.size(), 1u) << c.reply;
            EXPECT_EQ(quiet->failures[0].code, c.code) << c.reply;
            // An empty description in the table means the text is not compared.
            if (*c.description) {
                EXPECT_EQ(quiet->failures[0].description, c.description);
            }
        } else if (c.routes == 0) {
            EXPECT_FALSE(quiet->received[0]) << "a reply without routes has none";
        } else {
            ASSERT_TRUE(quiet->received[0]);
            ASSERT_EQ(quiet->received[0]->size(), static_cast<std::size_t>(c.routes));
            // Attributes of a Route element become entries of its map, and a Text element
            // describes the route just before it, so "second" belongs to index 1.
            EXPECT_EQ(quiet->received[0]->at(0).at("b"), "x");
            EXPECT_EQ(quiet->received[0]->at(1).at(engine::kRouteDescriptionKey), "second");
        }
    }
}

TEST_F(ScriptedTrafficServiceTest, ARouteWithoutAServerPathTellsTheDelegateWhy) {
    expiry_ = iso(platform::now() + std::chrono::seconds(3600));
    paths_ = "<ServerPath type=\"TTS\" region=\"NA\">" + server_.baseUrl() + "/tiles</ServerPath>";
    // Authorizing first leaves the missing Mobile path as the one reason for the failure, since
    // the token is already there.
    ASSERT_EQ(provider_->inrixAuthorizationToken(), "tok-1");
    std::shared_ptr<engine::KZJDataProviderProtocol> provider = std::move(provider_);
    auto listener = std::make_shared<RouteListener>();
    auto source = engine::KZJInrixRouteDataSource::initWithDelegate(listener, provider, http_);
    // Started after the authorization, so the warning found below comes from the route request.
    platform::LogCapture log;
    source->requestRouteWithWayPoints({{39.80, -89.64}, {39.84, -88.95}}, 3, 0, 0, false);
    ASSERT_TRUE(runUntil([&] { return !listener->failures.empty(); }));
    EXPECT_EQ(listener->failures[0].description, "The route service is not available");
    // The provider's reason travels with the failure, and still reaches the log.
    const auto cause = platform::underlyingError(listener->failures[0]);
    ASSERT_TRUE(cause);
    EXPECT_EQ(cause->code, engine::kDataProviderNotInitialized);
    EXPECT_TRUE(log.contains("WARNING! Inrix servers urls are not initialized!"));
}

// The facade, and with it the engine context whose settings and stored choices the traffic
// provider reads, may go while a route's address is made on a worker, here blocked in the
// provider's device registration. The worker keeps the context until the address is made.
TEST_F(ScriptedTrafficServiceTest, ARouteBeingMadeKeepsTheEngineItReadsUntilItIsMade) {
    expiry_ = iso(platform::now() + std::chrono::seconds(3600));
    paths_ = "<ServerPath type=\"Mobile\" region=\"NA\">" + server_.baseUrl() + "/mobile</ServerPath>";
    // Written without the lock, which is fine while no request has been made.
    holdRegistration_ = true;
    expectedCallers_ = 1;  // the registration waits for the test
    // Stands in for the engine context: it owns the settings the provider reads.
    auto engineSettings = std::make_shared<engine::KZJSettings>();
    ASSERT_TRUE(engineSettings->parseConfig(inrixSection(server_.baseUrl() + "/gateway"), false));
    engineSettings->publishSnapshot();
    std::shared_ptr<engine::KZJDataProviderProtocol> provider =
        std::make_shared<KZJInrixDataProvider>(*engineSettings, engineSettings->defaults(), *http_);
    auto listener = std::make_shared<RouteListener>();
    auto source = engine::KZJInrixRouteDataSource::initWithDelegate(listener, provider, http_, engineSettings);
    // Drops the test's own reference, leaving the provider to the source.
    provider.reset();
    source->requestRouteWithWayPoints({{39.80, -89.64}, {39.84, -88.95}}, 3, 0, 0, false);
    ASSERT_TRUE(runUntil([&] {
        // The lock can be had while the registration is held, because the handler's wait gives it
        // up.
        std::lock_guard lock(mutex_);
        return registrations_ > 0;
    }));
    // The facade goes with its route source and its engine.
    const std::weak_ptr<engine::KZJSettings> released = engineSettings;
    source.reset();
    engineSettings.reset();
    {
        std::lock_guard lock(mutex_);
        // Satisfies the wait in the registration and also the one in the authorization that
        // follows, as the count stays at 1.
        callers_ = 1;
    }
    callersChanged_.notify_all();
    // The route is asked for with the token, and only then is the engine let go.
    ASSERT_TRUE(runUntil([&] { return routeRequests_ > 0 && released.expired(); }));
    EXPECT_TRUE(listener->received.empty() && listener->failures.empty()) << "no source is left to report";
}

TEST_F(ScriptedTrafficServiceTest, ARouteReplyWithAnErrorStatusIsAFailure) {
    expiry_ = iso(platform::now() + std::chrono::seconds(3600));
    paths_ = "<ServerPath type=\"Mobile\" region=\"NA\">" + server_.baseUrl() + "/mobile</ServerPath>";
    // The error status applies to the gateway too, so the token is fetched while replies are still
    // good; it lasts an hour and covers both passes.
    ASSERT_EQ(provider_->inrixAuthorizationToken(), "tok-1");
    std::shared_ptr<engine::KZJDataProviderProtocol> provider = std::move(provider_);
    for (const int status : {500, 200}) {
        errorStatus_ = status == 200 ? 0 : status;
        // A new listener and source for each status, so the counts below start from zero.
        auto listener = std::make_shared<RouteListener>();
        auto source = engine::KZJInrixRouteDataSource::initWithDelegate(listener, provider, http_);
        source->requestRouteWithWayPoints({{39.80, -89.64}, {39.84, -88.95}}, 3, 0, 0, false);
        ASSERT_TRUE(runUntil([&] { return !listener->received.empty() || !listener->failures.empty(); })) << status;
        if (status == 200) {
            ASSERT_EQ(listener->received.size(), 1u);
            ASSERT_TRUE(listener->received[0]);
            EXPECT_EQ(listener->received[0]->size(), 1u);
            continue;
        }
        ASSERT_EQ(listener->failures.size(), 1u);
        const auto& failure = listener->failures[0];
        EXPECT_EQ(failure.domain, engine::KZJConnectionManager::kStatusErrorDomain);
        // The failure's code is the HTTP status itself, here 500, under the connection manager's
        // own domain.
        EXPECT_EQ(failure.code, status);
        EXPECT_EQ(failure.description.find("tok-1"), std::string::npos) << "the address holds the token";
        EXPECT_FALSE(failure.userInfo.contains("url"));
    }
}

}  // namespace
