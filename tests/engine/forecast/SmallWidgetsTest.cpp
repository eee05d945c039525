/*
 * Drives small forecast widgets by direct calls and reads back their geometry and state; no
 * rendered picture is compared. Scrolling and sampling depend on time, so those cases call advance
 * between an action and its check. The segmented controls come from one helper that sets content
 * and selection, and the cases then set the segment width. The label reacts at once, and the alert
 * is measured after a forced layout pass.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ForecastFixture.hpp"
#include "engine/forecast/widgets/KZJAlertCheckboxView.hpp"
#include "engine/forecast/widgets/KZJMemoryMonitor.hpp"
#include "engine/forecast/widgets/KZJSegmentedControl.hpp"
#include "engine/forecast/widgets/KZJSegmentedControlContent.hpp"
#include "engine/forecast/widgets/UnderlinedActionLabel.hpp"
#include "engine/foundation/util/KZJConstants.hpp"
#include "platform/foundation/NotificationCenter.hpp"
#include "platform/ui/Color.hpp"
#include "platform/ui/Screen.hpp"
#include "platform/ui/Window.hpp"

namespace {

using engine::KZJSegmentedControl;
using engine::KZJSegmentedControlContent;
using platform::ui::Rect;

using SmallWidgetsTest = forecast_test::ForecastTest;

// Builds a control 320 wide whose content holds the given number of titles at 80 each. The
// zero-based selection is set on the content before the control receives it, so the control starts
// with a segment chosen.
std::shared_ptr<KZJSegmentedControl> segmented(int items, int selected) {
    auto control = KZJSegmentedControl::create({0, 0, 320, 40}, 40);
    control->view();
    std::vector<std::string> titles;
    for (int i = 0; i < items; ++i) titles.push_back("Day " + std::to_string(i + 1));
    auto content = std::make_shared<KZJSegmentedControlContent>(titles, Rect{0, 0, 80.0 * items, 40});
    content->setSelectedSegmentIndex(selected);
    control->setSegmentedControl(content);
    return control;
}

TEST_F(SmallWidgetsTest, SegmentedControlScrollsTheSelectionIntoView) {
    auto control = segmented(8, 6);
    control->setSegmentWidth(80);
    // 8 segments of 80 make 640, twice the view's width, which leaves offsets from 0 to 320.
    EXPECT_EQ(control->subScrollView()->contentSize().width, 640);
    advance(1);
    // Segment 6 spans 480 to 560. An offset of 280 puts the right edge at 280 + 320 = 600, so the
    // selection is visible together with half of the next segment. The offset is at neither end,
    // so both arrows show.
    EXPECT_EQ(control->subScrollView()->contentOffset().x, 280) << "shows 520 to 600";
    EXPECT_FALSE(control->leftArrow()->isHidden());
    EXPECT_FALSE(control->rightArrow()->isHidden());

    control->scrollRight();
    advance(1);
    // Clamped to the last possible offset, 640 - 320, where nothing more lies to the right.
    EXPECT_EQ(control->subScrollView()->contentOffset().x, 320);
    EXPECT_TRUE(control->rightArrow()->isHidden());
    EXPECT_FALSE(control->leftArrow()->isHidden());

    control->scrollLeft();
    advance(1);
    // One step left is 280, less than the full 320, so 40 of the former page stays in view. The
    // next step would reach -240 and stops at 0.
    EXPECT_EQ(control->subScrollView()->contentOffset().x, 40);
    control->scrollLeft();
    advance(1);
    EXPECT_EQ(control->subScrollView()->contentOffset().x, 0);
    EXPECT_TRUE(control->leftArrow()->isHidden());
    EXPECT_FALSE(control->rightArrow()->isHidden());

    // The tab notification brings the selection back.
    platform::NotificationCenter::defaultCenter().post(engine::gTabIndexWasChanged);
    advance(1);
    EXPECT_EQ(control->subScrollView()->contentOffset().x, 280);
}

TEST_F(SmallWidgetsTest, NarrowContentNeedsNoArrows) {
    auto control = segmented(3, 2);
    control->setSegmentWidth(80);
    advance(1);
    // 3 segments need just 240. The content is widened to the view's 320, so there is nowhere to
    // scroll.
    EXPECT_EQ(control->subScrollView()->contentSize().width, 320);
    EXPECT_EQ(control->subScrollView()->contentOffset().x, 0);
    EXPECT_TRUE(control->leftArrow()->isHidden());
    EXPECT_TRUE(control->rightArrow()->isHidden());
}

TEST_F(SmallWidgetsTest, MemoryMonitorKeepsAWindowOfSamples) {
    double next = 0;
    // The sampler returns 0.001, 0.002 and so on, so a sample's value tells its number in the
    // sequence.
    engine::KZJMemoryMonitor monitor({0, 0, 100, 40}, [&] { return next += 0.001; });
    EXPECT_EQ(monitor.size(), 100u);
    EXPECT_FALSE(monitor.pointInside({10, 10}));
    advance(150);
    // 150 samples went into 100 slots that are reused as a ring: number 150 landed in slot 149 %
    // 100 = 49. Columns run from old to new, so column 0 holds number 51.
    EXPECT_EQ(monitor.lastIndex(), 49);
    EXPECT_NEAR(monitor.columnSample(99), 0.150, 1e-6) << "the newest sample is drawn last";
    EXPECT_NEAR(monitor.columnSample(0), 0.051, 1e-6);
    monitor.setMonitorFrame({0, 0, 0, 40});
    EXPECT_EQ(monitor.size(), 100u) << "a width of 0 keeps the history";
    EXPECT_EQ(monitor.lastIndex(), 49);
    monitor.setMonitorFrame({0, 0, 60, 40});
    EXPECT_EQ(monitor.size(), 60u);
    // A real change of width starts an empty history, and -1 marks that it holds no sample yet.
    EXPECT_EQ(monitor.lastIndex(), -1);
    const double real = engine::KZJMemoryMonitor::systemFreeFraction();
    EXPECT_GT(real, 0.0);
    EXPECT_LE(real, 1.0);
}

TEST_F(SmallWidgetsTest, UnderlinedLabelSendsItsActionOnlyToALiveTarget) {
    engine::UnderlinedActionLabel label({0, 0, 120, 30}, platform::ui::Color::white());
    int taps = 0;
    auto target = std::make_shared<int>(0);
    // Without a target a tap does nothing.
    label.touchesEnded({}, {});
    label.addTarget(target, [&] { ++taps; });
    label.touchesEnded({}, {});
    EXPECT_EQ(taps, 1);
    // This was the sole owner, so the label must hold its target weakly; the count stays at 1.
    target.reset();
    label.touchesEnded({}, {});
    EXPECT_EQ(taps, 1);
}

TEST_F(SmallWidgetsTest, CheckboxAlertPlacesItsRowAboveTheButtons) {
    auto window = std::make_shared<platform::ui::Window>(platform::ui::Screen::main().bounds());
    window->makeKeyAndVisible();
    auto alert = std::make_shared<engine::KZJAlertCheckboxView>(
        "Alerts", "Severe weather alerts for your area.", std::weak_ptr<platform::ui::AlertViewDelegate>(), "Close");
    alert->setSwitchText("Don't ask again");
    alert->setSwitchIsON(true);
    alert->show();
    // The frames are read right after this, so layout is forced here and not left to a later pass.
    alert->layoutIfNeeded();
    auto* box = alert->switchControl()->superview();
    ASSERT_NE(box, nullptr);
    ASSERT_NE(box, alert.get()) << "the row joins the alert's box";
    // The row is measured from the right and bottom edges. The switch starts at W - 75 and the
    // label ends at 24 + (W - 111) = W - 87, which leaves 12 between them.
    const double W = box->bounds().width(), H = box->bounds().height();
    EXPECT_EQ(alert->switchControl()->frame(), Rect(W - 51 - 24, H - 3.6 * 31, 51, 31));
    EXPECT_EQ(alert->label()->frame(), Rect(24, H - 3.6 * 31, W - 51 - 24 - 36, 31));
    EXPECT_TRUE(alert->switchIsON());
    EXPECT_EQ(alert->message(), "Severe weather alerts for your area.\n\n\n");
    alert->dismissWithClickedButtonIndex(0, false);
}

}  // namespace
