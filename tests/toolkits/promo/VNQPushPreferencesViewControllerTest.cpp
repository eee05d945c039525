/*
 * Checks the push preferences screen by calling its table and switch methods directly, and checks
 * the drawing of the disclosure triangle. The fixture reads a preference document from the demo
 * folder into a tree, hands the tree's top level to the screen and keeps the tree, so a test can
 * look at a node by its identifier after a switch has moved. Results come from three places: the
 * row counts the screen gives its table, the nodes in the tree, and the map of changed items
 * passed to the delegate.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <map>
#include <string>

#include "PromoTestSupport.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/IndexPath.hpp"
#include "platform/ui/Screen.hpp"
#include "platform/ui/TableViewCell.hpp"
#include "platform/ui/Window.hpp"
#include "support/MainLoopTest.hpp"
#include "toolkits/promo/VNQPushNotificationService.hpp"
#include "toolkits/promo/VNQPushPreferencesViewController.hpp"

using platform::ui::IndexPath;
using promo::VNQPushPreferencesViewController;

namespace {

struct PreferencesHost : promo::VNQPushPreferencesViewControllerDelegate {
    int created = 0, closed = 0;
    // Holds the latest report alone: it is cleared on each call, so an item missing from the map
    // did not change in the last toggle. The values are copied out of the nodes at that moment,
    // and later toggles leave them as they were.
    std::map<std::string, bool> changed;
    void pushPreferencesViewCreated(VNQPushPreferencesViewController&) override { ++created; }
    void closePushPreferencesView(VNQPushPreferencesViewController&) override { ++closed; }
    void pushPreferencesViewPreferenceItemsChanged(
        VNQPushPreferencesViewController&,
        const std::map<std::string, promo::VNQPushPreferenceItemPtr>& items) override {
        changed.clear();
        for (const auto& [id, node] : items) changed[id] = node->preferenceValue();
    }
};

class PushPreferencesScreenTest : public testing_support::MainLoopTest {
protected:
    void SetUp() override {
        MainLoopTest::SetUp();
        tree_ = promo::VNQPushNotificationService::readPreferenceDocument(nlohmann::json::parse(
            testing_support::readFile(testing_support::sourcePath("demo/promo/pushPreferences.json"))));
        screen_ = VNQPushPreferencesViewController::pushPreferencesViewControllerWithOptions(toolkit_.push);
        screen_->setDelegate(host_);
        window_ = std::make_shared<platform::ui::Window>(platform::ui::Screen::main().bounds());
        window_->setRootViewController(screen_);
        window_->makeKeyAndVisible();
        // The document is fed in by hand, so no service is needed. The table is reloaded
        // afterwards because its sections and rows come from the parsed data.
        screen_->parseData(*tree_.topLevel);
        screen_->tableView()->reloadData();
        window_->layoutIfNeeded();
    }
    void TearDown() override {
        // The window goes first because it holds the screen as its root; both are gone before the
        // base class tears down.
        window_.reset();
        screen_.reset();
        MainLoopTest::TearDown();
    }
    int rows(int section) { return screen_->tableViewNumberOfRowsInSection(*screen_->tableView(), section); }
    // Setting the control does not count on a change callback; switchChanged is called by hand
    // with the row's path. The cast is unchecked, so the path must name a row whose accessory view
    // is a switch.
    void toggle(IndexPath path, bool on) {
        auto cell = screen_->tableViewCellForRowAtIndexPath(*screen_->tableView(), path);
        auto& control = static_cast<platform::ui::Switch&>(*cell->accessoryView());
        control.setOn(on);
        screen_->switchChanged(control, path);
    }

    promo_test::PromoToolkit toolkit_{nullptr};
    promo::VNQPushNotificationService::Tree tree_;
    std::shared_ptr<PreferencesHost> host_ = std::make_shared<PreferencesHost>();
    std::shared_ptr<VNQPushPreferencesViewController> screen_;
    std::shared_ptr<platform::ui::Window> window_;
};

TEST_F(PushPreferencesScreenTest, SectionsExpandCollapseAndSwitchesReportWhatChanged) {
    EXPECT_EQ(host_->created, 1);
    EXPECT_EQ(screen_->navItem()->title(), "Preferences");
    ASSERT_EQ(screen_->numberOfSectionsInTableView(*screen_->tableView()), 3);
    EXPECT_EQ(rows(0), 1) << "sections start collapsed";

    auto& table = *screen_->tableView();
    screen_->tableViewDidSelectRowAtIndexPath(table, {0, 0});
    // The top row "news" plus its three children: news-local, news-politics and news-schools.
    EXPECT_EQ(rows(0), 4);
    EXPECT_FALSE(screen_->isCollapsed(0));
    screen_->tableViewDidSelectRowAtIndexPath(table, {2, 0});
    EXPECT_EQ(rows(2), 1) << "a row without children only deselects";

    toggle({0, 0}, false);
    EXPECT_EQ(host_->changed,
              (std::map<std::string, bool>{
                  {"news", false}, {"news-local", false}, {"news-politics", false}, {"news-schools", false}}))
        << "a top row switches its whole section";
    // Row 2 is news-politics, since row 0 is the parent. Local and schools stay off from the step
    // before, so they are absent from the report.
    toggle({0, 2}, true);
    EXPECT_EQ(host_->changed, (std::map<std::string, bool>{{"news", true}, {"news-politics", true}}))
        << "a child switched on switches its parent on";
    toggle({0, 2}, false);
    EXPECT_EQ(host_->changed, (std::map<std::string, bool>{{"news-politics", false}}));
    EXPECT_TRUE(tree_.singleLevel["news"]->preferenceValue()) << "switching a child off leaves the parent";

    // Selecting the top row a second time folds the section from four rows back to one.
    screen_->tableViewDidSelectRowAtIndexPath(table, {0, 0});
    EXPECT_EQ(rows(0), 1);
    // Section 1 was never expanded, so the child checked below has no row of its own when the
    // switch moves.
    toggle({1, 0}, false);
    EXPECT_FALSE(tree_.singleLevel["weather-warnings"]->preferenceValue()) << "hidden children follow their top row";

    screen_->closeButton()->trigger();
    EXPECT_EQ(host_->closed, 1);
}

// The third argument is the angle: 0 points right, 90 down. A right-pointing triangle has its
// upright edge at the left, so (1, 6) is filled and the corner (11, 1) is empty; turned down, (6,
// 1) is filled and (1, 11) is empty. Comparing alpha with 0.5 leaves room for partly covered edge
// pixels, and an image that cannot be read becomes null and stops the test.
TEST(DisclosureSwitch, TrianglesPointRightOrDown) {
    auto right = platform::ui::Image::fromData(promo::VNQDisclosureSwitch::switchWithWidth(
                                                   12, 12, 0, platform::ui::Color::rgba(0.5, 0.5, 0.5, 1)))
                     .valueOr(nullptr);
    auto down = platform::ui::Image::fromData(promo::VNQDisclosureSwitch::switchWithWidth(
                                                  12, 12, 90, platform::ui::Color::rgba(0.5, 0.5, 0.5, 1)))
                    .valueOr(nullptr);
    ASSERT_TRUE(right && down);
    EXPECT_GT(right->pixel(1, 6).a, 0.5) << "filled at the left middle";
    EXPECT_LT(right->pixel(11, 1).a, 0.5);
    EXPECT_GT(down->pixel(6, 1).a, 0.5) << "filled at the top middle";
    EXPECT_LT(down->pixel(1, 11).a, 0.5);
}

}  // namespace
