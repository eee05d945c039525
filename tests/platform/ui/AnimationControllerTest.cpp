/*
 * Exercises view animations, the appearance calls of screens being pushed, popped, presented and
 * dismissed, and the alert's delegate calls. Time moves when a test advances the loop's clock, so
 * a transition can be stopped at an exact moment and interrupted there. Controllers and the
 * delegate append to plain lists of strings, and the tests compare those lists to check the order
 * of calls. Several tests repeat one interruption at different moments, because the final state
 * must not depend on when it came.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTest.hpp"
#include "platform/ui/AlertView.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/Screen.hpp"
#include "platform/ui/TextField.hpp"
#include "platform/ui/View.hpp"
#include "platform/ui/Window.hpp"

using namespace platform::ui;

namespace {

class AnimationControllerTest : public ui_test::UiTest {};

TEST_F(AnimationControllerTest, ModelJumpsWhilePresentationFollowsTheClock) {
    auto view = std::make_shared<View>(Rect{0, 0, 100, 10});
    bool finished = false;
    // Lasts one second after a delay of half a second.
    View::animate(
        1.0, 0.5, AnimationCurve::Linear,
        [&] {
            view->setFrame({100, 0, 200, 10});
            view->setAlpha(0);
        },
        [&](bool f) { finished = f; });
    // The model has its final value as soon as animate returns; the presentation values are what
    // follow the clock.
    EXPECT_EQ(view->frame(), (Rect{100, 0, 200, 10}));
    // The first number is a step, not a point in time: the samples fall at 0.25, 0.75, 1.0 and 1.5
    // seconds. The first is still within the delay. At 0.75 a quarter of the second has passed, so
    // x is 25, the width 100 + 25 = 125 and alpha 0.75. The last is the end of the animation.
    struct Sample {
        double at;
        double x, width, alpha;
    } samples[] = {{0.25, 0, 100, 1}, {0.5, 25, 125, 0.75}, {0.25, 50, 150, 0.5}, {0.5, 100, 200, 0}};
    for (const auto& s : samples) {
        advance(s.at);
        EXPECT_NEAR(view->presentationFrame().x(), s.x, 1e-6);
        EXPECT_NEAR(view->presentationFrame().width(), s.width, 1e-6);
        EXPECT_NEAR(view->presentationAlpha(), s.alpha, 1e-6);
    }
    EXPECT_TRUE(finished);
    EXPECT_FALSE(view->hasAnimations());
}

TEST_F(AnimationControllerTest, AnAnimationThatNeverEndsLetsItsViewGo) {
    // A weak pointer watches the view without keeping it alive.
    std::weak_ptr<View> watched;
    {
        auto view = std::make_shared<View>(Rect{0, 0, 100, 10});
        watched = view;
        // The completion holds the view, as a screen's completion holds its controls.
        View::animate(
            5.0, [&] { view->setAlpha(0); }, [view](bool) { view->setHidden(true); });
        // One second into five, so the animation is under way when the test's own pointer goes at
        // the end of the block. From there on the completion's copy still holds the view.
        advance(1);
        EXPECT_TRUE(view->hasAnimations());
    }
    // The app quits mid-animation: the timer that would finish it is dropped.
    loop().reset();
    // Dropping the timer must also drop the completion and the view in it. If the view and its
    // animation held each other, the view would outlive the loop's reset.
    EXPECT_TRUE(watched.expired());
}

// The inner animation starts inside the block of the outer one but keeps its own 0.1 seconds, so
// it finishes first. The chained one starts from the outer's completion at 0.4 and ends at 0.6.
TEST_F(AnimationControllerTest, CompletionsRunInOrderThroughChainsAndNesting) {
    auto a = std::make_shared<View>(Rect{0, 0, 10, 10});
    auto b = std::make_shared<View>(Rect{0, 0, 10, 10});
    std::vector<std::string> order;
    View::animate(
        0.4,
        [&] {
            a->setCenter({100, 0});
            View::animate(
                0.1, [&] { b->setAlpha(0.5); }, [&](bool) { order.push_back("inner"); });
        },
        [&](bool finished) {
            order.push_back(finished ? "outer" : "outer-cut");
            View::animate(
                0.2,
                [&] {
                    a->setCenter({0, 0});
                },
                [&](bool) { order.push_back("chained"); });
        });
    advance(0.1);
    EXPECT_EQ(order, (std::vector<std::string>{"inner"}));
    advance(0.3);
    EXPECT_EQ(order, (std::vector<std::string>{"inner", "outer"}));
    advance(0.1);
    // Half of the chained 0.2 seconds has passed, so the centre is midway between 100 and 0.
    EXPECT_NEAR(a->presentationFrame().midX(), 100 - 100 * 0.5, 1);  // ease-in-out is symmetric about its middle
    advance(0.1);
    EXPECT_EQ(order, (std::vector<std::string>{"inner", "outer", "chained"}));

    // A new animation of the same property takes over from where the old one is on screen.
    std::vector<bool> results;
    // The inner animation above left b at alpha 0.5, so this one runs from 0.5 to 0.
    View::animate(
        1, 0, AnimationCurve::Linear, [&] { b->setAlpha(0); }, [&](bool f) { results.push_back(f); });
    // Halfway through the second, alpha on screen is 0.25 although the model already says 0.
    advance(0.5);
    View::animate(
        1, 0, AnimationCurve::Linear, [&] { b->setAlpha(1); }, [&](bool f) { results.push_back(f); });
    // Gives the loop a turn without moving the clock: the replaced animation's completion arrives
    // with false, and the new animation is still at its start.
    advance(0);
    EXPECT_EQ(results, (std::vector<bool>{false}));
    // The new animation starts from the 0.25 seen on screen. Starting from the model's 0 would
    // make the view jump.
    EXPECT_NEAR(b->presentationAlpha(), 0.25, 1e-6);
    advance(1);
    EXPECT_EQ(results, (std::vector<bool>{false, true}));
}

/// Records its lifecycle calls into a shared log.
class LoggingController : public ViewController {
public:
    // The log is kept by reference, so the vector has to outlive the controller. The tests declare
    // it before the controllers for that reason.
    LoggingController(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}
    void viewDidLoad() override { log_.push_back(name_ + ".load"); }
    void viewWillAppear(bool) override { log_.push_back(name_ + ".willAppear"); }
    void viewDidAppear(bool) override { log_.push_back(name_ + ".didAppear"); }
    void viewWillDisappear(bool) override { log_.push_back(name_ + ".willDisappear"); }
    void viewDidDisappear(bool) override { log_.push_back(name_ + ".didDisappear"); }

private:
    std::string name_;
    std::vector<std::string>& log_;
};

TEST_F(AnimationControllerTest, NavigationPushAndPopCallTheLifecycleInOrder) {
    std::vector<std::string> log;
    auto first = std::make_shared<LoggingController>("first", log);
    first->setTitle("News");
    auto nav = std::make_shared<NavigationController>(first);
    auto window = std::make_shared<Window>(Screen::main().bounds());
    window->setRootViewController(nav);
    window->makeKeyAndVisible();
    // The first screen appears without a transition, so its calls are complete before any time has
    // passed.
    EXPECT_EQ(log, (std::vector<std::string>{"first.load", "first.willAppear", "first.didAppear"}));

    log.clear();
    auto second = std::make_shared<LoggingController>("second", log);
    nav->pushViewController(second, true);
    // An animated push loads the new screen and makes both "will" calls at once. The "did" calls
    // wait until the transition has ended.
    EXPECT_EQ(log, (std::vector<std::string>{"second.load", "second.willAppear", "first.willDisappear"}));
    advance(NavigationController::kTransitionDuration);
    EXPECT_EQ(log, (std::vector<std::string>{"second.load", "second.willAppear", "first.willDisappear",
                                             "first.didDisappear", "second.didAppear"}));
    // The pushed screen finds its stack through this link, which the pop below has to undo.
    EXPECT_EQ(second->navigationController(), nav.get());
    EXPECT_NE(window->findViewWithText("\u2039 News"), nullptr);  // the back button names the previous screen

    log.clear();
    ASSERT_TRUE(window->tapText("\u2039 News"));
    advance(NavigationController::kTransitionDuration);
    // The mirror image of the push, except that nothing is loaded: the first screen kept its view
    // while it was covered.
    EXPECT_EQ(log, (std::vector<std::string>{"first.willAppear", "second.willDisappear", "second.didDisappear",
                                             "first.didAppear"}));
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    // A popped screen is cut loose on both sides: it has no parent, and its view has left the
    // window.
    EXPECT_EQ(second->parentViewController(), nullptr);
    EXPECT_FALSE(second->view()->window());
}

// A screen pushed while its stack still slides in (presented a moment ago) appears with the
// stack, and the one it covered disappears, never left half way.
TEST_F(AnimationControllerTest, APushWhileTheStackIsPresentedAppearsWithIt) {
    std::vector<std::string> log;
    auto window = std::make_shared<Window>(Screen::main().bounds());
    window->setRootViewController(std::make_shared<ViewController>());
    window->makeKeyAndVisible();
    auto first = std::make_shared<LoggingController>("first", log);
    auto nav = std::make_shared<NavigationController>(first);
    window->rootViewController()->presentViewController(nav, true);
    auto second = std::make_shared<LoggingController>("second", log);
    // Pushed before the clock has moved at all, so the stack's own slide is still at its start.
    nav->pushViewController(second, true);
    advance(1);
    // There is no "first.didAppear": that screen was covered before it had finished appearing, so
    // it goes from willAppear straight to willDisappear. The second one gets its didAppear once
    // the slide is over.
    EXPECT_EQ(log, (std::vector<std::string>{"first.load", "first.willAppear", "second.load", "second.willAppear",
                                             "first.willDisappear", "first.didDisappear", "second.didAppear"}));
    EXPECT_TRUE(second->isAppeared());
    EXPECT_FALSE(first->isAppearing() || first->isAppeared());
}

TEST_F(AnimationControllerTest, PresentedChainCoversAndUncoversTheScreen) {
    std::vector<std::string> log;
    auto root = std::make_shared<LoggingController>("root", log);
    auto window = std::make_shared<Window>(Screen::main().bounds());
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    // Forgets the calls of the root's own first appearance.
    log.clear();
    auto modal = std::make_shared<LoggingController>("modal", log);
    bool presented = false;
    root->presentViewController(modal, true, [&] { presented = true; });
    advance(ViewController::kPresentationDuration);
    EXPECT_TRUE(presented);
    EXPECT_EQ(window->topmostPresentedController(), modal.get());
    EXPECT_EQ(modal->presentingViewController(), root.get());
    // The covered screen finishes disappearing before the presented one finishes appearing.
    EXPECT_EQ(log, (std::vector<std::string>{"modal.load", "modal.willAppear", "root.willDisappear",
                                             "root.didDisappear", "modal.didAppear"}));
    log.clear();
    bool dismissed = false;
    // Without animation the dismissal is over when the call returns, its completion included, so
    // the checks follow with no advance of the clock.
    modal->dismissViewController(false, [&] { dismissed = true; });
    EXPECT_TRUE(dismissed);
    EXPECT_EQ(root->presentedViewController(), nullptr);
    // Both "will" calls come before both "did" calls, and the leaving screen goes first in each
    // pair.
    EXPECT_EQ(log, (std::vector<std::string>{"modal.willDisappear", "root.willAppear", "modal.didDisappear",
                                             "root.didAppear"}));
}

// Whenever a dismissal comes, during the presentation's slide or after it, the screen under
// the presented one shows again and every screen ends its appearance where it is; the end of
// the presentation's cut-short slide once hid the covered screen for good.
TEST_F(AnimationControllerTest, ADismissalAtAnyMomentOfThePresentationUncoversTheScreen) {
    // The first moment dismisses before any time has passed, the next three after growing parts of
    // a second, and the last once the presentation has run its full length.
    for (double at : {0.0, 0.05, 0.15, 0.29, ViewController::kPresentationDuration + 0.1}) {
        SCOPED_TRACE(at);
        std::vector<std::string> log;
        auto root = std::make_shared<LoggingController>("root", log);
        auto window = std::make_shared<Window>(Screen::main().bounds());
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        auto modal = std::make_shared<LoggingController>("modal", log);
        // Counters instead of flags, so that a completion run twice fails as clearly as one that
        // never ran.
        int presented = 0, dismissed = 0;
        root->presentViewController(modal, true, [&] { ++presented; });
        advance(at);
        modal->dismissViewController(true, [&] { ++dismissed; });
        advance(1);
        EXPECT_FALSE(root->view()->isHidden());
        EXPECT_EQ(window->topmostPresentedController(), root.get());
        EXPECT_FALSE(modal->view()->window());
        EXPECT_TRUE(root->isAppeared());
        EXPECT_FALSE(modal->isAppeared() || modal->isAppearing() || modal->isDisappearing());
        EXPECT_FALSE(modal->isBeingDismissed());
        // The presentation's completion runs once even when the dismissal cuts its slide short.
        EXPECT_EQ(presented, 1);
        EXPECT_EQ(dismissed, 1);
        // Whatever came before, the last call is the root finishing its appearance; a late end of
        // the presentation would add a call after it.
        EXPECT_EQ(log.back(), "root.didAppear");
    }
}

// Back at any moment of a push, and a push at any moment of a pop: the stack's top screen is
// the one on the window, where it belongs, and the other one has left.
TEST_F(AnimationControllerTest, APopOrAPushAtAnyMomentOfTheOtherLeavesTheTopScreenShown) {
    for (bool popDuringPush : {true, false}) {
        for (double at : {0.0, 0.1, 0.3, NavigationController::kTransitionDuration + 0.1}) {
            SCOPED_TRACE(testing::Message() << (popDuringPush ? "pop " : "push ") << at << " s into the other");
            std::vector<std::string> log;
            auto first = std::make_shared<LoggingController>("first", log);
            auto nav = std::make_shared<NavigationController>(first);
            auto window = std::make_shared<Window>(Screen::main().bounds());
            window->setRootViewController(nav);
            window->makeKeyAndVisible();
            auto second = std::make_shared<LoggingController>("second", log);
            // To have a pop to interrupt, the second screen is first pushed without animation,
            // which puts it fully in place, and then an animated pop starts. In the other
            // direction the animated push itself is what gets interrupted.
            if (!popDuringPush) {
                nav->pushViewController(second, false);
                nav->popViewController(true);
            } else {
                nav->pushViewController(second, true);
            }
            advance(at);
            if (popDuringPush) {
                nav->popViewController(true);
            } else {
                nav->pushViewController(second, true);
            }
            advance(1);
            // The later action wins: after a pop during a push the first screen is on top, after a
            // push during a pop the second.
            auto top = popDuringPush ? first : second;
            auto gone = popDuringPush ? second : first;
            EXPECT_EQ(nav->topViewController(), top.get());
            EXPECT_EQ(top->parentViewController(), nav.get());
            EXPECT_EQ(top->view()->superview(), nav->view().get());
            // A slide stopped midway could leave the view shifted to the side, so the frame has to
            // equal the whole of the stack's bounds.
            EXPECT_EQ(top->view()->frame(), nav->view()->bounds());
            EXPECT_FALSE(top->view()->isHidden());
            EXPECT_TRUE(top->isAppeared());
            EXPECT_EQ(gone->view()->superview(), nullptr);
            // No appearance state may be left open on the screen that has gone, or its next
            // appearance would start from a half-finished one.
            EXPECT_FALSE(gone->isAppeared() || gone->isAppearing() || gone->isDisappearing());
        }
    }
}

// A screen presented while another slides away: presented again, it comes back; another one
// goes over the screen the leaving one uncovers. Either way it is on top and shown.
TEST_F(AnimationControllerTest, APresentationDuringADismissalShowsItsScreen) {
    for (bool same : {true, false}) {
        SCOPED_TRACE(same ? "the same screen again" : "another screen");
        std::vector<std::string> log;
        auto root = std::make_shared<LoggingController>("root", log);
        auto window = std::make_shared<Window>(Screen::main().bounds());
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        auto leaving = std::make_shared<LoggingController>("leaving", log);
        root->presentViewController(leaving, true);
        advance(1);
        leaving->dismissViewController(true);
        // A tenth of a second into the dismissal, with the leaving screen still on its way out.
        advance(0.1);
        // Either the leaving screen is presented again, which must turn its dismissal round, or a
        // new one is put over the root while the old one leaves.
        auto next = same ? leaving : std::make_shared<LoggingController>("next", log);
        root->presentViewController(next, true);
        advance(1);
        EXPECT_EQ(window->topmostPresentedController(), next.get());
        EXPECT_EQ(next->presentingViewController(), root.get());
        EXPECT_TRUE(next->isAppeared());
        EXPECT_EQ(next->view()->window(), window.get());
        EXPECT_FALSE(next->view()->isHidden());
        // When the same screen came back, its view belongs on the window, so this check applies to
        // the other case.
        if (!same) {
            EXPECT_FALSE(leaving->view()->window());
        }
        EXPECT_TRUE(root->view()->isHidden()) << "covered while the screen is on top";
        // The root must not stay hidden after the interrupted dismissal: taking the top screen
        // away uncovers it at once.
        next->dismissViewController(false);
        EXPECT_FALSE(root->view()->isHidden());
        EXPECT_TRUE(root->isAppeared());
    }
}

// Writes each call down with its button index, and a click with the button's title too, so that a
// test can compare the order and the arguments in one go.
class RecordingDelegate : public AlertViewDelegate {
public:
    void alertViewClickedButtonAtIndex(AlertView& alert, int index) override {
        calls.push_back("clicked " + std::to_string(index) + " " + alert.buttonTitleAtIndex(index));
    }
    void alertViewWillDismissWithButtonIndex(AlertView&, int index) override {
        calls.push_back("willDismiss " + std::to_string(index));
    }
    void alertViewDidDismissWithButtonIndex(AlertView&, int index) override {
        calls.push_back("didDismiss " + std::to_string(index));
    }
    std::vector<std::string> calls;
};

TEST_F(AnimationControllerTest, AlertButtonsKeepTheirOrderAndTellTheDelegate) {
    auto window = std::make_shared<Window>(Screen::main().bounds());
    window->setRootViewController(std::make_shared<ViewController>());
    window->makeKeyAndVisible();
    auto delegate = std::make_shared<RecordingDelegate>();
    // The empty cancel title makes no cancel button. Its index is therefore -1, and the other
    // buttons count from 0, which puts "View" at 1.
    auto alert = AlertView::create("", "A push arrived", delegate, "", {"Dismiss", "View"});
    EXPECT_EQ(alert->cancelButtonIndex(), -1);
    EXPECT_EQ(alert->firstOtherButtonIndex(), 0);
    EXPECT_EQ(alert->buttonTitleAtIndex(1), "View");
    alert->show();
    EXPECT_TRUE(alert->isVisible());
    EXPECT_EQ(AlertView::topAlert(), alert);
    ASSERT_TRUE(window->tapText("View"));
    // A tap reports the click, then the coming dismissal, then its end, all with the same index
    // and before the tap returns.
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"clicked 1 View", "willDismiss 1", "didDismiss 1"}));
    EXPECT_FALSE(alert->isVisible());
    EXPECT_TRUE(AlertView::visibleAlerts().empty());

    delegate->calls.clear();
    // With a cancel title given, "Retry" takes index 0 and "Go" moves to 1.
    auto entry = AlertView::create("Enter Station Call Letters", "", delegate, "Retry", {"Go"});
    entry->setAlertViewStyle(AlertView::Style::PlainTextInput);
    // The plain text style has a single field, at index 0; asking for another gives null.
    ASSERT_NE(entry->textFieldAtIndex(0), nullptr);
    EXPECT_EQ(entry->textFieldAtIndex(1), nullptr);
    entry->show();
    entry->textFieldAtIndex(0)->insertText("WXYZ");
    // A title that is on no button presses nothing and returns false, so the alert stays up for
    // the next press.
    EXPECT_FALSE(entry->pressButton("Missing"));
    EXPECT_TRUE(entry->pressButton("Go"));
    EXPECT_EQ(delegate->calls.front(), "clicked 1 Go");
    // The typed text can still be read after the alert has been dismissed.
    EXPECT_EQ(entry->textFieldAtIndex(0)->text(), "WXYZ");

    auto dismissed = AlertView::create("t", "m", delegate, "OK");
    dismissed->show();
    delegate->calls.clear();
    // A dismissal from code is no click: the delegate hears of the dismissal but gets no "clicked"
    // call.
    dismissed->dismissWithClickedButtonIndex(0, false);
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"willDismiss 0", "didDismiss 0"}));
}

}  // namespace
