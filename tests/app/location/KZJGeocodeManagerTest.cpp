/*
 * Runs the forward geocoder against a local demo geocoding service and checks the text or the
 * error its delegate receives. The fixture replaces the engines' server with one that has the
 * geocoding routes, and points the bundle's service URL at it before a test creates a manager. A
 * test then either sends typed text and runs the main loop until the delegate is called, or hands
 * placemarks straight to the manager and reads the result at once.
 */
#include <gtest/gtest.h>

#include "StationPaths.hpp"
#include "app/AppTest.hpp"
#include "app/location/KZJGeocodeManager.hpp"
#include "cli/demo/DemoGeocoderService.hpp"
#include "platform/foundation/Bundle.hpp"
#include "platform/location/Coordinate.hpp"
#include "platform/location/ServiceGeocoder.hpp"

namespace {

using platform::location::Placemark;

// Both outcomes raise the same counter, so a test can wait for an answer whichever way it goes.
// Neither callback clears the other's field: an old address or error stays until the test resets
// it.
struct Recorder : app::KZJGeocodeManagerDelegate {
    int calls = 0;
    std::optional<std::string> address;
    std::optional<platform::Error> error;
    void forwardGeocodeSucceeded(const std::string& text, const platform::location::Coordinate&) override {
        ++calls;
        address = text;
    }
    void forwardGeocodeFailed(const platform::Error& failure) override {
        ++calls;
        error = failure;
    }
};

// The forward geocoder over the geocoding service (the demo's, the engines' demo server).
class KZJGeocodeManagerTest : public app_test::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // The base set-up already started a server here, so it is stopped before its pointer is
        // replaced. The routes go in before the start, and the URL is taken after it.
        engineServices_->stop();
        engineServices_ = std::make_unique<demo::DemoService>(STATION_DEMO_DIR);
        demo::DemoGeocoderService::install(*engineServices_);
        ASSERT_TRUE(engineServices_->start());
        platform::Bundle::main().setInfoOverride(platform::location::kGeocoderServiceURLKey,
                                                 demo::DemoGeocoderService::serviceURL(*engineServices_));
    }
};

TEST_F(KZJGeocodeManagerTest, ShortAddressesWithStateAbbreviations) {
    const struct {
        const char* typed;
        const char* shown;
    } cases[] = {{"12 Main St, Springfield, IL", "12 Main St Springfield IL"}, {"62701", "Springfield IL"}};
    for (const auto& c : cases) {
        auto recorder = std::make_shared<Recorder>();
        auto manager = app::KZJGeocodeManager::create(recorder);
        manager->performForwardGeocode(c.typed);
        ASSERT_TRUE(runUntil([&] { return recorder->calls == 1; })) << c.typed;
        // The fallback text turns a failure into a readable mismatch instead of a read of an empty
        // optional.
        EXPECT_EQ(recorder->address.value_or("(failed)"), c.shown);
    }
}

TEST_F(KZJGeocodeManagerTest, FailuresAndPlacesWithoutParts) {
    auto recorder = std::make_shared<Recorder>();
    auto manager = app::KZJGeocodeManager::create(recorder);
    manager->performForwardGeocode("");
    EXPECT_EQ(recorder->calls, 1) << "an empty text fails at once";
    ASSERT_TRUE(recorder->error);
    EXPECT_EQ(recorder->error->code, platform::location::kGeocodeBadInput);

    manager->performForwardGeocode("Nowhere, ZZ");
    ASSERT_TRUE(runUntil([&] { return recorder->calls == 2; }));
    ASSERT_TRUE(recorder->error);
    EXPECT_EQ(recorder->error->domain, platform::location::kGeocoderErrorDomain);
    EXPECT_EQ(recorder->error->code, platform::location::kGeocodeFoundNoResult);
    EXPECT_FALSE(recorder->error->description.empty());

    // The error left from the search above has the same code, so without this reset the next check
    // would pass on the old value.
    recorder->error.reset();
    manager->handleForwardGeocodeGotPlacemarks({});
    ASSERT_TRUE(recorder->error) << "an answer without a place is a failure";
    EXPECT_EQ(recorder->error->code, platform::location::kGeocodeFoundNoResult);

    Placemark noState;
    noState.city = "Springfield";
    noState.stateName.clear();
    manager->handleForwardGeocodeGotPlacemarks({noState});
    // The space between city and state is written even when the state is empty, hence the trailing
    // blank.
    EXPECT_EQ(recorder->address, "Springfield ");

    Placemark unknownState;
    unknownState.city = "Springfield";
    unknownState.stateName = "Atlantis";
    manager->handleForwardGeocodeGotPlacemarks({unknownState});
    // A state name without a known abbreviation is shown as it came.
    EXPECT_EQ(recorder->address, "Springfield Atlantis");
    EXPECT_EQ(app::KZJGeocodeManager::getStringSafe(std::nullopt, true), "");
}

}  // namespace
