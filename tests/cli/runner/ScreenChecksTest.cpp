#include <cctype>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "TinyApp.hpp"
#include "cli/runner/ScreenChecks.hpp"
#include "platform/ui/AlertView.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Color.hpp"
#include "platform/ui/GestureRecognizer.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/ViewController.hpp"
#include "platform/ui/Window.hpp"

namespace runner_test {
namespace {

using namespace platform::ui;

std::shared_ptr<Button> button(const char* title, Rect frame) {
    auto made = Button::create(Button::Type::System, frame);
    made->setTitle(title);
    return made;
}

std::shared_ptr<View> plainView(Rect frame, Color background) {
    auto view = std::make_shared<View>(frame);
    view->setBackgroundColor(background);
    return view;
}

struct ScreenCase {
    const char* name;
    /// Builds the screen on the window's root view.
    std::function<void(Window& window, View& root)> build;
    /// A part of the fault the checks must report; none when the screen is sound.
    const char* fault;
};

const ScreenCase kScreenCases[] = {
    {"a button alone",
     [](Window&, View& root) {
         root.addSubview(button("Go", {20, 100, 120, 44}));
     },
     nullptr},
    // A transparent view a page lays over its own buttons takes their taps.
    {"a clear view over a button",
     [](Window&, View& root) {
         root.addSubview(button("Go", {20, 100, 120, 44}));
         root.addSubview(plainView({0, 0, 375, 300}, Color::clear()));
     },
     "Button \"Go\" in Window at (80, 122) is covered: a tap there reaches View in Window"},
    // A side panel's cover or a dimmed background catches the taps around what it dims.
    {"a modal dimming view over a button",
     [](Window&, View& root) {
         root.addSubview(button("Go", {20, 100, 120, 44}));
         auto dimming = plainView({0, 0, 375, 667}, Color::rgba(0, 0, 0, 0.5));
         dimming->addGestureRecognizer(std::make_shared<TapGestureRecognizer>([](GestureRecognizer&) {}));
         root.addSubview(dimming);
     },
     nullptr},
    // A card on a dimmed background stands as modally in front of what it covers.
    {"a card on a modal dimming view over a button",
     [](Window&, View& root) {
         root.addSubview(button("Go", {20, 100, 120, 44}));
         auto overlay = plainView({0, 0, 375, 667}, Color::clear());
         auto dimming = plainView({0, 0, 375, 667}, Color::rgba(0, 0, 0, 0.5));
         dimming->addGestureRecognizer(std::make_shared<TapGestureRecognizer>([](GestureRecognizer&) {}));
         overlay->addSubview(dimming);
         auto card = plainView({10, 80, 355, 200}, Color::white());
         card->addGestureRecognizer(std::make_shared<TapGestureRecognizer>([](GestureRecognizer&) {}));
         overlay->addSubview(card);
         root.addSubview(overlay);
     },
     nullptr},
    // The dimming's own tap is for around what it dims: the card over its centre hides nothing.
    {"a card over the centre of its modal dimming view",
     [](Window&, View& root) {
         auto dimming = plainView({0, 64, 375, 509}, Color::rgba(0, 0, 0, 0.5));
         dimming->addGestureRecognizer(std::make_shared<TapGestureRecognizer>([](GestureRecognizer&) {}));
         root.addSubview(dimming);
         root.addSubview(button("Now playing", {10, 189, 355, 259}));
     },
     nullptr},
    // A player gone full screen lies over the screen that presented it; its controls lead back.
    {"a presented screen under its own full-screen player",
     [](Window& window, View&) {
         auto sheet = std::make_shared<ViewController>();
         sheet->view()->setBackgroundColor(Color::white());
         sheet->view()->addSubview(button("Done", {300, 0, 60, 44}));
         window.rootViewController()->presentViewController(sheet, false);
         auto player = plainView({0, 0, 375, 667}, Color::black());
         player->addSubview(button("Full screen", {320, 620, 44, 44}));
         window.addSubview(player);
     },
     nullptr},
    // A user sees nothing of a button under an opaque screen: it is no target.
    {"a button under an opaque screen",
     [](Window&, View& root) {
         root.addSubview(button("Go", {20, 100, 120, 44}));
         root.addSubview(plainView({0, 0, 375, 667}, Color::white()));
     },
     nullptr},
    {"a button in a view that takes no touches",
     [](Window&, View& root) {
         auto box = plainView({0, 80, 375, 100}, Color::clear());
         box->setUserInteractionEnabled(false);
         box->addSubview(button("Go", {20, 20, 120, 44}));
         root.addSubview(box);
         root.addSubview(plainView({0, 0, 375, 300}, Color::clear()));
     },
     nullptr},
    // The finger aims at the part a clipping superview shows, not at the clipped-away centre.
    {"a button half clipped, with a view over its hidden half",
     [](Window&, View& root) {
         auto strip = plainView({0, 100, 375, 44}, Color::clear());
         strip->setClipsToBounds(true);
         strip->addSubview(button("Go", {300, 0, 150, 44}));
         root.addSubview(strip);
         root.addSubview(plainView({376, 0, 100, 667}, Color::clear()));
     },
     nullptr},
    {"a label's tap recognizer under a clear view",
     [](Window&, View& root) {
         auto label = std::make_shared<Label>(Rect{20, 400, 200, 30});
         label->setText("Details");
         label->setUserInteractionEnabled(true);
         label->addGestureRecognizer(std::make_shared<TapGestureRecognizer>([](GestureRecognizer&) {}));
         root.addSubview(label);
         root.addSubview(plainView({0, 380, 375, 100}, Color::clear()));
     },
     "Label \"Details\""},
    {"a screen with nothing drawn", [](Window&, View& root) { root.setBackgroundColor(Color::clear()); },
     "a bare window"},
    {"a presented screen with no control",
     [](Window& window, View& root) {
         root.addSubview(button("Go", {20, 100, 120, 44}));
         auto sheet = std::make_shared<ViewController>();
         sheet->view()->setBackgroundColor(Color::white());
         sheet->view()->addSubview(std::make_shared<Label>(Rect{20, 100, 200, 30}));
         window.rootViewController()->presentViewController(sheet, false);
     },
     "cannot be left"},
    {"a presented screen with a close button",
     [](Window& window, View&) {
         auto sheet = std::make_shared<ViewController>();
         sheet->view()->setBackgroundColor(Color::white());
         sheet->view()->addSubview(button("Close", {20, 30, 80, 44}));
         window.rootViewController()->presentViewController(sheet, false);
     },
     nullptr},
    {"an alert with no button",
     [](Window&, View& root) {
         root.addSubview(button("Go", {20, 100, 120, 44}));
         AlertView::create("Loading", "", {}, "")->show();
     },
     "the alert \"Loading\" has no button"},
    // The alert's dimming hides the button behind it; the alert's own buttons are hit.
    {"an alert over a button",
     [](Window&, View& root) {
         root.addSubview(button("Go", {20, 100, 120, 44}));
         AlertView::create("Network error", "", {}, "", {"Quit", "Retry"})->show();
     },
     nullptr},
};

class ScreenChecksTest : public RunnerTest, public testing::WithParamInterface<ScreenCase> {
protected:
    void SetUp() override {
        RunnerTest::SetUp();
        window_ = std::make_shared<Window>(Rect{0, 0, 375, 667});
        auto root = std::make_shared<ViewController>();
        root->view()->setBackgroundColor(Color::white());
        window_->setRootViewController(root);
        window_->makeKeyAndVisible();
    }
    void TearDown() override {
        for (const auto& alert : AlertView::visibleAlerts()) alert->dismissWithClickedButtonIndex(0, false);
        window_.reset();
        RunnerTest::TearDown();
    }
    std::shared_ptr<Window> window_;
};

TEST_P(ScreenChecksTest, ReportsWhatKeepsAUserFromTheScreen) {
    const auto& screen = GetParam();
    screen.build(*window_, *window_->rootViewController()->view());
    loop().drain();
    const auto faults = runner::screenFaults(window_.get());
    if (!screen.fault) {
        EXPECT_TRUE(faults.empty()) << screen.name << ": " << (faults.empty() ? "" : faults[0]);
    } else {
        ASSERT_EQ(faults.size(), 1u) << screen.name;
        EXPECT_NE(faults[0].find(screen.fault), std::string::npos) << screen.name << ": " << faults[0];
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenChecksTest, testing::ValuesIn(kScreenCases),
                         [](const testing::TestParamInfo<ScreenCase>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

// The walker aims at what a user can tap: controls and views with a tap recognizer that show,
// at the centre of what shows of them.
TEST_F(ScreenChecksTest, TapTargetsAreTheVisibleControlsAtTheirCentres) {
    auto& root = *window_->rootViewController()->view();
    root.addSubview(button("Go", {20, 100, 120, 44}));
    auto off = button("Off", {20, 200, 120, 44});
    off->setEnabled(false);
    root.addSubview(off);
    auto hidden = button("Hidden", {20, 300, 120, 44});
    hidden->setHidden(true);
    root.addSubview(hidden);
    root.addSubview(button("Outside", {400, 100, 120, 44}));
    const auto targets = runner::tapTargets(*window_);
    ASSERT_EQ(targets.size(), 1u);
    EXPECT_EQ(runner::describeView(*targets[0].view), "Button \"Go\"");
    EXPECT_EQ(targets[0].point, (Point{80, 122}));
}

}  // namespace
}  // namespace runner_test
