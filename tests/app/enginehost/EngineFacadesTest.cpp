#include <gtest/gtest.h>

#include "app/AppTest.hpp"
#include "app/enginehost/EngineHost.hpp"
#include "engine/connectivity/KZJConnectionManager.hpp"
#include "engine/context/KZJEngineContext.hpp"
#include "engine/foundation/layers/KZJMultiLayer.hpp"
#include "engine/foundation/locations/KZJLocationsStorage.hpp"
#include "engine/foundation/settings/KZJSettings.hpp"
#include "engine/sdk/KZJLayerAdapter.hpp"
#include "engine/sdk/KZJSDK.hpp"
#include "platform/foundation/Bundle.hpp"
#include "platform/foundation/Json.hpp"
#include "platform/foundation/UnderlyingError.hpp"
#include "support/LoopbackServer.hpp"

namespace {

// The settings store creates the weather and traffic engines (against the demo's tile and
// weather-data services) and keeps the lists they deliver.
using EngineFacadesTest = app_test::AppTest;

TEST_F(EngineFacadesTest, SetUpDeliversTheListsOnceIntoTheStore) {
    store().engines().setupKZJ();
    auto weather = store().engines().kzjSDKweather();
    auto traffic = store().engines().kzjSDKtraffic();
    ASSERT_TRUE(weather && traffic);
    ASSERT_TRUE(runUntil([&] {
        return !store().engines().layersArray().empty() && !store().engines().overlaysArray().empty() &&
               !store().engines().categoriesArray().empty();
    }));
    std::vector<std::string> names;
    for (const auto& layer : store().engines().layersArray()) names.push_back(*layer->getID());
    EXPECT_NE(std::find(names.begin(), names.end(), "kzjsdk_LayerRadar"), names.end());

    // The engine's saved locations hold the station's default locations (a first run).
    const auto& locations = *context()->engine()->settings().locationStorage();
    EXPECT_EQ(locations.getDefaultIdentifier(), "USIL1104");
    EXPECT_EQ(locations.getSelectedLocationIdentifier(), "USIL1104");
    EXPECT_EQ(locations.getDefaultLocationsCount(), 3);

    // A second set-up creates and asks for nothing.
    store().engines().setupKZJ();
    EXPECT_EQ(store().engines().kzjSDKweather(), weather);
    EXPECT_EQ(store().engines().kzjSDKtraffic(), traffic);
}

// A tile service that refuses the account or answers garbage: the weather engine's error
// reaches the settings store with the engine's text and code, and with the failure behind it.
TEST_F(EngineFacadesTest, ATileServiceFailureReachesTheStoreWithWhatCausedIt) {
    struct Case {
        int status;
        const char* body;
        const char* causeDomain;
        long causeCode;  // 0: any code of the domain
    };
    const Case cases[] = {
        {401, "", engine::KZJConnectionManager::kStatusErrorDomain, 401},
        {200, "<html>not a settings document</html>", platform::json::kErrorDomain, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        testing_support::LoopbackServer tiles;
        tiles.server.Get(R"(.*/settings\.json)", [&](const httplib::Request&, httplib::Response& response) {
            response.status = c.status;
            response.set_content(c.body, "application/json");
        });
        // No capability document either, so no empty layer list reports an error of its own.
        tiles.server.Get(R"(.*/capability\.json)",
                         [](const httplib::Request&, httplib::Response& response) { response.status = 500; });
        tiles.start();
        platform::Bundle::main().setInfoOverride("EngineTileServiceDomain", tiles.baseUrl() + "/tilesvc");
        store().engines().setupKZJ();
        ASSERT_TRUE(runUntil([&] { return store().engines().weatherMapError().has_value(); }));
        const platform::Error error = *store().engines().weatherMapError();
        EXPECT_EQ(error.domain, engine::kKZJSDKErrorDomain);
        EXPECT_EQ(error.code, engine::KZJSDK::kErrorServer);
        EXPECT_EQ(error.description, "Error obtaining KZJ Tilvex settings file! Are your credentials valid?");
        const auto cause = platform::underlyingError(error);
        ASSERT_TRUE(cause.has_value());
        EXPECT_EQ(cause->domain, c.causeDomain);
        if (c.causeCode) {
            EXPECT_EQ(cause->code, c.causeCode);
        }
        EXPECT_FALSE(cause->description.empty());
        // The next case starts from a store without engines.
        restartStore();
        tiles.stop();
    }
}

}  // namespace
