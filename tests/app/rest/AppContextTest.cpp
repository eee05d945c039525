/*
 * Runs two application contexts in one test and checks that neither one's state reaches the other.
 * The fixture points the news service address at its own test service, and its helpers load a
 * station into a given context and read back what a settings screen holds. The test loads both
 * contexts, sets choices on their stores, builds a settings screen over each, and finally opens
 * both defaults files again. The loads and choices come first because the screens are expected to
 * reflect them.
 */
#include "app/rest/AppContext.hpp"

#include <gtest/gtest.h>

#include "app/AppTest.hpp"
#include "app/controller/settings/SettingsViewController.hpp"
#include "app/model/UIMode.hpp"
#include "app/rest/APIManager.hpp"
#include "app/util/SettingsManager.hpp"
#include "platform/foundation/Bundle.hpp"
#include "platform/foundation/UserDefaults.hpp"
#include "platform/ui/IndexPath.hpp"

namespace {

using app::SettingsViewController;
using platform::ui::IndexPath;

class AppContextTest : public app_test::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // The base SetUp goes first because the address is read from engineServices_, an inherited
        // member.
        platform::Bundle::main().setInfoOverride(app::info::kNewsServiceProductionURL, engineServices_->baseUrl());
    }

    // The call letters are handed to the store and not to getProvider, so both store settings must
    // be in place before the request starts. A failed ASSERT leaves only this helper; the calling
    // test goes on.
    void loadStation(app::AppContext& context, const std::string& callLetters, bool expectLoaded) {
        context.store().setEnvironmentType(2);
        context.store().setProviderName(callLetters);
        // Stays empty until the callback runs, which keeps "no answer yet" apart from "answered
        // with a failure" (false).
        std::optional<bool> loaded;
        context.api().getProvider("", [&](platform::Result<app::ProviderPtr> provider) { loaded = bool(provider); });
        ASSERT_TRUE(runUntil([&] { return loaded.has_value(); }));
        EXPECT_EQ(*loaded, expectLoaded) << callLetters;
    }

    static std::vector<std::int32_t> generalRows(const SettingsViewController& screen) {
        std::vector<std::int32_t> found;
        for (const auto& item : screen.settingArray()[2]) found.push_back(item->settingType());
        return found;
    }

    // False has several causes: no cell, a cell of another type, a hidden switch, or a visible
    // switch that is off.
    static bool weatherAlertSwitchIsOn(SettingsViewController& screen) {
        auto cell = std::dynamic_pointer_cast<app::SettingTableViewCell>(
            screen.tableViewCellForRowAtIndexPath(*screen.tableView(), IndexPath{0, 1}));
        return cell && !cell->toggleSwitch()->isHidden() && cell->toggleSwitch()->isOn();
    }
};

// Two contexts side by side, each over its own user-defaults file: each news client loads
// into its own store, a screen made over each shows that store's station, choices and theme,
// and each store keeps its lasting state in its own file only.
TEST_F(AppContextTest, TwoContextsKeepTheirOwnStationsChoicesAndFiles) {
    const auto otherFile = tempDir_ / "OtherUserDefaults.json";
    auto other = app::AppContext::create(otherFile);
    ASSERT_NE(&other->store(), &store());
    EXPECT_EQ(&other->api().store(), &other->store());

    // The demo station has a privacy address; no station answers to the other call letters.
    loadStation(*context(), "QZX", true);
    loadStation(*other, "NONE", false);
    ASSERT_TRUE(store().provider()->name());
    // A null provider and a provider without a name both count as having no station.
    const auto otherStation = other->store().provider();
    EXPECT_FALSE(otherStation && otherStation->name()) << "the other store keeps no station of its own";
    EXPECT_FALSE(other->store().navigationItems()) << "nothing was registered in the other store";

    store().setWeatherAlertsActive(true);
    store().setUiModeType(app::UIMode::kModeTypeNight);
    other->store().setWeatherAlertsActive(false);

    auto own = app::BaseViewController::baseViewController<SettingsViewController>(context());
    auto theirs = app::BaseViewController::baseViewController<SettingsViewController>(other);
    own->view();
    theirs->view();
    // The lists differ only in type 5, the row that depends on the loaded station.
    EXPECT_EQ(generalRows(*own), (std::vector<std::int32_t>{8, 4, 5, 6, 7})) << "the station's privacy row";
    EXPECT_EQ(generalRows(*theirs), (std::vector<std::int32_t>{8, 4, 6, 7}));
    EXPECT_TRUE(weatherAlertSwitchIsOn(*own));
    EXPECT_FALSE(weatherAlertSwitchIsOn(*theirs));
    const auto night = app::UIMode::modeForType(app::UIMode::kModeTypeNight)->windowBackgroundColor();
    const auto regular = app::UIMode::modeForType(app::UIMode::kModeTypeRegular)->windowBackgroundColor();
    EXPECT_EQ(own->view()->backgroundColor(), night);
    EXPECT_EQ(theirs->view()->backgroundColor(), regular);

    // A later run over each file finds that file's choices.
    platform::UserDefaults::standard().synchronize();
    // These objects read the two files without going through a store, so the key checks below test
    // what was really written.
    platform::UserDefaults standardFile(platform::UserDefaults::standardPath());
    platform::UserDefaults otherStored(otherFile);
    EXPECT_TRUE(app::AppContext::create(platform::UserDefaults::standardPath())->store().weatherAlertsActive());
    EXPECT_FALSE(app::AppContext::create(otherFile)->store().weatherAlertsActive());
    // Night mode was set on the first store only, so this file must still give the regular mode.
    EXPECT_EQ(app::AppContext::create(otherFile)->store().uiModeType(), app::UIMode::kModeTypeRegular);
    EXPECT_TRUE(standardFile.hasKey(app::keys::kProvider));
    EXPECT_FALSE(otherStored.hasKey(app::keys::kProvider));
}

}  // namespace
