/*
 * Turns streams of touches into gesture states for tap, long press, swipe, pan and pinch. A
 * delivery first goes to the base class, which refreshes the recognizer's own copies of the
 * touches; the subclass then compares their centroid or spread with values stored when the fingers
 * landed and asks for a new state through setState. With a dispatcher attached the request is
 * handed to it, otherwise the state changes at once and the actions run. Timers cover the cases
 * where nothing arrives, such as a held finger or a missing second tap. Between gestures reset
 * must run, since touches and tap counts otherwise carry over.
 */
#include "platform/ui/GestureRecognizer.hpp"

#include <algorithm>
#include <cmath>

#include "platform/ui/TouchDispatcher.hpp"
#include "platform/ui/View.hpp"

namespace platform::ui {

namespace {

using State = GestureRecognizer::State;

// Mean position of the touches. An empty list skips the division and gives the default point.
Point centroid(const std::vector<Touch>& touches) {
    Point c;
    for (const auto& t : touches) c = c + t.location;
    if (!touches.empty()) c = {c.x / touches.size(), c.y / touches.size()};
    return c;
}

double distance(Point a, Point b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

/// The one direction a movement goes, by its larger component.
unsigned swipeDirectionOf(Point movement) {
    // Ties count as horizontal, so (5, 5) is right, and zero movement comes out as left because x
    // is not above 0. Positive y is down.
    if (std::abs(movement.x) >= std::abs(movement.y)) return movement.x > 0 ? SwipeDirectionRight : SwipeDirectionLeft;
    return movement.y > 0 ? SwipeDirectionDown : SwipeDirectionUp;
}

}  // namespace

GestureRecognizer::~GestureRecognizer() {
    // The run loop would otherwise keep an entry for a recognizer that is gone; its task holds
    // just a weak reference and would do nothing.
    cancelTimer();
}

void GestureRecognizer::setEnabled(bool enabled) {
    enabled_ = enabled;
    // Only a gesture under way needs ending here; a recognizer that is still Possible keeps its
    // state. The flag is already cleared when the cancel actions run.
    if (!enabled && (state_ == State::Began || state_ == State::Changed)) setState(State::Cancelled);
}

void GestureRecognizer::requireGestureRecognizerToFail(const std::shared_ptr<GestureRecognizer>& other) {
    // Waiting for itself could not resolve, so self is ignored along with null. The list holds
    // weak references and does not keep the other recognizer alive.
    if (other && other.get() != this) mustFail_.push_back(other);
}

Point GestureRecognizer::locationInView(const View* view) const {
    // Once reset has cleared the touches, the last known centroid still answers, so code that asks
    // late gets the place of the gesture.
    Point windowPoint = touches_.empty() ? lastLocation_ : centroid(touches_);
    return view ? view->convertPointFrom(windowPoint, nullptr) : windowPoint;
}

Point GestureRecognizer::locationOfTouch(size_t index, const View* view) const {
    // An index past the end falls back to the centroid instead of failing.
    if (index >= touches_.size()) return locationInView(view);
    return view ? view->convertPointFrom(touches_[index].location, nullptr) : touches_[index].location;
}

// Merges a delivery into the recognizer's own copies, matched by identifier. Known touches are
// overwritten; unknown ones are appended only when `add` is set, so a move or lift of a finger
// that was not seen landing is ignored. Lifted touches stay in the list until reset, which lets
// the end handlers still read their positions.
void GestureRecognizer::trackTouches(const std::vector<Touch*>& touches, bool add) {
    for (Touch* t : touches) {
        auto it = std::find_if(touches_.begin(), touches_.end(),
                               [&](const Touch& own) { return own.identifier == t->identifier; });
        if (it != touches_.end()) {
            *it = *t;
        } else if (add) {
            touches_.push_back(*t);
        }
    }
    // Kept apart from the list, because reset empties the list but leaves this point.
    if (!touches_.empty()) lastLocation_ = centroid(touches_);
}

void GestureRecognizer::touchesBegan(const std::vector<Touch*>& touches, const Event&) {
    trackTouches(touches, true);
}

void GestureRecognizer::touchesMoved(const std::vector<Touch*>& touches, const Event&) {
    trackTouches(touches, false);
}

void GestureRecognizer::touchesEnded(const std::vector<Touch*>& touches, const Event&) {
    trackTouches(touches, false);
}

void GestureRecognizer::touchesCancelled(const std::vector<Touch*>& touches, const Event&) {
    trackTouches(touches, false);
    // A gesture that has begun reports its cancellation to the actions; one still Possible fails
    // without running them. Ended, Cancelled and Failed are left as they are.
    if (state_ == State::Began || state_ == State::Changed) {
        setState(State::Cancelled);
    } else if (state_ == State::Possible) {
        setState(State::Failed);
    }
}

void GestureRecognizer::reset() {
    cancelTimer();
    // Assigned directly instead of through setState, so going back to Possible neither asks the
    // dispatcher nor runs actions.
    state_ = State::Possible;
    pendingRecognition_ = false;
    touches_.clear();
}

// Every transition asked for by the subclasses passes here. With a dispatcher the call is a
// request, so a caller must read state() afterwards instead of assuming the new value. Without
// one, Began, Changed, Ended and Cancelled run the actions, and asking for Changed again runs them
// again.
void GestureRecognizer::setState(State state) {
    if (dispatcher_) {
        dispatcher_->requestState(*this, state);
        return;
    }
    state_ = state;
    if (state != State::Possible && state != State::Failed) fireActions();
}

void GestureRecognizer::fireActions() {
    if (detached_) return;
    // An action may drop the last outside reference to this recognizer; this one keeps it alive
    // until the loop is done. It requires the recognizer to be owned by a shared_ptr.
    auto keep = shared_from_this();
    // Iterates over a copy, so an action may add or remove targets without invalidating the loop;
    // such changes count from the next firing.
    for (auto& action : std::vector<Action>(actions_)) action(*this);
}

void GestureRecognizer::scheduleTimer(double seconds, std::function<void()> task) {
    // There is one timer per recognizer, so scheduling replaces whatever was pending.
    cancelTimer();
    std::weak_ptr<GestureRecognizer> weak = weak_from_this();
    timer_ = platform::RunLoop::main().schedule(platform::seconds(seconds), platform::Duration::zero(),
                                                [weak, task = std::move(task)] {
                                                    // The lock keeps the recognizer alive while the task
                                                    // runs, which is why tasks may capture a plain
                                                    // `this`.
                                                    if (auto self = weak.lock()) {
                                                        // Cleared before the task, so that a timer scheduled
                                                        // by the task keeps its id and a finished one is not
                                                        // cancelled.
                                                        self->timer_ = 0;
                                                        task();
                                                    }
                                                });
}

void GestureRecognizer::cancelTimer() {
    if (timer_) platform::RunLoop::main().cancel(timer_);
    timer_ = 0;
}

// Tap ---------------------------------------------------------------------------------------

void TapGestureRecognizer::touchesBegan(const std::vector<Touch*>& touches, const Event& event) {
    GestureRecognizer::touchesBegan(touches, event);
    // A new finger arrived in time, so the timeout between taps no longer applies.
    cancelTimer();
    // Fingers of the first tap may land one after another. With one at (0, 0) and the next at
    // (100, 0) the centroid jumps to (50, 0); without a new start point that jump would exceed the
    // slack of 10 on the next move.
    if (taps_ == 0 || trackedTouches().size() == touches.size()) start_ = centroid(trackedTouches());
    maxTouches_ = std::max(maxTouches_, static_cast<int>(event.all.size()));
    if (maxTouches_ > numberOfTouchesRequired) setState(State::Failed);
}

void TapGestureRecognizer::touchesMoved(const std::vector<Touch*>& touches, const Event& event) {
    GestureRecognizer::touchesMoved(touches, event);
    if (distance(centroid(trackedTouches()), start_) > kAllowableMovement) setState(State::Failed);
}

void TapGestureRecognizer::touchesEnded(const std::vector<Touch*>& touches, const Event& event) {
    GestureRecognizer::touchesEnded(touches, event);
    if (state() != State::Possible) return;
    // Every finger is lifted in one delivery by the synthesized sequences.
    if (maxTouches_ != numberOfTouchesRequired) {
        setState(State::Failed);
        return;
    }
    ++taps_;
    // The finger count belongs to one tap; the next tap counts afresh while taps_ goes on.
    maxTouches_ = 0;
    if (taps_ >= numberOfTapsRequired) {
        setState(State::Ended);
        return;
    }
    // For a double tap, the first lift gives taps_ = 1 and starts this wait of 0.35 s. A second
    // landing cancels it and the second lift reaches 2 and ends the gesture; otherwise the
    // recognizer fails here, which releases others waiting for that failure.
    scheduleTimer(kTapInterval, [this] {
        if (state() == State::Possible) setState(State::Failed);
    });
}

void TapGestureRecognizer::reset() {
    GestureRecognizer::reset();
    taps_ = 0;
    maxTouches_ = 0;
}

// Long press --------------------------------------------------------------------------------

void LongPressGestureRecognizer::touchesBegan(const std::vector<Touch*>& touches, const Event& event) {
    GestureRecognizer::touchesBegan(touches, event);
    // An extra finger spoils a press that has not begun, but does not disturb one already under
    // way.
    if (static_cast<int>(event.all.size()) > numberOfTouchesRequired) {
        if (state() == State::Possible) setState(State::Failed);
        return;
    }
    start_ = centroid(trackedTouches());
    // The clock starts when the last required finger lands, not the first.
    if (static_cast<int>(event.all.size()) == numberOfTouchesRequired) {
        scheduleTimer(minimumPressDuration, [this] {
            // The state is checked again because the press may have failed, for example by moving
            // too far, while the timer was still pending.
            if (state() == State::Possible) setState(State::Began);
        });
    }
}

void LongPressGestureRecognizer::touchesMoved(const std::vector<Touch*>& touches, const Event& event) {
    GestureRecognizer::touchesMoved(touches, event);
    if (state() == State::Possible) {
        // The movement limit applies only while waiting. After the press has begun the finger may
        // travel freely, and each move is reported as Changed.
        if (distance(centroid(trackedTouches()), start_) > allowableMovement) setState(State::Failed);
    } else if (state() == State::Began || state() == State::Changed) {
        setState(State::Changed);
    }
}

void LongPressGestureRecognizer::touchesEnded(const std::vector<Touch*>& touches, const Event& event) {
    GestureRecognizer::touchesEnded(touches, event);
    // Without this, a finger lifted early could still begin a press when the time runs out.
    cancelTimer();
    if (state() == State::Began || state() == State::Changed) {
        setState(State::Ended);
    } else if (state() == State::Possible) {
        setState(State::Failed);
    }
}

// Swipe -------------------------------------------------------------------------------------

void SwipeGestureRecognizer::touchesBegan(const std::vector<Touch*>& touches, const Event& event) {
    GestureRecognizer::touchesBegan(touches, event);
    // Each landing restarts both distance and time, so a swipe with several fingers is measured
    // from the last one down.
    start_ = centroid(trackedTouches());
    startTime_ = event.timestamp;
    if (static_cast<int>(event.all.size()) > numberOfTouchesRequired) setState(State::Failed);
}

bool SwipeGestureRecognizer::takesDrag(Point movement) const {
    // `direction` is a bit mask. Right and left together are 3; a movement of (-5, 2) goes left,
    // which is 2, and 3 & 2 is not zero, so the drag is taken.
    return (direction & swipeDirectionOf(movement)) != 0;
}

std::optional<Point> SwipeGestureRecognizer::dragMovement() const {
    return centroid(trackedTouches()) - start_;
}

// Judges the movement so far and returns true once it has asked for a final state; false leaves
// the swipe open for further moves. `ended` marks the lift, after which an undecided swipe fails.
bool SwipeGestureRecognizer::evaluate(const Event& event, bool ended) {
    const Point now = centroid(trackedTouches());
    const double dx = now.x - start_.x, dy = now.y - start_.y;
    const bool horizontal = std::abs(dx) >= std::abs(dy);
    const unsigned moved = swipeDirectionOf({dx, dy});
    const double along = horizontal ? std::abs(dx) : std::abs(dy);
    const double across = horizontal ? std::abs(dy) : std::abs(dx);
    // Time is tested before distance, so a slow movement fails even if it is long enough.
    if (event.timestamp - startTime_ > kMaximumDuration) {
        setState(State::Failed);
        return true;
    }
    if (along >= kMinimumDistance) {
        // The sideways part may be at most half the main part. A movement of (32, 12) passes since
        // 12 <= 16, while (32, 20) fails. The decision falls the first time 30 is reached, with no
        // second chance for a wrong direction.
        if ((direction & moved) && across <= along / 2 &&
            static_cast<int>(trackedTouches().size()) == numberOfTouchesRequired) {
            setState(State::Ended);
        } else {
            setState(State::Failed);
        }
        return true;
    }
    if (ended) setState(State::Failed);
    return ended;
}

void SwipeGestureRecognizer::touchesMoved(const std::vector<Touch*>& touches, const Event& event) {
    GestureRecognizer::touchesMoved(touches, event);
    if (state() == State::Possible) evaluate(event, false);
}

void SwipeGestureRecognizer::touchesEnded(const std::vector<Touch*>& touches, const Event& event) {
    GestureRecognizer::touchesEnded(touches, event);
    if (state() == State::Possible) evaluate(event, true);
}

// Pan ---------------------------------------------------------------------------------------

void PanGestureRecognizer::touchesBegan(const std::vector<Touch*>& touches, const Event& event) {
    GestureRecognizer::touchesBegan(touches, event);
    // All three points start equal and both times too, so the velocity is zero until a move
    // arrives.
    start_ = previous_ = current_ = centroid(trackedTouches());
    previousTime_ = currentTime_ = event.timestamp;
    if (static_cast<int>(event.all.size()) > maximumNumberOfTouches && state() == State::Possible)
        setState(State::Failed);
}

void PanGestureRecognizer::touchesMoved(const std::vector<Touch*>& touches, const Event& event) {
    GestureRecognizer::touchesMoved(touches, event);
    // The old position and time must be saved before they are overwritten, since velocityInView
    // works from this pair.
    previous_ = current_;
    previousTime_ = currentTime_;
    current_ = centroid(trackedTouches());
    currentTime_ = event.timestamp;
    const int count = static_cast<int>(trackedTouches().size());
    if (state() == State::Possible) {
        // A move from (0, 0) to (6, 8) is a distance of 10 and just begins the pan. The start
        // point stays put, so the first translation reported already includes those 10 points.
        if (count >= minimumNumberOfTouches && count <= maximumNumberOfTouches &&
            distance(current_, start_) >= kHysteresis) {
            setState(State::Began);
        }
    } else if (state() == State::Began || state() == State::Changed) {
        setState(State::Changed);
    }
}

void PanGestureRecognizer::touchesEnded(const std::vector<Touch*>& touches, const Event& event) {
    // The lift leaves current_ and its time alone, so velocityInView still gives the speed of the
    // last move when the Ended actions run.
    GestureRecognizer::touchesEnded(touches, event);
    if (state() == State::Began || state() == State::Changed) {
        setState(State::Ended);
    } else if (state() == State::Possible) {
        setState(State::Failed);
    }
}

Point PanGestureRecognizer::translationInView(const View* view) const {
    Point t{current_.x - start_.x + offset_.x, current_.y - start_.y + offset_.y};
    if (!view) return t;
    // A translation is a vector, but the view converts points. Subtracting the converted origin
    // removes the view's position: for a view at (100, 50), (20, 0) becomes (-80, -50) minus
    // (-100, -50), again (20, 0).
    Point origin = view->convertPointFrom({0, 0}, nullptr);
    Point moved = view->convertPointFrom(t, nullptr);
    return {moved.x - origin.x, moved.y - origin.y};
}

void PanGestureRecognizer::setTranslation(Point translation, const View* view) {
    Point t = translation;
    if (view) {
        Point origin = view->convertPointTo({0, 0}, nullptr);
        Point moved = view->convertPointTo(translation, nullptr);
        t = {moved.x - origin.x, moved.y - origin.y};
    }
    // Measuring restarts here with the given offset, stored in window axes. After a translation of
    // 30 is set to zero, a further move of 5 reads as 5, which lets an action consume movement
    // step by step.
    start_ = current_;
    offset_ = t;
}

Point PanGestureRecognizer::velocityInView(const View*) const {
    double dt = currentTime_ - previousTime_;
    // No move yet, or two with the same timestamp: zero instead of a division by zero.
    if (dt <= 0) return {};
    return {(current_.x - previous_.x) / dt, (current_.y - previous_.y) / dt};
}

void PanGestureRecognizer::reset() {
    GestureRecognizer::reset();
    // The offset would otherwise leak into the next pan; the points and times are set again when a
    // finger lands.
    offset_ = {};
}

// Pinch -------------------------------------------------------------------------------------

double PinchGestureRecognizer::spread() const {
    const auto& t = trackedTouches();
    // Only the first two tracked fingers are measured; with fewer there is no spread.
    if (t.size() < 2) return 0;
    return distance(t[0].location, t[1].location);
}

void PinchGestureRecognizer::touchesBegan(const std::vector<Touch*>& touches, const Event& event) {
    GestureRecognizer::touchesBegan(touches, event);
    if (trackedTouches().size() >= 2) initialSpread_ = spread();
    lastTime_ = event.timestamp;
}

void PinchGestureRecognizer::touchesMoved(const std::vector<Touch*>& touches, const Event& event) {
    GestureRecognizer::touchesMoved(touches, event);
    // Two fingers landing on the same spot give a spread of 0, which cannot serve as divisor.
    if (trackedTouches().size() < 2 || initialSpread_ <= 0) return;
    double newScale = spread() / initialSpread_;
    double dt = event.timestamp - lastTime_;
    // Change of scale per unit of time, so it must be computed before scale_ takes the new value.
    velocity_ = dt > 0 ? (newScale - scale_) / dt : 0;
    lastTime_ = event.timestamp;
    scale_ = newScale;
    if (state() == State::Possible) {
        // Changes up to 5 percent are ignored. From a spread of 100, 110 gives 1.1 and begins the
        // pinch, as does 94 with 0.94.
        if (std::abs(scale_ - 1) > 0.05) setState(State::Began);
    } else if (state() == State::Began || state() == State::Changed) {
        setState(State::Changed);
    }
}

void PinchGestureRecognizer::touchesEnded(const std::vector<Touch*>& touches, const Event& event) {
    GestureRecognizer::touchesEnded(touches, event);
    if (state() == State::Began || state() == State::Changed) {
        setState(State::Ended);
    } else if (state() == State::Possible) {
        setState(State::Failed);
    }
}

void PinchGestureRecognizer::reset() {
    GestureRecognizer::reset();
    initialSpread_ = 0;
    // 1 is the neutral scale, against which the next pinch's first change is measured.
    scale_ = 1;
    velocity_ = 0;
}

}  // namespace platform::ui
