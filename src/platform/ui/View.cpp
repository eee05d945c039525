/*
 * Implements the view tree: geometry, hierarchy, layout, hit testing, touch forwarding and
 * implicit animation. The stored fields hold the final values at all times, and the presentation
 * methods work out what is on screen from the animation records. Setters that can animate call
 * recordChange before they write, so the value shown until then becomes the start, and animate
 * reads the end values after the change block. Superviews own their subviews through shared_ptr,
 * while superview_ is a raw pointer that removal and destruction clear. The order of subviews_
 * runs from back to front.
 */
#include "platform/ui/View.hpp"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <typeinfo>

#include "platform/foundation/MainThread.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/ui/Animation.hpp"
#include "platform/ui/Application.hpp"
#include "platform/ui/GestureRecognizer.hpp"
#include "platform/ui/Render.hpp"
#include "platform/ui/Screen.hpp"
#include "platform/ui/ViewController.hpp"
#include "platform/ui/Window.hpp"

namespace platform::ui {

namespace {

/// Grows the flexible parts of one axis by `delta`, in proportion to their sizes (evenly
/// when all are zero), like the platform's autoresizing.
void resizeAxis(double& origin, double& length, double oldTotal, double delta, bool flexLead, bool flexSize,
                bool flexTrail) {
    // For origin 10, length 60 and total 100 the trail is 30. With size and trail flexible and
    // delta 45, the shares are 60/90 and 30/90, so length grows by 30 to 90 and the trail takes
    // the other 15 without being stored.
    const double lead = origin, trail = oldTotal - origin - length;
    // A part with a negative size, such as a margin the view overhangs, counts as zero and takes
    // no share while another flexible part has size.
    double parts[3] = {flexLead ? std::max(0.0, lead) : 0, flexSize ? std::max(0.0, length) : 0,
                       flexTrail ? std::max(0.0, trail) : 0};
    const int flexCount = int(flexLead) + int(flexSize) + int(flexTrail);
    if (flexCount == 0) return;
    double sum = parts[0] + parts[1] + parts[2];
    double share[3];
    bool flex[3] = {flexLead, flexSize, flexTrail};
    // The even split also keeps a zero sum from being divided by.
    for (int i = 0; i < 3; ++i) share[i] = !flex[i] ? 0 : sum > 0 ? parts[i] / sum : 1.0 / flexCount;
    origin += delta * share[0];
    length += delta * share[1];
}

}  // namespace

Rect autoresizedFrame(Rect frame, unsigned mask, Size oldSize, Size newSize) {
    if (mask == AutoresizingNone) return frame;
    double x = frame.x(), w = frame.width(), y = frame.y(), h = frame.height();
    // The axes are independent: each spreads its own change of size over its own three mask bits.
    resizeAxis(x, w, oldSize.width, newSize.width - oldSize.width, mask & AutoresizingFlexibleLeftMargin,
               mask & AutoresizingFlexibleWidth, mask & AutoresizingFlexibleRightMargin);
    resizeAxis(y, h, oldSize.height, newSize.height - oldSize.height, mask & AutoresizingFlexibleTopMargin,
               mask & AutoresizingFlexibleHeight, mask & AutoresizingFlexibleBottomMargin);
    return {x, y, w, h};
}

Rect contentRect(ContentMode mode, Size img, Rect b) {
    // An image without area has no ratio to keep, and the scales below divide by its size.
    if (img.width <= 0 || img.height <= 0) return b;
    switch (mode) {
        case ContentMode::ScaleToFill:
        case ContentMode::Redraw:
            return b;
        case ContentMode::ScaleAspectFit:
        case ContentMode::ScaleAspectFill: {
            double sx = b.width() / img.width, sy = b.height() / img.height;
            // The smaller scale fits the image inside, the larger covers the bounds. A 200x100
            // image in 100x100 has scales 0.5 and 1: fit gives 100x50 at y 25, fill gives 200x100
            // at x -50.
            double s = mode == ContentMode::ScaleAspectFit ? std::min(sx, sy) : std::max(sx, sy);
            double w = img.width * s, h = img.height * s;
            return {b.midX() - w / 2, b.midY() - h / 2, w, h};
        }
        default:
            break;
    }
    // Starts centred at the image's own size; the two switches then override y and x separately. A
    // corner mode appears in both, an edge mode in one, and Center in neither.
    double x = b.midX() - img.width / 2, y = b.midY() - img.height / 2;
    switch (mode) {
        case ContentMode::Top:
        case ContentMode::TopLeft:
        case ContentMode::TopRight:
            y = b.minY();
            break;
        case ContentMode::Bottom:
        case ContentMode::BottomLeft:
        case ContentMode::BottomRight:
            y = b.maxY() - img.height;
            break;
        default:
            break;
    }
    switch (mode) {
        case ContentMode::Left:
        case ContentMode::TopLeft:
        case ContentMode::BottomLeft:
            x = b.minX();
            break;
        case ContentMode::Right:
        case ContentMode::TopRight:
        case ContentMode::BottomRight:
            x = b.maxX() - img.width;
            break;
        default:
            break;
    }
    return {x, y, img.width, img.height};
}

View::View(Rect frame) : frame_(frame), layer_(std::make_shared<Layer>()) {}

View::~View() {
    // An animation group may still hold these records; the null view tells it that there is
    // nothing left to update.
    for (auto& record : animations_) record->view = nullptr;
    // Subviews may be held elsewhere and live on, so they must not keep a pointer to this view.
    for (auto& sub : subviews_) sub->superview_ = nullptr;
    for (auto& r : recognizers_) {
        r->view_ = nullptr;
        // Tells a touch dispatcher that still lists the recognizer to fail it instead of
        // delivering to it.
        r->detached_ = true;
    }
}

std::string unqualifiedTypeName(const std::type_info& type) {
    int status = 0;
    const char* mangled = type.name();
    // __cxa_demangle allocates its result with malloc, hence the free below, which also accepts
    // null. If it fails, the mangled name is used.
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : mangled;
    std::free(demangled);
    // Keeps what follows the last "::", so "platform::ui::View" becomes "View".
    if (auto colon = name.rfind("::"); colon != std::string::npos) name = name.substr(colon + 2);
    return name;
}

std::string View::className() const {
    // typeid of the object itself gives its dynamic type, so subclasses need no override.
    return unqualifiedTypeName(typeid(*this));
}

// Geometry --------------------------------------------------------------------------------

Rect View::frame() const {
    if (transform_.isIdentity()) return frame_;
    // The transform acts about the centre, so the rect is first centred on zero. Scaling {0, 0,
    // 100, 50} by 2 turns {-50, -25, 100, 50} into {-100, -50, 200, 100}, and moving it back by
    // (50, 25) gives {-50, -25, 200, 100}.
    Rect local{-frame_.width() / 2, -frame_.height() / 2, frame_.width(), frame_.height()};
    return transform_.apply(local).offsetBy(frame_.midX(), frame_.midY());
}

void View::setFrame(Rect frame) {
    platform::checkMainThread("View::setFrame");
    // Must come before frame_ is written: with no animation running, the start value is read from
    // frame_ itself.
    recordChange(Property::Frame);
    const Size old = frame_.size;
    frame_ = frame;
    // A mere move leaves the subviews, layout and drawing as they are, since none of them depends
    // on the origin.
    if (old != frame.size) {
        resizeSubviews(old);
        setNeedsLayout();
        setNeedsDisplay();
    }
}

void View::setBounds(Rect bounds) {
    platform::checkMainThread("View::setBounds");
    recordChange(Property::Frame);
    const Size old = frame_.size;
    const Point c = frame_.center();
    boundsOrigin_ = bounds.origin;
    // Resizes about the centre: a frame of {0, 0, 100, 100} given 50x50 bounds becomes {25, 25,
    // 50, 50}. The bounds origin is kept apart and shifts only the content.
    frame_ = {c.x - bounds.width() / 2, c.y - bounds.height() / 2, bounds.width(), bounds.height()};
    if (old != bounds.size) {
        resizeSubviews(old);
        setNeedsLayout();
    }
}

void View::setCenter(Point center) {
    platform::checkMainThread("View::setCenter");
    recordChange(Property::Frame);
    // The size stays the same, so no layout is needed.
    frame_.origin = {center.x - frame_.width() / 2, center.y - frame_.height() / 2};
}

void View::setTransform(const AffineTransform& t) {
    platform::checkMainThread("View::setTransform");
    recordChange(Property::Transform);
    transform_ = t;
}

void View::setAlpha(double alpha) {
    platform::checkMainThread("View::setAlpha");
    recordChange(Property::Alpha);
    alpha_ = std::clamp(alpha, 0.0, 1.0);
}

void View::setBackgroundColor(const Color& color) {
    platform::checkMainThread("View::setBackgroundColor");
    recordChange(Property::BackgroundColor);
    layer_->setBackgroundColor(color);
}

Color View::tintColor() const {
    for (const View* v = this; v; v = v->superview_) {
        // The nearest colour set on the way up wins, so a view without one follows its superview,
        // even after a move.
        if (v->tintColor_) return *v->tintColor_;
    }
    return Color::systemBlue();
}

void View::setTintColor(std::optional<Color> color) {
    tintColor_ = color;
}

Point View::pointToSuperview(Point p) const {
    // Takes the point relative to the centre of the bounds, where the transform applies, then
    // places it around the frame's centre. With bounds origin (0, 100) and frame {10, 20, 200,
    // 300}, the point (0, 100) becomes (-100, -150) and then (10, 20), the frame's corner.
    Point rel{p.x - boundsOrigin_.x - frame_.width() / 2, p.y - boundsOrigin_.y - frame_.height() / 2};
    if (!transform_.isIdentity()) rel = transform_.apply(rel);
    return {rel.x + frame_.midX(), rel.y + frame_.midY()};
}

Point View::pointFromSuperview(Point p) const {
    // Undoes pointToSuperview step by step in reverse order; a change to one needs the matching
    // change in the other.
    Point rel{p.x - frame_.midX(), p.y - frame_.midY()};
    if (!transform_.isIdentity()) rel = transform_.inverted().apply(rel);
    return {rel.x + boundsOrigin_.x + frame_.width() / 2, rel.y + boundsOrigin_.y + frame_.height() / 2};
}

Point View::convertPointTo(Point point, const View* view) const {
    // Climbs to the root's coordinates and stops there, as the root has no superview to convert
    // to. A null view means the root's coordinates; otherwise the other view converts down from
    // them.
    for (const View* v = this; v->superview_; v = v->superview_) point = v->pointToSuperview(point);
    return view ? view->convertPointFrom(point, nullptr) : point;
}

Point View::convertPointFrom(Point point, const View* view) const {
    if (view) point = view->convertPointTo(point, nullptr);
    std::vector<const View*> chain;
    for (const View* v = this; v->superview_; v = v->superview_) chain.push_back(v);
    // The chain was gathered from this view upwards but must be applied from the outermost view
    // inwards. Both views need the same root for the result to mean anything.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) point = (*it)->pointFromSuperview(point);
    return point;
}

Rect View::convertRectTo(Rect rect, const View* view) const {
    // Converts all four corners, because under a rotation two opposite ones do not span the
    // result. The answer is the upright box around them.
    Point a = convertPointTo(rect.origin, view), b = convertPointTo({rect.maxX(), rect.maxY()}, view);
    Point c = convertPointTo({rect.maxX(), rect.minY()}, view), d = convertPointTo({rect.minX(), rect.maxY()}, view);
    double x0 = std::min({a.x, b.x, c.x, d.x}), y0 = std::min({a.y, b.y, c.y, d.y});
    return {x0, y0, std::max({a.x, b.x, c.x, d.x}) - x0, std::max({a.y, b.y, c.y, d.y}) - y0};
}

Rect View::convertRectFrom(Rect rect, const View* view) const {
    Point a = convertPointFrom(rect.origin, view), b = convertPointFrom({rect.maxX(), rect.maxY()}, view);
    Point c = convertPointFrom({rect.maxX(), rect.minY()}, view),
          d = convertPointFrom({rect.minX(), rect.maxY()}, view);
    double x0 = std::min({a.x, b.x, c.x, d.x}), y0 = std::min({a.y, b.y, c.y, d.y});
    return {x0, y0, std::max({a.x, b.x, c.x, d.x}) - x0, std::max({a.y, b.y, c.y, d.y}) - y0};
}

// Hierarchy -------------------------------------------------------------------------------

void View::addSubview(const std::shared_ptr<View>& view) {
    platform::checkMainThread("View::addSubview");
    insertSubview(view, subviews_.size());
}

void View::insertSubview(const std::shared_ptr<View>& view, size_t index) {
    platform::checkMainThread("View::insertSubview");
    // Refuses null, the view itself and any of its ancestors; a cycle would make the walks along
    // superview_ endless.
    if (!view || view.get() == this || isDescendantOf(view.get())) return;
    Window* oldWindow = view->window();
    auto keep = view;  // removing from the old superview must not release it
    if (view->superview_ == this) {
        auto it = std::find(subviews_.begin(), subviews_.end(), view);
        size_t old = static_cast<size_t>(it - subviews_.begin());
        subviews_.erase(it);
        // Reordering within the same parent runs no callbacks. Erasing shifts the later entries
        // down, so moving A to index 2 in [A, B, C] inserts at 1 of [B, C] and gives [B, A, C],
        // just before the view that was at 2.
        if (index > old) --index;
        subviews_.insert(subviews_.begin() + static_cast<long>(std::min(index, subviews_.size())), view);
        return;
    }
    view->willMoveToSuperview(this);
    view->removeFromSuperview();
    view->superview_ = this;
    // Clamped again here, since an index past the end means the front and the callbacks above may
    // have changed the list.
    subviews_.insert(subviews_.begin() + static_cast<long>(std::min(index, subviews_.size())), view);
    view->didMoveToSuperview();
    didAddSubview(view.get());
    view->moveToWindow(oldWindow, window());
    setNeedsLayout();
}

void View::insertSubviewAbove(const std::shared_ptr<View>& view, const View* sibling) {
    platform::checkMainThread("View::insertSubviewAbove");
    auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](const auto& v) { return v.get() == sibling; });
    // One place after the sibling is just in front of it. An unknown sibling puts the view in
    // front of all.
    insertSubview(view, it == subviews_.end() ? subviews_.size() : static_cast<size_t>(it - subviews_.begin()) + 1);
}

void View::insertSubviewBelow(const std::shared_ptr<View>& view, const View* sibling) {
    platform::checkMainThread("View::insertSubviewBelow");
    auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](const auto& v) { return v.get() == sibling; });
    // Taking the sibling's own index pushes it one forward. An unknown sibling puts the view
    // behind all.
    insertSubview(view, it == subviews_.end() ? 0 : static_cast<size_t>(it - subviews_.begin()));
}

void View::removeFromSuperview() {
    platform::checkMainThread("View::removeFromSuperview");
    if (!superview_) return;
    View* parent = superview_;
    // Read while still attached; once superview_ is cleared, the walk to the window ends at this
    // view.
    Window* oldWindow = window();
    // The parent's list may hold the last reference, and the callbacks below still need this view
    // after the erase.
    auto keep = shared_from_this();
    parent->willRemoveSubview(this);
    willMoveToSuperview(nullptr);
    auto& list = parent->subviews_;
    list.erase(std::find(list.begin(), list.end(), keep));
    superview_ = nullptr;
    didMoveToSuperview();
    moveToWindow(oldWindow, nullptr);
    parent->setNeedsLayout();
}

void View::bringSubviewToFront(const View* view) {
    auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](const auto& v) { return v.get() == view; });
    if (it == subviews_.end()) return;
    auto keep = *it;
    subviews_.erase(it);
    // The end of the list is the front, where hitTest looks first.
    subviews_.push_back(keep);
}

void View::sendSubviewToBack(const View* view) {
    auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](const auto& v) { return v.get() == view; });
    if (it == subviews_.end()) return;
    auto keep = *it;
    subviews_.erase(it);
    subviews_.insert(subviews_.begin(), keep);
}

void View::exchangeSubviews(size_t i, size_t j) {
    if (i < subviews_.size() && j < subviews_.size()) std::swap(subviews_[i], subviews_[j]);
}

bool View::isDescendantOf(const View* view) const {
    // The walk starts at this view, so a view counts as its own descendant; insertSubview relies
    // on this kind of check to prevent cycles.
    for (const View* v = this; v; v = v->superview_) {
        if (v == view) return true;
    }
    return false;
}

View* View::viewWithTag(long tag) {
    // Searches depth first, itself before its subviews, so with duplicate tags the first in
    // back-to-front order is found.
    if (tag_ == tag) return this;
    for (auto& sub : subviews_) {
        if (View* found = sub->viewWithTag(tag)) return found;
    }
    return nullptr;
}

Window* View::window() const {
    const View* v = this;
    while (v->superview_) v = v->superview_;
    // The root is the window if it is one. A tree that is not in a window gives null, and a window
    // gives itself.
    return dynamic_cast<Window*>(const_cast<View*>(v));
}

void View::moveToWindow(Window* oldWindow, Window* newWindow) {
    // Stops the whole subtree when the window is the same, so no view hears of a change that did
    // not happen.
    if (oldWindow == newWindow) return;
    didMoveToWindow();
    // Superviews are told before subviews. The copy allows didMoveToWindow to add or remove
    // subviews.
    for (auto& sub : std::vector<std::shared_ptr<View>>(subviews_)) sub->moveToWindow(oldWindow, newWindow);
}

void View::willMoveToSuperview(View*) {}
void View::didMoveToSuperview() {}
void View::didMoveToWindow() {}
void View::didAddSubview(View*) {}
void View::willRemoveSubview(View*) {}

// Layout ----------------------------------------------------------------------------------

void View::resizeSubviews(Size oldSize) {
    if (!autoresizesSubviews_) return;
    const Size newSize = frame_.size;
    for (auto& sub : subviews_) {
        if (sub->autoresizingMask_ == AutoresizingNone) continue;
        // Going through setFrame carries the resize down to deeper levels and lets a running
        // animation block capture it for each subview.
        sub->setFrame(autoresizedFrame(sub->frame_, sub->autoresizingMask_, oldSize, newSize));
    }
}

void View::layoutIfNeeded() {
    if (needsLayout_) {
        // Cleared before the callbacks, so that a layout they ask for is not wiped out afterwards.
        needsLayout_ = false;
        if (controller_) controller_->viewWillLayoutSubviews();
        layoutSubviews();
        if (controller_) controller_->viewDidLayoutSubviews();
    }
    // Subviews come after their superview, so the frames it has just given them are laid out in
    // the same pass. They are visited even when this view needed nothing.
    for (auto& sub : std::vector<std::shared_ptr<View>>(subviews_)) sub->layoutIfNeeded();
}

void View::layoutSubviews() {}

Size View::sizeThatFits(Size) const {
    // By default the current size fits, so sizeToFit changes nothing until a subclass overrides
    // this.
    return frame_.size;
}

void View::sizeToFit() {
    Size s = sizeThatFits(frame_.size);
    setFrame({frame_.origin, s});
}

// Drawing ---------------------------------------------------------------------------------

void View::drawRect(_cairo*, Rect) {}

std::shared_ptr<Image> View::snapshot(double scale) {
    // A scale of 0 or less means the main screen's.
    return renderViewToImage(*this, scale > 0 ? scale : Screen::main().scale());
}

// Touches ---------------------------------------------------------------------------------

View* View::hitTest(Point point) {
    // The point is in this view's own coordinates. A hidden, disabled or nearly transparent view
    // takes its whole subtree out of the test.
    if (hidden_ || !userInteractionEnabled_ || alpha_ <= 0.01) return nullptr;
    // Checked before the subviews, so a part of a subview that sticks out of this view gets no
    // touches unless pointInside is overridden.
    if (!pointInside(point)) return nullptr;
    // Goes from front to back, so of two overlapping subviews the one drawn on top wins. The view
    // itself is the answer only when no subview takes the point.
    for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it) {
        if (View* hit = (*it)->hitTest((*it)->pointFromSuperview(point))) return hit;
    }
    return this;
}

bool View::pointInside(Point point) const {
    return bounds().contains(point);
}

// Like the platform's responder chain, touches a view does not handle go to its superview.
void View::touchesBegan(const std::vector<Touch*>& touches, const Event& event) {
    if (superview_) superview_->touchesBegan(touches, event);
}
void View::touchesMoved(const std::vector<Touch*>& touches, const Event& event) {
    if (superview_) superview_->touchesMoved(touches, event);
}
void View::touchesEnded(const std::vector<Touch*>& touches, const Event& event) {
    if (superview_) superview_->touchesEnded(touches, event);
}
void View::touchesCancelled(const std::vector<Touch*>& touches, const Event& event) {
    if (superview_) superview_->touchesCancelled(touches, event);
}

void View::addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer) {
    if (!recognizer) return;
    // Leaving the old view marks the recognizer as detached, so this has to come before detached_
    // is cleared below.
    if (recognizer->view_ && recognizer->view_ != this) recognizer->view_->removeGestureRecognizer(recognizer.get());
    if (recognizer->view_ == this) return;
    recognizer->view_ = this;
    recognizer->detached_ = false;
    recognizers_.push_back(recognizer);
}

bool View::takesDrag(Point, Point movement) {
    // The start point plays no part in this default; any enabled recognizer that wants the
    // movement claims the drag for the view.
    return std::any_of(recognizers_.begin(), recognizers_.end(),
                       [&](const auto& r) { return r->isEnabled() && r->takesDrag(movement); });
}

void View::removeGestureRecognizer(const GestureRecognizer* recognizer) {
    auto it =
        std::find_if(recognizers_.begin(), recognizers_.end(), [&](const auto& r) { return r.get() == recognizer; });
    if (it == recognizers_.end()) return;
    (*it)->view_ = nullptr;
    (*it)->detached_ = true;
    // Erased last, because this may release the recognizer whose fields were just written.
    recognizers_.erase(it);
}

Point Touch::locationInView(const View* view) const {
    // Touch locations are in window coordinates, which the null source view stands for as long as
    // the view is in that window.
    return view ? view->convertPointFrom(location, nullptr) : location;
}

Point Touch::previousLocationInView(const View* view) const {
    return view ? view->convertPointFrom(previousLocation, nullptr) : previousLocation;
}

// Animation -------------------------------------------------------------------------------

void View::recordChange(Property property) {
    auto group = Animator::capturing();
    // Outside an animation block there is nothing to record, and the setter just takes effect.
    if (!group) return;
    for (auto& existing : animations_) {
        // The first change in a block fixes the start value. Setting alpha twice in one block
        // still animates from the value shown before it to the last one set.
        if (existing->property == int(property) && existing->group.lock() == group) return;  // already captured
    }
    auto record = std::make_shared<AnimationRecord>();
    record->view = this;
    record->property = int(property);
    record->group = group;
    // The start is what is on screen now, not the stored value. An alpha halfway from 0 to 1 that
    // is sent back to 0 starts at 0.5 and does not jump.
    record->fromFrame = presentationFrameUntransformed();
    record->fromAlpha = presentationAlpha();
    record->fromTransform = presentationTransform();
    record->fromColor = presentationBackgroundColor();
    std::vector<std::shared_ptr<AnimationRecord>> replaced;
    for (auto& existing : animations_) {
        if (existing->property == int(property)) replaced.push_back(existing);
    }
    // Only after the start values are read, since they come from the records dropped here. They
    // are gathered first, so that dropping may change animations_ without upsetting the loop.
    for (auto& old : replaced) Animator::drop(old);
    // The view lists the record for its presentation values, the group for setting the end values.
    animations_.push_back(record);
    group->records.push_back(record);
}

Rect View::presentationFrameUntransformed() const {
    const auto now = platform::RunLoop::main().now();
    for (const auto& r : animations_) {
        if (r->property != int(Property::Frame)) continue;
        double t = r->progress(now);
        const Rect& a = r->fromFrame;
        const Rect& b = r->toFrame;
        // Straight interpolation by progress: from x 0 to 100 at 0.25 gives 25. recordChange
        // replaces older records of the same property, so the first match decides.
        return {a.x() + (b.x() - a.x()) * t, a.y() + (b.y() - a.y()) * t, a.width() + (b.width() - a.width()) * t,
                a.height() + (b.height() - a.height()) * t};
    }
    return frame_;
}

Rect View::presentationFrame() const {
    Rect f = presentationFrameUntransformed();
    AffineTransform t = presentationTransform();
    if (t.isIdentity()) return f;
    // The same centring as in frame(), but with the values on screen, so a frame and a transform
    // animated together combine.
    return t.apply(Rect{-f.width() / 2, -f.height() / 2, f.width(), f.height()}).offsetBy(f.midX(), f.midY());
}

double View::presentationAlpha() const {
    const auto now = platform::RunLoop::main().now();
    for (const auto& r : animations_) {
        if (r->property == int(Property::Alpha)) {
            double t = r->progress(now);
            return r->fromAlpha + (r->toAlpha - r->fromAlpha) * t;
        }
    }
    return alpha_;
}

AffineTransform View::presentationTransform() const {
    const auto now = platform::RunLoop::main().now();
    for (const auto& r : animations_) {
        if (r->property != int(Property::Transform)) continue;
        double t = r->progress(now);
        const AffineTransform& a = r->fromTransform;
        const AffineTransform& b = r->toTransform;
        // Mixes the six matrix entries one by one: a scale from 1 to 3 shows 2 at progress 0.5.
        auto mix = [t](double x, double y) { return x + (y - x) * t; };
        return {mix(a.a, b.a), mix(a.b, b.b), mix(a.c, b.c), mix(a.d, b.d), mix(a.tx, b.tx), mix(a.ty, b.ty)};
    }
    return transform_;
}

Color View::presentationBackgroundColor() const {
    const auto now = platform::RunLoop::main().now();
    for (const auto& r : animations_) {
        if (r->property == int(Property::BackgroundColor)) {
            return Color::interpolate(r->fromColor, r->toColor, r->progress(now));
        }
    }
    return layer_->backgroundColor();
}

void View::animate(double duration, double delay, AnimationCurve curve, const std::function<void()>& changes,
                   std::function<void(bool)> completion) {
    auto& loop = platform::RunLoop::main();
    if (!areAnimationsEnabled() || (duration <= 0 && delay <= 0)) {
        if (changes) changes();
        // The completion is posted to the loop even when nothing animates, so it does not run
        // before animate returns, and callers see the same order in both cases.
        if (completion) loop.post([completion = std::move(completion)] { completion(true); });
        return;
    }
    auto group = std::make_shared<AnimationGroup>();
    group->duration = std::max(0.0, duration);
    group->delay = std::max(0.0, delay);
    group->curve = curve;
    group->start = loop.now();
    group->completion = std::move(completion);
    // Setters called between begin and end find this group through Animator::capturing and add
    // their records to it.
    Animator::begin(group);
    if (changes) changes();
    Animator::end();
    for (auto& r : group->records) {
        // The block may have destroyed a view it had changed; its destructor cleared this pointer.
        if (!r->view) continue;
        // The setters have already stored the final values, so they are read back here. All four
        // are filled in, though a record uses only the one for its own property.
        r->toFrame = r->view->frame_;
        r->toAlpha = r->view->alpha_;
        r->toTransform = r->view->transform_;
        r->toColor = r->view->layer_->backgroundColor();
    }
    // The timer's callback holds the group, which the records refer to only weakly, so the group
    // lasts until the animation is finished.
    group->timer = loop.schedule(platform::seconds(group->delay + group->duration), platform::Duration::zero(),
                                 [group] { Animator::finish(group); });
}

void View::animate(double duration, const std::function<void()>& changes, std::function<void(bool)> completion) {
    animate(duration, 0, AnimationCurve::EaseInOut, changes, std::move(completion));
}

void View::performWithoutAnimation(const std::function<void()>& changes) {
    auto& enabled = Application::shared().animationsEnabled_;
    // Restores the earlier setting instead of switching animations on, so nested calls and a
    // global off both survive. The changes function must not be empty, as it is called unchecked.
    const bool was = enabled;
    enabled = false;
    changes();
    enabled = was;
}

bool View::areAnimationsEnabled() {
    return Application::shared().animationsEnabled_;
}

void View::setAnimationsEnabled(bool enabled) {
    Application::shared().animationsEnabled_ = enabled;
}

void View::removeAllAnimations() {
    // Works on a copy, so that drop can take records out of animations_ during the loop.
    for (auto& r : std::vector<std::shared_ptr<AnimationRecord>>(animations_)) Animator::drop(r);
}

bool View::hasAnimations() const {
    return !animations_.empty();
}

std::optional<std::string> View::dumpText() const {
    // No value means the view has no text to report, which differs from the empty string a text
    // view without content returns.
    return std::nullopt;
}

std::optional<std::string> View::dumpImageName() const {
    return std::nullopt;
}

}  // namespace platform::ui
