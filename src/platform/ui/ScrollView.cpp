/*
 * Turns drags, pinches and timed motion into changes of the bounds' origin and the content size.
 * Offset changes made here go through applyOffset, which runs the subclass hook, then the
 * indicators, then the delegate. A released drag or an animated offset change sets up one
 * ScrollMotion per axis, and a single repeating main-loop timer steps both until they finish. A
 * non-zero motionTimer_ means such a motion is running; a new drag or a call to setContentOffset
 * ends it first.
 */
#include "platform/ui/ScrollView.hpp"

#include <algorithm>
#include <cmath>

#include "platform/ui/Geometry.hpp"

namespace platform::ui {

namespace {

constexpr double kFrameInterval = 1.0 / 60;
constexpr double kIndicatorThickness = 2.5;
constexpr double kIndicatorMinimumLength = 7;

/// The thin bar that shows where the visible part lies while the content moves.
class ScrollIndicator : public View {
public:
    ScrollIndicator() {
        setBackgroundColor(Color::withWhite(0, 0.35));
        layer().setCornerRadius(kIndicatorThickness / 2);
        // The bar is kept in front of the content, so it must not take touches meant for what lies
        // under it.
        setUserInteractionEnabled(false);
        setHidden(true);
    }
};

}  // namespace

ScrollView::ScrollView(Rect frame) : View(frame) {
    setClipsToBounds(true);
    pan_ = std::make_shared<PanGestureRecognizer>(
        [this](GestureRecognizer& recognizer) { onPan(static_cast<PanGestureRecognizer&>(recognizer)); });
    pan_->setCancelsTouchesInView(true);
    addGestureRecognizer(pan_);
    verticalIndicator_ = std::make_shared<ScrollIndicator>();
    horizontalIndicator_ = std::make_shared<ScrollIndicator>();
    // As subviews, the bars live in content coordinates and would scroll away with the content, so
    // updateIndicators places them again after each offset change.
    addSubview(verticalIndicator_);
    addSubview(horizontalIndicator_);
}

ScrollView::~ScrollView() {
    // The timer's callback holds a raw `this`, so the timer must not outlive the view.
    if (motionTimer_) platform::RunLoop::main().cancel(motionTimer_);
}

void ScrollView::setContentSize(Size size) {
    // Negative sizes count as 0. The offset stays as it is, even when the new size puts it outside
    // the limits.
    contentSize_ = {std::max(0.0, size.width), std::max(0.0, size.height)};
    setNeedsLayout();
}

void ScrollView::setContentInset(const EdgeInsets& insets) {
    const EdgeInsets old = contentInset_;
    contentInset_ = insets;
    // Growing the top inset while resting at the old top keeps the content's top in view.
    Point offset = contentOffset();
    // Going from a top inset of 0 to 64 at offset 0 moves the offset to -64, and going back
    // returns it to 0. An axis resting anywhere else keeps its offset, and so do both axes during
    // a drag.
    if (!dragging_ && offset.y == -old.top) offset.y = -insets.top;
    if (!dragging_ && offset.x == -old.left) offset.x = -insets.left;
    applyOffset(offset);
}

void ScrollView::setScrollEnabled(bool enabled) {
    scrollEnabled_ = enabled;
    pan_->setEnabled(enabled);
}

// The result is a range of offsets, not an area on screen. Content 1000 high in a view 600 high,
// with insets of 64 above and 50 below, gives y from -64 to 450. Content that fits gives a size of
// 0, with the minimum as the only resting offset.
Rect ScrollView::offsetLimits() const {
    const Size size = bounds().size;
    const double minX = -contentInset_.left;
    const double minY = -contentInset_.top;
    const double maxX = std::max(minX, contentSize_.width + contentInset_.right - size.width);
    const double maxY = std::max(minY, contentSize_.height + contentInset_.bottom - size.height);
    return {minX, minY, maxX - minX, maxY - minY};
}

bool ScrollView::canScrollHorizontally() const {
    // With always-bounce on, content that fits can still be dragged, although its range is empty.
    return alwaysBounceHorizontal_ || offsetLimits().width() > 0;
}

bool ScrollView::canScrollVertically() const {
    return alwaysBounceVertical_ || offsetLimits().height() > 0;
}

bool ScrollView::takesDrag(Point, Point movement) {
    if (!scrollEnabled_) return false;
    // Only the axis of the larger movement is asked, so a view that scrolls just vertically
    // refuses a mostly sideways drag. A tie counts as horizontal.
    return std::abs(movement.x) >= std::abs(movement.y) ? canScrollHorizontally() : canScrollVertically();
}

void ScrollView::setContentOffset(Point offset, bool animated) {
    // Must come before a new motion starts: startMotion overwrites motionTimer_, and the id of a
    // timer still running would be lost.
    stopScrolling();
    // An animated call to the current offset ends here too, so no
    // scrollViewDidEndScrollingAnimation follows it.
    if (!animated || !View::areAnimationsEnabled() || offset == contentOffset()) {
        applyOffset(offset);
        return;
    }
    // Set before startMotion, whose call to updateIndicators reads it to show the bars.
    animatingOffset_ = true;
    const Point from = contentOffset();
    startMotion(ScrollMotion::glide(from.x, offset.x), ScrollMotion::glide(from.y, offset.y), false);
}

void ScrollView::applyOffset(Point offset) {
    // An unchanged offset notifies nobody, so a delegate that sets the same offset again from
    // scrollViewDidScroll does not recurse.
    if (offset == contentOffset()) return;
    Rect b = bounds();
    b.origin = offset;
    setBounds(b);
    contentOffsetDidChange();
    updateIndicators();
    tellDelegate([this](ScrollViewDelegate& d) { d.scrollViewDidScroll(*this); });
}

void ScrollView::scrollRectToVisible(Rect rect, bool animated) {
    const Rect visible = bounds();
    Point offset = visible.origin;
    if (rect.maxX() > visible.maxX()) offset.x = rect.maxX() - visible.width();
    // Compared with the offset as just adjusted, so the left and top edges win when the rect is
    // larger than the view. With 0 to 600 visible, a rect from 500 to 700 gives 100; one from 0 to
    // 800 gives 200 first and then 0.
    if (rect.minX() < offset.x) offset.x = rect.minX();
    if (rect.maxY() > visible.maxY()) offset.y = rect.maxY() - visible.height();
    if (rect.minY() < offset.y) offset.y = rect.minY();
    const Rect limits = offsetLimits();
    offset.x = std::clamp(offset.x, limits.minX(), limits.maxX());
    offset.y = std::clamp(offset.y, limits.minY(), limits.maxY());
    setContentOffset(offset, animated);
}

void ScrollView::stopScrolling() {
    // Passing false keeps the delegate's end-of-motion messages for motions that ran to their end.
    if (motionTimer_) endMotion(false);
}

void ScrollView::startMotion(ScrollMotion horizontal, ScrollMotion vertical, bool deceleration) {
    motionX_ = horizontal;
    motionY_ = vertical;
    decelerating_ = deceleration;
    auto& loop = platform::RunLoop::main();
    lastStep_ = loop.now();
    const auto interval = platform::seconds(kFrameInterval);
    motionTimer_ = loop.schedule(interval, interval, [this] { stepMotion(); });
    updateIndicators();
}

void ScrollView::stepMotion() {
    const auto now = platform::RunLoop::main().now();
    // Uses the time that really passed, not the nominal interval, so a late tick moves the content
    // correspondingly further.
    const double elapsed = std::chrono::duration<double>(now - lastStep_).count();
    lastStep_ = now;
    applyOffset({motionX_.step(elapsed), motionY_.step(elapsed)});
    // An axis that is done keeps returning its last offset while the other runs on.
    if (motionX_.isFinished() && motionY_.isFinished()) endMotion(true);
}

void ScrollView::endMotion(bool finished) {
    platform::RunLoop::main().cancel(motionTimer_);
    motionTimer_ = 0;
    // The flags are copied and cleared before the delegate is told, so it sees a view at rest and
    // a scroll it starts from the callback is not wiped out afterwards.
    const bool wasDecelerating = decelerating_;
    const bool wasAnimating = animatingOffset_;
    decelerating_ = false;
    animatingOffset_ = false;
    updateIndicators();
    if (!finished) return;
    if (wasDecelerating) tellDelegate([this](ScrollViewDelegate& d) { d.scrollViewDidEndDecelerating(*this); });
    if (wasAnimating) tellDelegate([this](ScrollViewDelegate& d) { d.scrollViewDidEndScrollingAnimation(*this); });
}

void ScrollView::onPan(PanGestureRecognizer& pan) {
    switch (pan.state()) {
        case GestureRecognizer::State::Began: {
            stopScrolling();
            tracking_ = true;
            dragging_ = true;
            lock_ = Lock::None;
            // Starting from zero lets the fall-through below apply the translation that Began
            // already carries.
            lastTranslation_ = {0, 0};
            if (directionalLock_) {
                const Point start = pan.translationInView(this);
                // The lock holds for the whole drag, and a tie goes to vertical.
                lock_ = std::abs(start.x) > std::abs(start.y) ? Lock::Horizontal : Lock::Vertical;
            }
            tellDelegate([this](ScrollViewDelegate& d) { d.scrollViewWillBeginDragging(*this); });
            [[fallthrough]];
        }
        case GestureRecognizer::State::Changed: {
            // Read after the delegate heard of the drag's start: a pager lays its pages out anew then.
            const Rect limits = offsetLimits();
            const ScrollMotion::Limits xLimits{limits.minX(), limits.maxX()};
            const ScrollMotion::Limits yLimits{limits.minY(), limits.maxY()};
            const Point translation = pan.translationInView(this);
            const Point delta = translation - lastTranslation_;
            lastTranslation_ = translation;
            Point offset = contentOffset();
            if (canScrollHorizontally() && lock_ != Lock::Vertical) {
                // The offset runs against the finger: moving 10 points left raises offset.x by 10.
                offset.x = ScrollMotion::dragOffset(offset.x, -delta.x, xLimits, bounces_);
            }
            if (canScrollVertically() && lock_ != Lock::Horizontal) {
                offset.y = ScrollMotion::dragOffset(offset.y, -delta.y, yLimits, bounces_);
            }
            applyOffset(offset);
            break;
        }
        case GestureRecognizer::State::Ended:
        case GestureRecognizer::State::Cancelled:
        case GestureRecognizer::State::Failed: {
            tracking_ = false;
            dragging_ = false;
            dragDidEnd();
            // Read after dragDidEnd, since a subclass may change the content or the offset there.
            const Rect settled = offsetLimits();
            const ScrollMotion::Limits xSettled{settled.minX(), settled.maxX()};
            const ScrollMotion::Limits ySettled{settled.minY(), settled.maxY()};
            Point velocity = pan.velocityInView(this);
            // Negated for the same reason as the drag's delta.
            velocity = {-velocity.x, -velocity.y};
            // An axis that cannot scroll or is locked out gets no speed, but its motion is still
            // built and can bring an offset outside the limits back.
            if (!canScrollHorizontally() || lock_ == Lock::Vertical) velocity.x = 0;
            if (!canScrollVertically() || lock_ == Lock::Horizontal) velocity.y = 0;
            const Point offset = contentOffset();
            ScrollMotion mx(offset.x, velocity.x, xSettled, bounces_, pagingEnabled_ ? bounds().width() : 0);
            ScrollMotion my(offset.y, velocity.y, ySettled, bounces_, pagingEnabled_ ? bounds().height() : 0);
            // Both motions are finished from the start when the release is slow and inside the
            // limits or, with paging, already on the chosen page.
            const bool decelerate = !mx.isFinished() || !my.isFinished();
            tellDelegate([&](ScrollViewDelegate& d) { d.scrollViewDidEndDragging(*this, decelerate); });
            if (decelerate) {
                tellDelegate([this](ScrollViewDelegate& d) { d.scrollViewWillBeginDecelerating(*this); });
                startMotion(mx, my, true);
            } else {
                updateIndicators();
            }
            break;
        }
        case GestureRecognizer::State::Possible:
            break;
    }
}

void ScrollView::setMinimumZoomScale(double scale) {
    minimumZoomScale_ = std::max(0.0001, scale);
    // The recognizer is made once, when the limits first leave room to zoom.
    if (maximumZoomScale_ > minimumZoomScale_ && !pinch_) {
        pinch_ = std::make_shared<PinchGestureRecognizer>(
            [this](GestureRecognizer& r) { onPinch(static_cast<PinchGestureRecognizer&>(r)); });
        addGestureRecognizer(pinch_);
    }
}

void ScrollView::setMaximumZoomScale(double scale) {
    maximumZoomScale_ = std::max(minimumZoomScale_, scale);
    // Runs the check that creates the pinch recognizer; the minimum itself passes through
    // unchanged.
    setMinimumZoomScale(minimumZoomScale_);
}

void ScrollView::setZoomScale(double scale, bool animated) {
    scale = std::clamp(scale, minimumZoomScale_, maximumZoomScale_);
    std::shared_ptr<View> target;
    tellDelegate([&](ScrollViewDelegate& d) { target = d.viewForZoomingInScrollView(*this); });
    // Without a delegate or a view to zoom, the zoom scale stays as it was.
    if (!target) return;
    zoomScale_ = scale;
    // The scale is applied to this unscaled size, so repeated zooms do not compound.
    const Size base = target->bounds().size;
    auto apply = [&] {
        target->setTransform(AffineTransform::scale(scale, scale));
        // Half the scaled size keeps the top left corner at the content's origin: a 200 x 100 view
        // at scale 2 is centred on (200, 100) and fills 400 x 200.
        target->setCenter({base.width * scale / 2, base.height * scale / 2});
    };
    if (animated) {
        View::animate(0.3, apply);
    } else {
        apply();
    }
    setContentSize({base.width * scale, base.height * scale});
    tellDelegate([this](ScrollViewDelegate& d) { d.scrollViewDidZoom(*this); });
}

void ScrollView::onPinch(PinchGestureRecognizer& pinch) {
    if (pinch.state() == GestureRecognizer::State::Began) pinchStartScale_ = zoomScale_;
    if (pinch.state() == GestureRecognizer::State::Began || pinch.state() == GestureRecognizer::State::Changed) {
        // The gesture's scale counts from its start, so it multiplies the zoom held then: 1.5 at
        // the start and a pinch of 1.2 give 1.8.
        setZoomScale(pinchStartScale_ * pinch.scale());
    }
}

void ScrollView::layoutSubviews() {
    View::layoutSubviews();
    updateIndicators();
}

void ScrollView::updateIndicators() {
    const bool moving = dragging_ || decelerating_ || animatingOffset_;
    const Rect visible = bounds();
    const Rect limits = offsetLimits();
    auto place = [&](View& bar, bool vertical) {
        const double extent = vertical ? visible.height() : visible.width();
        const double content = vertical ? contentSize_.height + contentInset_.top + contentInset_.bottom
                                        : contentSize_.width + contentInset_.left + contentInset_.right;
        const bool wanted = (vertical ? showsVertical_ : showsHorizontal_) && moving && content > extent;
        bar.setHidden(!wanted);
        if (!wanted) return;
        const double span = vertical ? limits.height() : limits.width();
        const double offset = vertical ? visible.minY() - limits.minY() : visible.minX() - limits.minX();
        const double trackLength = extent - 2 * kIndicatorThickness -
                                   (vertical ? indicatorInsets_.top + indicatorInsets_.bottom
                                             : indicatorInsets_.left + indicatorInsets_.right);
        // The bar takes the same share of the track as the view does of the content. For 600
        // visible out of 1200 without insets the track is 595 and the bar 297.5; at offset 300 it
        // starts 151.25 along.
        const double length = std::max(kIndicatorMinimumLength, trackLength * extent / content);
        // Clamped so that the bar stops at the track's end while the content is pulled past an
        // edge.
        const double progress = span > 0 ? std::clamp(offset / span, 0.0, 1.0) : 0;
        const double along = kIndicatorThickness + progress * (trackLength - length);
        if (vertical) {
            bar.setFrame({visible.maxX() - kIndicatorThickness - 1 - indicatorInsets_.right,
                          visible.minY() + indicatorInsets_.top + along, kIndicatorThickness, length});
        } else {
            bar.setFrame({visible.minX() + indicatorInsets_.left + along,
                          visible.maxY() - kIndicatorThickness - 1 - indicatorInsets_.bottom, length,
                          kIndicatorThickness});
        }
        // Keeps the bar above subviews added since the last update.
        bringSubviewToFront(&bar);
    };
    place(*verticalIndicator_, true);
    place(*horizontalIndicator_, false);
}

}  // namespace platform::ui
