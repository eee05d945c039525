/*
 * Keeps two child controllers in two stacked containers and slides the upper, centre one sideways
 * to uncover the left one. Panels may be set before the view is loaded; viewDidLoad then installs
 * them, and later changes go straight into the containers. Gestures, the bar button and callers
 * end up in the two show methods, which set the state at once and leave the movement to
 * slideCenter. A slide counter lets a newer slide cancel what an older one would have done at its
 * end. A transparent cover lies on the centre while the left panel shows, and catches the touches
 * that close it.
 */
#include "platform/ui/SidePanelController.hpp"

#include <algorithm>
#include <cmath>

#include <cairo.h>

#include "platform/ui/BarButtonItem.hpp"
#include "platform/ui/GestureRecognizer.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Layer.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/View.hpp"

namespace platform::ui {

namespace {
// How far past the open position the centre goes before it returns, when a new centre panel
// arrives with the bounce on.
constexpr double kBounceDistance = 40;
}

SidePanelController::SidePanelController() = default;
SidePanelController::~SidePanelController() = default;

void SidePanelController::viewDidLoad() {
    ViewController::viewDidLoad();
    const Rect b = view()->bounds();
    // A width of zero or less means none was chosen, so the left panel takes half the view: 160
    // for a view 320 wide.
    if (leftFixedWidth_ <= 0) leftFixedWidth_ = std::round(b.width() / 2);
    leftContainer_ = std::make_shared<View>(Rect(0, 0, leftFixedWidth_, b.height()));
    leftContainer_->setAutoresizingMask(AutoresizingFlexibleHeight);
    centerContainer_ = std::make_shared<View>(b);
    centerContainer_->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    view()->addSubview(leftContainer_);
    // Added after the left container, so the centre lies over it and hides it until it slides
    // away.
    view()->addSubview(centerContainer_);
    stylePanel(*leftContainer_);
    stylePanel(*centerContainer_);
    styleContainer(*centerContainer_, false, 0);
    if (left_) installPanel(left_, *leftContainer_);
    if (center_) installPanel(center_, *centerContainer_);
    leftContainer_->setHidden(state_ != State::LeftVisible);
    installGestures();
    // Has to follow installGestures, which creates the cover; before that coverCenterPanel does
    // nothing.
    coverCenterPanel(state_ == State::LeftVisible);
    decorateCenterPanel();
}

void SidePanelController::installGestures() {
    // The handlers hold the controller weakly. It owns the views, which own the recognizers, so a
    // strong reference here would close a cycle and keep the controller alive for good.
    std::weak_ptr<ViewController> weak = weak_from_this();
    auto self = [weak] { return std::static_pointer_cast<SidePanelController>(weak.lock()); };
    auto open = std::make_shared<SwipeGestureRecognizer>([self](GestureRecognizer&) {
        if (auto panel = self()) panel->showLeftPanelAnimated(true);
    });
    open->direction = SwipeDirectionRight;
    // A drag that starts on a view taking drags of its own (a map, a slider, a pager, a row
    // that swipes to delete) is that view's: the touch dispatcher keeps it from this swipe.
    open->shouldBegin = [self](GestureRecognizer&) {
        auto panel = self();
        return panel && panel->swipeMayOpenLeftPanel();
    };
    // A list that scrolls up and down has begun its own pan by the time a swipe is one.
    open->shouldRecognizeSimultaneously = [](GestureRecognizer&, GestureRecognizer&) { return true; };
    centerContainer_->addGestureRecognizer(open);

    centerCover_ = std::make_shared<View>(centerContainer_->bounds());
    centerCover_->setBackgroundColor(Color::clear());
    centerCover_->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    // Shared by the tap and the left swipe on the cover, so both close the left panel in the same
    // way.
    auto close = [self](GestureRecognizer&) {
        if (auto panel = self()) panel->showCenterPanelAnimated(true);
    };
    centerCover_->addGestureRecognizer(std::make_shared<TapGestureRecognizer>(close));
    auto swipeBack = std::make_shared<SwipeGestureRecognizer>(close);
    swipeBack->direction = SwipeDirectionLeft;
    centerCover_->addGestureRecognizer(swipeBack);
}

bool SidePanelController::swipeMayOpenLeftPanel() const {
    if (!left_ || state_ != State::CenterVisible) return false;
    // A navigation stack deeper than one screen refuses the swipe, so a right swipe there does not
    // open the left panel. A centre that is no navigation controller has a single screen and
    // accepts it.
    auto* navigation = dynamic_cast<NavigationController*>(center_.get());
    return !navigation || navigation->viewControllers().size() <= 1;
}

void SidePanelController::coverCenterPanel(bool covered) {
    if (!centerCover_) return;
    if (!covered) {
        centerCover_->removeFromSuperview();
        return;
    }
    // The container may have been resized while the cover was detached, so the frame is taken
    // afresh each time it goes on.
    centerCover_->setFrame(centerContainer_->bounds());
    centerContainer_->addSubview(centerCover_);
}

void SidePanelController::viewWillLayoutSubviews() {
    ViewController::viewWillLayoutSubviews();
    if (!leftContainer_) return;
    const Rect b = view()->bounds();
    leftContainer_->setFrame({0, 0, leftFixedWidth_, b.height()});
    Rect center = centerContainer_->frame();
    // Keeps the current x, so a layout pass while the left panel is open does not push the centre
    // back over it.
    centerContainer_->setFrame({center.x(), 0, b.width(), b.height()});
}

// Follows the order of a child controller's life: the parent is set first, then the view is loaded
// at the container's size and added, and the child is told last that the move is done. The
// container must exist already.
void SidePanelController::installPanel(const std::shared_ptr<ViewController>& panel, View& container) {
    addChildViewController(panel);
    auto& panelView = panel->viewWithFrame(container.bounds());
    panelView->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    container.addSubview(panelView);
    panel->didMoveToParentViewController(this);
}

// A null panel just removes the present one. The old child is told before its view goes and is
// detached afterwards; its view is not loaded merely to be removed.
void SidePanelController::setLeftPanel(std::shared_ptr<ViewController> panel) {
    if (left_ == panel) return;
    if (left_) {
        left_->willMoveToParentViewController(nullptr);
        if (left_->isViewLoaded()) left_->view()->removeFromSuperview();
        left_->removeFromParentViewController();
    }
    left_ = std::move(panel);
    // Without a container the panel only waits in left_, and viewDidLoad installs it.
    if (left_ && leftContainer_) installPanel(left_, *leftContainer_);
}

void SidePanelController::setCenterPanel(std::shared_ptr<ViewController> panel) {
    if (!panel) return;
    const bool wasLeft = state_ == State::LeftVisible;
    // Setting the same panel again skips the exchange but still brings the centre forward below.
    if (center_ != panel) {
        auto old = center_;
        // While the panels themselves come on screen, the new centre joins that appearance
        // (their own end ends it); the old one leaves now, as it does while they leave, since
        // their end no longer reaches it.
        const bool shown = isAppeared();
        const bool coming = isAppearing();
        if (old) {
            if (shown || coming) old->beginAppearanceTransition(false, false);
            old->willMoveToParentViewController(nullptr);
            if (old->isViewLoaded()) old->view()->removeFromSuperview();
            old->removeFromParentViewController();
            if (shown || coming || isDisappearing()) old->endAppearanceTransition();
        }
        center_ = std::move(panel);
        if (centerContainer_) {
            // Installed first: appearance reaches the children whose views are on screen, so a
            // container in the centre (a pager, a navigation stack) passes it on to its pages.
            installPanel(center_, *centerContainer_);
            // The new panel's view has just joined the container that holds the cover, so the
            // cover is put on again after it.
            coverCenterPanel(state_ == State::LeftVisible);
            if (shown || coming) center_->beginAppearanceTransition(true, false);
            // Ended here only if the controller is already on screen. If it is still appearing,
            // its own end completes the new panel's transition too.
            if (shown) center_->endAppearanceTransition();
            decorateCenterPanel();
        }
    }
    if (!centerContainer_) return;
    if (wasLeft && bounceOnCenterPanelChange_) {
        // Out a little further, then home.
        std::weak_ptr<ViewController> weak = weak_from_this();
        // With a left width of 160 the centre goes from 160 to 200 and then back to 0. The state
        // stays LeftVisible during the first leg; the second one changes it through
        // showCenterPanelAnimated.
        slideCenter(leftFixedWidth_ + kBounceDistance, true, [weak] {
            if (auto self = std::static_pointer_cast<SidePanelController>(weak.lock()))
                self->showCenterPanelAnimated(true);
        });
        return;
    }
    // If the left panel was closed there is nothing to slide, so this runs without animation and
    // reports completion at once.
    showCenterPanelAnimated(wasLeft);
}

void SidePanelController::setLeftFixedWidth(double width) {
    // Negative widths become 0, and a 0 set before loading makes viewDidLoad choose half the view.
    leftFixedWidth_ = std::max(0.0, width);
    if (!leftContainer_) return;
    leftContainer_->setFrame({0, 0, leftFixedWidth_, view()->bounds().height()});
}

int SidePanelController::addStateObserver(StateObserver observer) {
    // The observer is stored under the current number, which is returned before it goes up, so the
    // caller gets the id that removeStateObserver looks for.
    observers_.emplace_back(nextObserver_, std::move(observer));
    return nextObserver_++;
}

void SidePanelController::removeStateObserver(int id) {
    observers_.erase(std::remove_if(observers_.begin(), observers_.end(), [id](auto& o) { return o.first == id; }),
                     observers_.end());
}

void SidePanelController::setState(State state) {
    // Done even when the state stays the same, since the cover may have to be fitted or removed
    // again.
    coverCenterPanel(state == State::LeftVisible);
    if (state_ == state) return;
    state_ = state;
    // The loop walks a copy, so an observer may add or remove observers while it runs. One removed
    // during the round can still be called in it.
    auto observers = observers_;
    for (auto& [id, observer] : observers) observer(state);
}

// Time grows with distance up to the maximum. With a width of 160 and a maximum of 0.2 seconds, 40
// units take 0.05 seconds, while 200 units would take 0.25 and are held to 0.2. A zero width gives
// the maximum, which avoids a division by zero.
double SidePanelController::durationFor(double distance) const {
    if (leftFixedWidth_ <= 0) return maximumAnimationDuration_;
    return std::min(maximumAnimationDuration_, maximumAnimationDuration_ * std::abs(distance) / leftFixedWidth_);
}

void SidePanelController::slideCenter(double x, bool animated, std::function<void()> done) {
    // Raised before anything else, so the completion of an earlier slide finds a different number
    // and does nothing, even when this call does not animate.
    const int generation = ++slideGeneration_;
    Rect frame = centerContainer_->frame();
    // An interrupted slide goes on from where it is drawn, so its time follows that distance.
    const double distance = x - centerContainer_->presentationFrame().x();
    frame.origin.x = x;
    if (!animated || distance == 0) {
        // A slide still running would otherwise keep drawing the old position.
        centerContainer_->removeAllAnimations();
        centerContainer_->setFrame(frame);
        if (done) done();
        return;
    }
    const double duration = durationFor(distance);
    // Gives the styling hook the duration before the movement starts, so a subclass can animate
    // its style along with it.
    styleContainer(*centerContainer_, true, duration);
    std::weak_ptr<ViewController> weak = weak_from_this();
    // The animation block refers to the local frame, so it has to run before this method returns;
    // the completion runs later and therefore owns its copies.
    View::animate(
        duration, 0, AnimationCurve::EaseOut, [&] { centerContainer_->setFrame(frame); },
        [weak, generation, done = std::move(done)](bool) {
            auto self = std::static_pointer_cast<SidePanelController>(weak.lock());
            // A newer slide took over: its own completion finishes the job.
            if (!self || self->slideGeneration_ != generation) return;
            if (done) done();
        });
}

void SidePanelController::showLeftPanelAnimated(bool animated) {
    // Both containers are made in viewDidLoad, so before that only the state can be recorded.
    if (!centerContainer_) {
        setState(State::LeftVisible);
        return;
    }
    // Unhidden before the slide, or the centre would uncover an empty space.
    leftContainer_->setHidden(false);
    setState(State::LeftVisible);
    slideCenter(leftFixedWidth_, animated, {});
}

void SidePanelController::showCenterPanelAnimated(bool animated) {
    // Observers hear of the change when the slide starts, whereas onCenterPanelShowComplete waits
    // for its end.
    setState(State::CenterVisible);
    if (!centerContainer_) {
        onCenterPanelShowComplete();
        return;
    }
    std::weak_ptr<ViewController> weak = weak_from_this();
    slideCenter(0, animated, [weak] {
        auto self = std::static_pointer_cast<SidePanelController>(weak.lock());
        if (!self) return;
        // Hidden only once the centre covers it. If the left panel is opened again during the
        // slide, the newer slide drops this step and the panel stays visible.
        self->leftContainer_->setHidden(true);
        self->onCenterPanelShowComplete();
    });
}

void SidePanelController::toggleLeftPanel() {
    // The state already changes when a slide starts, so a toggle in the middle of one turns it
    // round.
    if (state_ == State::LeftVisible) {
        showCenterPanelAnimated(true);
    } else {
        showLeftPanelAnimated(true);
    }
}

std::shared_ptr<Image> SidePanelController::defaultImage() const {
    // Three bars, drawn once.
    static const std::shared_ptr<Image> image = Image::draw({20, 13}, 2, [](_cairo* cr) {
        setSourceColor(cr, Color::black());
        // The bars start at 0, 5.5 and 11 and are 2 high, so the last one ends exactly at the
        // image's height of 13.
        for (int i = 0; i < 3; ++i) cairo_rectangle(cr, 0, i * 5.5, 20, 2);
        cairo_fill(cr);
    });
    return image->withRenderingMode(ImageRenderingMode::AlwaysTemplate);
}

std::shared_ptr<BarButtonItem> SidePanelController::leftButtonForCenterPanel() {
    std::weak_ptr<ViewController> weak = weak_from_this();
    return BarButtonItem::withImage(defaultImage(), BarButtonItem::Style::Plain, [weak](BarButtonItem&) {
        if (auto self = std::static_pointer_cast<SidePanelController>(weak.lock())) self->toggleLeftPanel();
    });
}

std::vector<std::shared_ptr<BarButtonItem>> SidePanelController::leftBarButtonItemsForCenterPanel() {
    return {leftButtonForCenterPanel()};
}

// Finds the first screen, which is the bottom of a navigation stack or else the centre panel
// itself, and gives it the standard items. A screen with left items keeps them, so repeated calls
// change nothing; an empty stack has no screen to decorate.
void SidePanelController::decorateCenterPanel() {
    if (!center_) return;
    ViewController* first = center_.get();
    if (auto* navigation = dynamic_cast<NavigationController*>(center_.get())) {
        first = navigation->viewControllers().empty() ? nullptr : navigation->viewControllers().front().get();
    }
    if (!first || !first->navigationItem().leftBarButtonItems().empty()) return;
    first->navigationItem().setLeftBarButtonItems(leftBarButtonItemsForCenterPanel());
}

// Receives the container, not the view of the panel inside it, so the rounded corners remain when
// panels are exchanged.
void SidePanelController::stylePanel(View& panel) {
    panel.layer().setCornerRadius(6);
    panel.setClipsToBounds(true);
}

// Called once at loading and again before each animated slide. This default ignores both arguments
// and sets the same shadow each time; an override can use them.
void SidePanelController::styleContainer(View& container, bool, double) {
    container.layer().setShadowColor(Color::black());
    container.layer().setShadowOpacity(0.5);
    container.layer().setShadowRadius(10);
    container.layer().setShadowOffset({0, 0});
}

unsigned SidePanelController::supportedInterfaceOrientations() const {
    if (delegateAutorotate_) {
        // Follows the state, not the position, so the answer changes as soon as a slide begins.
        // With no panel on that side the base class decides.
        const auto& visible = state_ == State::LeftVisible ? left_ : center_;
        if (visible) return visible->supportedInterfaceOrientations();
    }
    return ViewController::supportedInterfaceOrientations();
}

// Lists both panels, centre first, even while the left one is hidden, so both take part in the
// controller's appearance.
std::vector<ViewController*> SidePanelController::childrenForAppearance() const {
    std::vector<ViewController*> children;
    if (center_) children.push_back(center_.get());
    if (left_) children.push_back(left_.get());
    return children;
}

}  // namespace platform::ui
