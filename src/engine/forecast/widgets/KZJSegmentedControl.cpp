/*
 * Scrolls a wide segmented control inside a narrower view and keeps two arrow buttons in step with
 * the scroll offset. loadView and viewDidLoad build the hierarchy; setSegmentedControl attaches
 * the content, and setSegmentWidth then calls updateContentSize, which sizes everything from the
 * content's height and centres the selection. The content must be attached before the width is
 * set, or the sizing pass has nothing to measure.
 */
#include "engine/forecast/widgets/KZJSegmentedControl.hpp"

#include "engine/foundation/util/KZJConstants.hpp"
#include "platform/ui/Geometry.hpp"

namespace engine {

using platform::ui::Rect;

KZJSegmentedControl::KZJSegmentedControl(Rect frame, double arrowWidth) : initialFrame_(frame) {
    subScrollView_ = std::make_shared<platform::ui::ScrollView>();
    leftArrow_ = platform::ui::Button::create(platform::ui::Button::Type::Custom, {0, 0, arrowWidth, frame.height()});
    leftArrow_->setTitle("\u25C0");
    rightArrow_ = platform::ui::Button::create(platform::ui::Button::Type::Custom,
                                               {frame.width() - arrowWidth, 0, arrowWidth, frame.height()});
    rightArrow_->setTitle("\u25B6");
    tabSelected_ = platform::NotificationCenter::defaultCenter().addObserver(
        gTabIndexWasChanged, nullptr, [this](const platform::Notification&) { centerViewToSelectedSegment(); },
        platform::NotificationCenter::Delivery::MainQueue);
}

std::shared_ptr<KZJSegmentedControl> KZJSegmentedControl::create(Rect frame, double arrowWidth) {
    return std::make_shared<KZJSegmentedControl>(frame, arrowWidth);
}

void KZJSegmentedControl::loadView() {
    auto root = std::make_shared<platform::ui::View>(initialFrame_);
    root->addSubview(leftArrow_);
    root->addSubview(rightArrow_);
    setView(root);
}

void KZJSegmentedControl::viewDidLoad() {
    ViewController::viewDidLoad();
    const auto size = view()->frame().size;
    subScrollView_->setFrame({0, 0, size.width, size.height});
    // The aliasing shared pointer points at the ScrollViewDelegate base while sharing ownership
    // with this controller. shared_from_this needs the controller to be held by a shared pointer
    // already, as create arranges.
    subScrollView_->setDelegate(std::shared_ptr<platform::ui::ScrollViewDelegate>(shared_from_this(), this));
    view()->addSubview(subScrollView_);
    // The scroll view was added last and covers the whole root view, so the arrows must be raised
    // above it to be seen and tapped.
    view()->bringSubviewToFront(leftArrow_.get());
    view()->bringSubviewToFront(rightArrow_.get());
    subScrollView_->setShowsHorizontalScrollIndicator(false);
    // The buttons belong to this controller, so their handlers hold it weakly; a strong capture
    // would form a cycle that keeps it alive.
    std::weak_ptr<ViewController> weak = weak_from_this();
    leftArrow_->addTarget(
        [weak](platform::ui::Control&) {
            if (auto self = weak.lock()) static_cast<KZJSegmentedControl&>(*self).scrollLeft();
        },
        platform::ui::ControlEventTouchUpInside);
    rightArrow_->addTarget(
        [weak](platform::ui::Control&) {
            if (auto self = weak.lock()) static_cast<KZJSegmentedControl&>(*self).scrollRight();
        },
        platform::ui::ControlEventTouchUpInside);
}

KZJSegmentedControlDelegate* KZJSegmentedControl::content() const {
    // Null when the content is gone or does not implement the delegate interface; callers then
    // treat it as having no items and no selection.
    return dynamic_cast<KZJSegmentedControlDelegate*>(segmentedControl_.lock().get());
}

void KZJSegmentedControl::setSegmentedControl(const std::shared_ptr<platform::ui::View>& content) {
    segmentedControl_ = content;
    if (content) subScrollView_->addSubview(content);
}

void KZJSegmentedControl::setSegmentWidth(double width) {
    segmentWidth_ = width;
    updateContentSize();
}

void KZJSegmentedControl::updateContentSize() {
    auto control = segmentedControl_.lock();
    if (!control) return;
    const double h = control->frame().height();
    auto& root = *view();
    Rect frame = root.frame();
    root.setFrame({frame.x(), frame.y(), frame.width(), h});
    Rect scrollFrame = subScrollView_->frame();
    subScrollView_->setFrame({scrollFrame.x(), scrollFrame.y(), scrollFrame.width(), h});
    for (auto* arrow : {leftArrow_.get(), rightArrow_.get()}) {
        const Rect f = arrow->frame();
        // Arrows keep their proportions: one of 40 by 50 becomes 24 wide at height 30. A zero
        // height gives no ratio, so the width is kept. The right arrow's x is recomputed to hold
        // it against the right edge.
        const double width = f.height() > 0 ? f.width() * h / f.height() : f.width();
        const double x = arrow == rightArrow_.get() ? root.frame().width() - width : f.x();
        arrow->setFrame({x, f.y(), width, h});
    }
    const double viewWidth = root.frame().width();
    const int items = content() ? content()->getItemsNumber() : 0;
    // The content is at least as wide as the view: in a 320-point view, 4 segments of 60 use 320
    // and 8 use 480.
    const double contentWidth = segmentWidth_ * items > viewWidth ? segmentWidth_ * items : viewWidth;
    subScrollView_->setContentSize({contentWidth, root.frame().height()});
    const Rect controlFrame = control->frame();
    control->setFrame({controlFrame.x(), controlFrame.y(), contentWidth, root.frame().height()});
    // Centring clamps against the content size, so it comes after that is set. It returns early
    // when nothing is selected, hence the separate showArrows call.
    centerViewToSelectedSegment();
    showArrows();
}

void KZJSegmentedControl::centerViewToSelectedSegment() {
    auto* items = content();
    if (!items || items->getSelectedItemIndex() == -1) return;
    const double offsetX = subScrollView_->contentOffset().x;
    const double viewWidth = view()->frame().width();
    const double contentWidth = subScrollView_->contentSize().width;
    const double left = leftArrow_->frame().width(), right = rightArrow_->frame().width();
    double a = segmentWidth_ * items->getSelectedItemIndex();
    // The target is shifted by an arrow's width so that the segment is not left under the arrow.
    // With 80-point segments, 40-point arrows, a 320-point view, 800 points of content and offset
    // 0, index 5 gives 400, then 440, which is past 280 and scrolls; index 1 gives 120, within 40
    // to 280, and stays put.
    if (a < offsetX)
        a = a - left > 0 ? a - left : 0;
    else
        a = a + right < contentWidth ? a + right : contentWidth;
    if (a < offsetX + left || a > offsetX + viewWidth - right)
        subScrollView_->scrollRectToVisible({a, 0, segmentWidth_, view()->frame().height()}, true);
    showArrows();
}

void KZJSegmentedControl::showArrows() {
    const double offsetX = subScrollView_->contentOffset().x;
    leftArrow_->setHidden(!(offsetX > 0));
    // With 800 points of content in a 320-point view, the right arrow hides once the offset
    // reaches 480.
    rightArrow_->setHidden(!(offsetX < subScrollView_->contentSize().width - view()->frame().width()));
}

void KZJSegmentedControl::scrollLeft() {
    // Pages back one view width less the arrow: from offset 500 with a 320-point view and a
    // 40-point arrow, the target is 220. A negative result is clamped to 0.
    const double candidate = subScrollView_->contentOffset().x - view()->frame().width() + leftArrow_->frame().width();
    const double x = candidate > 0 ? candidate : 0;
    subScrollView_->scrollRectToVisible({x, 0, segmentWidth_, view()->frame().height()}, true);
    // These states anticipate the end of the scroll; scrollViewDidScroll sets them again from the
    // actual offset.
    rightArrow_->setHidden(false);
    leftArrow_->setHidden(true);
}

void KZJSegmentedControl::scrollRight() {
    const double contentWidth = subScrollView_->contentSize().width;
    // This is the right edge of the next page: from offset 0 with a 320-point view and a 40-point
    // arrow it is 600, or the content's end if that is nearer. The rectangle made visible is one
    // segment wide and ends there.
    const double candidate =
        subScrollView_->contentOffset().x + 2 * view()->frame().width() - rightArrow_->frame().width();
    const double e = candidate < contentWidth ? candidate : contentWidth;
    subScrollView_->scrollRectToVisible({e - segmentWidth_, 0, segmentWidth_, view()->frame().height()}, true);
    rightArrow_->setHidden(true);
    leftArrow_->setHidden(false);
}

void KZJSegmentedControl::scrollViewDidScroll(platform::ui::ScrollView&) {
    showArrows();
}

}  // namespace engine
