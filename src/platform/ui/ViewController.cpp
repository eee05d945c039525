/*
 * Builds a controller's view on first use, keeps the tree of parents and children, and slides
 * other controllers over the window and away again. Appearance is a four-state machine: a begin
 * call sends the "will" callbacks, the matching end call sends the "did" ones, and both pass down
 * to children on screen. Presenting and dismissing each begin a transition on both screens and end
 * it in a finish callback. That callback may run late, so it compares the modalTransition_ value
 * it captured with the current one and leaves the state alone if a later transition has started.
 * Children and presented controllers are owned through shared pointers, while the links back up
 * are raw and are cleared by hand.
 */
#include "platform/ui/ViewController.hpp"

#include <algorithm>
#include <cstdlib>
#include <typeinfo>

#include "platform/foundation/Log.hpp"
#include "platform/foundation/MainThread.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/ui/Application.hpp"
#include "platform/ui/BarButtonItem.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/Screen.hpp"
#include "platform/ui/Window.hpp"

namespace platform::ui {

ViewController::ViewController() : navigationItem_(std::make_shared<NavigationItem>()) {}

// Children, the presented controller and the view may have other owners and outlive this object,
// so their raw pointers back to it are cleared here.
ViewController::~ViewController() {
    if (view_ && view_->viewController() == this) view_->setViewController(nullptr);
    for (auto& child : children_) child->parent_ = nullptr;
    if (presented_) presented_->presenting_ = nullptr;
}

std::string ViewController::className() const {
    return unqualifiedTypeName(typeid(*this));
}

const std::shared_ptr<View>& ViewController::view() {
    if (!view_ && !loading_) {
        // While loadView runs, a nested call to view() returns the still empty pointer instead of
        // loading again.
        loading_ = true;
        loadView();
        // An override of loadView may set no view; a plain one then stands in, so viewDidLoad has
        // a view to work with.
        if (!view_) setView(std::make_shared<View>(frameForNewView()));
        loading_ = false;
        viewDidLoad();
    }
    return view_;
}

// The frame is stored only while view() runs, which lets loadView and viewDidLoad read it through
// frameForNewView(). It is applied again afterwards because the view may have existed already or
// been made with another frame.
const std::shared_ptr<View>& ViewController::viewWithFrame(Rect frame) {
    if (!view_ && !loading_) {
        newViewFrame_ = frame;
        view();
        newViewFrame_.reset();
    }
    if (view_) view_->setFrame(frame);
    return view_;
}

Rect ViewController::frameForNewView() const {
    return newViewFrame_ ? *newViewFrame_ : Screen::main().bounds();
}

void ViewController::setView(std::shared_ptr<View> view) {
    // The old view is detached only if it still names this controller; one that another controller
    // has taken over keeps its new link.
    if (view_ && view_->viewController() == this) view_->setViewController(nullptr);
    view_ = std::move(view);
    if (view_) view_->setViewController(this);
}

void ViewController::loadView() {
    auto view = std::make_shared<View>(frameForNewView());
    view->setBackgroundColor(Color::clear());
    setView(view);
}

void ViewController::viewDidLoad() {}
void ViewController::viewWillAppear(bool) {}
void ViewController::viewDidAppear(bool) {}
void ViewController::viewWillDisappear(bool) {}
void ViewController::viewDidDisappear(bool) {}
void ViewController::viewWillLayoutSubviews() {}
void ViewController::viewDidLayoutSubviews() {}
void ViewController::didReceiveMemoryWarning() {}

void ViewController::setTitle(const std::string& title) {
    title_ = title;
    navigationItem_->setTitle(title);
}

NavigationItem& ViewController::navigationItem() {
    return *navigationItem_;
}

const std::shared_ptr<NavigationItem>& ViewController::navigationItemPointer() {
    return navigationItem_;
}

NavigationController* ViewController::navigationController() const {
    // The search starts at the parent, so a navigation controller asking for itself gets the one
    // around it, or null.
    for (ViewController* c = parent_; c; c = c->parent_) {
        if (auto* nav = dynamic_cast<NavigationController*>(c)) return nav;
    }
    return nullptr;
}

double ViewController::contentTop() const {
    auto* navigation = navigationController();
    return navigation ? navigation->navigationBarBottom() : 0;
}

void ViewController::setToolbarItems(std::vector<std::shared_ptr<BarButtonItem>> items) {
    // Stored before the stack is told, so toolbarItems() already gives the new list during
    // toolbarItemsChanged.
    toolbarItems_ = std::move(items);
    if (auto* nav = navigationController()) nav->toolbarItemsChanged(this);
}

// Does nothing for null, for itself or for a child it already has. A child of another parent
// leaves that one first, so it is in one list at a time. Only the will-move callback is sent from
// here.
void ViewController::addChildViewController(const std::shared_ptr<ViewController>& child) {
    if (!child || child.get() == this || child->parent_ == this) return;
    child->removeFromParentViewController();
    child->willMoveToParentViewController(this);
    children_.push_back(child);
    child->parent_ = this;
}

void ViewController::removeFromParentViewController() {
    if (!parent_) return;
    // The parent's list may hold the last owner, so this copy keeps the object alive through the
    // erase and the callback after it.
    auto keep = shared_from_this();
    auto& list = parent_->children_;
    list.erase(std::remove(list.begin(), list.end(), keep), list.end());
    parent_ = nullptr;
    didMoveToParentViewController(nullptr);
}

void ViewController::willMoveToParentViewController(ViewController*) {}
void ViewController::didMoveToParentViewController(ViewController*) {}

std::vector<ViewController*> ViewController::childrenForAppearance() const {
    std::vector<ViewController*> out;
    for (auto& child : children_) {
        // isViewLoaded() is asked first because view() would otherwise create a view just to find
        // that it has no window.
        if (child->isViewLoaded() && child->view()->window()) out.push_back(child.get());
    }
    return out;
}

void ViewController::beginAppearanceTransition(bool appearing, bool animated) {
    // Kept for the end call, and set even when the call is then ignored as a repeat: begin(true,
    // true) followed by begin(true, false) sends one viewWillAppear(true), and later
    // viewDidAppear(false).
    transitionAnimated_ = animated;
    if (appearing) {
        // Only a repeat in the same direction is ignored. A screen still Appearing can turn to
        // Disappearing, in which case its viewDidAppear is not sent.
        if (appearance_ == Appearance::Appeared || appearance_ == Appearance::Appearing) return;
        view();
        appearance_ = Appearance::Appearing;
        viewWillAppear(animated);
    } else {
        if (appearance_ == Appearance::Disappeared || appearance_ == Appearance::Disappearing) return;
        appearance_ = Appearance::Disappearing;
        viewWillDisappear(animated);
    }
    // The list is taken after this controller's own callback, so a child put on screen in
    // viewWillAppear is included.
    for (ViewController* child : childrenForAppearance()) child->beginAppearanceTransition(appearing, animated);
}

// Finishes whichever transition is open. With none open it returns before reaching the children,
// so a surplus call sends nothing.
void ViewController::endAppearanceTransition() {
    if (appearance_ == Appearance::Appearing) {
        appearance_ = Appearance::Appeared;
        viewDidAppear(transitionAnimated_);
    } else if (appearance_ == Appearance::Disappearing) {
        appearance_ = Appearance::Disappeared;
        viewDidDisappear(transitionAnimated_);
    } else {
        return;
    }
    for (ViewController* child : childrenForAppearance()) child->endAppearanceTransition();
}

void ViewController::viewWillTransitionToSize(Size size) {
    // Works on a copy because an override may add or remove children during the loop; the copied
    // pointers also keep each child alive.
    for (const auto& child : std::vector<std::shared_ptr<ViewController>>(children_))
        child->viewWillTransitionToSize(size);
}

void ViewController::presentViewController(const std::shared_ptr<ViewController>& controller, bool animated,
                                           std::function<void()> completion) {
    platform::checkMainThread("ViewController::presentViewController");
    // A screen chosen again while it slides away comes back: its dismissal ends here.
    if (controller && controller->beingDismissed_ && controller->presenting_) {
        auto presenter = controller->presenting_->shared_from_this();
        // The slide still running holds the old count, so its finish will skip completeDismissal,
        // which runs right here instead. Its completion is still called.
        ++controller->modalTransition_;
        controller->completeDismissal(*presenter);
    }
    // Presentation happens from the top of the chain of the outermost container. A screen
    // already sliding away is no longer part of it: the new one covers what that one uncovers.
    ViewController* presenter = this;
    while (presenter->parent_) presenter = presenter->parent_;
    while (presenter->presented_ && !presenter->presented_->beingDismissed_) presenter = presenter->presented_.get();
    Window* window = presenter->isViewLoaded() ? presenter->view()->window() : nullptr;
    // A presenter whose view is not loaded or not in a window falls back to the key window. The
    // early returns below do not call the completion.
    if (!window) window = Window::keyWindow();
    if (!controller || !window) {
        platform::log("Cannot present a view controller without a window");
        return;
    }
    if (controller->presenting_) {
        platform::log("Cannot present a view controller that is already presented");
        return;
    }
    // Linked before the view is made, so viewDidLoad can already ask for its presenter. If a
    // screen sliding away was held here, it is replaced, and its completeDismissal will see that
    // and leave the new one in place.
    presenter->presented_ = controller;
    controller->presenting_ = presenter;
    // A screen that cannot take the window's turned shape is made upright, and the app turns
    // back to portrait for it before it slides in.
    auto& view = controller->viewWithFrame(window->boundsAllowedBy(*controller));
    // On the window first: appearance reaches only children whose views are on screen, so a
    // presented container (a pager, a navigation stack) passes it on to its pages.
    window->showPresented(controller.get());
    Application::shared().attemptRotationToDeviceOrientation();
    // Read after the rotation attempt, which may have changed the window's size. An animated
    // screen starts one height lower: in a 320 by 480 window it slides from y 480 to y 0.
    const Rect screen = window->bounds();
    view->setFrame(animated ? screen.offsetBy(0, screen.height()) : screen);
    window->layoutIfNeeded();
    controller->beginAppearanceTransition(true, animated);
    presenter->beginAppearanceTransition(false, animated);
    // Held weakly so a pending slide does not keep the presenter alive; if it is gone, the
    // presented screen still ends its own transition.
    std::weak_ptr<ViewController> weakPresenter = presenter->shared_from_this();
    const unsigned transition = ++controller->modalTransition_;
    auto finish = [controller, weakPresenter, transition, completion = std::move(completion)](bool) {
        // A dismissal begun while the screen still slid in took over (its animation cut this
        // one short): hiding the covered screen now would leave the window with nothing shown
        // once that dismissal ends.
        if (controller->modalTransition_ == transition) {
            if (auto p = weakPresenter.lock()) {
                // The covered screen leaves the tree while a full-screen controller is on top.
                if (p->isViewLoaded() && p->presented_ == controller) p->view()->setHidden(true);
                p->endAppearanceTransition();
            }
            controller->endAppearanceTransition();
        }
        if (completion) completion();
    };
    if (animated) {
        View::animate(
            kPresentationDuration, 0, AnimationCurve::EaseOut, [&] { view->setFrame(screen); }, std::move(finish));
    } else {
        // Posted rather than called, so even without animation viewDidAppear and the completion
        // come after this method has returned.
        platform::RunLoop::main().post([finish = std::move(finish)] { finish(true); });
    }
}

void ViewController::dismissViewController(bool animated, std::function<void()> completion) {
    platform::checkMainThread("ViewController::dismissViewController");
    // If A presents B and B presents C, then both B and C dismiss C, while A dismisses B. A
    // controller with neither link passes the request to its parent.
    ViewController* presenter = presented_ ? this : presenting_;
    if (!presenter) {
        if (parent_) parent_->dismissViewController(animated, std::move(completion));
        return;
    }
    auto victim = presenter->presented_;
    if (!victim) return;
    // Screens above the victim go first and without animation. That path finishes before it
    // returns, so the victim is uncovered again by the time it slides away itself.
    if (victim->presented_) victim->dismissViewController(false);
    auto keepPresenter = presenter->shared_from_this();
    // Presenting hid this view once the slide was over; it has to show again before the victim
    // moves off it.
    if (presenter->isViewLoaded()) presenter->view()->setHidden(false);
    victim->beingDismissed_ = true;
    victim->beginAppearanceTransition(false, animated);
    presenter->beginAppearanceTransition(true, animated);
    const unsigned transition = ++victim->modalTransition_;
    // Holds both controllers strongly, since completeDismissal drops the presenter's pointer to
    // the victim and works on the presenter by reference.
    auto finish = [victim, keepPresenter, transition, completion = std::move(completion)](bool) {
        // A second dismissal of the same screen, or its presentation again, took over.
        if (victim->modalTransition_ == transition) victim->completeDismissal(*keepPresenter);
        if (completion) completion();
    };
    if (animated && victim->isViewLoaded()) {
        auto view = victim->view();
        const Rect frame = view->frame();
        View::animate(
            kPresentationDuration, 0, AnimationCurve::EaseIn,
            [&] { view->setFrame(frame.offsetBy(0, frame.height())); }, std::move(finish));
    } else {
        finish(true);
    }
}

// Also called by presentViewController to cut a dismissal short. Clearing presenting_ is what lets
// the same controller be presented again, and presented_ is reset only if it still holds this
// screen.
void ViewController::completeDismissal(ViewController& presenter) {
    if (isViewLoaded()) view()->removeFromSuperview();
    endAppearanceTransition();
    presenter.endAppearanceTransition();
    if (presenter.presented_.get() == this) presenter.presented_.reset();
    presenting_ = nullptr;
    beingDismissed_ = false;
    // Whatever ran in between, a screen that presents nothing any more is shown.
    if (!presenter.presented_ && presenter.isViewLoaded()) presenter.view()->setHidden(false);
    // A screen that turned with the one leaving may not stay turned.
    Application::shared().attemptRotationToDeviceOrientation();
}

}  // namespace platform::ui
