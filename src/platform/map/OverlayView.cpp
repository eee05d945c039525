/*
 * Collects redisplay requests for the map showing this view and converts between map points and
 * the view's own space by shifting by a fixed origin. Requests queue under a mutex; the first
 * after a drain calls the wake callback, and the map then takes the whole list. The default
 * drawing calls accept every tile and paint nothing, leaving the picture to subclasses.
 */
#include "platform/map/OverlayView.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace platform::map {

OverlayView::OverlayView(std::shared_ptr<Overlay> overlay) : overlay_(std::move(overlay)) {
    if (overlay_) {
        MapRect bounds = overlay_->boundingMapRect();
        if (!mapRectIsNull(bounds)) origin_ = bounds.origin;
    }
}

bool OverlayView::canDrawMapRect(const MapRect&, ZoomScale) {
    return true;
}

void OverlayView::drawMapRect(const MapRect&, ZoomScale, _cairo*) {}

void OverlayView::setNeedsDisplay() {
    invalidate({kMapRectWorld, std::nullopt});
}

void OverlayView::setNeedsDisplayInMapRect(const MapRect& mapRect) {
    invalidate({mapRect, std::nullopt});
}

void OverlayView::setNeedsDisplayInMapRect(const MapRect& mapRect, ZoomScale zoomScale) {
    invalidate({mapRect, zoomScale});
}

void OverlayView::invalidate(Invalidation invalidation) {
    std::function<void()> wake;
    {
        std::lock_guard lock(mutex_);
        pending_.push_back(invalidation);
        // Ten requests before the next takeInvalidations cause one wake: the first sets the flag,
        // the rest just queue. The callback runs after the lock is released, because the mutex is
        // not recursive and a wake that called takeInvalidations would deadlock.
        if (!wakePending_ && wake_) {
            wakePending_ = true;
            wake = wake_;
        }
    }
    if (wake) wake();
}

void OverlayView::attachToMap(std::function<void()> wake) {
    std::lock_guard lock(mutex_);
    wake_ = std::move(wake);
    wakePending_ = false;
    // Requests queued before attaching are dropped, so a new map starts with an empty list.
    pending_.clear();
}

std::vector<OverlayView::Invalidation> OverlayView::takeInvalidations() {
    std::lock_guard lock(mutex_);
    wakePending_ = false;
    return std::exchange(pending_, {});
}

ui::Point OverlayView::pointForMapPoint(MapPoint point) const {
    return {point.x - origin_.x, point.y - origin_.y};
}

MapPoint OverlayView::mapPointForPoint(ui::Point point) const {
    return {point.x + origin_.x, point.y + origin_.y};
}

ui::Rect OverlayView::rectForMapRect(const MapRect& rect) const {
    return {rect.origin.x - origin_.x, rect.origin.y - origin_.y, rect.size.width, rect.size.height};
}

MapRect OverlayView::mapRectForRect(const ui::Rect& rect) const {
    return {{rect.x() + origin_.x, rect.y() + origin_.y}, {rect.width(), rect.height()}};
}

void OverlayView::setAlpha(double alpha) {
    alpha_ = std::clamp(alpha, 0.0, 1.0);
}

}  // namespace platform::map
