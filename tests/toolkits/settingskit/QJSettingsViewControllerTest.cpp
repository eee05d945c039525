/*
 * Drives the settings, feedback and credits screens inside a window and checks where each action
 * leads. Outcomes are read from the navigation stack's top controller, the top alert and the
 * intents that SystemIntents records in place of real mail, store or browser screens. A fixture
 * builds the settings data, pushes the screen above an empty root and taps rows through the table
 * delegate method, advancing the main loop after each tap. The status bar, bar appearance, bundle
 * and intents are shared objects, so the order of steps within a test matters. The card shapes are
 * checked on their own, without a window.
 */
#include "toolkits/settingskit/QJSettingsViewController.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "SettingsKitTestSupport.hpp"
#include "platform/foundation/Bundle.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Geometry.hpp"
#include "platform/ui/IndexPath.hpp"
#include "platform/ui/NavigationBar.hpp"
#include "platform/ui/TableViewCell.hpp"
#include "platform/ui/Window.hpp"
#include "platform/web/WebPagePool.hpp"
#include "platform/web/WebView.hpp"
#include "toolkits/settingskit/QJCreditItem.hpp"
#include "toolkits/settingskit/QJCreditsViewController.hpp"
#include "toolkits/settingskit/QJFeedbackViewController.hpp"
#include "toolkits/settingskit/QJWebViewController.hpp"

using platform::ui::IndexPath;
using platform::ui::Rect;
using settingskit::QJCreditItem;
using settingskit::QJSettingsData;
using settingskit::QJSettingsViewController;

namespace {

/// The title of the back button on the bar of `stack`; empty when there is none.
std::string backButtonTitle(platform::ui::NavigationController& stack) {
    // Layout runs first so that the subviews searched below belong to the controller now on top.
    // Only direct subviews are examined and the first button wins, so a button placed ahead of the
    // back button would be reported instead.
    stack.navigationBar().layoutIfNeeded();
    for (const auto& view : stack.navigationBar().subviews())
        if (auto* button = dynamic_cast<platform::ui::Button*>(view.get())) return button->currentTitle();
    return {};
}

// Adds settings data and row helpers to the toolkit fixture. The helpers reach the screen through
// stack_ and window_, so showSettings() or show() has to run before a row is selected.
class QJSettingsTest : public settingskit_test::ToolkitTest {
protected:
    // The configuration the app passes: a store id and categories, nothing else.
    static std::shared_ptr<QJSettingsData> appData(std::optional<std::string> email = std::nullopt) {
        // Each call builds a fresh object, so a test can change the app id or the connection
        // without affecting another screen. Leaving out the email gives two rows in the first
        // section, and passing one gives three.
        auto data =
            std::make_shared<QJSettingsData>("100000001", "Station News", std::move(email), std::nullopt, "",
                                             std::vector<settingskit::QJCreditItemPtr>{}, nullptr,
                                             std::vector<std::string>{"Weather", "Video", "Article"}, false, false);
        data->setAppName("Station News");
        // Rating consults this before it opens the store, so the online cases need it set; the
        // offline case replaces it later on the same object.
        data->setConnectivity(onWifi());
        return data;
    }
    std::shared_ptr<QJSettingsViewController> showSettings(std::shared_ptr<QJSettingsData> data) {
        auto screen = std::make_shared<QJSettingsViewController>(std::move(data), defaults(),
                                                                 platform::ui::Font("Oswald-Regular", 16));
        screen->setTitle("Feedback");
        // An empty controller goes at the bottom so that the settings screen is a pushed one. The
        // call also creates stack_, which the push on the next line needs.
        show(std::make_shared<platform::ui::ViewController>());
        stack_->pushViewController(screen, false);
        advance(1);
        // The tests ask the table for cells and row rectangles straight away, so the layout has to
        // be finished before the screen is handed back.
        window_->layoutIfNeeded();
        return screen;
    }
    std::string text(QJSettingsViewController& screen, int section, int row) {
        // A path with no cell yields "(none)", so a missing row fails the comparison with readable
        // text instead of dereferencing null.
        auto cell = screen.QJSettingsTableview()->cellForRowAtIndexPath({section, row});
        return cell ? cell->textLabel()->text() : "(none)";
    }
    void select(QJSettingsViewController& screen, int section, int row) {
        // Calling the delegate method directly bypasses touch handling, which lets a test select a
        // row of height 0 that no finger could hit.
        screen.tableViewDidSelectRowAtIndexPath(*screen.QJSettingsTableview(), IndexPath{section, row});
        advance(1);
    }
};

TEST_F(QJSettingsTest, TheAppsArgumentsShowRateContactAndTheVersion) {
    auto screen = showSettings(appData());
    auto& table = *screen->QJSettingsTableview();
    ASSERT_EQ(table.numberOfSections(), 2);
    ASSERT_EQ(table.numberOfRowsInSection(0), 2);
    EXPECT_EQ(text(*screen, 0, 0), "Rate This App");
    EXPECT_EQ(text(*screen, 0, 1), "Contact Developer");
    auto version = table.cellForRowAtIndexPath({1, 0});
    ASSERT_TRUE(version);
    EXPECT_EQ(version->detailTextLabel()->text(), "1.0");
    EXPECT_EQ(version->accessoryType(), platform::ui::TableViewCellAccessoryType::None);
    // The three rows after the version stay in the table at height 0 instead of being removed, so
    // a row's index does not depend on which pages are configured.
    for (int row = 1; row < 4; ++row)
        EXPECT_EQ(table.rectForRowAtIndexPath({1, row}).height(), 0) << "no page for row " << row;
    // The picture is taken before the first tap, while the settings screen is still on top.
    expectGolden("toolkits/settings");

    select(*screen, 0, 1);
    // The stack owns the form and this pointer only borrows it, so it must not be used after the
    // pop below.
    auto* form = dynamic_cast<settingskit::QJFeedbackViewController*>(stack_->topViewController());
    ASSERT_TRUE(form) << "Contact Developer opens the feedback form";
    EXPECT_EQ(form->categoriesList(), (std::vector<std::string>{"Weather", "Video", "Article"}));
    EXPECT_EQ(backButtonTitle(*stack_), "\u2039  ") << "the form's back button is the arrow alone";
    stack_->popViewController(false);
    advance(1);

    // The privacy link of "" behaves like none: no page opens.
    select(*screen, 1, 1);
    EXPECT_EQ(stack_->topViewController(), screen.get());
}

TEST_F(QJSettingsTest, AClientEmailAddsItsRowAndTheRatePromptLeadsOnward) {
    auto screen = showSettings(appData("news@qzx.example"));
    auto& intents = platform::ui::SystemIntents::shared();
    auto& statusBar = platform::ui::StatusBar::shared();
    // The client's row goes in at index 1, straight after the rate row, and the section grows from
    // two rows to three.
    ASSERT_EQ(screen->QJSettingsTableview()->numberOfRowsInSection(0), 3);
    EXPECT_EQ(text(*screen, 0, 1), "Contact Station News");
    select(*screen, 0, 1);
    const auto mail = intents.intentsOfKind("mailComposer");
    ASSERT_EQ(mail.size(), 1u);
    // Searching the dumped JSON finds the subject under whatever key it is stored.
    EXPECT_EQ(mail[0].details.dump().find("Feedback from the Station News iOS App") != std::string::npos, true);
    EXPECT_TRUE(statusBar.isHidden()) << "the status bar hides while the composer is open";
    // Plays the user's part in closing the composer; until this call the status bar stays hidden.
    intents.finishMailComposer(platform::ui::MailComposeResult::Cancelled);
    EXPECT_FALSE(statusBar.isHidden()) << "and comes back whatever the result";

    select(*screen, 0, 0);
    ASSERT_TRUE(topAlert());
    EXPECT_EQ(topAlert()->title(), QJSettingsViewController::kRateTitle);
    EXPECT_EQ(topAlert()->message(), "Do you enjoy using the Station News App?");
    // Putting the rating off only closes the prompt, so the settings screen must still be on top
    // afterwards.
    ASSERT_TRUE(topAlert()->pressButton("Ask Later"));
    advance(1);
    EXPECT_EQ(stack_->topViewController(), screen.get());

    // The store view: the status bar hidden and black bar buttons until it closes.
    const auto tint = platform::ui::NavigationBar::appearance().tintColor;
    screen->showRateAppDialog();
    ASSERT_TRUE(topAlert()->pressButton("Yes (Rate)"));
    auto store = intents.intentsOfKind("storeProduct");
    ASSERT_EQ(store.size(), 1u);
    EXPECT_NE(store[0].details.dump().find("100000001"), std::string::npos);
    EXPECT_TRUE(statusBar.isHidden());
    EXPECT_EQ(platform::ui::NavigationBar::appearance().tintColor, platform::ui::Color::black());
    intents.finishStoreProduct();
    EXPECT_FALSE(statusBar.isHidden());
    // The appearance is shared by navigation bars in general, so the tint read before the store
    // opened has to return, or black buttons would spread to other screens.
    EXPECT_EQ(platform::ui::NavigationBar::appearance().tintColor, tint);
    EXPECT_EQ(stack_->topViewController(), screen.get());

    // Offline, rating shows the offline alert and opens nothing.
    screen->settingsData()->setConnectivity(offline());
    // The screen reads the connection from its data at the time of the call, so the helper swapped
    // in just above takes effect without building a new screen.
    screen->rateThisApp();
    ASSERT_TRUE(topAlert());
    EXPECT_EQ(topAlert()->title(), QJSettingsViewController::kOfflineTitle);
    topAlert()->pressButton("OK");
    // Finished intents stay in the record. The one counted here is the earlier store view, and the
    // offline attempt must not add a second.
    EXPECT_EQ(intents.intentsOfKind("storeProduct").size(), 1u);

    screen->showRateAppDialog();
    ASSERT_TRUE(topAlert()->pressButton("No (feedback)"));
    advance(1);
    EXPECT_TRUE(dynamic_cast<settingskit::QJFeedbackViewController*>(stack_->topViewController()))
        << "the form opens offline too";
}

TEST_F(QJSettingsTest, WithoutAStoreViewRatingOpensTheStoresWebAddress) {
    auto& bundle = platform::Bundle::main();
    // The id is appended with no separator, which is why the value ends in "id": ".../app/id"
    // followed by "100000001" gives ".../app/id100000001".
    bundle.setInfoOverride("AppStoreWebPageURL", "https://apps.example.com/app/id");
    auto& intents = platform::ui::SystemIntents::shared();
    intents.setStoreProductViewAvailable(false);
    auto screen = showSettings(appData());
    screen->rateThisApp();
    const auto opened = intents.intentsOfKind("openURL");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].details["url"], "https://apps.example.com/app/id100000001");
    EXPECT_TRUE(intents.intentsOfKind("storeProduct").empty());
    // No store view opens on this path, so nothing would later bring back a status bar hidden
    // here.
    EXPECT_FALSE(platform::ui::StatusBar::shared().isHidden());

    // An id that is not a number makes no address at all.
    auto odd = appData();
    odd->setAppId("1/../../evil?x=");
    auto other = std::make_shared<QJSettingsViewController>(odd, defaults());
    other->rateThisApp();
    // The single address is the one the first screen opened; the second call must leave the count
    // at 1.
    EXPECT_EQ(intents.intentsOfKind("openURL").size(), 1u);
}

TEST_F(QJSettingsTest, ClosingTheRaterLeavesOtherScreensOnTop) {
    auto screen = showSettings(appData());
    auto store = std::make_shared<platform::ui::ViewController>();
    stack_->presentViewController(store, false);
    advance(1);
    auto* root = window_->rootViewController().get();
    // The search starts at the root and follows presented controllers upwards; a null root gives
    // null instead of failing.
    EXPECT_EQ(QJSettingsViewController::topMostViewController(root), store.get());
    EXPECT_EQ(QJSettingsViewController::topMostViewController(nullptr), nullptr);
    screen->closeAppRater();
    advance(1);
    EXPECT_EQ(stack_->presentedViewController(), nullptr) << "the store view presented from here closes";

    // A screen another part of the app presented on top is not the rater's to close.
    auto other = std::make_shared<platform::ui::ViewController>();
    auto host = std::make_shared<platform::ui::NavigationController>(std::make_shared<platform::ui::ViewController>());
    stack_->presentViewController(host, false);
    advance(1);
    host->presentViewController(other, false);
    advance(1);
    // The chain is now stack_, then host, then other. The topmost screen was presented by host and
    // not by the settings screen's own stack, so closeAppRater() has to leave it alone.
    EXPECT_EQ(QJSettingsViewController::topMostViewController(root), other.get());
    screen->closeAppRater();
    advance(1);
    EXPECT_EQ(host->presentedViewController(), other.get());
}

// A row's index and the row count choose the rounded corners, and height plays no part. The
// version row is therefore the first of four and keeps square bottom corners even when the other
// three have height 0.
TEST(QJSettingsCards, RowsOfNoHeightStillCountForTheCardShapes) {
    // The row spans x 5 to 305 and y 0 to 50, so the probes at 5.5 or 304.5 and 0.5 or 49.5 lie
    // half a unit inside a corner: a square corner contains them and a rounded one does not.
    const Rect row(5, 0, 300, 50);
    // The first of four: rounded top corners only.
    const auto first = QJSettingsViewController::backgroundPathForRow(row, 0, 4);
    EXPECT_FALSE(first.contains({5.5, 0.5})) << "top-left corner is cut";
    EXPECT_TRUE(first.contains({5.5, 49.5})) << "bottom-left corner is square";
    const auto last = QJSettingsViewController::backgroundPathForRow(row, 1, 2);
    EXPECT_TRUE(last.contains({5.5, 0.5}));
    EXPECT_FALSE(last.contains({304.5, 49.5}));
    const auto middle = QJSettingsViewController::backgroundPathForRow(row, 1, 4);
    EXPECT_TRUE(middle.contains({5.5, 0.5}));
    EXPECT_TRUE(middle.contains({304.5, 49.5}));
    // A lone row is both first and last, so it is rounded at the top and at the bottom.
    const auto only = QJSettingsViewController::backgroundPathForRow(row, 0, 1);
    EXPECT_FALSE(only.contains({5.5, 0.5}));
    EXPECT_FALSE(only.contains({304.5, 49.5}));
}

TEST_F(QJSettingsTest, CreditsGroupByLicenceAndOpenOnlyUsableLinks) {
    std::vector<settingskit::QJCreditItemPtr> credits{
        std::make_shared<QJCreditItem>("Maps", "https://maps.example/licence", "MIT"),
        std::make_shared<QJCreditItem>("Icons", "https://icons.example", ""),
        std::make_shared<QJCreditItem>("Fonts", "not an address", std::nullopt),
        std::make_shared<QJCreditItem>("Charts", "https://charts.example", "MIT"),
    };
    auto credits_screen = std::make_shared<settingskit::QJCreditsViewController>(credits, nullptr, defaults());
    show(credits_screen);
    const auto& groups = credits_screen->categorizedList();
    // Maps and Charts share the MIT group in their given order although two other credits stand
    // between them; Icons and Fonts fall together under kNoLicense.
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].first, "MIT");
    ASSERT_EQ(groups[0].second.size(), 2u);
    EXPECT_EQ(groups[0].second[1]->name(), "Charts");
    EXPECT_EQ(groups[1].first, settingskit::QJCreditsViewController::kNoLicense);
    EXPECT_EQ(groups[1].second.size(), 2u);
    EXPECT_EQ(credits_screen->title(), "Credits");
    expectGolden("toolkits/credits");

    // Section 1, row 1 is Fonts, whose link is "not an address".
    credits_screen->tableViewDidSelectRowAtIndexPath(*credits_screen->creditsTableView(), {1, 1});
    advance(1);
    EXPECT_EQ(stack_->topViewController(), credits_screen.get()) << "an unusable link only deselects";
    // The host's ready page is the link's: no web process starts at the tap.
    auto pool = std::make_shared<platform::web::WebPagePool>(1.0);
    pool->keepReady(1);
    // Pages become ready as the loop runs, so the test waits; the tap below has to find one ready
    // for the reuse to show.
    ASSERT_TRUE(runUntil([&] { return pool->readyCount() == 1; }));
    credits_screen->setPagePool(pool);
    credits_screen->tableViewDidSelectRowAtIndexPath(*credits_screen->creditsTableView(), {0, 0});
    advance(1);
    auto* page = dynamic_cast<settingskit::QJWebViewController*>(stack_->topViewController());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->url(), "https://maps.example/licence");
    EXPECT_EQ(backButtonTitle(*stack_), "\u2039  ") << "not the credits' title";
    // Taking the page lowers the pool's held count from 1 to 0.
    EXPECT_EQ(pool->heldCount(), 0u) << "the page opened in the pool's ready page";
    EXPECT_NE(page->webView()->page(), nullptr);
}

}  // namespace
