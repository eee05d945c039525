#pragma once

#include "platform/ui/Geometry.hpp"

namespace platform::ui {

/// The device screen: bounds in points and the scale that turns them into pixels.
/// Defaults to 375 x 667 points at scale 2; tests and the runner may change it before
/// building windows. The size is kept by `platform::Device`, so code below the UI layer
/// (the engine's device checks) sees the same screen.
class Screen {
public:
    static Screen& main();

    Rect bounds() const;
    double scale() const;
    void setBounds(Rect bounds);
    void setScale(double scale);
};

}  // namespace platform::ui
