#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/foundation/RunLoop.hpp"
#include "platform/ui/Geometry.hpp"
#include "platform/ui/Touch.hpp"

namespace platform::ui {

class View;
class TouchDispatcher;

/// Recognizes a gesture in the touches delivered to its view and its view's subviews.
/// Discrete gestures go Possible -> Ended (recognized) or Failed; continuous ones
/// Possible -> Began -> Changed... -> Ended or Cancelled. Actions run on Ended for
/// discrete gestures and on every state change from Began on for continuous ones.
class GestureRecognizer : public std::enable_shared_from_this<GestureRecognizer> {
public:
    enum class State { Possible, Began, Changed, Ended, Cancelled, Failed };
    using Action = std::function<void(GestureRecognizer&)>;

    GestureRecognizer() = default;
    explicit GestureRecognizer(Action action) { addTarget(std::move(action)); }
    virtual ~GestureRecognizer();

    void addTarget(Action action) { actions_.push_back(std::move(action)); }
    void removeAllTargets() { actions_.clear(); }

    State state() const { return state_; }
    View* view() const { return view_; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    /// When it recognizes, the touches are taken from the view (it gets touchesCancelled).
    bool cancelsTouchesInView() const { return cancelsTouchesInView_; }
    void setCancelsTouchesInView(bool v) { cancelsTouchesInView_ = v; }
    /// This recognizer waits until `other` has failed, and fails when `other` recognizes.
    void requireGestureRecognizerToFail(const std::shared_ptr<GestureRecognizer>& other);

    /// Delegate-style hooks (the platform's gesture delegate answers).
    std::function<bool(GestureRecognizer&)> shouldBegin;
    std::function<bool(GestureRecognizer&, GestureRecognizer&)> shouldRecognizeSimultaneously;
    std::function<bool(GestureRecognizer&, const Touch&)> shouldReceiveTouch;

    /// The centroid of the tracked touches (or the last one) in `view`'s coordinates
    /// (null: window coordinates).
    Point locationInView(const View* view) const;
    Point locationOfTouch(size_t index, const View* view) const;
    size_t numberOfTouches() const { return touches_.size(); }

    virtual bool isContinuous() const { return false; }
    /// Whether this recognizer makes a gesture of a finger moving by `movement` (window axes):
    /// pans take every drag, swipes those along their direction, the others none.
    virtual bool takesDrag(Point /*movement*/) const { return false; }
    /// How far the finger has moved since the touch began (window axes), for recognizers of
    /// drags; none for the others.
    virtual std::optional<Point> dragMovement() const { return std::nullopt; }
    virtual void touchesBegan(const std::vector<Touch*>& touches, const Event& event);
    virtual void touchesMoved(const std::vector<Touch*>& touches, const Event& event);
    virtual void touchesEnded(const std::vector<Touch*>& touches, const Event& event);
    virtual void touchesCancelled(const std::vector<Touch*>& touches, const Event& event);
    /// Back to Possible once a gesture is over; subclasses clear their tracking.
    virtual void reset();

    /// Moves the state machine; the dispatcher arbitrates between recognizers.
    void setState(State state);

protected:
    /// Schedules `task` on the main run loop after `seconds`; cancelled by `reset`.
    void scheduleTimer(double seconds, std::function<void()> task);
    void cancelTimer();
    void trackTouches(const std::vector<Touch*>& touches, bool add);
    const std::vector<Touch>& trackedTouches() const { return touches_; }

private:
    friend class View;
    friend class TouchDispatcher;
    void fireActions();

    std::vector<Action> actions_;
    State state_ = State::Possible;
    View* view_ = nullptr;
    /// Taken off its view, or its view destroyed, in the middle of a gesture: it fires no
    /// more actions, which would reach a view that is gone.
    bool detached_ = false;
    bool enabled_ = true;
    bool cancelsTouchesInView_ = true;
    std::vector<std::weak_ptr<GestureRecognizer>> mustFail_;
    std::vector<Touch> touches_;
    Point lastLocation_;
    platform::TimerId timer_ = 0;
    TouchDispatcher* dispatcher_ = nullptr;
    bool pendingRecognition_ = false;
    State pendingState_ = State::Possible;
};

class TapGestureRecognizer : public GestureRecognizer {
public:
    using GestureRecognizer::GestureRecognizer;
    int numberOfTapsRequired = 1;
    int numberOfTouchesRequired = 1;
    /// Longest wait for the next tap of a multi-tap gesture, and the slack of a finger.
    static constexpr double kTapInterval = 0.35;
    static constexpr double kAllowableMovement = 10;

    void touchesBegan(const std::vector<Touch*>& touches, const Event& event) override;
    void touchesMoved(const std::vector<Touch*>& touches, const Event& event) override;
    void touchesEnded(const std::vector<Touch*>& touches, const Event& event) override;
    void reset() override;

private:
    int taps_ = 0;
    int maxTouches_ = 0;
    Point start_;
};

class LongPressGestureRecognizer : public GestureRecognizer {
public:
    using GestureRecognizer::GestureRecognizer;
    double minimumPressDuration = 0.5;
    double allowableMovement = 10;
    int numberOfTouchesRequired = 1;

    bool isContinuous() const override { return true; }
    void touchesBegan(const std::vector<Touch*>& touches, const Event& event) override;
    void touchesMoved(const std::vector<Touch*>& touches, const Event& event) override;
    void touchesEnded(const std::vector<Touch*>& touches, const Event& event) override;

private:
    Point start_;
};

enum SwipeDirection : unsigned {
    SwipeDirectionRight = 1 << 0,
    SwipeDirectionLeft = 1 << 1,
    SwipeDirectionUp = 1 << 2,
    SwipeDirectionDown = 1 << 3,
};

class SwipeGestureRecognizer : public GestureRecognizer {
public:
    using GestureRecognizer::GestureRecognizer;
    unsigned direction = SwipeDirectionRight;
    int numberOfTouchesRequired = 1;
    /// Distance along the direction that makes a swipe, and the longest it may take.
    static constexpr double kMinimumDistance = 30;
    static constexpr double kMaximumDuration = 0.5;

    bool takesDrag(Point movement) const override;
    std::optional<Point> dragMovement() const override;
    void touchesBegan(const std::vector<Touch*>& touches, const Event& event) override;
    void touchesMoved(const std::vector<Touch*>& touches, const Event& event) override;
    void touchesEnded(const std::vector<Touch*>& touches, const Event& event) override;

private:
    bool evaluate(const Event& event, bool ended);
    Point start_;
    double startTime_ = 0;
};

class PanGestureRecognizer : public GestureRecognizer {
public:
    using GestureRecognizer::GestureRecognizer;
    int minimumNumberOfTouches = 1;
    int maximumNumberOfTouches = 1000;
    /// Movement before a pan begins.
    static constexpr double kHysteresis = 10;

    bool isContinuous() const override { return true; }
    bool takesDrag(Point) const override { return true; }
    std::optional<Point> dragMovement() const override { return current_ - start_; }
    /// Movement since the pan began (plus any `setTranslation`), in `view`'s coordinate axes.
    Point translationInView(const View* view) const;
    void setTranslation(Point translation, const View* view);
    /// Points per second in window axes, from the last two moves.
    Point velocityInView(const View* view) const;

    void touchesBegan(const std::vector<Touch*>& touches, const Event& event) override;
    void touchesMoved(const std::vector<Touch*>& touches, const Event& event) override;
    void touchesEnded(const std::vector<Touch*>& touches, const Event& event) override;
    void reset() override;

private:
    Point start_;
    Point offset_;
    Point previous_, current_;
    double previousTime_ = 0, currentTime_ = 0;
};

class PinchGestureRecognizer : public GestureRecognizer {
public:
    using GestureRecognizer::GestureRecognizer;
    bool isContinuous() const override { return true; }
    double scale() const { return scale_; }
    void setScale(double s) { scale_ = s; }
    double velocity() const { return velocity_; }

    void touchesBegan(const std::vector<Touch*>& touches, const Event& event) override;
    void touchesMoved(const std::vector<Touch*>& touches, const Event& event) override;
    void touchesEnded(const std::vector<Touch*>& touches, const Event& event) override;
    void reset() override;

private:
    double spread() const;
    double initialSpread_ = 0;
    double scale_ = 1;
    double velocity_ = 0;
    double lastTime_ = 0;
};

}  // namespace platform::ui
