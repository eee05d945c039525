#pragma once

#include "platform/ui/Geometry.hpp"

namespace platform::ui {

/// The device screen: bounds in points and the scale that turns them into pixels.
/// Defaults to 375 x 667 points at scale 2; tests and the runner may change it before
/// building windows. Main thread only.
class Screen {
public:
    static Screen& main();

    Rect bounds() const { return bounds_; }
    double scale() const { return scale_; }
    void setBounds(Rect bounds) { bounds_ = bounds; }
    void setScale(double scale) { scale_ = scale > 0 ? scale : 1; }
    /// Back to 375 x 667 at scale 2.
    void reset();

private:
    Rect bounds_{0, 0, 375, 667};
    double scale_ = 2;
};

}  // namespace platform::ui
