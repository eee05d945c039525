/*
 * Lays out five square stars, centred in the view, and turns touches into a rating. The three
 * tracking methods all pass through track(), which compares the star count under the finger with
 * the current rating and tells the delegate only of a change. Drawing and hit testing share
 * starRect(), so they cannot disagree.
 */
#include "toolkits/settingskit/RateView.hpp"

#include <algorithm>
#include <cmath>

#include "platform/ui/Touch.hpp"

namespace settingskit {

using platform::ui::Rect;

RateView::RateView(Rect frame) : platform::ui::Control(frame) {
    setBackgroundColor(platform::ui::Color::clear());
}

void RateView::setRating(int stars) {
    rating_ = std::clamp(stars, 0, kMaxRating);
    setNeedsDisplay();
}

double RateView::starSide() const {
    const double side = fullStar_ ? fullStar_->size().width : bounds().height();
    // An image wider than the view is high is limited to the height.
    return std::min(side, bounds().height());
}

Rect RateView::starRect(int index) const {
    const double side = starSide();
    // In a 300 by 40 view with side 40 and padding 10, total is 5 * 40 + 4 * 10 = 240, so the
    // first star starts at 30.
    const double total = kMaxRating * side + (kMaxRating - 1) * padding_;
    const double left = (bounds().width() - total) / 2;
    return {left + index * (side + padding_), (bounds().height() - side) / 2, side, side};
}

int RateView::starsAtX(double x) const {
    // Only left edges count: with stars at 30 and 80, x = 20 gives 0, and 75, in the gap, gives 1.
    int stars = 0;
    for (int i = 0; i < kMaxRating; ++i)
        if (x >= starRect(i).x()) stars = i + 1;
    return stars;
}

void RateView::track(const platform::ui::Touch& touch) {
    if (!editable_) return;
    const int stars = starsAtX(touch.locationInView(this).x);
    if (stars == rating_) return;
    setRating(stars);
    if (auto delegate = delegate_.lock()) delegate->rateViewChangedToNewRate(*this, stars);
}

bool RateView::beginTracking(const platform::ui::Touch& touch, const platform::ui::Event& event) {
    platform::ui::Control::beginTracking(touch, event);
    track(touch);
    return editable_;
}

bool RateView::continueTracking(const platform::ui::Touch& touch, const platform::ui::Event& event) {
    platform::ui::Control::continueTracking(touch, event);
    track(touch);
    return editable_;
}

void RateView::endTracking(const platform::ui::Touch& touch, const platform::ui::Event& event) {
    track(touch);
    platform::ui::Control::endTracking(touch, event);
}

void RateView::drawRect(_cairo* cr, Rect) {
    for (int i = 0; i < kMaxRating; ++i) {
        const auto& image = i < rating_ ? fullStar_ : emptyStar_;
        if (image) image->drawInRect(cr, starRect(i));
    }
}

}  // namespace settingskit
