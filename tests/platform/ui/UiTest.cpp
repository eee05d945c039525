#include "UiTest.hpp"

#include "platform/ui/Animation.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/NavigationBar.hpp"
#include "platform/ui/Screen.hpp"
#include "platform/ui/Window.hpp"

namespace ui_test {

using namespace platform::ui;

void UiTest::SetUp() {
    MainLoopTest::SetUp();
    Screen::main().reset();
    StatusBar::shared().reset();
    NavigationBar::appearance() = {};
    Image::clearNamedCache();
    View::setAnimationsEnabled(true);
}

void UiTest::TearDown() {
    loop().reset();
    MainLoopTest::TearDown();
}

}  // namespace ui_test
