#pragma once

#include <memory>
#include <optional>

#include "platform/foundation/RunLoop.hpp"
#include "platform/ui/Geometry.hpp"
#include "platform/ui/GestureRecognizer.hpp"
#include "platform/ui/ScrollMotion.hpp"
#include "platform/ui/View.hpp"

namespace platform::ui {

class ScrollView;

/// What a scroll view tells the object that follows it; every method is optional.
class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView&) {}
    virtual void scrollViewWillBeginDragging(ScrollView&) {}
    virtual void scrollViewDidEndDragging(ScrollView&, bool /*willDecelerate*/) {}
    virtual void scrollViewWillBeginDecelerating(ScrollView&) {}
    virtual void scrollViewDidEndDecelerating(ScrollView&) {}
    virtual void scrollViewDidEndScrollingAnimation(ScrollView&) {}
    /// The view that pinching scales; none: no zooming.
    virtual std::shared_ptr<View> viewForZoomingInScrollView(ScrollView&) { return nullptr; }
    virtual void scrollViewDidZoom(ScrollView&) {}
};

/// A view whose content is larger than itself and moves under the finger. The content
/// offset is the bounds' origin, so subviews placed in content coordinates scroll with
/// it. A released drag decelerates (or, when paging, glides to the chosen page) on the
/// main run loop's clock; past an edge the content bounces back unless bouncing is off.
class ScrollView : public View {
public:
    explicit ScrollView(Rect frame = {});
    ~ScrollView() override;

    Size contentSize() const { return contentSize_; }
    void setContentSize(Size size);
    Point contentOffset() const { return bounds().origin; }
    void setContentOffset(Point offset, bool animated = false);
    EdgeInsets contentInset() const { return contentInset_; }
    void setContentInset(const EdgeInsets& insets);
    EdgeInsets scrollIndicatorInsets() const { return indicatorInsets_; }
    void setScrollIndicatorInsets(const EdgeInsets& insets) { indicatorInsets_ = insets; }

    bool isScrollEnabled() const { return scrollEnabled_; }
    void setScrollEnabled(bool enabled);
    bool isPagingEnabled() const { return pagingEnabled_; }
    void setPagingEnabled(bool enabled) { pagingEnabled_ = enabled; }
    bool isDirectionalLockEnabled() const { return directionalLock_; }
    void setDirectionalLockEnabled(bool enabled) { directionalLock_ = enabled; }
    bool bounces() const { return bounces_; }
    void setBounces(bool bounces) { bounces_ = bounces; }
    bool alwaysBounceVertical() const { return alwaysBounceVertical_; }
    void setAlwaysBounceVertical(bool v) { alwaysBounceVertical_ = v; }
    bool alwaysBounceHorizontal() const { return alwaysBounceHorizontal_; }
    void setAlwaysBounceHorizontal(bool v) { alwaysBounceHorizontal_ = v; }
    bool showsVerticalScrollIndicator() const { return showsVertical_; }
    void setShowsVerticalScrollIndicator(bool v) { showsVertical_ = v; }
    bool showsHorizontalScrollIndicator() const { return showsHorizontal_; }
    void setShowsHorizontalScrollIndicator(bool v) { showsHorizontal_ = v; }
    bool scrollsToTop() const { return scrollsToTop_; }
    void setScrollsToTop(bool v) { scrollsToTop_ = v; }

    double minimumZoomScale() const { return minimumZoomScale_; }
    void setMinimumZoomScale(double scale);
    double maximumZoomScale() const { return maximumZoomScale_; }
    void setMaximumZoomScale(double scale);
    double zoomScale() const { return zoomScale_; }
    /// Scales the delegate's zooming view, clamped to the limits; the content size follows.
    void setZoomScale(double scale, bool animated = false);

    /// Scrolls the least distance that shows `rect` (content coordinates) whole.
    void scrollRectToVisible(Rect rect, bool animated);
    /// Ends any deceleration or scrolling animation where it is.
    void stopScrolling();

    bool isTracking() const { return tracking_; }
    bool isDragging() const { return dragging_; }
    bool isDecelerating() const { return decelerating_; }

    std::weak_ptr<ScrollViewDelegate> delegate() const { return delegate_; }
    void setDelegate(std::weak_ptr<ScrollViewDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<PanGestureRecognizer>& panGestureRecognizer() const { return pan_; }

    /// The offsets the content may rest at, given its size, the insets and the bounds.
    Rect offsetLimits() const;

    void layoutSubviews() override;
    /// Drags along an axis the content can scroll on.
    bool takesDrag(Point start, Point movement) override;

protected:
    /// Runs after every change of the content offset, before the delegate hears of it.
    virtual void contentOffsetDidChange() {}
    /// Runs when the finger lifts at the end of a drag, before the delegate hears of it.
    virtual void dragDidEnd() {}
    /// Asks the delegate, when there is one.
    template <typename F>
    void tellDelegate(F&& call) {
        if (auto d = delegate_.lock()) call(*d);
    }

private:
    void onPan(PanGestureRecognizer& pan);
    void onPinch(PinchGestureRecognizer& pinch);
    void applyOffset(Point offset);
    void startMotion(ScrollMotion horizontal, ScrollMotion vertical, bool deceleration);
    void stepMotion();
    void endMotion(bool finished);
    bool canScrollHorizontally() const;
    bool canScrollVertically() const;
    void updateIndicators();

    Size contentSize_;
    EdgeInsets contentInset_;
    EdgeInsets indicatorInsets_;
    bool scrollEnabled_ = true;
    bool pagingEnabled_ = false;
    bool directionalLock_ = false;
    bool bounces_ = true;
    bool alwaysBounceVertical_ = false;
    bool alwaysBounceHorizontal_ = false;
    bool showsVertical_ = true;
    bool showsHorizontal_ = true;
    bool scrollsToTop_ = true;
    double minimumZoomScale_ = 1;
    double maximumZoomScale_ = 1;
    double zoomScale_ = 1;
    double pinchStartScale_ = 1;

    bool tracking_ = false;
    bool dragging_ = false;
    bool decelerating_ = false;
    bool animatingOffset_ = false;
    enum class Lock { None, Horizontal, Vertical } lock_ = Lock::None;
    Point lastTranslation_;

    ScrollMotion motionX_, motionY_;
    platform::TimerId motionTimer_ = 0;
    platform::Duration lastStep_{};

    std::weak_ptr<ScrollViewDelegate> delegate_;
    std::shared_ptr<PanGestureRecognizer> pan_;
    std::shared_ptr<PinchGestureRecognizer> pinch_;
    std::shared_ptr<View> verticalIndicator_;
    std::shared_ptr<View> horizontalIndicator_;
};

}  // namespace platform::ui
