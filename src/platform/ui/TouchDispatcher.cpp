/*
 * Turns raw finger points into Touch objects and carries them through one sequence, from the first
 * finger down to the lift or cancel. began picks the hit view and the participating recognizers;
 * deliver then hands each change to the recognizers first and to the view after them. Recognizers
 * answer through requestState, which denies, postpones or grants a recognition, and a grant can
 * fail the rivals and cancel the view's touches. Recognizers that are still undecided stay in
 * participants_ after the lift, so a gesture can span several sequences.
 */
#include "platform/ui/TouchDispatcher.hpp"

#include <algorithm>
#include <cmath>

#include "platform/foundation/RunLoop.hpp"
#include "platform/ui/Control.hpp"
#include "platform/ui/View.hpp"
#include "platform/ui/Window.hpp"

namespace platform::ui {

namespace {

using State = GestureRecognizer::State;

bool isTerminal(State s) {
    return s == State::Ended || s == State::Cancelled || s == State::Failed;
}

double touchNowSeconds() {
    return std::chrono::duration<double>(platform::RunLoop::main().now()).count();
}

}  // namespace

TouchDispatcher::~TouchDispatcher() {
    // Recognizers are shared and can outlive the dispatcher, so their raw back pointer is cleared
    // here.
    for (auto& p : participants_) p->dispatcher_ = nullptr;
}

Event TouchDispatcher::makeEvent(const std::vector<Touch*>& changed, double at) const {
    Event event;
    event.timestamp = at;
    event.changed = changed;
    // The event holds raw pointers into touches_, valid until ended or cancelled clears it.
    for (const auto& t : touches_) event.all.push_back(t.get());
    return event;
}

void TouchDispatcher::gatherParticipants(View* hit) {
    const bool onControl = dynamic_cast<Control*>(hit) != nullptr;
    std::vector<std::shared_ptr<GestureRecognizer>> chain;
    // Walks outwards from the hit view, so inner recognizers come before outer ones in delivery
    // order. A null hit gives an empty chain, which fails all that still wait.
    for (View* v = hit; v; v = v->superview()) {
        for (const auto& r : v->gestureRecognizers()) {
            // A control keeps its own taps: tap recognizers of the views around it stay out.
            if (onControl && v != hit && dynamic_cast<TapGestureRecognizer*>(r.get())) continue;
            if (r->isEnabled()) chain.push_back(r);
        }
    }
    // Recognizers still waiting from the last sequence (a multi-tap) fail when the new
    // touch does not reach them.
    for (auto& old : std::vector<std::shared_ptr<GestureRecognizer>>(participants_)) {
        if (std::find(chain.begin(), chain.end(), old) == chain.end() && !isTerminal(old->state())) {
            old->setState(State::Failed);
        }
    }
    // Finished recognizers must be reset and dropped before the chain is merged; otherwise they
    // would be found below as participants and sit out the new sequence in their terminal state.
    cleanUp();
    for (auto& r : chain) {
        // One that is still waiting from the last sequence keeps its place and its progress, and
        // is not listed twice.
        if (std::find(participants_.begin(), participants_.end(), r) == participants_.end()) {
            r->dispatcher_ = this;
            participants_.push_back(r);
        }
    }
}

void TouchDispatcher::began(const std::vector<Point>& points, std::optional<double> at) {
    if (points.empty()) return;
    const double now = at.value_or(touchNowSeconds());
    const bool newSequence = touches_.empty();
    // Only the first finger of a sequence chooses the view and recognizers. Fingers added later
    // join the same hit view, wherever they land.
    if (newSequence) {
        View* hit = window_.hitTest(points.front());
        hitView_ = hit ? hit->shared_from_this() : nullptr;
        viewCancelled_ = false;
        gatherParticipants(hit);
    }
    int tapCount = 1;
    // Counts quick taps near each other: a lift with count 1, followed in time and within twice
    // the allowed movement, gives 2, then 3. A negative lastTapTime_ means there is no earlier
    // tap. Fingers added to a running sequence get 1.
    if (newSequence && lastTapTime_ >= 0 && now - lastTapTime_ <= TapGestureRecognizer::kTapInterval &&
        std::hypot(points.front().x - lastTapPoint_.x, points.front().y - lastTapPoint_.y) <=
            TapGestureRecognizer::kAllowableMovement * 2) {
        tapCount = lastTapCount_ + 1;
    }
    std::vector<Touch*> changed;
    for (const Point& p : points) {
        auto touch = std::make_unique<Touch>();
        touch->identifier = nextId_++;
        touch->phase = TouchPhase::Began;
        touch->location = touch->previousLocation = touch->startLocation = p;
        touch->timestamp = touch->startTimestamp = now;
        touch->tapCount = tapCount;
        touch->view = hitView_.get();
        touch->window = &window_;
        // The pointer stays valid when touches_ grows, since the vector moves the unique_ptrs and
        // not the touches.
        changed.push_back(touch.get());
        touches_.push_back(std::move(touch));
    }
    deliver(Phase::Began, changed, now);
}

void TouchDispatcher::moved(const std::vector<Point>& points, std::optional<double> at) {
    if (touches_.empty()) return;
    const double now = at.value_or(touchNowSeconds());
    std::vector<Touch*> changed;
    // Points match touches by index, in the order the fingers went down. Surplus points are
    // ignored, and touches without a point stay as they are and out of the changed list.
    for (size_t i = 0; i < touches_.size() && i < points.size(); ++i) {
        Touch& t = *touches_[i];
        t.previousLocation = t.location;
        t.location = points[i];
        t.timestamp = now;
        t.phase = TouchPhase::Moved;
        changed.push_back(&t);
    }
    deliver(Phase::Moved, changed, now);
}

bool TouchDispatcher::hasFingerDown() const {
    return std::any_of(touches_.begin(), touches_.end(), [](const auto& touch) {
        return touch->phase != TouchPhase::Ended && touch->phase != TouchPhase::Cancelled;
    });
}

void TouchDispatcher::ended(std::optional<double> at) {
    if (touches_.empty()) return;
    const double now = at.value_or(touchNowSeconds());
    std::vector<Touch*> changed;
    for (auto& t : touches_) {
        t->phase = TouchPhase::Ended;
        t->timestamp = now;
        changed.push_back(t.get());
    }
    lastTapPoint_ = touches_.front()->location;
    lastTapTime_ = now;
    lastTapCount_ = touches_.front()->tapCount;
    deliver(Phase::Ended, changed, now);
    // The touches must last through the delivery. Emptying them comes before cleanUp, which
    // requestState leaves to this method while touches are held.
    touches_.clear();
    hitView_.reset();
    cleanUp();
}

void TouchDispatcher::cancelled() {
    if (touches_.empty()) return;
    std::vector<Touch*> changed;
    for (auto& t : touches_) {
        t->phase = TouchPhase::Cancelled;
        changed.push_back(t.get());
    }
    deliver(Phase::Cancelled, changed, touchNowSeconds());
    touches_.clear();
    hitView_.reset();
    // Forgets the last tap, so the next touch starts again at tap count 1.
    lastTapTime_ = -1;
    cleanUp();
}

void TouchDispatcher::deliver(Phase phase, const std::vector<Touch*>& changed, double at) {
    const Event event = makeEvent(changed, at);
    // Iterates over a copy, because a handler may recognize, fail others or otherwise change
    // participants_ on the way.
    for (auto& r : std::vector<std::shared_ptr<GestureRecognizer>>(participants_)) {
        // A pending recognizer has already made its decision and gets no more touches while it
        // waits for another to fail.
        if (!r->isEnabled() || isTerminal(r->state()) || r->pendingRecognition_) continue;
        // An earlier handler in this loop may have had this one cleaned up, which clears its
        // dispatcher_.
        if (r->dispatcher_ != this) continue;
        // Its view went away during the gesture (a page released while its content scrolled).
        if (r->detached_) {
            r->state_ = State::Failed;
            continue;
        }
        std::vector<Touch*> accepted;
        for (Touch* t : changed) {
            // The filter is asked per touch and per delivery; without one, each touch is accepted.
            if (!r->shouldReceiveTouch || r->shouldReceiveTouch(*r, *t)) accepted.push_back(t);
        }
        if (accepted.empty()) continue;
        switch (phase) {
            case Phase::Began:
                r->touchesBegan(accepted, event);
                break;
            case Phase::Moved:
                r->touchesMoved(accepted, event);
                break;
            case Phase::Ended:
                r->touchesEnded(accepted, event);
                break;
            case Phase::Cancelled:
                r->touchesCancelled(accepted, event);
                break;
        }
    }
    // Tested after the recognizers ran: if one of them has just recognized and cancelled the
    // view's touches, the view must not also receive this change.
    if (viewCancelled_ || !hitView_) return;
    // Keeps the view alive while its handler runs, even if the handler takes it out of the
    // hierarchy.
    auto view = hitView_;
    switch (phase) {
        case Phase::Began:
            view->touchesBegan(changed, event);
            break;
        case Phase::Moved:
            view->touchesMoved(changed, event);
            break;
        case Phase::Ended:
            view->touchesEnded(changed, event);
            break;
        case Phase::Cancelled:
            view->touchesCancelled(changed, event);
            break;
    }
}

bool TouchDispatcher::mustWait(const GestureRecognizer& recognizer) const {
    for (const auto& weak : recognizer.mustFail_) {
        auto other = weak.lock();
        if (!other) continue;
        bool participating = std::find(participants_.begin(), participants_.end(), other) != participants_.end();
        // Only a participant that is still Possible holds others back. One that has expired, has
        // failed or is not in this sequence does not.
        if (participating && other->state() == State::Possible) return true;
    }
    return false;
}

bool TouchDispatcher::dragTakenBelow(const GestureRecognizer& r) const {
    const auto movement = r.dragMovement();
    if (!movement || !hitView_ || touches_.empty()) return false;
    std::vector<View*> below;
    View* v = hitView_.get();
    // Collects the touched view and its ancestors up to, but not including, the recognizer's own
    // view. For a pan on a page around a list, a touch on a row asks the row and the list.
    for (; v && v != r.view(); v = v->superview()) below.push_back(v);
    // The walk ran off the root, so the recognizer's view is not above the touched one and nothing
    // lies between them.
    if (!v) return false;
    const Point start = touches_.front()->startLocation;
    return std::any_of(below.begin(), below.end(), [&](View* view) { return view->takesDrag(start, *movement); });
}

bool TouchDispatcher::simultaneous(GestureRecognizer& a, GestureRecognizer& b) const {
    // Consent from one side is enough, and an unset callback gives none.
    return (a.shouldRecognizeSimultaneously && a.shouldRecognizeSimultaneously(a, b)) ||
           (b.shouldRecognizeSimultaneously && b.shouldRecognizeSimultaneously(b, a));
}

State TouchDispatcher::requestState(GestureRecognizer& r, State state) {
    // Arbitration applies only on leaving Possible. Later moves, such as Began to Changed or
    // Ended, go straight to the end of the method.
    const bool recognizing = r.state_ == State::Possible && (state == State::Began || state == State::Ended);
    if (recognizing) {
        bool denied = (r.shouldBegin && !r.shouldBegin(r)) || dragTakenBelow(r);
        for (auto& other : participants_) {
            if (other.get() == &r || other->pendingRecognition_) continue;
            State s = other->state();
            if ((s == State::Began || s == State::Changed || s == State::Ended) && !simultaneous(r, *other))
                denied = true;
        }
        if (denied) {
            state = State::Failed;
        } else if (mustWait(r)) {
            // The wanted state is parked and the recognizer stays Possible; failed() asks for it
            // again once nothing blocks it.
            r.pendingRecognition_ = true;
            r.pendingState_ = state;
            return State::Possible;
        } else {
            r.pendingRecognition_ = false;
            // The state is set before the actions run, so they can read it; the rivals are failed
            // only after that.
            r.state_ = state;
            r.fireActions();
            recognized(r);
            // With no touches held, no ended() will follow to clean up, as when a recognition
            // comes through after the lift.
            if (touches_.empty()) cleanUp();
            return state;
        }
    }
    if (state == State::Failed) {
        // Must be Failed before failed() runs, because mustWait would otherwise still count this
        // recognizer as a blocker.
        r.state_ = State::Failed;
        r.pendingRecognition_ = false;
        failed(r);
        if (touches_.empty()) cleanUp();
        return State::Failed;
    }
    r.state_ = state;
    if (state != State::Possible) r.fireActions();
    if (touches_.empty()) cleanUp();
    return state;
}

void TouchDispatcher::recognized(GestureRecognizer& r) {
    for (auto& other : std::vector<std::shared_ptr<GestureRecognizer>>(participants_)) {
        if (other.get() == &r || other->state() != State::Possible) continue;
        bool waitsOnR = std::any_of(other->mustFail_.begin(), other->mustFail_.end(),
                                    [&](const auto& w) { return w.lock().get() == &r; });
        // One that required r to fail loses even if both could run together. Pending ones still
        // read Possible, so they are failed here too.
        if (waitsOnR || !simultaneous(r, *other)) other->setState(State::Failed);
    }
    if (r.cancelsTouchesInView() && !viewCancelled_ && hitView_ && !touches_.empty()) {
        // Set before the call, so the view hears of the cancellation once per sequence.
        viewCancelled_ = true;
        std::vector<Touch*> all;
        for (auto& t : touches_) all.push_back(t.get());
        Event event = makeEvent(all, all.front()->timestamp);
        hitView_->touchesCancelled(all, event);
    }
}

void TouchDispatcher::failed(GestureRecognizer& r) {
    for (auto& other : std::vector<std::shared_ptr<GestureRecognizer>>(participants_)) {
        if (!other->pendingRecognition_) continue;
        bool waitsOnR = std::any_of(other->mustFail_.begin(), other->mustFail_.end(),
                                    [&](const auto& w) { return w.lock().get() == &r; });
        // A single tap that waits for a double tap is released when the double tap fails. One that
        // waits for two others stays pending until neither blocks it.
        if (waitsOnR && !mustWait(*other)) {
            other->pendingRecognition_ = false;
            // Goes through the whole arbitration again, so shouldBegin is asked a second time and
            // a rival that has recognized meanwhile can still deny it.
            requestState(*other, other->pendingState_);
        }
    }
}

void TouchDispatcher::cleanUp() {
    std::vector<std::shared_ptr<GestureRecognizer>> keep;
    for (auto& r : participants_) {
        if (isTerminal(r->state())) {
            r->dispatcher_ = nullptr;
            r->reset();
        } else {
            // Undecided recognizers stay, which lets a multi-tap carry on into the next sequence.
            keep.push_back(r);
        }
    }
    participants_ = std::move(keep);
}

}  // namespace platform::ui
