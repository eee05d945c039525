#include "platform/ui/Screen.hpp"

namespace platform::ui {

Screen& Screen::main() {
    static Screen screen;
    return screen;
}

void Screen::reset() {
    bounds_ = {0, 0, 375, 667};
    scale_ = 2;
}

}  // namespace platform::ui
