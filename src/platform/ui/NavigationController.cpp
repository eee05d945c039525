/*
 * Manages a stack of view controllers, showing the last one beneath a navigation bar and a
 * toolbar. Push, pop and replace first change the stack and then call transition(), which
 * refreshes the bars from the new stack, places the incoming view, sends the appearance calls and
 * slides the views if asked. Its finish handler takes the old view away and detaches the removed
 * controllers. The bars exist only once the view is loaded, so settings made earlier are kept in
 * flags and applied by loadView().
 */
#include "platform/ui/NavigationController.hpp"

#include <algorithm>

#include "platform/foundation/MainThread.hpp"
#include "platform/ui/Color.hpp"
#include "platform/ui/View.hpp"
#include "platform/ui/Window.hpp"

namespace platform::ui {

NavigationController::NavigationController(std::shared_ptr<ViewController> root) {
    if (root) {
        addChildViewController(root);
        stack_.push_back(std::move(root));
    }
}

void NavigationController::loadView() {
    auto view = std::make_shared<View>(frameForNewView());
    view->setBackgroundColor(Color::white());
    setView(view);
    bar_ = std::make_shared<NavigationBar>(Rect{0, 0, view->bounds().width(), NavigationBar::kHeight});
    bar_->setBackAction([this] { popViewController(true); });
    bar_->setHidden(barHidden_);
    toolbar_ = std::make_shared<Toolbar>(
        Rect{0, view->bounds().height() - Toolbar::kHeight, view->bounds().width(), Toolbar::kHeight});
    toolbar_->setHidden(toolbarHidden_);
    // The screen's view is added first and the bars after it, so the bars lie on top. The content
    // fills the whole view and runs on underneath them.
    if (auto* top = topViewController()) view->addSubview(top->viewWithFrame({{0, 0}, view->bounds().size}));
    view->addSubview(toolbar_);
    view->addSubview(bar_);
    updateBars();
}

NavigationBar& NavigationController::navigationBar() {
    // Asking for the view loads it if needed, which creates the bar returned below.
    view();
    return *bar_;
}

Toolbar& NavigationController::toolbar() {
    view();
    return *toolbar_;
}

Rect NavigationController::contentFrame() {
    return Rect{{0, 0}, view()->bounds().size};
}

double NavigationController::navigationBarTop() {
    return StatusBar::shared().frame().height();
}

double NavigationController::navigationBarBottom() const {
    // A hidden bar covers nothing and gives 0. Otherwise the bar starts below the status bar: with
    // a status bar 20 high its bottom is at 64.
    return barHidden_ ? 0 : navigationBarTop() + NavigationBar::kHeight;
}

void NavigationController::viewWillLayoutSubviews() {
    const Rect b = view()->bounds();
    bar_->setFrame({0, navigationBarTop(), b.width(), NavigationBar::kHeight});
    toolbar_->setFrame({0, b.height() - Toolbar::kHeight, b.width(), Toolbar::kHeight});
    // During a transition the frames belong to the slide, and setting them here would make the
    // incoming view jump to its end position.
    if (!transitioning_) {
        // Checking that the view is loaded keeps a layout pass from loading it as a side effect.
        if (auto* topController = topViewController(); topController && topController->isViewLoaded())
            topController->view()->setFrame(contentFrame());
    }
}

ViewController* NavigationController::visibleViewController() const {
    ViewController* top = topViewController();
    // Presented screens can present others in turn, so the chain is followed to its end.
    if (!top) return nullptr;
    while (top->presentedViewController()) top = top->presentedViewController();
    return top;
}

std::vector<ViewController*> NavigationController::childrenForAppearance() const {
    // During a transition no child is reported, because transition() sends the two screens their
    // appearance calls itself.
    if (auto* top = topViewController(); top && !transitioning_) return {top};
    return {};
}

unsigned NavigationController::supportedInterfaceOrientations() const {
    auto* top = topViewController();
    return top ? top->supportedInterfaceOrientations() : ViewController::supportedInterfaceOrientations();
}

StatusBarStyle NavigationController::preferredStatusBarStyle() const {
    auto* top = topViewController();
    return top ? top->preferredStatusBarStyle() : StatusBarStyle::Default;
}

void NavigationController::updateBars() {
    // Before the view is loaded there is nothing to update; loadView() calls this again at its
    // end.
    if (!bar_) return;
    std::vector<std::shared_ptr<NavigationItem>> items;
    // The bar gets the items of the whole stack, since it shows the last one and names its back
    // button after the one before.
    for (auto& c : stack_) items.push_back(c->navigationItemPointer());
    bar_->setItems(std::move(items));
    toolbar_->setItems(stack_.empty() ? std::vector<std::shared_ptr<BarButtonItem>>{} : stack_.back()->toolbarItems());
}

void NavigationController::toolbarItemsChanged(ViewController* controller) {
    // Changes in a covered screen can wait: its toolbar items are read when it comes to the top.
    if (controller == topViewController()) updateBars();
}

void NavigationController::setNavigationBarHidden(bool hidden, bool) {
    barHidden_ = hidden;
    // The flag alone is enough before loading, as loadView() applies it to the new bar.
    if (bar_) bar_->setHidden(hidden);
}

void NavigationController::setToolbarHidden(bool hidden, bool) {
    toolbarHidden_ = hidden;
    if (toolbar_) toolbar_->setHidden(hidden);
}

// Callers must change stack_ first, because updateBars() and the finish handler read the new
// stack. `to` must not be null; an empty stack is handled in setViewControllers().
void NavigationController::transition(const std::shared_ptr<ViewController>& from,
                                      const std::shared_ptr<ViewController>& to, bool forward, bool animated,
                                      std::vector<std::shared_ptr<ViewController>> removed) {
    updateBars();
    // Without a loaded view there is nothing to move, and loadView() will add whatever is on top
    // by then. When the top stays the same, only controllers below it were dropped, so detaching
    // them is all that is left.
    if (!isViewLoaded() || from == to) {
        for (auto& r : removed) r->removeFromParentViewController();
        return;
    }
    const bool onScreen = isAppeared() || view()->window();
    animated = animated && onScreen;
    const Rect content = contentFrame();
    const double w = content.width();
    auto& toView = to->viewWithFrame(content);
    // With a width of 320, a push starts the new view at x = 320 and moves the old one to about
    // -107. A pop runs the other way: the uncovered view starts at about -107 and the old one
    // leaves towards 320.
    toView->setFrame(animated ? content.offsetBy(forward ? w : -w / 3, 0) : content);
    // A pushed view goes above the old one and an uncovered view below it, which gives the effect
    // of sliding over. If the old view isn't in place, the new one goes just under the toolbar, so
    // both bars stay on top.
    if (from && from->isViewLoaded() && from->view()->superview() == view().get()) {
        if (forward) {
            view()->insertSubviewAbove(toView, from->view().get());
        } else {
            view()->insertSubviewBelow(toView, from->view().get());
        }
    } else {
        view()->insertSubviewBelow(toView, toolbar_.get());
    }
    // A push while the stack itself still comes on screen (presented and sliding in) is part
    // of that appearance; one while it leaves ends the leaving screen's disappearance, which
    // the stack's own end, passed to the new top only, would never reach.
    const bool appearing = isAppeared() || isAppearing();
    const bool leaving = isDisappearing();
    // From here until the finish handler runs, layout leaves the top view's frame alone and
    // childrenForAppearance() reports no one.
    transitioning_ = true;
    if (appearing) {
        to->beginAppearanceTransition(true, animated);
        if (from) from->beginAppearanceTransition(false, animated);
    }
    // The handler holds the stack weakly, so a running slide doesn't keep it alive, but it holds
    // both screens strongly because it still has to end their appearance calls. shared_from_this()
    // needs this controller to be owned by a shared pointer.
    std::weak_ptr<ViewController> weakSelf = shared_from_this();
    auto finish = [weakSelf, from, to, appearing, leaving, removed = std::move(removed)](bool) {
        auto self = std::dynamic_pointer_cast<NavigationController>(weakSelf.lock());
        // If the old screen was pushed again during the slide it is on top once more, and its view
        // has to stay.
        if (from && from->isViewLoaded() && (!self || from.get() != self->topViewController()))
            from->view()->removeFromSuperview();
        if (self) self->transitioning_ = false;
        if (appearing) {
            if (from) from->endAppearanceTransition();
            to->endAppearanceTransition();
        } else if (leaving && from) {
            from->endAppearanceTransition();
        }
        // A screen pushed again while it was popped is back on the stack: it stays a child.
        for (auto& r : removed) {
            if (!self || std::find(self->stack_.begin(), self->stack_.end(), r) == self->stack_.end())
                r->removeFromParentViewController();
        }
    };
    if (animated) {
        auto fromView = from && from->isViewLoaded() ? from->view() : nullptr;
        View::animate(
            kTransitionDuration, 0, AnimationCurve::EaseInOut,
            [&] {
                toView->setFrame(content);
                if (fromView) fromView->setFrame(content.offsetBy(forward ? -w / 3 : w, 0));
            },
            std::move(finish));
    } else {
        // Without animation the same handler runs at once, so both ways clean up alike.
        finish(true);
    }
}

void NavigationController::pushViewController(const std::shared_ptr<ViewController>& controller, bool animated) {
    platform::checkMainThread("NavigationController::pushViewController");
    // A null controller, or one already on the stack, is ignored; a controller can't appear on the
    // stack twice through a push.
    if (!controller || std::find(stack_.begin(), stack_.end(), controller) != stack_.end()) return;
    auto from = stack_.empty() ? nullptr : stack_.back();
    addChildViewController(controller);
    stack_.push_back(controller);
    transition(from, controller, true, animated, {});
    controller->didMoveToParentViewController(this);
}

std::shared_ptr<ViewController> NavigationController::popViewController(bool animated) {
    platform::checkMainThread("NavigationController::popViewController");
    // The root can't be popped: with fewer than two controllers nothing changes and null is
    // returned.
    if (stack_.size() < 2) return nullptr;
    auto victim = stack_.back();
    stack_.pop_back();
    // The popped screen is also passed as removed, so it remains a child until the transition
    // finishes.
    transition(victim, stack_.back(), false, animated, {victim});
    return victim;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToViewController(const ViewController* target,
                                                                                       bool animated) {
    platform::checkMainThread("NavigationController::popToViewController");
    auto it = std::find_if(stack_.begin(), stack_.end(), [&](const auto& c) { return c.get() == target; });
    // A target that isn't on the stack, or is already on top, pops nothing.
    if (it == stack_.end() || it + 1 == stack_.end()) return {};
    // The controllers are copied out before the erase. Popping [A, B, C, D] to B returns {C, D};
    // only D slides away, and C is detached along with it at the end.
    std::vector<std::shared_ptr<ViewController>> popped(it + 1, stack_.end());
    auto from = stack_.back();
    stack_.erase(it + 1, stack_.end());
    transition(from, stack_.back(), false, animated, popped);
    return popped;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToRootViewController(bool animated) {
    platform::checkMainThread("NavigationController::popToRootViewController");
    // front() needs a stack that isn't empty. With only the root left, the call below returns an
    // empty list.
    if (stack_.empty()) return {};
    return popToViewController(stack_.front().get(), animated);
}

void NavigationController::setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers, bool animated) {
    platform::checkMainThread("NavigationController::setViewControllers");
    auto from = stack_.empty() ? nullptr : stack_.back();
    std::vector<std::shared_ptr<ViewController>> removed;
    // Only controllers missing from the new list are detached. Replacing [A, B, C] by [A, D]
    // removes B and C, and A stays a child.
    for (auto& old : stack_) {
        if (std::find(controllers.begin(), controllers.end(), old) == controllers.end()) removed.push_back(old);
    }
    for (auto& c : controllers) addChildViewController(c);
    stack_ = std::move(controllers);
    // transition() needs a screen to show, so emptying the stack is handled here: the old view is
    // taken out directly, without a slide.
    if (stack_.empty()) {
        if (from && from->isViewLoaded()) from->view()->removeFromSuperview();
        for (auto& r : removed) r->removeFromParentViewController();
        updateBars();
        return;
    }
    // A replacement moves forward like a push, even when the new top was lower in the old stack.
    // If the top is unchanged, transition() only refreshes the bars and detaches the removed
    // controllers.
    transition(from, stack_.back(), true, animated, std::move(removed));
}

}  // namespace platform::ui
