/*
 * Checks the model of a map overlay: its switch, the selection among its categories, its stored
 * settings and the filter for storm cells. An overlay has its own provider configuration and may
 * hold categories with theirs; the selection decides which configuration answers, and with it the
 * tilvex id. Some setters also post a refresh through the notification center, with the settings
 * object as sender. alertContainer builds the overlay with categories that the selection, copy,
 * storage and lookup cases share. The filter case runs on the test's own clock, since it compares
 * a date with a period.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/foundation/layers/KZJOverlay.hpp"
#include "engine/foundation/settings/KZJSettings.hpp"
#include "platform/foundation/Date.hpp"
#include "platform/foundation/Log.hpp"
#include "platform/foundation/NotificationCenter.hpp"
#include "support/MainLoopTest.hpp"

namespace {

using engine::DataProviderConfiguration;
using engine::KZJOverlay;
using engine::KZJOverlayCategory;
using engine::KZJOverlayExcludeOptions;

std::shared_ptr<DataProviderConfiguration> tilvexConfig(const std::string& id) {
    auto config = std::make_shared<DataProviderConfiguration>();
    config->setDataProviderType(DataProviderConfiguration::kTileService);
    // This is the parameter that tilvexID and the lookup read for a tile provider.
    config->parameters()["tilvex30LayerId"] = id;
    return config;
}

// Builds an overlay whose categories are named cat0, cat1 and so on, with ids 0120, 0121 and so
// on. The overlay's own configuration has no parameters, so an id can come from a category alone.
std::shared_ptr<KZJOverlay> alertContainer(int categoryCount) {
    auto overlay = std::make_shared<KZJOverlay>();
    overlay->setOverlayID(10);
    overlay->setName("Weather Alerts");
    overlay->setDataProviderConfig(std::make_shared<DataProviderConfiguration>());
    overlay->setCategories(std::make_shared<std::vector<std::shared_ptr<KZJOverlayCategory>>>());
    for (int i = 0; i < categoryCount; ++i) {
        auto category = std::make_shared<KZJOverlayCategory>();
        category->setName("cat" + std::to_string(i));
        category->setDataProviderConfig(tilvexConfig("012" + std::to_string(i)));
        overlay->categories()->push_back(category);
    }
    return overlay;
}

TEST(OverlayModel, OnOffStates) {
    KZJOverlay overlay;
    // A fresh overlay is neither on nor off. This third state counts as inactive, and the first
    // switch turns it on.
    EXPECT_EQ(overlay.isTurnedON(), KZJOverlay::kStateNotSet);
    EXPECT_FALSE(overlay.isActive());
    overlay.switchOverlay();
    EXPECT_EQ(overlay.isTurnedON(), KZJOverlay::kStateOn);
    overlay.switchOverlay();
    EXPECT_EQ(overlay.isTurnedON(), KZJOverlay::kStateOff);
}

TEST(OverlayModel, SingleSelectionSwitchesTheProviderConfiguration) {
    auto overlay = alertContainer(6);
    // Nothing is selected yet, and the overlay's own configuration has no id to offer.
    EXPECT_FALSE(overlay->tilvexID());
    const auto own = overlay->dataProviderConfig();
    EXPECT_NE(own, overlay->categories()->front()->dataProviderConfig());
    overlay->selectCategory(2);
    // The selected category's configuration now answers for the overlay: index 2 has the id 0122.
    EXPECT_EQ(overlay->tilvexID(), "0122");
    EXPECT_TRUE(overlay->isActiveCategory("cat2"));
    EXPECT_FALSE(overlay->isActiveCategory("nope"));
    EXPECT_TRUE(overlay->categoryIsSelected(2));
    // The name is looked up among the categories whether or not they are selected; here 2 is
    // selected and 4 is found.
    EXPECT_EQ(overlay->getNameForTilvexID("0124"), "cat4");
    overlay->setSelectedCategory(17);  // out of range: the overlay's own configuration
    EXPECT_EQ(overlay->dataProviderConfig(), own);
    // Deselecting an index outside the list is allowed and leaves nothing selected.
    overlay->deselectCategory(17);
    EXPECT_FALSE(overlay->isAnyCategorySelected());
}

// A geo load reads a copy of its overlay taken when the load was queued: what the main thread
// changes afterwards (the selection, the switch, the centre, the version) leaves the copy as it was.
TEST(OverlayModel, ACopyKeepsWhatTheOverlayWasWhenTaken) {
    auto overlay = alertContainer(3);
    overlay->setSelectedCategory(1);
    overlay->setIsTurnedON(KZJOverlay::kStateOn);
    overlay->parameters()["radius"] = "10";
    overlay->setTimestamp("v1");
    // Copied by value once selection, switch, radius and timestamp are set, so the copy holds
    // category 1, on, 10 and v1.
    const auto copy = std::make_shared<const KZJOverlay>(*overlay);
    // This is the configuration of category 1, the selection at the time of the copy.
    const auto configWhenCopied = overlay->dataProviderConfig();

    overlay->setSelectedCategory(2);
    // Turns the overlay off, because it was on.
    overlay->switchOverlay();
    overlay->parameters()["radius"] = "20";
    overlay->setTimestamp("v2");

    EXPECT_EQ(copy->dataProviderConfig(), configWhenCopied);
    EXPECT_NE(overlay->dataProviderConfig(), configWhenCopied);
    EXPECT_TRUE(copy->isActive());
    EXPECT_FALSE(overlay->isActive());
    EXPECT_EQ(copy->parameter("radius"), "10");
    EXPECT_EQ(copy->timestamp(), "v1");
}

TEST(OverlayModel, MultiSelection) {
    auto overlay = alertContainer(4);
    overlay->setSupportsMultiselection(true);
    overlay->selectCategory(1);
    overlay->selectCategory(3);
    EXPECT_TRUE(overlay->categoryIsSelected(3));
    EXPECT_FALSE(overlay->categoryIsSelected(0));
    // Multi-selection keeps its indices in a set, so the single index stays at -1 while 1 and 3
    // are selected.
    EXPECT_EQ(overlay->selectedCategory(), -1);
    platform::LogCapture log;
    // Category 2 is not in the set, so this logs a message and leaves 1 and 3 selected.
    overlay->deselectCategory(2);
    EXPECT_TRUE(log.contains("Category 2 in overlay Weather Alerts was not selected!"));
    overlay->deselectCategory(1);
    EXPECT_EQ(overlay->selectedCategories(), (std::set<std::uint32_t>{3}));
    // -1 stands for no category and empties the whole set, not just one entry.
    overlay->selectCategory(-1);
    EXPECT_FALSE(overlay->isAnyCategorySelected());
}

TEST(OverlayModel, StoredChoicesRoundTripAndSelectionDecidesTheState) {
    auto source = alertContainer(3);
    source->setIsTurnedON(KZJOverlay::kStateOn);
    source->setInQuickPick(true);
    source->selectCategory(1);
    (*source->categories())[2]->setInQuickPick(true);
    const auto stored = source->settingsToSave();
    // Categories are stored by name, not by index, and those outside the quick pick are left out.
    EXPECT_EQ(stored["QuickPickCategories"], (nlohmann::json{{"cat2", "1"}}));

    auto restored = alertContainer(3);
    (*restored->categories())[0]->setInQuickPick(true);
    // Category 0 is in the quick pick before loading but missing from the stored list, so loading
    // has to take it out as well as put cat2 in.
    restored->loadSettingsFrom(stored);
    EXPECT_TRUE(restored->isActive());
    EXPECT_TRUE(restored->inQuickPick());
    EXPECT_EQ(restored->selectedCategory(), 1);
    EXPECT_FALSE((*restored->categories())[0]->inQuickPick());
    EXPECT_TRUE((*restored->categories())[2]->inQuickPick());

    auto container = alertContainer(3);
    // For an overlay with categories the selection decides: with -1 the stored switch is overruled
    // and the overlay stays inactive.
    container->loadSettingsFrom({{"IsTurnedOn", true}, {"SelectedCategory", -1}});
    EXPECT_FALSE(container->isActive());

    KZJOverlay plain;
    plain.setOverlayID(4);
    EXPECT_EQ(plain.overlayKey(), "Overlay4");
    plain.setDataProviderConfig(tilvexConfig("0073"));
    plain.dataProviderConfig()->parameters()["dataType"] = "X";
    // The key is "Overlay", the overlay's ID and then the dataType parameter: 4 and X give
    // Overlay4X. Without a configuration the last part is simply absent, as in the check above.
    EXPECT_EQ(plain.overlayKey(), "Overlay4X");
    // The same stored settings turn this overlay on, because without categories there is no
    // selection to overrule the switch.
    plain.loadSettingsFrom({{"IsTurnedOn", true}, {"SelectedCategory", -1}});
    EXPECT_TRUE(plain.isActive());
}

TEST(OverlayModel, TrafficIncidentsLocationAndRadiusRefreshWhenActive) {
    auto incidents = std::make_shared<KZJOverlay>();
    // The overlay ID decides whether a radius is accepted: 17 stores it, while the overlay with ID
    // 4 at the end of this test keeps its parameters empty.
    incidents->setOverlayID(17);
    const engine::KZJSettings settings;
    int refreshes = 0;
    // Listens for this settings object as the sender, so a refresh meant for another engine would
    // not be counted.
    auto token =
        platform::observeNotification(platform::NotificationCenter::defaultCenter(), engine::gGeoObjectForceRefresh,
                                      &settings, [&](const std::shared_ptr<KZJOverlay>& overlay) {
                                          EXPECT_EQ(overlay, incidents);
                                          ++refreshes;
                                      });
    incidents->setRadius(25, &settings);
    // The value is stored as text with six decimals, even while the overlay is off.
    EXPECT_EQ(incidents->parameters().at("radius"), "25.000000");
    EXPECT_EQ(refreshes, 0);  // not active
    incidents->setIsTurnedON(KZJOverlay::kStateOn);
    // Latitude and longitude change together and cause one refresh, not two.
    incidents->setLocation(42.696625, -71.211301, &settings);
    EXPECT_EQ(incidents->parameters().at("latitude"), "42.696625");
    EXPECT_EQ(refreshes, 1);
    incidents->setRadius(30, nullptr);
    EXPECT_EQ(incidents->parameters().at("radius"), "30.000000");
    EXPECT_EQ(refreshes, 1);  // stored only

    KZJOverlay quakes;
    quakes.setOverlayID(4);
    quakes.setRadius(25, &settings);
    EXPECT_TRUE(quakes.parameters().empty());
}

TEST(OverlayModel, LookupByTilvexIdMatchesCategoriesAndPlainOverlays) {
    auto quakes = std::make_shared<KZJOverlay>();
    quakes->setDataProviderConfig(tilvexConfig("0117"));
    auto bare = std::make_shared<KZJOverlay>();  // no configuration at all
    // The overlay without a configuration comes first, so the search has to step over it to reach
    // the others.
    const KZJOverlay::OverlayList overlays = {bare, quakes, alertContainer(3)};
    EXPECT_EQ(KZJOverlay::getOverlayForTilvexID(overlays, "0117").valueOr(nullptr), quakes);
    // 0121 belongs to category 1 of the container, and the overlay that holds the category is
    // returned.
    EXPECT_EQ(KZJOverlay::getOverlayForTilvexID(overlays, "0121").valueOr(nullptr), overlays[2]);
    // A missing overlay is told to the caller, who decides whether to log it.
    const auto missing = KZJOverlay::getOverlayForTilvexID(overlays, "9999");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().domain, engine::kOverlayLookupErrorDomain);
    EXPECT_EQ(missing.error().code, engine::kOverlayNotFound);
    EXPECT_EQ(missing.error().description, "ERROR: couldn't find overlay with tilvexID='9999'");
}

// The filter test moves the clock and so needs the main-loop fixture; the tests above run without
// one.
class ExcludeOptionsTest : public testing_support::MainLoopTest {};

TEST_F(ExcludeOptionsTest, StormCellsLeftOutWithinTheDaysAndBelowTheHeight) {
    // The pinned clock starts at 2026-01-01 00:00 UTC, still 2025 in New York: a day later
    // it is 2026 in every zone.
    advance(86400);
    const auto now = platform::now();
    KZJOverlayExcludeOptions options;
    // A month and day such as 3/16 take their year from now and become midnight of that day.
    options.setBeginDate(KZJOverlayExcludeOptions::dayInYearOf("3/16", now));
    options.setEndDate(KZJOverlayExcludeOptions::dayInYearOf("9/30", now));
    options.setHeight(340);
    ASSERT_TRUE(options.beginDate() && options.endDate());
    const platform::DateFormatter format("yyyy-MM-dd HH:mm");
    EXPECT_EQ(format.format(*options.beginDate()), "2026-03-16 00:00");
    EXPECT_EQ(format.format(*options.endDate()), "2026-09-30 00:00");
    // Text that is not in the month/day form gives no date.
    EXPECT_FALSE(KZJOverlayExcludeOptions::dayInYearOf("March 16", now));

    // now still holds the early January time read above, before the period starts on 16 March.
    EXPECT_FALSE(options.excludesCell(0, 100, now));  // January: outside the period
    advance(120 * 86400.0);                           // 2 May
    // Inside the period the height decides, and the limit itself belongs to the excluded side: 340
    // is left out, 341 is kept.
    EXPECT_TRUE(options.excludesCell(0, 340, platform::now()));
    EXPECT_FALSE(options.excludesCell(0, 341, platform::now()));
    // Same day and a height far below the limit, so the first argument alone keeps this cell from
    // being left out.
    EXPECT_FALSE(options.excludesCell(2, 100, platform::now()));
}

}  // namespace
