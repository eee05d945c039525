/*
 * Builds the one-screen app that the runner's scripts drive and resets the main loop after a test.
 * Launch fills a root view, shows it in a window and keeps `label`, `field` and `held` as members,
 * so a test can read there what taps, keys and presses did. The button actions report by changing
 * `label`, at once or through the main loop, while a push is only recorded.
 */
#include "TinyApp.hpp"

#include <cstdio>

#include "platform/foundation/Bundle.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/ui/AlertView.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Color.hpp"
#include "platform/ui/GestureRecognizer.hpp"
#include "platform/ui/Screen.hpp"
#include "platform/ui/ViewController.hpp"

namespace runner_test {

using namespace platform::ui;

bool TypingLabel::resignFirstResponder() {
    Keyboard::shared().detach(this);
    return true;
}

bool TinyAppDelegate::applicationDidFinishLaunchingWithOptions(Application&, const nlohmann::json& options) {
    launchOptions = options;
    window_ = std::make_shared<Window>(Screen::main().bounds());
    auto root = std::make_shared<ViewController>();
    auto& view = root->view();
    view->setBackgroundColor(Color::white());

    label = std::make_shared<Label>(Rect{20, 100, 240, 30});
    label->setText("Hello");
    view->addSubview(label);

    auto button = Button::create(Button::Type::System, {20, 200, 120, 44});
    button->setTitle("Press");
    // The delayed block holds the label weakly, so it does nothing if the label is gone when the
    // second is up.
    std::weak_ptr<Label> weakLabel = label;
    button->addTarget(
        [weakLabel](Control&) {
            platform::dispatchAfter(1.0, [weakLabel] {
                if (auto l = weakLabel.lock()) l->setText("Pressed");
            });
        },
        ControlEventTouchUpInside);
    view->addSubview(button);

    auto ask = Button::create(Button::Type::System, {160, 200, 120, 44});
    ask->setTitle("Ask");
    ask->addTarget([this](Control&) { askModally(); }, ControlEventTouchUpInside);
    view->addSubview(ask);

    field = std::make_shared<TypingLabel>(Rect{20, 300, 240, 30});
    view->addSubview(field);

    addHoldLabel(*view);
    // Added after the buttons so that it lies above them; it spans y 180 to 280, over both buttons
    // at 200 to 244.
    if (coversPress) view->addSubview(std::make_shared<View>(Rect{0, 180, 375, 100}));

    window_->setRootViewController(root);
    window_->makeKeyAndVisible();
    // Asked only once the window is visible; the launch then does not return until the alert is
    // answered.
    if (asksAtLaunch) askModally();
    return true;
}

void TinyAppDelegate::addHoldLabel(View& view) {
    held = std::make_shared<Label>(Rect{20, 520, 240, 40});
    held->setText("Hold");
    held->setUserInteractionEnabled(true);
    // Shared between the handler's calls: Began stores the point, Ended subtracts it. From (60,
    // 540) to (70, 420) the label reads "Held, moved 10 -120".
    auto start = std::make_shared<Point>();
    std::weak_ptr<Label> weak = held;
    held->addGestureRecognizer(std::make_shared<LongPressGestureRecognizer>([weak, start](GestureRecognizer& press) {
        const Point at = press.locationInView(nullptr);
        if (press.state() == GestureRecognizer::State::Began) *start = at;
        auto label = weak.lock();
        if (press.state() != GestureRecognizer::State::Ended || !label) return;
        char text[64];
        std::snprintf(text, sizeof text, "Held, moved %g %g", at.x - start->x, at.y - start->y);
        label->setText(text);
    }));
    view.addSubview(held);
}

void TinyAppDelegate::askModally() {
    auto alert = AlertView::create("Network error", "The service cannot be reached.", {}, "", {"Quit", "Retry"});
    std::string answer;
    // Capturing `answer` by reference relies on this function staying in the loop below until the
    // alert is gone.
    alert->setHandler([&answer](AlertView& shown, int index) { answer = shown.buttonTitleAtIndex(index); });
    alert->show();
    auto& loop = platform::RunLoop::main();
    while (alert->isVisible()) loop.runUntil([&alert] { return !alert->isVisible(); }, platform::seconds(0.1));
    label->setText("Answered " + answer);
}

void TinyAppDelegate::applicationDidReceiveRemoteNotification(Application& application, const nlohmann::json& payload) {
    payloads.push_back(payload);
    // Pushed together with the payload, so equal indexes in both lists belong to one delivery.
    statesAtDelivery.push_back(application.applicationState());
}

void RunnerTest::TearDown() {
    // Drops blocks still waiting, such as a press's delayed label change, before the base class
    // tears down.
    loop().reset();
    MainLoopTest::TearDown();
}

}  // namespace runner_test
