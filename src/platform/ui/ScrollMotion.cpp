/*
 * Computes one axis of scrolling as a small state machine. The constructor picks a timed glide,
 * free deceleration or no motion at all; step then advances the offset until the phase is Done.
 * Free motion may turn into a glide back to an edge, while a glide ends only by arriving and does
 * not look at the limits.
 */
#include "platform/ui/ScrollMotion.hpp"

#include <algorithm>
#include <cmath>

namespace platform::ui {

namespace {

double clampTo(double value, ScrollMotion::Limits limits) {
    return std::clamp(value, limits.minimum, std::max(limits.minimum, limits.maximum));
}

double easeOut(double t) {
    return 1 - std::pow(1 - t, 3);
}

}  // namespace

ScrollMotion::ScrollMotion(double offset, double velocity, Limits limits, bool bounces, double pageSize)
    : offset_(offset), velocity_(velocity), limits_(limits), bounces_(bounces) {
    // Content shorter than the view may give a maximum below the minimum; the range then shrinks
    // to one resting offset.
    limits_.maximum = std::max(limits_.minimum, limits_.maximum);
    if (pageSize > 0) {
        startGlide(pageTarget(offset, velocity, limits_, pageSize));
    } else if (offset < limits_.minimum || offset > limits_.maximum) {
        startGlide(clampTo(offset, limits_));
    } else {
        phase_ = std::abs(velocity) < stopVelocity ? Phase::Done : Phase::Free;
    }
}

ScrollMotion ScrollMotion::glide(double from, double to) {
    ScrollMotion motion;
    motion.offset_ = from;
    motion.startGlide(to);
    return motion;
}

void ScrollMotion::startGlide(double to) {
    glideFrom_ = offset_;
    glideTo_ = to;
    glideElapsed_ = 0;
    velocity_ = 0;
    phase_ = glideFrom_ == glideTo_ ? Phase::Done : Phase::Glide;
}

double ScrollMotion::step(double seconds) {
    if (seconds <= 0) return offset_;
    if (phase_ == Phase::Glide) {
        glideElapsed_ += seconds;
        const double t = std::min(1.0, glideElapsed_ / settleDuration);
        offset_ = glideFrom_ + (glideTo_ - glideFrom_) * easeOut(t);
        if (t >= 1) {
            // Lands on the exact target, free of rounding left by the easing.
            offset_ = glideTo_;
            phase_ = Phase::Done;
        }
        return offset_;
    }
    if (phase_ != Phase::Free) return offset_;

    // Exact integral of v(t) = v0 * rate^(1000 t) over the step.
    const double k = 1000 * std::log(decelerationRate);
    const double decay = std::exp(k * seconds);
    // With k about -2.002, a velocity of 1000 carries the content about 497 points before it falls
    // to 5.
    offset_ += velocity_ * (decay - 1) / k;
    velocity_ *= decay;

    const bool outside = offset_ < limits_.minimum || offset_ > limits_.maximum;
    if (outside && !bounces_) {
        offset_ = clampTo(offset_, limits_);
        phase_ = Phase::Done;
    } else if (outside) {
        // Past the edge the content is pulled back quickly instead of gliding on.
        velocity_ *= std::exp(1000 * std::log(0.96) * seconds);
        if (std::abs(velocity_) < 50) startGlide(clampTo(offset_, limits_));
    } else if (std::abs(velocity_) < stopVelocity) {
        phase_ = Phase::Done;
    }
    return offset_;
}

double ScrollMotion::pageTarget(double offset, double velocity, Limits limits, double pageSize) {
    double page = std::round((offset - limits.minimum) / pageSize);
    const double nearest = limits.minimum + page * pageSize;
    // A flick adds a page only when rounding has not already moved that way. With pages of 320,
    // offset 400 rounds to page 1 and a fast flick makes it 2; offset 500 already rounds to 2 and
    // stays there.
    if (velocity > pageFlickVelocity && nearest <= offset) page += 1;
    if (velocity < -pageFlickVelocity && nearest >= offset) page -= 1;
    return clampTo(limits.minimum + page * pageSize, limits);
}

double ScrollMotion::dragOffset(double previous, double delta, Limits limits, bool bounces) {
    const double maximum = std::max(limits.minimum, limits.maximum);
    const double proposed = previous + delta;
    if (!bounces) return std::clamp(proposed, limits.minimum, maximum);
    const bool outside = proposed < limits.minimum || proposed > maximum;
    // The whole delta is halved: -20 from an edge at 0 lands on -10.
    return outside ? previous + delta / 2 : proposed;
}

}  // namespace platform::ui
