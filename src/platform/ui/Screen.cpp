/*
 * Reads and writes the screen's size and scale in the current Device and keeps no copy, so each
 * setter passes on the value it does not change.
 */
#include "platform/ui/Screen.hpp"

#include "platform/foundation/Device.hpp"

namespace platform::ui {

Screen& Screen::main() {
    static Screen screen;
    return screen;
}

Rect Screen::bounds() const {
    const auto& device = Device::current();
    return {0, 0, device.screenWidth(), device.screenHeight()};
}

double Screen::scale() const {
    return Device::current().screenScale();
}

void Screen::setBounds(Rect bounds) {
    Device::current().setScreen(bounds.width(), bounds.height(), scale());
}

void Screen::setScale(double scale) {
    auto b = bounds();
    // A zero or negative scale becomes 1.
    Device::current().setScreen(b.width(), b.height(), scale > 0 ? scale : 1);
}

}  // namespace platform::ui
