#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <initializer_list>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "../../EngineServicesFixture.hpp"
#include "../../connectivity/AlertAnswers.hpp"
#include "engine/connectivity/KZJConnectionManager.hpp"
#include "engine/connectivity/ModalAlertBox.hpp"
#include "engine/context/KZJEngineContext.hpp"
#include "engine/foundation/locations/KZJLocationsStorage.hpp"
#include "engine/foundation/settings/KZJSettings.hpp"
#include "engine/foundation/util/KZJConstants.hpp"
#include "engine/sdk/KZJSDK.hpp"
#include "platform/foundation/Log.hpp"
#include "platform/foundation/NotificationCenter.hpp"
#include "platform/foundation/UnderlyingError.hpp"
#include "platform/foundation/UserDefaults.hpp"
#include "platform/ui/AlertView.hpp"
#include "platform/ui/Screen.hpp"
#include "platform/ui/Window.hpp"
#include "support/LoopbackServer.hpp"

namespace {

using namespace engine;

class LocationsStorageTest : public engine_test::EngineServicesTest {
protected:
    void SetUp() override {
        EngineServicesTest::SetUp();
        // The weather-data service's addresses come from the settings of the test's engine.
        context_ = makeEngineContext();
        ASSERT_TRUE(context_->settings().parseConfig(
            "<Configuration><ServicesURL>" + demo::DemoWeatherDataService::servicesURL(*service_) +
                "</ServicesURL><XMLService><ServiceID>demo</ServiceID></XMLService></Configuration>",
            false));
    }
    /// The engine's store, shared by the settings a test makes as by a restarted engine.
    platform::UserDefaults& defaults() { return *defaults_; }
    std::shared_ptr<platform::UserDefaults> defaults_ = std::make_shared<platform::UserDefaults>();
    /// A store over `settings` that looks its locations up as the test's engine does.
    std::shared_ptr<KZJLocationsStorage> storeOver(KZJSettings& settings) const {
        auto store = KZJLocationsStorage::create(settings);
        store->setLocationServices(KZJSDK::locationServicesFor(context_));
        return store;
    }

    std::shared_ptr<KZJEngineContext> context_;
};

TEST_F(LocationsStorageTest, FirstRunTakesTheSkinsDefaultLocations) {
    KZJSettings settings(defaults_);
    ASSERT_TRUE(settings.preferences().isVeryFirstRun);
    auto store = storeOver(settings);
    int locationBarUpdates = 0;
    auto token = platform::NotificationCenter::defaultCenter().addObserver(
        gUpdateLocationBar, nullptr, [&](const platform::Notification&) { ++locationBarUpdates; });

    store->addDefaultLocationToListAfterConnectionBecameON();
    EXPECT_EQ(locationBarUpdates, 0) << "the look-ups run off the main thread";
    ASSERT_TRUE(runUntil([&] { return locationBarUpdates > 0; }));

    // The skin names 62701 as the default and 62521, 61820 as further default locations.
    EXPECT_EQ(store->sortedLocations(), (std::vector<std::string>{"USIL1104", "USIL0293", "USIL0211"}));
    EXPECT_EQ(store->getDefaultIdentifier(), "USIL1104");
    EXPECT_EQ(store->getDefaultLocationsCount(), 3);
    EXPECT_EQ(store->preferredLocationIdentifier(), "USIL1104");
    EXPECT_EQ(store->getSelectedLocationIdentifier(), "USIL1104");
    EXPECT_EQ(locationBarUpdates, 1);
    EXPECT_EQ(defaults().arrayForKey("DefaultLocationKey"), nlohmann::json::array({"USIL1104"}));
    EXPECT_EQ(store->getSelectedLocationInfo()->name, "Springfield");
}

TEST_F(LocationsStorageTest, RestoresSavedLocationsInBothStoredFormats) {
    defaults().setBool("isNOTVeryFirstRunKey", true);
    const nlohmann::json a = {{"Id", "A1"}, {"Name", "Alton"}, {"Latitude", "38.89"}, {"Longitude", "-90.18"}};
    const nlohmann::json b = {{"Id", "B2"}, {"Name", "Bloomington"}, {"Latitude", "40.48"}, {"Longitude", "-88.99"}};

    // The older format: a list of infos and the index of the preferred one.
    defaults().setObject("Locations", nlohmann::json::array({a, b}));
    defaults().setInteger("DefaultLocation", 1);
    {
        KZJSettings settings(defaults_);
        auto store = storeOver(settings);
        store->loadFromDefaults(defaults());
        EXPECT_EQ(store->locationsCount(), 2);
        EXPECT_EQ(store->preferredLocationIdentifier(), "B2");
        EXPECT_EQ(store->getSelectedLocationIdentifier(), "B2");
        EXPECT_TRUE(settings.preferences().didUserSelectLocationOnStartup);
        store->saveToDefaults(defaults());
    }

    // The present format, as the save above wrote it, with a moved entry.
    defaults().removeObjectForKey("Locations");
    defaults().setObject("SortedLocationsKeyForUserDefaults", nlohmann::json::array({"B2", "A1"}));
    KZJSettings settings(defaults_);
    auto store = storeOver(settings);
    store->loadFromDefaults(defaults());
    EXPECT_EQ(store->sortedLocations(), (std::vector<std::string>{"B2", "A1"}));
    EXPECT_EQ(store->getSelectedLocationIdentifier(), "B2");
    // Without a GPS entry, position 0 is the current-position placeholder.
    EXPECT_EQ(store->getLocationIdentifierByIndex(0), std::nullopt);
    EXPECT_EQ(store->getLocationIdentifierByIndex(1), "B2");

    // Replacing an entry keeps its place; deleting the selected one clears the selection.
    store->addLocationToListLocationInfoIntoIndex("A1", {.id = "A1", .name = "Alton, again"}, 0);
    EXPECT_EQ(store->sortedLocations(), (std::vector<std::string>{"B2", "A1"}));
    store->deleteLocation(std::string("B2"));
    EXPECT_FALSE(store->isSelectedAnyLocation());
    EXPECT_EQ(defaults().arrayForKey("SortedLocationsKeyForUserDefaults"), nlohmann::json::array({"A1"}));
}

// Saved locations as the user defaults hold them load into the typed records and are written
// back unchanged: the named attributes, attributes the engine does not read, and odd values
// (a number, an empty alias) all survive a load and a save.
TEST_F(LocationsStorageTest, StoredLocationsLoadIntoRecordsAndAreWrittenBackUnchanged) {
    defaults().setBool("isNOTVeryFirstRunKey", true);
    const nlohmann::json stored = {
        {"USIL1104",
         {{"Id", "USIL1104"},
          {"Name", "Springfield"},
          {"StateAbbr", "IL"},
          {"CountryName", "United States"},
          {"Latitude", "39.800000"},
          {"Longitude", "-89.640000"},
          {"Alias", "Home"},
          {"Zip", "62701"},
          {"TimeZone", "-6"}}},
        {"CAON0696", {{"Id", "CAON0696"}, {"Name", "Toronto"}, {"CountryName", "Canada"}, {"Alias", ""}}},
        {"GPSLocationKey", {{"Id", "GPSLocation"}, {"Name", "Here"}, {"Latitude", 39.5}, {"Longitude", -89.25}}},
    };
    defaults().setObject("LocationsKeyForUserDefaults", stored);
    defaults().setObject("SortedLocationsKeyForUserDefaults",
                         nlohmann::json::array({"GPSLocationKey", "USIL1104", "CAON0696"}));
    defaults().setString("SelectedLocationKey", "USIL1104");

    KZJSettings settings(defaults_);
    auto store = storeOver(settings);
    store->loadFromDefaults(defaults());

    const auto home = store->getLocationInfo(std::string("USIL1104"));
    ASSERT_TRUE(home);
    EXPECT_EQ(home->id, "USIL1104");
    EXPECT_EQ(home->name, "Springfield");
    EXPECT_EQ(home->stateAbbr, "IL");
    EXPECT_EQ(home->countryName, "United States");
    EXPECT_DOUBLE_EQ(home->latitudeDegrees(), 39.8);
    EXPECT_DOUBLE_EQ(home->longitudeDegrees(), -89.64);
    EXPECT_EQ(home->otherAttributes, (nlohmann::json{{"Zip", "62701"}, {"TimeZone", "-6"}}));
    EXPECT_EQ(store->getLocationAlias("USIL1104"), "Home");
    EXPECT_FALSE(store->isLocationAliased("CAON0696")) << "an empty alias is no alias";
    const auto here = store->getLocationInfo(std::string("GPSLocationKey"));
    ASSERT_TRUE(here);
    EXPECT_FALSE(here->latitude) << "a number is not a text";
    EXPECT_DOUBLE_EQ(here->latitudeDegrees(), 39.5) << "but it still reads as the position";

    defaults().removeObjectForKey("LocationsKeyForUserDefaults");
    store->saveToDefaults(defaults());
    EXPECT_EQ(defaults().dictionaryForKey("LocationsKeyForUserDefaults"), stored);

    // A record made in code is stored with the same keys a parsed reply has.
    store->addLocationToListLocationInfo("A1", {.id = "A1", .name = "Alton", .latitude = "38.89", .stateAbbr = "IL"});
    EXPECT_EQ(defaults().dictionaryForKey("LocationsKeyForUserDefaults")["A1"],
              (nlohmann::json{{"Id", "A1"}, {"Name", "Alton"}, {"Latitude", "38.89"}, {"StateAbbr", "IL"}}));
}

// "DefaultLocation" 0 of the older format prefers the device's position: the load finds the
// position, geocodes it, looks the place up in the location service and selects it.
TEST_F(LocationsStorageTest, PreferredCurrentPositionBecomesTheGPSLocation) {
    defaults().setBool("isNOTVeryFirstRunKey", true);
    defaults().setObject("Locations", nlohmann::json::array({{{"Id", "A1"}, {"Name", "Alton"}}}));
    defaults().setInteger("DefaultLocation", 0);
    // The device's location services keep their state in the store of the user's choices.
    defaults().setString("LocationServices.AuthorizationStatus", "authorizedAlways");
    defaults().setObject("LocationServices.Position", {{"latitude", 39.80}, {"longitude", -89.64}});
    context_->connectionManager().enable();
    ASSERT_TRUE(context_->connectionManager().isEnabled());

    KZJSettings settings(defaults_);
    auto store = storeOver(settings);
    store->loadFromDefaults(defaults());
    EXPECT_EQ(store->preferredLocationIdentifier(), KZJLocationsStorage::kGPSLocationKey);
    ASSERT_TRUE(runUntil([&] { return store->isSelectedGPSLocation(); }));
    EXPECT_EQ(store->getLocationIdentifierByIndex(0), gCurrentGPSName);
    const auto info = *store->getSelectedLocationInfo();
    EXPECT_EQ(info.name, "Springfield");
    EXPECT_EQ(info.latitude, "39.800000");
    EXPECT_TRUE(settings.runtimeState().isAuthorizedForLocationServices);
}

// Moves go by display position (without a GPS entry, position 0 is the current-position
// row) and are written at once; a reset deletes the default locations and the GPS entry and
// looks the station's defaults up again.
TEST_F(LocationsStorageTest, LocationsMoveByDisplayPositionAndAResetRebuildsTheDefaults) {
    KZJSettings settings(defaults_);
    auto store = storeOver(settings);
    auto services = KZJSDK::locationServicesFor(context_);
    services.isNetworkOn = [] { return true; };
    store->setLocationServices(services);
    for (const char* id : {"A1", "B2", "C3"}) store->addLocationToListLocationInfo(id, {.id = id, .name = id});

    store->moveLocationFromIndex(1, 3);
    const std::vector<std::string> moved{"B2", "C3", "A1"};
    EXPECT_EQ(store->sortedLocations(), moved);
    EXPECT_EQ(defaults().arrayForKey("SortedLocationsKeyForUserDefaults"), nlohmann::json(moved));
    for (const auto& [from, to] : std::initializer_list<std::pair<int, int>>{{0, 1}, {1, 0}, {1, 4}, {4, 1}, {-3, 2}})
        store->moveLocationFromIndex(from, to);
    EXPECT_EQ(store->sortedLocations(), moved) << "a position outside the list moves nothing";

    store->setDefaultLocationIdentifier("A1");
    store->addAdditionalDefaultLocationIdentifier("B2");
    store->addLocationToListLocationInfoIntoIndex(gCurrentGPSName, {.id = gCurrentGPSName, .name = "Here"}, 0);
    store->setGPSLocationIdentifier(gCurrentGPSName);
    store->setResetDefaultLocationAtNextStart();
    int locationBarUpdates = 0;
    auto token = platform::NotificationCenter::defaultCenter().addObserver(
        gUpdateLocationBar, nullptr, [&](const platform::Notification&) { ++locationBarUpdates; });
    store->resetDefaultLocation();
    EXPECT_EQ(store->sortedLocations(), std::vector<std::string>{"C3"});
    EXPECT_FALSE(store->getGPSIdentifier());
    EXPECT_FALSE(store->resetDefaultLocationAtNextStart());
    ASSERT_TRUE(runUntil([&] { return locationBarUpdates > 0; }));
    EXPECT_EQ(store->sortedLocations(), (std::vector<std::string>{"C3", "USIL1104", "USIL0293", "USIL0211"}));
    EXPECT_EQ(store->getDefaultIdentifier(), "USIL1104");
    EXPECT_EQ(store->getSelectedLocationIdentifier(), "USIL1104");
}

TEST_F(LocationsStorageTest, CurrentCoordinatesComeFromTheSelectedLocation) {
    defaults().setBool("isNOTVeryFirstRunKey", true);
    KZJSettings settings(defaults_);
    auto& store = *settings.locationStorage();
    EXPECT_EQ(settings.currentCoordinates().latitude, 0);
    store.addLocationToListLocationInfo("A1", {.id = "A1", .name = "Alton", .latitude = "38.89", .longitude = "oops"});
    store.selectLocation("A1");
    EXPECT_DOUBLE_EQ(settings.currentCoordinates().latitude, 38.89);
    EXPECT_DOUBLE_EQ(settings.currentCoordinates().longitude, 0);
}

// A location service whose replies are over the size cap: declared (2 GiB) or sent in
// chunks without a length. Each is a failed look-up, never an outage to retry. (A type the
// server does not compress, so it sends as fast as the client reads.) The endless reply is
// refused at the location replies' own cap, long before the request's time-out, which would
// be an outage.
TEST_F(LocationsStorageTest, AnOversizedLocationReplyIsAFailedLookUpWithoutTheNetworkAlert) {
    testing_support::LoopbackServer server;
    std::atomic<bool> chunked{false};
    server.server.Get(".*", [&](const httplib::Request&, httplib::Response& response) {
        auto provider = [](std::size_t, httplib::DataSink& sink) {
            const std::string piece(64 << 10, '<');
            while (sink.write(piece.data(), piece.size())) {
            }
            return false;
        };
        if (chunked)
            response.set_chunked_content_provider("application/octet-stream", provider);
        else
            response.set_content_provider(std::size_t{2} << 30, "application/octet-stream",
                                          [provider](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                              return provider(offset, sink);
                                          });
    });
    server.start();
    ASSERT_TRUE(context_->settings().parseConfig(
        "<Configuration><ServicesURL>" + server.baseUrl() + "</ServicesURL></Configuration>", false));
    auto window = std::make_shared<platform::ui::Window>(platform::ui::Screen::main().bounds());
    window->makeKeyAndVisible();
    std::optional<int> exitStatus;
    context_->connectionManager().alertBox().setExitAction([&](int status) { exitStatus = status; });
    // Would answer every look-up's alert, were one shown, so that a fault fails the test
    // instead of leaving it in the alert's loop.
    engine_test::AlertAnswers answers(std::vector<std::string>(6, "Quit"));

    for (bool inChunks : {false, true}) {
        chunked = inChunks;
        KZJSettings settings(defaults_);
        auto store = storeOver(settings);
        store->addLocationToListLocationInfo("A1", {.id = "A1", .name = "Alton"});
        store->selectLocation("A1");
        int locationBarUpdates = 0;
        auto token = platform::NotificationCenter::defaultCenter().addObserver(
            gUpdateLocationBar, nullptr, [&](const platform::Notification&) { ++locationBarUpdates; });
        platform::LogCapture log;
        store->addDefaultLocationToListAfterConnectionBecameON();
        ASSERT_TRUE(runUntil([&] { return locationBarUpdates > 0; }, 60)) << inChunks;
        EXPECT_TRUE(log.contains("The reply is larger than allowed.")) << inChunks;
        EXPECT_EQ(store->sortedLocations(), std::vector<std::string>{"A1"}) << inChunks;
        EXPECT_EQ(store->getSelectedLocationIdentifier(), "A1") << inChunks;
    }
    EXPECT_TRUE(answers.shown().empty()) << "a refused reply took the network alert";
    EXPECT_FALSE(exitStatus);
    context_->connectionManager().alertBox().setExitAction(nullptr);
    server.stop();
}

// The geocoder answers on the main thread; the location service's look-up of the place it
// found must not hold that thread. A service that keeps its reply until the test lets it go
// (or for 30 s) leaves the main loop's timers firing meanwhile, and the place arrives once
// the service answers.
TEST_F(LocationsStorageTest, AReverseGeocodedPositionIsLookedUpOffTheMainThread) {
    std::mutex mutex;
    std::condition_variable changed;
    int arrived = 0;
    bool released = false;
    testing_support::LoopbackServer server;
    server.server.Get(".*", [&](const httplib::Request&, httplib::Response& response) {
        std::unique_lock lock(mutex);
        ++arrived;
        changed.notify_all();
        changed.wait_for(lock, std::chrono::seconds(30), [&] { return released; });
        response.set_content(R"(<Cities><City Id="USIL9999" Name="Heldville" StateAbbr="IL"/></Cities>)", "text/xml");
    });
    server.start();
    ASSERT_TRUE(context_->settings().parseConfig(
        "<Configuration><ServicesURL>" + server.baseUrl() +
            "</ServicesURL><XMLService><ServiceID>demo</ServiceID></XMLService></Configuration>",
        false));
    KZJSettings settings(defaults_);
    auto store = storeOver(settings);
    std::optional<KZJLocationInfo> found;
    auto token = platform::observeNotification(
        platform::NotificationCenter::defaultCenter(), gGeocoderFoundNewLocationNotification, nullptr,
        [&](const std::optional<KZJLocationInfo>& place) { found = place.value_or(KZJLocationInfo{}); });

    store->startReverseGeocoderForCoordinate(39.80, -89.64);
    ASSERT_TRUE(runUntil([&] {
        std::lock_guard lock(mutex);
        return arrived > 0;
    }));
    int fired = 0;
    for (int i = 0; i < 3; ++i) {
        platform::dispatchAfter(0.25, [&] { ++fired; });
        advance(0.5);
    }
    EXPECT_EQ(fired, 3) << "the main loop stood still while the look-up waited";
    EXPECT_FALSE(found) << "the look-up held the main thread until the service answered";

    {
        std::lock_guard lock(mutex);
        released = true;
    }
    changed.notify_all();
    ASSERT_TRUE(runUntil([&] { return found.has_value(); }));
    EXPECT_EQ(found->name, "Heldville");
    ASSERT_TRUE(runUntil([] { return platform::OperationQueue::global().operationCount() == 0; }));
    server.stop();
}

using LocationReplyTest = testing_support::MainLoopTest;

TEST_F(LocationReplyTest, CityReplyParsingSurvivesBrokenReplies) {
    KZJSettings settings;
    auto store = KZJLocationsStorage::create(settings);
    struct Case {
        const char* reply;
        const char* id;    // the city read, or nothing: a "no city" error
        bool parserFault;  // the error carries the parser's own
    } cases[] = {
        {R"(<Cities><City Id="X1" Name="Xenia"/><City Id="Y2" Name="York"/></Cities>)", "Y2", false},
        {R"(<Cities><City Id="Z3" Name="Zion"/><City Id="Q)", "Z3", false},  // cut off: the first stays
        {R"(<Cities><City Name="No id"/><City/></Cities>)", nullptr, false},
        {R"(<Cities><City Id="W4" Name)", nullptr, true},
        {R"(<!DOCTYPE a [<!ENTITY e SYSTEM "file:///etc/passwd">]><Cities><City Id="&e;" Name="x"/></Cities>)", nullptr,
         true},
        {"", nullptr, true},
        {"\xff\xfe<", nullptr, true},
    };
    for (const auto& c : cases) {
        store->setJustParsedLocation({});
        const auto read = store->parseLocationData(std::string(c.reply));
        ASSERT_EQ(read.ok(), c.id != nullptr) << c.reply;
        if (c.id) {
            EXPECT_EQ(store->justParsedLocation().id.value_or(""), c.id);
            continue;
        }
        EXPECT_TRUE(store->justParsedLocation().empty()) << c.reply;
        EXPECT_EQ(read.error().domain, kLocationReplyErrorDomain);
        EXPECT_EQ(read.error().code, kLocationReplyNoCity);
        EXPECT_EQ(platform::underlyingError(read.error()).has_value(), c.parserFault) << c.reply;
    }
    // A look-up that failed passes its own error on and keeps the city read before.
    store->setJustParsedLocation(KZJLocationInfo::fromAttributes({{"Id", "K9"}, {"Name", "Kept"}}));
    const platform::Error refused{"HTTP", 503, "Service Unavailable"};
    const auto failed = store->parseLocationData(refused);
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error(), refused);
    EXPECT_EQ(store->justParsedLocation().id.value_or(""), "K9");

    platform::location::Placemark placemark;
    placemark.city = "Springfield";
    placemark.state = "IL";
    placemark.postalCode = "";
    EXPECT_EQ(KZJLocationsStorage::locationQueryForPlacemark(placemark), "Springfield,IL");
    placemark.postalCode = "62701";
    EXPECT_EQ(KZJLocationsStorage::locationQueryForPlacemark(placemark), "62701");
}

// A GPS request on the virtual clock. The device's location service stays undecided, so it
// reports nothing by itself; the test hands the store the fixes a device would.
class GPSRequestTest : public testing_support::MainLoopTest {
protected:
    using Location = platform::location::Location;

    void SetUp() override {
        MainLoopTest::SetUp();
        window_ = std::make_shared<platform::ui::Window>(platform::ui::Rect{0, 0, 320, 480});
        window_->makeKeyAndVisible();
        store_ = KZJLocationsStorage::create(settings_);
        token_ = store_->getGPSLocation(
            [this](const std::optional<platform::location::Coordinate>& position) { answers_.push_back(position); },
            true);
    }
    void TearDown() override {
        for (const auto& alert : platform::ui::AlertView::visibleAlerts())
            alert->dismissWithClickedButtonIndex(0, false);
        token_.reset();
        store_.reset();
        window_.reset();
        MainLoopTest::TearDown();
    }
    Location fix(double latitude, double accuracy, double ageSeconds = 0) {
        Location location;
        location.coordinate = {latitude, -89.6};
        location.horizontalAccuracy = accuracy;
        location.timestamp = platform::now() - platform::seconds(ageSeconds);
        return location;
    }
    void update(const Location& location) { store_->locationManagerDidUpdateLocations(*manager_, {location}); }
    int count(const platform::LogCapture& log, const std::string& text) {
        int n = 0;
        for (const auto& line : log.lines()) n += line.find(text) != std::string::npos;
        return n;
    }

    std::shared_ptr<platform::ui::Window> window_;
    KZJSettings settings_;
    std::shared_ptr<KZJLocationsStorage> store_;
    std::shared_ptr<platform::location::LocationManager> manager_ =
        platform::location::LocationManager::create(settings_.defaults());
    platform::ObserverToken token_;
    std::vector<std::optional<platform::location::Coordinate>> answers_;
};

// Up to three fixes coarser than a kilometre are waited past, the fourth is taken; the
// answer is the best fix of the request, not the last.
TEST_F(GPSRequestTest, CoarseFixesAreTakenOnlyFromTheFourthOn) {
    platform::LogCapture log;
    update(fix(39.1, 3000));
    update(fix(39.2, 2500));
    update(fix(39.3, 3000));
    EXPECT_TRUE(answers_.empty());
    EXPECT_EQ(count(log, "Warning: Accuracy is LESS that we requested (Kilometer)"), 3);
    update(fix(39.4, 3000));
    ASSERT_EQ(answers_.size(), 1u);
    ASSERT_TRUE(answers_[0]);
    EXPECT_FLOAT_EQ(static_cast<float>(answers_[0]->latitude), 39.2f);
    update(fix(40.0, 10));  // the request has ended
    EXPECT_EQ(answers_.size(), 1u);
}

// A found position shows the user's direction too, on a device with a compass.
TEST_F(GPSRequestTest, AnAccurateFreshFixAnswersAtOnceAndAnInvalidOneIsIgnored) {
    settings_.defaults().setObject("LocationServices.Heading", 45);
    int headingSwitches = 0;
    auto headingSwitch = platform::NotificationCenter::defaultCenter().addObserver(
        gUpdateLocationManager, nullptr, [&](const platform::Notification&) { ++headingSwitches; });
    update(fix(39.5, -1));
    EXPECT_TRUE(answers_.empty());
    update(fix(39.8, 65));
    ASSERT_EQ(answers_.size(), 1u);
    ASSERT_TRUE(answers_[0]);
    EXPECT_FLOAT_EQ(static_cast<float>(answers_[0]->latitude), 39.8f);
    EXPECT_TRUE(settings_.runtimeState().isShowDirection);
    EXPECT_EQ(headingSwitches, 1);
    advance(20);  // the give-up timer went with the answer
    EXPECT_EQ(answers_.size(), 1u);
}

// Fixes older than a minute are never taken as they come; when the request gives up after
// 15 s, the last of them is what it reports.
TEST_F(GPSRequestTest, StaleFixesAreReportedOnlyWhenTheRequestGivesUp) {
    update(fix(38.9, 50, 90));
    update(fix(39.0, 50, 70));
    advance(14.9);
    EXPECT_TRUE(answers_.empty());
    platform::LogCapture log;
    advance(0.2);
    ASSERT_EQ(answers_.size(), 1u);
    ASSERT_TRUE(answers_[0]);
    EXPECT_FLOAT_EQ(static_cast<float>(answers_[0]->latitude), 39.0f);
    EXPECT_TRUE(log.contains("Timer expired before we found GPS accuracy. Giving up ..."));
    EXPECT_TRUE(log.contains("Unable to find accurate core location. Using last found location"));
}

TEST_F(GPSRequestTest, NoFixIn15SecondsAnswersWithoutAPositionAndHidesTheHeading) {
    settings_.runtimeState().isShowDirection = true;
    advance(15.1);
    ASSERT_EQ(answers_.size(), 1u);
    EXPECT_FALSE(answers_[0]);
    EXPECT_FALSE(settings_.runtimeState().isShowDirection);
}

// A second request restarts the 15 s: the first one's timer does not end it early.
TEST_F(GPSRequestTest, ANewRequestGetsItsOwnFifteenSeconds) {
    advance(10);
    store_->requestForGPSLocation(true);
    advance(10);
    EXPECT_TRUE(answers_.empty());
    advance(5.1);
    EXPECT_EQ(answers_.size(), 1u);
}

// A failed request for the current position, with the user's location chosen before: the
// failure alert tells what the location service's error was.
TEST_F(GPSRequestTest, TheFailureAlertNamesTheError) {
    settings_.preferences().didUserSelectLocationOnStartup = true;
    store_->addLocationToListLocationInfo("A1", {.id = "A1", .name = "Alton"});
    struct Case {
        std::optional<platform::Error> error;
        std::string message;
    } cases[] = {
        // Code 2 of the location service's errors is a network failure.
        {platform::Error{"platform.location", 2, "The network is down."},
         "Failed to determine GPS location due to network error."},
        {platform::Error{"platform.location", 7, "The heading is unknown."},
         "Failed to determine GPS location with error: The heading is unknown."},
        {std::nullopt, "GPS location couldn't be determined due to unknown error."},
    };
    for (const auto& c : cases) {
        store_->addAndSelectGPSLocation();
        if (c.error)
            store_->locationManagerDidFailWithError(*manager_, *c.error);
        else
            advance(15.1);
        auto alert = platform::ui::AlertView::topAlert();
        ASSERT_TRUE(alert) << c.message;
        EXPECT_EQ(alert->message(), c.message);
        alert->dismissWithClickedButtonIndex(0, false);
        EXPECT_FALSE(store_->lastError());
    }
}

TEST_F(GPSRequestTest, LocationServicesTurnedOffAlertOnlyWhenAsked) {
    settings_.defaults().setBool("LocationServices.Enabled", false);
    int failures = 0;
    auto failed = platform::NotificationCenter::defaultCenter().addObserver(
        gSelectLocationFailedNotification, nullptr, [&](const platform::Notification&) { ++failures; });

    store_->requestForGPSLocation(false);
    EXPECT_TRUE(platform::ui::AlertView::visibleAlerts().empty());
    ASSERT_EQ(answers_.size(), 1u);
    EXPECT_FALSE(answers_[0]);

    struct Case {
        bool savedLocation;
        std::string message;
    } cases[] = {
        {false,
         "Failed to determine GPS location because Location Services are turned off.\n\nDefault location "
         "will be used."},
        {true, "Failed to determine GPS location because Location Services are turned off."},
    };
    for (const auto& c : cases) {
        if (c.savedLocation) store_->addLocationToListLocationInfo("A1", {.id = "A1", .name = "Alton"});
        store_->requestForGPSLocation(true);
        auto alert = platform::ui::AlertView::topAlert();
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->message(), c.message);
        EXPECT_EQ(alert->numberOfButtons(), 1);
        alert->dismissWithClickedButtonIndex(0, false);
        EXPECT_FALSE(store_->lastError());  // told once, then forgotten
    }
    EXPECT_EQ(failures, 2);
}

}  // namespace
