/*
 * Draws endless progress by letting coloured stripes grow over one another. The factory checks the
 * input, the constructor builds the stripes, and `start` schedules a first sweep for each. From
 * then on `animateBar` keeps every stripe going by scheduling its own next sweep, for as long as
 * `running_` holds.
 */
#include "app/view/AnimatedProgressBar.hpp"

#include <algorithm>

#include "platform/foundation/RunLoop.hpp"

namespace app {

using platform::ui::Rect;
using platform::ui::View;

std::shared_ptr<AnimatedProgressBar> AnimatedProgressBar::animatedProgressBarWithFrame(
    Rect frame, std::vector<platform::ui::Color> colors, double speed, std::int32_t direction, bool autoStart) {
    // Written as a negation so that a NaN speed is refused too.
    if (colors.size() < 2 || !(speed > 0)) return nullptr;
    auto bar = std::make_shared<AnimatedProgressBar>(frame, std::move(colors), speed, direction, autoStart);
    // Starting must wait until a shared pointer owns the bar, because `weakSelf` relies on
    // `shared_from_this`.
    if (bar->autoStart_) bar->start();
    return bar;
}

AnimatedProgressBar::AnimatedProgressBar(Rect frame, std::vector<platform::ui::Color> colors, double speed,
                                         std::int32_t direction, bool autoStart)
    : View(frame), colors_(std::move(colors)), speed_(speed), direction_(direction), autoStart_(autoStart) {
    buildStripes();
}

void AnimatedProgressBar::buildStripes() {
    setBackgroundColor(platform::ui::Color::clear());
    const auto n = static_cast<std::int32_t>(colors_.size());
    const double width = frame().width();
    const double height = frame().height();
    startX_ = direction_ == kDirectionCenter ? width / 2 : direction_ == kDirectionRight ? width : 0;
    for (std::int32_t i = 0; i < n; ++i) {
        // With 2 colours and speed 1, the first stripes start at 0.5 and 1.0 and their twins one
        // sweep later, at 1.5 and 2.0; the first returns at 2.5, after its sweep and equal wait.
        const double delay = (i + speed_) / n;
        auto first =
            Bar::barWithView(std::make_shared<View>(Rect(startX_, 0, 0, height)), colors_[i], speed_, delay, i);
        auto second = Bar::barWithView(std::make_shared<View>(Rect(startX_, 0, 0, height)), colors_[i], speed_,
                                       delay + speed_, n + i);
        addSubview(first->view());
        addSubview(second->view());
        colorBars_.push_back(std::move(first));
        colorBars_.push_back(std::move(second));
    }
    // Stripes were added as 0, n, 1, n+1 and so on; sorting puts the first set before its twins.
    std::sort(colorBars_.begin(), colorBars_.end(),
              [](const BarPtr& a, const BarPtr& b) { return a->barID() < b->barID(); });
}

std::weak_ptr<AnimatedProgressBar> AnimatedProgressBar::weakSelf() {
    return std::static_pointer_cast<AnimatedProgressBar>(shared_from_this());
}

void AnimatedProgressBar::start() {
    if (running_) return;
    running_ = true;
    for (const auto& bar : colorBars_) {
        // The weak pointer keeps a pending timer from prolonging the progress bar's life.
        platform::dispatchAfter(bar->delay(), [weak = weakSelf(), bar] {
            if (auto self = weak.lock()) self->animateBar(bar);
        });
    }
}

void AnimatedProgressBar::stop() {
    running_ = false;
}

void AnimatedProgressBar::animateBar(const BarPtr& bar) {
    const auto& stripe = bar->view();
    const Rect current = stripe->frame();
    // Collapsing must not animate, or the stripe would be seen shrinking before it grows.
    View::performWithoutAnimation([&] { stripe->setFrame(Rect(startX_, current.y(), 0, current.height())); });
    // Adding the view again puts it last among its siblings, hence on top.
    stripe->removeFromSuperview();
    addSubview(stripe);
    // The target is the same for each direction; `startX_` alone decides which way a stripe grows.
    const Rect covering(0, current.y(), frame().width(), current.height());
    View::animate(
        bar->duration(), 0, platform::ui::AnimationCurve::EaseOut, [&] { stripe->setFrame(covering); },
        [weak = weakSelf(), bar](bool) {
            auto self = weak.lock();
            if (!self || !self->running_) return;
            platform::dispatchAfter(bar->duration(), [weak, bar] {
                if (auto again = weak.lock()) again->animateBar(bar);
            });
        });
}

}  // namespace app
