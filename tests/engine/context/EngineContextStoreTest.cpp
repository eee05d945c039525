// An engine context keeps its user's choices (preferences, saved locations, offline mode) in
// the store it is made with, under the keys stored files already use.
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/connectivity/KZJConnectionManager.hpp"
#include "engine/context/KZJEngineContext.hpp"
#include "engine/foundation/locations/KZJLocationInfo.hpp"
#include "engine/foundation/locations/KZJLocationsStorage.hpp"
#include "engine/foundation/settings/KZJSettings.hpp"
#include "platform/foundation/Log.hpp"
#include "platform/foundation/UserDefaults.hpp"
#include "platform/net/CookieStorage.hpp"
#include "platform/net/HttpClient.hpp"
#include "platform/net/Reachability.hpp"
#include "support/LoopbackServer.hpp"
#include "support/MainLoopTest.hpp"

namespace {

using namespace engine;

// Makes contexts over stores the test picks, each with its folders below the test's temporary
// directory, and applies one set of choices to them.
class EngineContextStoreTest : public testing_support::MainLoopTest {
protected:
    // Folders follow from the name and choices from the store, so a test can vary one and hold the
    // other. A null store is allowed: the context then has one of its own in memory.
    std::shared_ptr<KZJEngineContext> contextOver(const std::string& name,
                                                  std::shared_ptr<platform::UserDefaults> defaults) {
        const auto root = tempDir_ / name;
        return KZJEngineContext::create({.tilesRoot = root / "tiles",
                                         .dataRoot = root / "data",
                                         .preferencesPath = root / "preferences",
                                         .defaults = std::move(defaults)});
    }
    // Unit and location are set before save(), which writes them to the store. Offline mode is set
    // after it and needs no further save: the first test finds the flag in the store straight
    // away.
    static void choose(KZJEngineContext& context, int temperatureUnit, const std::string& location, bool offline) {
        context.settings().preferences().temperatureUnit = temperatureUnit;
        context.settings().locationStorage()->addLocationToListLocationInfo(location, KZJLocationInfo{});
        context.settings().save();
        context.connectionManager().setIsOfflineMode(offline);
    }
};

TEST_F(EngineContextStoreTest, TwoContextsOverTwoStoresKeepTheirChoicesApart) {
    auto weatherStore = std::make_shared<platform::UserDefaults>(tempDir_ / "weather.json");
    auto trafficStore = std::make_shared<platform::UserDefaults>(tempDir_ / "traffic.json");
    auto weather = contextOver("weather", weatherStore);
    auto traffic = contextOver("traffic", trafficStore);
    // The two sets differ in all three values, so a choice leaking from one store into the other
    // shows up whichever context wrote last.
    choose(*weather, 1, "USIL1104", true);
    choose(*traffic, 0, "USMO0787", false);

    EXPECT_EQ(weatherStore->integerForKey("TemperatureUnit"), 2);  // stored as unit + 1
    EXPECT_EQ(trafficStore->integerForKey("TemperatureUnit"), 1);
    EXPECT_EQ(weatherStore->arrayForKey("SortedLocationsKeyForUserDefaults"), nlohmann::json::array({"USIL1104"}));
    EXPECT_EQ(trafficStore->arrayForKey("SortedLocationsKeyForUserDefaults"), nlohmann::json::array({"USMO0787"}));
    EXPECT_TRUE(weatherStore->boolForKey("isOfflineMode"));
    EXPECT_FALSE(trafficStore->boolForKey("isOfflineMode"));
    // Checks the live manager as well as the store, since a flag shared between managers would not
    // show in the stored values.
    EXPECT_FALSE(traffic->connectionManager().isOfflineMode());
}

TEST_F(EngineContextStoreTest, AContextsChoicesSurviveAReloadOfItsStoreFromDisk) {
    const auto file = tempDir_ / "engine.json";
    {
        // The inner scope ends both the context and its store before the file is opened again, so
        // what the second store knows can only have come from disk.
        auto store = std::make_shared<platform::UserDefaults>(file);
        auto context = contextOver("first", store);
        choose(*context, 1, "USIL1104", true);
        // Asserted, because the rest of the test reads the file this call has to have written.
        ASSERT_TRUE(store->synchronize());
    }
    auto store = std::make_shared<platform::UserDefaults>(file);
    // A different name gives different folders, which leaves the store's file as the only link to
    // the first context.
    auto context = contextOver("second", store);
    // Offline mode is in force as soon as the context exists; the preferences and the location
    // list are loaded by the calls below.
    EXPECT_TRUE(context->connectionManager().isOfflineMode());
    auto& settings = context->settings();
    settings.loadFromDefaults(settings.defaults());
    settings.locationStorage()->loadFromDefaults(settings.defaults());
    EXPECT_EQ(settings.preferences().temperatureUnit, 1);
    EXPECT_EQ(settings.locationStorage()->sortedLocations(), std::vector<std::string>{"USIL1104"});
}

TEST_F(EngineContextStoreTest, AContextMadeWithoutAStoreKeepsItsChoicesInMemoryOnly) {
    {
        auto context = contextOver("own", nullptr);
        choose(*context, 1, "USIL1104", true);
        EXPECT_EQ(context->settings().defaults().integerForKey("TemperatureUnit"), 2);
        // Synchronizing a store that has no file still reports success.
        EXPECT_TRUE(context->settings().defaults().synchronize());
    }
    // The same name means the same folders, so a choice the first context had left in them would
    // be found here.
    auto next = contextOver("own", nullptr);
    EXPECT_FALSE(next->connectionManager().isOfflineMode());
    EXPECT_FALSE(next->settings().defaults().hasKey("TemperatureUnit"));
    // Iterating throws if the folder does not exist, so this also relies on the contexts having
    // created something under "own".
    for (const auto& entry : std::filesystem::recursive_directory_iterator(tempDir_ / "own"))
        EXPECT_NE(entry.path().extension(), ".json") << entry.path() << " written for a store in memory";
}

// The connection manager sends through the client the context was handed (the runner hands
// the device's network stack), not a client of its own or the process's.
TEST_F(EngineContextStoreTest, TheConnectionManagerAsksThroughTheClientTheContextIsGiven) {
    testing_support::LoopbackServer server;
    std::mutex mutex;
    std::string cookie;
    // Runs on a server thread, hence the lock around the cookie that the test reads at the end.
    server.server.Get("/probe", [&](const httplib::Request& request, httplib::Response& response) {
        std::lock_guard lock(mutex);
        cookie = request.get_header_value("Cookie");
        response.set_content("ok", "text/plain");
    });
    server.start();
    auto cookies = std::make_shared<platform::net::CookieStorage>();
    // The cookie marks the client: only the one built over this storage can send "engine=weather"
    // to the loopback host.
    ASSERT_TRUE(cookies->setCookie({"engine", "weather", "127.0.0.1"}));
    auto http = std::make_shared<platform::net::HttpClient>(nullptr, cookies);
    const auto root = tempDir_ / "handed";
    auto context = KZJEngineContext::create({.tilesRoot = root / "tiles",
                                             .dataRoot = root / "data",
                                             .preferencesPath = root / "preferences",
                                             .http = http});
    // Compares addresses, so a copy of the client would not pass.
    ASSERT_EQ(&context->http(), http.get());

    platform::LogCapture log;  // the network status line
    // Puts the manager on Wi-Fi directly, without calling enable() first.
    context->connectionManager().configureForNetworkStatus(platform::net::ReachableViaWiFi);
    // A failed request becomes an empty string here and fails the comparison with "ok".
    EXPECT_EQ(context->connectionManager().requestData(server.baseUrl() + "/probe").valueOr(""), "ok");
    std::lock_guard lock(mutex);
    EXPECT_EQ(cookie, "engine=weather");
}

}  // namespace
