/*
 * Drives the settings screen end to end: which rows it lists, what its switches and mode row
 * store, and which screens it pushes. The fixture points the app at a loopback server, then each
 * test builds the screen inside a navigation stack and window, acts on it through table and
 * control callbacks, and reads results back from the store, the visible cells or golden images.
 * Stack and window are shared fixture state that show() replaces, so helpers act on the latest
 * screen shown. Rows are addressed by section and index, and those indexes depend on whether a
 * station was loaded first.
 */
#include "app/controller/settings/SettingsViewController.hpp"

#include <gtest/gtest.h>

#include "app/AppTest.hpp"
#include "app/controller/newsfeed/NewsFeedViewController.hpp"
#include "app/controller/settings/AboutViewController.hpp"
#include "app/controller/webview/WebViewViewController.hpp"
#include "app/rest/APIManager.hpp"
#include "app/store/UserPreferences.hpp"
#include "app/util/AppNotifications.hpp"
#include "platform/foundation/Bundle.hpp"
#include "platform/foundation/UserDefaults.hpp"
#include "platform/ui/AlertView.hpp"
#include "platform/ui/IndexPath.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/Render.hpp"
#include "platform/ui/Screen.hpp"
#include "platform/ui/SystemIntents.hpp"
#include "platform/ui/TableViewCell.hpp"
#include "platform/ui/Window.hpp"
#include "support/Golden.hpp"
#include "toolkits/settingskit/QJAppearance.hpp"
#include "toolkits/settingskit/QJFeedbackViewController.hpp"
#include "toolkits/settingskit/QJSettingsViewController.hpp"

using app::AboutViewController;
using app::SettingsViewController;
using app::SettingTableViewCell;
using platform::ui::IndexPath;

namespace {

// The settings screen at the root of its navigation stack in a window, as the side menu
// shows it, over the demo station served on loopback.
class SettingsTest : public app_test::AppTest {
protected:
    // The base set-up runs first because the override needs the base address of engineServices_.
    // Environment type 2 is the one the about screen labels "Prod", and the provider name "QZX" is
    // what the restart notification is later expected to carry.
    void SetUp() override {
        AppTest::SetUp();
        platform::Bundle::main().setInfoOverride(app::info::kNewsServiceProductionURL, engineServices_->baseUrl());
        store().setEnvironmentType(2);
        store().setProviderName("QZX");
    }
    // Screens are released before the base fixture is torn down, so none of them outlives the
    // context it was built with.
    void TearDown() override {
        stack_.reset();
        window_.reset();
        AppTest::TearDown();
    }
    // Fetches the provider, waits for its callback, and only then asks for the navigation. A
    // failed ASSERT here returns from this helper alone; the calling test carries on.
    void loadStation() {
        auto api = std::make_shared<app::APIManager>(context()->storePointer(), context()->httpHandle());
        bool provider = false, navigation = false;
        api->getProvider("", [&](auto) { provider = true; });
        ASSERT_TRUE(runUntil([&] { return provider; }));
        api->getNavigationForProvider("", [&](auto) { navigation = true; });
        ASSERT_TRUE(runUntil([&] { return navigation; }));
    }
    // Builds a new screen over the current context and makes it the root of a new stack and
    // window. Time is advanced and layout forced before returning, so cells can be looked up and
    // measured straight away. Calling it again replaces the earlier stack and window, which is how
    // tests see rows rebuilt after a change.
    std::shared_ptr<SettingsViewController> show() {
        auto screen = app::BaseViewController::baseViewController<SettingsViewController>(context());
        stack_ = std::make_shared<platform::ui::NavigationController>(screen);
        screen->navigationItem().setTitle(platform::localized("title_settings"));
        window_ = std::make_shared<platform::ui::Window>(platform::ui::Screen::main().bounds());
        window_->setRootViewController(stack_);
        window_->makeKeyAndVisible();
        advance(1);
        window_->layoutIfNeeded();
        return screen;
    }
    // Gives null when the table returns no cell for the path or one of another class, so callers
    // check it where that may happen.
    std::shared_ptr<SettingTableViewCell> cell(SettingsViewController& screen, int section, int row) {
        return std::dynamic_pointer_cast<SettingTableViewCell>(
            screen.tableView()->cellForRowAtIndexPath(IndexPath{section, row}));
    }
    // Lists the setting types of one section in row order, so a comparison catches a moved row as
    // well as a missing one.
    static std::vector<std::int32_t> types(const SettingsViewController& screen, std::size_t section) {
        std::vector<std::int32_t> found;
        for (const auto& item : screen.settingArray()[section]) found.push_back(item->settingType());
        return found;
    }
    // Calls the table's selection handler directly instead of sending a touch, then advances time
    // so that a pushed screen has settled before the test looks at the stack.
    void select(SettingsViewController& screen, int section, int row) {
        screen.tableViewDidSelectRowAtIndexPath(*screen.tableView(), IndexPath{section, row});
        advance(1);
    }
    // Draws the whole window, so the navigation bar is compared along with the screen's content.
    void expectGolden(const std::string& name) {
        auto shot = platform::ui::renderViewToImage(*window_, 1);
        ASSERT_TRUE(shot);
        EXPECT_TRUE(testing_support::matchesGolden(*shot, name, 16, 0.01));
    }

    std::shared_ptr<platform::ui::NavigationController> stack_;
    std::shared_ptr<platform::ui::Window> window_;
};

TEST_F(SettingsTest, RowsFollowTheStationsPrivacyAddress) {
    auto screen = show();
    ASSERT_EQ(screen->sectionNameArray().size(), 3u);
    // The last section's name is a single space, not an empty string.
    EXPECT_EQ(screen->sectionNameArray()[2], " ");
    EXPECT_EQ(types(*screen, 0), (std::vector<std::int32_t>{0, 1, 2}));
    EXPECT_EQ(types(*screen, 1), (std::vector<std::int32_t>{3}));
    EXPECT_EQ(types(*screen, 2), (std::vector<std::int32_t>{8, 4, 6, 7})) << "no station yet: no privacy row";

    loadStation();
    stack_.reset();
    screen = show();
    // With a station, type 5 slips in at index 2 and moves type 6 from index 2 to 3. Row 2 of the
    // last section is therefore the privacy row here, but the about row in tests that load no
    // station.
    EXPECT_EQ(types(*screen, 2), (std::vector<std::int32_t>{8, 4, 5, 6, 7}));
    select(*screen, 2, 2);
    auto* page = dynamic_cast<app::WebViewViewController*>(stack_->topViewController());
    ASSERT_TRUE(page) << "the privacy row opens the web page";
    EXPECT_EQ(page->url(), store().provider()->privacyURL().textOr());
    EXPECT_TRUE(page->hideToolbar());
    // Its bar names it, as the row does.
    auto* title = window_->findViewWithText(platform::localized("label_privacy_policy"));
    ASSERT_TRUE(title) << window_->dumpText();
    // Both rectangles are converted to the same target before comparing, since the title and the
    // bar each measure in their own coordinates. Finding the text alone would not show that it
    // sits in the bar.
    const auto& bar = stack_->navigationBar();
    EXPECT_TRUE(
        bar.convertRectTo(bar.bounds(), nullptr).contains(title->convertRectTo(title->bounds(), nullptr).center()))
        << "the title shows in the navigation bar";
}

// A row's name is never cut while the row has room: it takes the width up to what shows on its
// right, and wraps onto a second line before it would be cut.
TEST_F(SettingsTest, EveryRowNameShowsWhole) {
    auto screen = show();
    for (int section = 0; section < 3; ++section) {
        for (int row = 0; row < static_cast<int>(screen->settingArray()[section].size()); ++row) {
            auto shown = cell(*screen, section, row);
            if (!shown) continue;
            // Label frames are only meaningful once the cell has laid itself out.
            shown->layoutIfNeeded();
            const auto& label = *shown->nameLabel();
            const auto frame = label.frame();
            // The half point absorbs rounding: a name needing 120.4 points passes in a 120 point
            // frame, one needing 120.6 does not.
            const bool oneLine = label.sizeThatFits({0, 0}).width <= frame.width() + 0.5;
            // Wrapping counts only if the label may use more than one line and the text's height
            // at the current width fits the frame.
            const bool wraps =
                label.numberOfLines() != 1 && label.sizeThatFits({frame.width(), 0}).height <= frame.height() + 0.5;
            EXPECT_TRUE(oneLine || wraps) << label.text() << " in " << frame.width() << " points";
        }
    }
}

TEST_F(SettingsTest, SwitchesStoreTheAlertKindsAndTheFeedThenShowsTheirRows) {
    loadStation();
    auto screen = show();
    for (int row = 0; row < 3; ++row) {
        auto switchRow = cell(*screen, 0, row);
        ASSERT_TRUE(switchRow);
        EXPECT_FALSE(switchRow->toggleSwitch()->isHidden());
        EXPECT_FALSE(switchRow->toggleSwitch()->isOn());
        EXPECT_EQ(switchRow->selectionStyle(), platform::ui::TableViewCellSelectionStyle::None);
    }
    // The front page with every alert kind off shows no alert row.
    auto feed = std::make_shared<app::NewsFeedViewController>(context());
    feed->view()->setFrame({0, 0, 375, 120});
    // Refreshes the feed, waits for the refresh control to stop, and returns the number of
    // distinct alert kinds, not of alert rows: two weather alerts and one closing give 2. The
    // lambda returns a value, so it uses EXPECT, as ASSERT works only in functions returning void.
    auto fetch = [&] {
        feed->fetchArticles();
        EXPECT_TRUE(runUntil([&] { return !feed->articleTableRefreshControl()->isRefreshing(); }));
        advance(0);
        std::set<std::string> kinds;
        for (const auto& article : feed->articles())
            if (article->isAlert()) kinds.insert(article->subcategoryID().value_or(""));
        return kinds.size();
    };
    EXPECT_EQ(fetch(), 0u);

    for (int row = 0; row < 3; ++row) {
        auto toggle = cell(*screen, 0, row)->toggleSwitch();
        // Setting the switch from code is followed by the event a user's tap would send, which is
        // what the screen's handler acts on.
        toggle->setOn(true);
        toggle->sendActionsForControlEvents(platform::ui::ControlEventValueChanged);
    }
    EXPECT_TRUE(store().preferences().schoolClosingAlertsActive());
    EXPECT_TRUE(store().preferences().weatherAlertsActive());
    EXPECT_TRUE(store().preferences().breakingNewsAlertsActive());
    EXPECT_EQ(fetch(), 3u) << "each switched-on kind brings its alert rows";

    auto playlist = cell(*screen, 2, 0)->toggleSwitch();
    playlist->setOn(true);
    playlist->sendActionsForControlEvents(platform::ui::ControlEventValueChanged);
    // Reopening the store makes the next checks read what was written out, not what was still in
    // memory.
    restartStore();
    EXPECT_TRUE(store().preferences().weatherAlertsActive()) << "the choice is stored at once";
    EXPECT_TRUE(store().preferences().playlistPlaysVideos());
    stack_.reset();
    screen = show();
    EXPECT_TRUE(cell(*screen, 0, 1)->toggleSwitch()->isOn());
    EXPECT_TRUE(cell(*screen, 2, 0)->toggleSwitch()->isOn());
}

TEST_F(SettingsTest, TheModeRowSwitchesTheThemeBothWays) {
    auto screen = show();
    EXPECT_EQ(cell(*screen, 2, 1)->rightLabel()->text(), "Light");
    expectGolden("app/settings_light");
    // Index 1 of the last section is the mode row with or without a station, as the optional row
    // comes after it.
    select(*screen, 2, 1);
    EXPECT_EQ(store().preferences().uiMode()->modeType(), app::UIMode::kModeTypeNight);
    EXPECT_EQ(cell(*screen, 2, 1)->rightLabel()->text(), "Dark");
    // The bar is recoloured on the stack already showing; the screen is not rebuilt in between.
    EXPECT_EQ(stack_->navigationBar().barTintColor(), store().preferences().uiMode()->navBarBgColor());
    EXPECT_TRUE(cell(*screen, 2, 1)->toggleSwitch()->isHidden()) << "a reused switch row shows no switch here";
    expectGolden("app/settings_dark");
    select(*screen, 2, 1);
    EXPECT_EQ(store().preferences().uiMode()->modeType(), app::UIMode::kModeTypeRegular);
    EXPECT_EQ(cell(*screen, 2, 1)->rightLabel()->text(), "Light");
    // The push row and the switch rows only deselect.
    select(*screen, 1, 0);
    select(*screen, 0, 0);
    // Still one controller on the stack, so neither selection pushed anything.
    EXPECT_EQ(stack_->viewControllers().size(), 1u);
}

// The feedback screens come from the toolkit, which has a light look of its own: by day they
// keep it; at night they take the theme's dark colours, down to the strip under the status bar.
TEST_F(SettingsTest, TheFeedbackScreensFollowTheNightTheme) {
    auto screen = show();
    screen->showFeedbackView();
    advance(1);
    auto toolkit = std::dynamic_pointer_cast<settingskit::QJSettingsViewController>(stack_->viewControllers().back());
    ASSERT_TRUE(toolkit);
    EXPECT_EQ(toolkit->view()->backgroundColor(), settingskit::QJAppearance{}.background) << "the toolkit's own by day";
    // Back to the settings screen, so the next feedback screen is created after the theme has
    // changed.
    stack_->popViewController(false);
    advance(1);

    select(*screen, 2, 1);
    ASSERT_EQ(store().preferences().uiMode()->modeType(), app::UIMode::kModeTypeNight);
    screen->showFeedbackView();
    advance(1);
    toolkit = std::dynamic_pointer_cast<settingskit::QJSettingsViewController>(stack_->viewControllers().back());
    ASSERT_TRUE(toolkit);
    expectGolden("app/settings_feedback_night");
    toolkit->feedbackDev();
    advance(1);
    // Stops here if the form was not pushed, as the next image would then show the wrong screen.
    ASSERT_NE(stack_->topViewController(), toolkit.get()) << "the form is pushed";
    expectGolden("app/feedback_form_night");
}

// The toolkit's form keeps an unsent note in the user defaults of the app's context, so the
// next run over the same file finds it, and the process's own store never sees it.
TEST_F(SettingsTest, AnUnsentFeedbackNoteIsKeptInTheAppsStore) {
    // Opens the form from a fresh settings screen and returns it, or null if the top controller is
    // not the form. Callers assert on the result, because the lambda itself cannot.
    auto openForm = [&] {
        auto screen = show();
        screen->showFeedbackView();
        advance(1);
        auto toolkit =
            std::dynamic_pointer_cast<settingskit::QJSettingsViewController>(stack_->viewControllers().back());
        EXPECT_TRUE(toolkit);
        if (toolkit) toolkit->feedbackDev();
        advance(1);
        return std::dynamic_pointer_cast<settingskit::QJFeedbackViewController>(stack_->viewControllers().back());
    };
    auto form = openForm();
    ASSERT_TRUE(form);
    // The editing callbacks are called by hand, in the order real typing would cause them, around
    // the text change.
    form->textViewDidBeginEditing(*form->feedbackField());
    form->feedbackField()->setText("The radar froze at noon.");
    form->textViewDidEndEditing(*form->feedbackField());
    stack_->popViewController(false);
    advance(1);
    EXPECT_TRUE(context()->defaults().hasKey(settingskit::QJFeedbackViewController::kCachedDataKey));

    // The old form and its screens are dropped before the store restarts, so the text found
    // afterwards can only come from the stored defaults.
    form.reset();
    window_.reset();
    stack_.reset();
    restartStore();
    form = openForm();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->feedbackField()->text(), "The radar froze at noon.");
}

TEST_F(SettingsTest, AboutShowsTheAppAndRestartsInTheReviewEnvironment) {
    platform::Bundle::main().setInfoOverride(app::info::kNewsServiceReviewURL, "http://127.0.0.1:9");
    auto screen = show();
    // No station is loaded in this test, so index 2 is the about row.
    select(*screen, 2, 2);
    auto about = std::dynamic_pointer_cast<AboutViewController>(stack_->viewControllers().back());
    ASSERT_TRUE(about) << "the about row pushes the about screen";
    EXPECT_EQ(about->environmentLabel()->text(), "Prod");
    EXPECT_EQ(about->versionValueLabel()->text(), platform::Bundle::main().infoString("CFBundleShortVersionString"));
    EXPECT_TRUE(about->stationTextField()->isHidden());
    expectGolden("app/about");

    // An optional tells "no notification yet" apart from one carrying empty call letters.
    std::optional<std::string> station;
    auto observer = app::notifications::observe(app::notifications::kRestartApp,
                                                [&](const std::string& callLetters) { station = callLetters; });
    about->showEnvironmentChooser();
    auto chooser = platform::ui::AlertView::topAlert();
    ASSERT_TRUE(chooser);
    EXPECT_EQ(chooser->title(), AboutViewController::kEnvironmentChooserTitle);
    ASSERT_TRUE(chooser->pressButton("Review"));
    EXPECT_EQ(station, "QZX");
    EXPECT_EQ(store().environmentType(), 1);
    // A backward search starting at position 0 can match only there, so a result of 0 means the
    // address begins with the review one.
    EXPECT_EQ(store().webServiceBaseURL().rfind("http://127.0.0.1:9", 0), 0u) << store().webServiceBaseURL();
    // Called by hand because the about screen never left the stack; the label is expected to pick
    // up the new environment when the screen appears.
    about->viewWillAppear(false);
    EXPECT_EQ(about->environmentLabel()->text(), "Review");

    // The station tool refuses empty call letters.
    station.reset();
    about->changeStationAction();
    ASSERT_TRUE(platform::ui::AlertView::topAlert());
    EXPECT_EQ(platform::ui::AlertView::topAlert()->message(), "Please enter the station call letters");
    platform::ui::AlertView::topAlert()->pressButton("Dismiss");
    // The value was cleared before the action, so an empty optional shows that no restart was
    // announced.
    EXPECT_FALSE(station);
}

TEST_F(SettingsTest, TheDebugInfoCopiesTheStoredTokenOnly) {
    auto screen = show();
    screen->showAboutView();
    advance(1);
    auto about = std::dynamic_pointer_cast<AboutViewController>(stack_->viewControllers().back());
    ASSERT_TRUE(about);
    about->showEasterEgg();
    ASSERT_TRUE(platform::ui::AlertView::topAlert()->pressButton("Copy"));
    EXPECT_FALSE(platform::ui::SystemIntents::shared().pasteboardString()) << "no token, nothing copied";
    // The same about screen is used again, so the token must be read each time the alert opens.
    // The message carries a prefix, while the copied text is the bare token "a1b2c3".
    context()->defaults().setObject(app::keys::kDeviceToken, "a1b2c3");
    about->showEasterEgg();
    EXPECT_EQ(platform::ui::AlertView::topAlert()->message(), "Push DeviceToken: a1b2c3");
    ASSERT_TRUE(platform::ui::AlertView::topAlert()->pressButton("Copy"));
    EXPECT_EQ(platform::ui::SystemIntents::shared().pasteboardString(), "a1b2c3");
}

}  // namespace
