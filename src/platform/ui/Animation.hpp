#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/foundation/Clock.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/ui/View.hpp"

namespace platform::ui {

/// The animation bookkeeping behind `View::animate`; not for direct use.
struct AnimationGroup {
    double duration = 0;
    double delay = 0;
    AnimationCurve curve = AnimationCurve::EaseInOut;
    platform::Duration start{};
    std::function<void(bool)> completion;
    platform::TimerId timer = 0;
    std::vector<std::shared_ptr<AnimationRecord>> records;
    bool interrupted = false;
    bool done = false;
};

struct AnimationRecord {
    View* view = nullptr;  // cleared when the view goes away
    int property = 0;
    /// Weak: the group holds its records, and the run loop's timer holds the group. A strong
    /// link back would keep both (and the views the completion holds) alive forever when the
    /// timer never fires, as when the app quits mid-animation.
    std::weak_ptr<AnimationGroup> group;
    Rect fromFrame, toFrame;
    double fromAlpha = 1, toAlpha = 1;
    AffineTransform fromTransform, toTransform;
    Color fromColor, toColor;
    bool live = true;

    /// Progress 0...1 after the curve, at `now`; 1 once the group is gone.
    double progress(platform::Duration now) const;
};

class Animator {
public:
    static void begin(const std::shared_ptr<AnimationGroup>& group);
    static void end();
    static std::shared_ptr<AnimationGroup> capturing();
    static void finish(const std::shared_ptr<AnimationGroup>& group);
    /// Takes a record off its view and its group; the group completes early (false) when it
    /// has nothing left to animate.
    static void drop(const std::shared_ptr<AnimationRecord>& record);
};

/// The value of a timing curve at linear time `t` (0...1).
double evaluateCurve(AnimationCurve curve, double t);

}  // namespace platform::ui
