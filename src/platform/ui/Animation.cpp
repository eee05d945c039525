/*
 * Evaluates timing curves and keeps the books on running animations. `begin` and `end` push and
 * pop groups on a stack held by the application, so they must be paired; the innermost group is
 * the one capturing. A group ends through `finish`, reached early when `drop` takes away its last
 * live record.
 */
#include "platform/ui/Animation.hpp"

#include <algorithm>
#include <cmath>

#include "platform/ui/Application.hpp"

namespace platform::ui {

namespace {

// One coordinate of a cubic Bézier curve whose end points are 0 and 1; the term for the start
// point is zero and left out.
double bezier(double p1, double p2, double t) {
    double u = 1 - t;
    return 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t;
}

/// y of the cubic timing curve (0,0)-(x1,y1)-(x2,y2)-(1,1) at x, by bisection on x.
double cubicTiming(double x1, double y1, double x2, double y2, double x) {
    // Halving works because x rises with `t` when both control x values lie in 0...1, as they do
    // for the curves below.
    double lo = 0, hi = 1, t = x;
    for (int i = 0; i < 50; ++i) {
        t = (lo + hi) / 2;
        double bx = bezier(x1, x2, t);
        if (std::abs(bx - x) < 1e-7) break;
        (bx < x ? lo : hi) = t;
    }
    return bezier(y1, y2, t);
}

}  // namespace

double evaluateCurve(AnimationCurve curve, double t) {
    t = std::clamp(t, 0.0, 1.0);
    switch (curve) {
        case AnimationCurve::Linear:
            return t;
        case AnimationCurve::EaseIn:
            return cubicTiming(0.42, 0, 1, 1, t);
        case AnimationCurve::EaseOut:
            return cubicTiming(0, 0, 0.58, 1, t);
        case AnimationCurve::EaseInOut:
            return cubicTiming(0.42, 0, 0.58, 1, t);
    }
    return t;
}

double AnimationRecord::progress(platform::Duration now) const {
    auto group = this->group.lock();
    if (!group) return 1;
    // With start 10, delay 0.5 and duration 2, the time 11.5 gives 1 second elapsed, half of the
    // way.
    const double elapsed = std::chrono::duration<double>(now - group->start).count() - group->delay;
    if (elapsed <= 0) return 0;
    // A zero duration must end here, before the division below.
    if (group->duration <= 0 || elapsed >= group->duration) return 1;
    return evaluateCurve(group->curve, elapsed / group->duration);
}

void Animator::begin(const std::shared_ptr<AnimationGroup>& group) {
    Application::shared().animationCaptures_.push_back(group);
}

void Animator::end() {
    Application::shared().animationCaptures_.pop_back();
}

std::shared_ptr<AnimationGroup> Animator::capturing() {
    const auto& captures = Application::shared().animationCaptures_;
    if (!View::areAnimationsEnabled() || captures.empty()) return nullptr;
    return captures.back();
}

void Animator::finish(const std::shared_ptr<AnimationGroup>& group) {
    // Makes a repeated call harmless, so the completion runs at most once.
    if (group->done) return;
    group->done = true;
    for (auto& record : group->records) {
        if (!record->live) continue;
        record->live = false;
        if (record->view) {
            auto& list = record->view->animations_;
            list.erase(std::remove(list.begin(), list.end(), record), list.end());
        }
    }
    group->records.clear();
    if (group->completion) {
        // Moved out first, so whatever the completion captured is released when this block ends.
        auto completion = std::move(group->completion);
        completion(!group->interrupted);
    }
}

void Animator::drop(const std::shared_ptr<AnimationRecord>& record) {
    if (!record->live) return;
    record->live = false;
    if (record->view) {
        auto& list = record->view->animations_;
        list.erase(std::remove(list.begin(), list.end(), record), list.end());
    }
    auto group = record->group.lock();
    if (!group) return;
    // One dropped record is enough for the completion to get false, even if the others run to
    // their end.
    group->interrupted = true;
    bool anyLive = std::any_of(group->records.begin(), group->records.end(), [](const auto& r) { return r->live; });
    if (!anyLive && !group->done) {
        platform::RunLoop::main().cancel(group->timer);
        // Posted rather than called, so the completion does not run inside the code that dropped
        // the record; the closure keeps the group alive until then.
        platform::RunLoop::main().post([group] { finish(group); });
    }
}

}  // namespace platform::ui
