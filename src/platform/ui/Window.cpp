/*
 * Hosts the root controller's view at the bottom and presented views above it, fits them to the
 * window when the screen turns, and plays synthetic touches into its dispatcher. Appearance
 * callbacks for the root wait until the window is first made visible, then follow each change of
 * root. Touch-downs and searches lay the tree out first, because hit-testing and visibility depend
 * on current frames. Timed gestures run the main loop between their moves, so timers and
 * animations proceed as they would under a real finger.
 */
#include "platform/ui/Window.hpp"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/foundation/Device.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/ui/Application.hpp"
#include "platform/ui/Render.hpp"
#include "platform/ui/Screen.hpp"
#include "platform/ui/ScreenVisibility.hpp"
#include "platform/ui/TextField.hpp"
#include "platform/ui/TextView.hpp"
#include "platform/ui/TouchDispatcher.hpp"

namespace platform::ui {

namespace {

// One hidden or fully transparent ancestor is enough to hide a view. Position is not looked at
// here; touchPointOf clips to the window itself.
bool visibleInTree(const View* view) {
    for (const View* v = view; v; v = v->superview()) {
        if (v->isHidden() || v->alpha() <= 0) return false;
    }
    return true;
}

bool showsText(const View& view, const std::string& text, bool whole) {
    const auto own = view.dumpText();
    if (!own) return false;
    return whole ? *own == text : own->find(text) != std::string::npos;
}

// Tests the view before its subviews, and the subviews from last to first, so the front one wins.
// Hidden or transparent views end the search of their branch, but a view that is merely covered or
// outside does not: its subviews are still searched.
View* findText(const View& view, const std::string& text, bool whole, const VisibilityMap& visibility) {
    if (view.isHidden() || view.alpha() <= 0) return nullptr;
    const auto& subs = view.subviews();
    if (showsText(view, text, whole) && visibility.of(view) == ScreenVisibility::Visible)
        return const_cast<View*>(&view);
    for (auto it = subs.rbegin(); it != subs.rend(); ++it) {
        if (View* found = findText(**it, text, whole, visibility)) return found;
    }
    return nullptr;
}

void collectTextInputs(View& view, const VisibilityMap& visibility, std::vector<View*>& out) {
    if (view.isHidden() || view.alpha() <= 0) return;
    const bool input = dynamic_cast<TextField*>(&view) || dynamic_cast<TextView*>(&view);
    if (input && view.isUserInteractionEnabled() && visibility.of(view) == ScreenVisibility::Visible)
        out.push_back(&view);
    // Goes through subviews first to last, unlike findText, because this gives the order in which
    // focusNextTextInput moves.
    for (const auto& sub : view.subviews()) collectTextInputs(*sub, visibility, out);
}

bool isEditing(View* view) {
    if (auto* field = dynamic_cast<TextField*>(view)) return field->isFirstResponder();
    if (auto* text = dynamic_cast<TextView*>(view)) return text->isFirstResponder();
    return false;
}

bool focus(View* view) {
    if (auto* field = dynamic_cast<TextField*>(view)) return field->becomeFirstResponder();
    if (auto* text = dynamic_cast<TextView*>(view)) return text->becomeFirstResponder();
    return false;
}

// Checks only hidden and alpha, not the visibility map, so views that are covered or outside the
// window are listed too.
void findClass(const View& view, const std::string& name, std::vector<View*>& out) {
    if (view.isHidden() || view.alpha() <= 0) return;
    if (view.className() == name) out.push_back(const_cast<View*>(&view));
    const auto& subs = view.subviews();
    for (auto it = subs.rbegin(); it != subs.rend(); ++it) findClass(**it, name, out);
}

// Runs the main loop for the given time, letting timers and animations advance; zero or less
// returns at once.
void step(double seconds) {
    if (seconds > 0) platform::RunLoop::main().runFor(platform::seconds(seconds));
}

double loopSeconds() {
    return std::chrono::duration<double>(platform::RunLoop::main().now()).count();
}

}  // namespace

StatusBar& StatusBar::shared() {
    return Device::current().facility<StatusBar>();
}

Rect StatusBar::frame() const {
    return hidden_ ? Rect{} : Rect{0, 0, Screen::main().bounds().width(), 20};
}

Window::Window(Rect frame) : View(frame), dispatcher_(std::make_unique<TouchDispatcher>(*this)) {
    setBackgroundColor(Color::clear());
}

Window::~Window() {
    // Cleared only if this window is the key one, so destroying another window leaves the key
    // window as it is.
    if (auto& key = Application::shared().keyWindow_; key == this) key = nullptr;
    // The dispatcher was built with a reference to this window, so it goes first.
    dispatcher_.reset();
    if (root_) root_->view()->setViewController(nullptr);
}

Window* Window::keyWindow() {
    return Application::shared().keyWindow();
}

void Window::makeKeyAndVisible() {
    Application::shared().keyWindow_ = this;
    setHidden(false);
    // Only the first call makes the root appear; later ones just unhide the window and make it
    // key. Layout falls between begin and end, so views have their frames by viewDidAppear.
    if (!visible_) {
        visible_ = true;
        if (root_) {
            root_->beginAppearanceTransition(true, false);
            layoutIfNeeded();
            root_->endAppearanceTransition();
        }
    }
}

void Window::setRootViewController(std::shared_ptr<ViewController> controller) {
    if (root_ == controller) return;
    // The old root goes through its whole disappearance while root_ still owns it. Before the
    // window is visible no callbacks are sent, and makeKeyAndVisible sends them later for
    // whichever root is set then.
    if (root_) {
        if (visible_) root_->beginAppearanceTransition(false, false);
        if (root_->isViewLoaded()) root_->view()->removeFromSuperview();
        if (visible_) root_->endAppearanceTransition();
    }
    root_ = std::move(controller);
    if (!root_) return;
    auto& view = root_->viewWithFrame(bounds());
    view->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    if (visible_) root_->beginAppearanceTransition(true, false);
    // Index 0 puts the new root beneath any presented views already in the window.
    insertSubview(view, 0);
    if (visible_) {
        layoutIfNeeded();
        root_->endAppearanceTransition();
    }
}

// Null without a root. A screen sliding away still counts until completeDismissal unlinks it, so
// until then it decides the allowed orientations.
ViewController* Window::topmostPresentedController() const {
    ViewController* top = root_.get();
    while (top && top->presentedViewController()) top = top->presentedViewController();
    return top;
}

unsigned Window::supportedInterfaceOrientations() const {
    ViewController* top = topmostPresentedController();
    return top ? top->supportedInterfaceOrientations() : InterfaceOrientationMaskPortrait;
}

void Window::transitionToSize(Size size) {
    std::vector<std::shared_ptr<ViewController>> chain;
    // Shared pointers keep the controllers alive even if a size callback dismisses one of them.
    for (ViewController* c = root_.get(); c; c = c->presentedViewController()) chain.push_back(c->shared_from_this());
    std::vector<std::pair<std::shared_ptr<View>, Rect>> frames;
    for (const auto& controller : chain)
        if (controller->isViewLoaded()) frames.emplace_back(controller->view(), controller->view()->frame());
    setFrame({frame().x(), frame().y(), size.width, size.height});
    // Autoresizing stretched every view with the window; the ones that keep their shape get it back.
    for (const auto& [view, before] : frames) view->setFrame(before);
    // keepsItsShape reads the window's bounds, so this must follow setFrame above. For a turn from
    // 320 by 480 to 480 by 320, a portrait-only root that presents another screen drops out here:
    // it keeps its 320 by 480 frame and is not told of the turn.
    std::erase_if(chain, [this](const auto& controller) { return keepsItsShape(*controller); });
    for (const auto& controller : chain)
        if (controller->isViewLoaded()) controller->view()->setFrame(bounds());
    // The views have their new size first, so frames a controller sets when it hears of the
    // turn are final rather than stretched again by autoresizing.
    for (const auto& controller : chain) controller->viewWillTransitionToSize(size);
    layoutIfNeeded();
}

namespace {

/// The orientations in which the window has this shape.
unsigned orientationsOfShape(Size size) {
    // A square window counts as upright, since only a width greater than the height means
    // landscape.
    return size.width > size.height ? InterfaceOrientationMaskLandscape
                                    : InterfaceOrientationMaskPortrait | InterfaceOrientationMaskPortraitUpsideDown;
}

}  // namespace

bool Window::keepsItsShape(const ViewController& controller) const {
    // The topmost controller presents nothing, so it takes the window's size whatever it supports.
    // For the others, one orientation in common with the window's shape is enough to be resized.
    return controller.presentedViewController() &&
           !(controller.supportedInterfaceOrientations() & orientationsOfShape(bounds().size));
}

// Used for a controller about to be presented. Only a wide window is swapped: at 480 by 320 a
// portrait-only controller gets 320 by 480. A tall window is returned unchanged, even for a
// controller that allows only landscape.
Rect Window::boundsAllowedBy(const ViewController& controller) const {
    const Size size = bounds().size;
    if ((controller.supportedInterfaceOrientations() & orientationsOfShape(size)) || size.width <= size.height)
        return bounds();
    return {0, 0, size.height, size.width};
}

void Window::showPresented(ViewController* controller) {
    auto& view = controller->view();
    addSubview(view);
}

void Window::layoutSubviews() {
    // Without the shape check, the next layout pass would stretch a covered root that
    // transitionToSize had just put back.
    if (root_ && root_->isViewLoaded() && !keepsItsShape(*root_)) root_->view()->setFrame(bounds());
}

void Window::touchesDown(const std::vector<Point>& points, std::optional<double> at) {
    // The finger lands by hit-testing, so pending layout has to be done before the touch begins.
    layoutIfNeeded();
    dispatcher_->began(points, at);
}

void Window::touchesMove(const std::vector<Point>& points, std::optional<double> at) {
    dispatcher_->moved(points, at);
}

void Window::touchesUp(std::optional<double> at) {
    dispatcher_->ended(at);
}

void Window::touchesCancel() {
    dispatcher_->cancelled();
}

bool Window::isFingerDown() const {
    // The destructor releases the dispatcher before it is done, hence the null check.
    return dispatcher_ && dispatcher_->hasFingerDown();
}

// The loop is not run between touch and lift, so nothing that waits on a loop timer can fire while
// the finger is down.
void Window::tapAt(Point point) {
    touchesDown({point});
    touchesUp();
}

std::optional<Point> Window::touchPointOf(const View* view) {
    layoutIfNeeded();
    if (!view || view->window() != this || !visibleInTree(view)) return std::nullopt;
    // Clipped to the window, not to ancestors. A view from y 430 to 530 in a window 480 high is
    // touched at y 455, the middle of the part inside, rather than at 480 on the edge.
    Rect visible = view->convertRectTo(view->bounds(), nullptr).intersection(bounds());
    if (visible.isEmpty()) return std::nullopt;
    return visible.center();
}

// True means that a point was found and tapped, not that the view reacted; a view in front of it
// may receive the touch.
bool Window::tapView(const View* view) {
    const auto point = touchPointOf(view);
    if (point) tapAt(*point);
    return point.has_value();
}

bool Window::tapText(const std::string& text) {
    // A null result from the search is accepted by touchPointOf and comes back as false.
    return tapView(findViewWithText(text));
}

void Window::swipe(Point from, Point to, double duration, int steps) {
    // At least one step, which avoids dividing by zero and ensures a move that ends exactly at the
    // target.
    steps = std::max(1, steps);
    const double start = loopSeconds();
    touchesDown({from}, start);
    for (int i = 1; i <= steps; ++i) {
        step(duration / steps);
        const double t = double(i) / steps;
        // With the defaults, move 4 of 8 is halfway along the path and stamped start + 0.1 s,
        // however late the loop delivers it.
        touchesMove({{from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t}}, start + duration * t);
    }
    touchesUp(start + duration);
}

void Window::longPressAt(Point point, double duration, Point drag) {
    constexpr int kDragSteps = 12;
    constexpr double kDragSeconds = 0.6;
    touchesDown({point});
    // Time has to pass on the loop here for a long-press timer to fire before any movement.
    step(duration);
    if (drag != Point{}) {
        for (int i = 1; i <= kDragSteps; ++i) {
            step(kDragSeconds / kDragSteps);
            const double t = double(i) / kDragSteps;
            // Positions count from the starting point, not from the previous move: a drag of 120
            // down is at +60 after step 6. The moves carry no time of their own, so the current
            // loop time applies, unlike in swipe.
            touchesMove({{point.x + drag.x * t, point.y + drag.y * t}});
        }
    }
    touchesUp();
}

void Window::pinch(Point center, double startSpread, double endSpread, double duration, int steps) {
    steps = std::max(1, steps);
    // The fingers sit level, half the spread to each side. Around x 160, a spread going from 100
    // to 200 moves them from 110 and 210 to 60 and 260. Each delivery lists the left finger first.
    auto fingers = [&](double spread) {
        return std::vector<Point>{{center.x - spread / 2, center.y}, {center.x + spread / 2, center.y}};
    };
    const double start = loopSeconds();
    touchesDown(fingers(startSpread), start);
    for (int i = 1; i <= steps; ++i) {
        step(duration / steps);
        const double t = double(i) / steps;
        touchesMove(fingers(startSpread + (endSpread - startSpread) * t), start + duration * t);
    }
    touchesUp(start + duration);
}

bool Window::focusNextTextInput() {
    layoutIfNeeded();
    std::vector<View*> inputs;
    collectTextInputs(*this, VisibilityMap(*this), inputs);
    if (inputs.empty()) return false;
    const auto editing = std::find_if(inputs.begin(), inputs.end(), isEditing);
    // Wraps around: with inputs a, b and c, b leads to c and c to a, and with none being edited a
    // is chosen. The result is what the input answers when asked to take the keyboard, so a
    // refusal also gives false.
    const auto next =
        editing == inputs.end() || std::next(editing) == inputs.end() ? inputs.begin() : std::next(editing);
    return focus(*next);
}

View* Window::findViewWithText(const std::string& text) {
    layoutIfNeeded();
    // The visibility map is built for this one search, after layout, because it describes the tree
    // as it stands at that moment.
    return findText(*this, text, true, VisibilityMap(*this));
}

View* Window::findViewContainingText(const std::string& text) {
    layoutIfNeeded();
    return findText(*this, text, false, VisibilityMap(*this));
}

std::vector<View*> Window::findViewsOfClass(const std::string& className) {
    layoutIfNeeded();
    std::vector<View*> out;
    findClass(*this, className, out);
    return out;
}

std::shared_ptr<Image> Window::renderImage() {
    return renderViewToImage(*this, Screen::main().scale());
}

bool Window::writePng(const std::filesystem::path& path) {
    auto image = renderImage();
    // False both when no image could be rendered and when writing it fails.
    return image && image->writePng(path);
}

std::string Window::dumpText() {
    layoutIfNeeded();
    return dumpViewTree(*this);
}

nlohmann::json Window::dumpJson() {
    layoutIfNeeded();
    return dumpViewTreeJson(*this);
}

}  // namespace platform::ui
