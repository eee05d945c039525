#include <gtest/gtest.h>

#include "app/AppTest.hpp"
#include "engine/sdk/KZJLayerAdapter.hpp"
#include "engine/services/KZJLocationsStorage.hpp"
#include "engine/services/KZJMultiLayer.hpp"
#include "engine/services/settings/KZJSettings.hpp"

namespace {

// The settings store creates the weather and traffic engines (against the demo's tile and
// weather-data services) and keeps the lists they deliver.
using EngineFacadesTest = app_test::AppTest;

TEST_F(EngineFacadesTest, SetUpDeliversTheListsOnceIntoTheStore) {
    store().setupKZJ();
    auto weather = store().kzjSDKweather();
    auto traffic = store().kzjSDKtraffic();
    ASSERT_TRUE(weather && traffic);
    ASSERT_TRUE(runUntil([&] {
        return !store().layersArray().empty() && !store().overlaysArray().empty() && !store().categoriesArray().empty();
    }));
    std::vector<std::string> names;
    for (const auto& layer : store().layersArray()) names.push_back(*layer->getID());
    EXPECT_NE(std::find(names.begin(), names.end(), "kzjsdk_LayerRadar"), names.end());

    // The engine's saved locations hold the station's default locations (a first run).
    const auto& locations = *engine::KZJSettings::sharedSettings().locationStorage();
    EXPECT_EQ(locations.getDefaultIdentifier(), "USIL1104");
    EXPECT_EQ(locations.getSelectedLocationIdentifier(), "USIL1104");
    EXPECT_EQ(locations.getDefaultLocationsCount(), 3);

    // A second set-up creates and asks for nothing.
    store().setupKZJ();
    EXPECT_EQ(store().kzjSDKweather(), weather);
    EXPECT_EQ(store().kzjSDKtraffic(), traffic);
}

}  // namespace
