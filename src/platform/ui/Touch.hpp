#pragma once

#include <vector>

#include "platform/ui/Geometry.hpp"

namespace platform::ui {

class View;
class Window;

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

/// One finger of a synthesized touch sequence. Locations are kept in window coordinates.
struct Touch {
    int identifier = 0;
    TouchPhase phase = TouchPhase::Began;
    Point location;          ///< window coordinates
    Point previousLocation;  ///< window coordinates
    Point startLocation;     ///< where the finger went down, window coordinates
    double timestamp = 0;    ///< seconds on the main run loop's clock
    double startTimestamp = 0;
    int tapCount = 1;
    View* view = nullptr;  ///< the hit-tested view the touch began in
    Window* window = nullptr;

    Point locationInView(const View* view) const;
    Point previousLocationInView(const View* view) const;
};

/// The touches of one delivery: those that changed, and all that are down.
struct Event {
    double timestamp = 0;
    std::vector<Touch*> changed;
    std::vector<Touch*> all;
};

}  // namespace platform::ui
