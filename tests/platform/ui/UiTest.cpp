/*
 * Resets the run loop after each UI test.
 */
#include "UiTest.hpp"

namespace ui_test {

void UiTest::TearDown() {
    // Comes first, while the base fixture is still up.
    loop().reset();
    MainLoopTest::TearDown();
}

}  // namespace ui_test
