#pragma once

#include <optional>

#include <memory>
#include <vector>

#include "platform/ui/GestureRecognizer.hpp"
#include "platform/ui/Touch.hpp"

namespace platform::ui {

class View;
class Window;

/// Delivers a window's synthesized touch sequences: the first finger's hit-tested view gets
/// the touches (passing them up to its superviews), and the recognizers of that view and
/// its ancestors see them first. Arbitrates between recognizers: a drag that a view under the
/// finger takes (`View::takesDrag`) is kept from the pans and swipes of the views around it,
/// whatever they allow; require-to-fail; exclusive recognition unless both allow simultaneous
/// recognition; and cancelling the view's touches.
class TouchDispatcher {
public:
    explicit TouchDispatcher(Window& window) : window_(window) {}
    ~TouchDispatcher();

    /// `at` is when the event happened, in seconds on the main loop's clock (default: now). A
    /// device stamps its events when they happen, not when a busy loop gets to them, so a
    /// swipe delivered late is still as quick as the finger was.
    void began(const std::vector<Point>& points, std::optional<double> at = std::nullopt);
    void moved(const std::vector<Point>& points, std::optional<double> at = std::nullopt);
    void ended(std::optional<double> at = std::nullopt);
    void cancelled();
    bool hasTouchesDown() const { return !touches_.empty(); }
    /// Whether a finger still touches: once its lift is being delivered (a button's action
    /// runs), it has lifted.
    bool hasFingerDown() const;

    /// A recognizer asks to move to `state`; answers the state it really takes.
    GestureRecognizer::State requestState(GestureRecognizer& recognizer, GestureRecognizer::State state);

private:
    enum class Phase { Began, Moved, Ended, Cancelled };
    void deliver(Phase phase, const std::vector<Touch*>& changed, double at);
    void gatherParticipants(View* hit);
    bool mustWait(const GestureRecognizer& recognizer) const;
    /// Whether the drag `recognizer` would make a gesture of is taken by a view between the
    /// touched view and the recognizer's own view.
    bool dragTakenBelow(const GestureRecognizer& recognizer) const;
    bool simultaneous(GestureRecognizer& a, GestureRecognizer& b) const;
    void recognized(GestureRecognizer& recognizer);
    void failed(GestureRecognizer& recognizer);
    void cleanUp();
    Event makeEvent(const std::vector<Touch*>& changed, double at) const;

    Window& window_;
    std::vector<std::unique_ptr<Touch>> touches_;
    std::shared_ptr<View> hitView_;
    std::vector<std::shared_ptr<GestureRecognizer>> participants_;
    bool viewCancelled_ = false;
    int nextId_ = 1;
    Point lastTapPoint_;
    double lastTapTime_ = -1;
    int lastTapCount_ = 0;
};

}  // namespace platform::ui
