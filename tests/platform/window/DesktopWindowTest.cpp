/*
 * Drives a DesktopWindow through SDL's event queue and checks what reaches the views: taps, wheel
 * and drag scrolling, typed text and a request to close. Apart from the check of the window's
 * flags, each test adds a view to the fixture's window, queues SDL events, then calls pump() or
 * lets the main loop take them. The window is open at 200 by 300 points with scale 2, so pointer
 * positions are given in pixels, twice the points in which the views are laid out.
 */
#include "platform/window/DesktopWindow.hpp"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

#include <gtest/gtest.h>

#include "platform/ui/Button.hpp"
#include "platform/ui/Color.hpp"
#include "platform/ui/Geometry.hpp"
#include "platform/ui/Keyboard.hpp"
#include "platform/ui/ScrollView.hpp"
#include "platform/ui/TextField.hpp"
#include "platform/ui/Window.hpp"
#include "support/MainLoopTest.hpp"

namespace {

using namespace platform::ui;

/// A window driven by SDL's own event queue, on SDL's display-less video driver.
class DesktopWindowTest : public testing_support::MainLoopTest {
protected:
    void SetUp() override {
        MainLoopTest::SetUp();
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        window_ = std::make_shared<Window>(Rect{0, 0, 200, 300});
        window_->makeKeyAndVisible();
        // SDL picks its video driver when its video part starts, so the variable has to be set
        // before open().
        ASSERT_TRUE(desktop_.open("test", {200, 300}, 2).ok());
    }
    // Keyboard::shared() is one object for the whole process, so focus taken by a field in one
    // test would otherwise carry over into the next.
    void TearDown() override {
        Keyboard::shared().dismiss();
        window_.reset();
        MainLoopTest::TearDown();
    }

    // Pointer events arrive in window pixels: twice the points at scale 2.
    void push(Uint32 type, int x, int y) {
        SDL_Event event;
        // SDL_Event is a union; clearing it whole leaves the fields not set below, such as the
        // window ID and timestamp, at zero.
        std::memset(&event, 0, sizeof event);
        event.type = type;
        if (type == SDL_MOUSEMOTION) {
            event.motion.x = x;
            event.motion.y = y;
            // A motion event carries the held buttons as a mask, which makes this move a drag with
            // the left button down.
            event.motion.state = SDL_BUTTON_LMASK;
        } else {
            event.button.button = SDL_BUTTON_LEFT;
            event.button.x = x;
            event.button.y = y;
        }
        SDL_PushEvent(&event);
    }

    std::shared_ptr<Window> window_;
    platform::window::DesktopWindow desktop_;
};

TEST_F(DesktopWindowTest, TheRunLoopDeliversEventsAndDrawsWhatItsWorkChanged) {
    auto button = Button::create(Button::Type::Custom, {20, 40, 100, 44});
    int taps = 0;
    button->addTarget([&](Control&) { ++taps; }, ControlEventTouchUpInside);
    window_->addSubview(button);
    // Pixel (100, 120) is point (50, 60), inside the button, which spans x 20 to 120 and y 40 to
    // 84.
    push(SDL_MOUSEBUTTONDOWN, 2 * 50, 2 * 60);
    push(SDL_MOUSEBUTTONUP, 2 * 50, 2 * 60);
    // No pump() here: the window's own turns of the main loop take the events.
    ASSERT_TRUE(loop().runUntil([&] { return taps == 1; }, platform::seconds(60)));

    // Frames may already have been drawn by now, so only growth of the count shows that the posted
    // colour change was painted.
    const auto drawn = desktop_.framesDrawn();
    loop().post([&] { window_->setBackgroundColor(Color::rgba(1, 0, 0)); });
    EXPECT_TRUE(loop().runUntil([&] { return desktop_.framesDrawn() > drawn; }, platform::seconds(60)));
}

// The frames are copied to the window as they are: the window is never made again for an
// accelerated surface, which would destroy the one its user (or a window manager) was shown.
TEST_F(DesktopWindowTest, TheWindowIsNotRemadeForAnAcceleratedSurface) {
    SDL_Window* window = SDL_GetWindowFromID(desktop_.windowID());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(SDL_GetWindowFlags(window) & SDL_WINDOW_OPENGL, 0u);
}

TEST_F(DesktopWindowTest, AClickTapsTheViewUnderThePointer) {
    auto button = Button::create(Button::Type::Custom, {20, 40, 100, 44});
    int taps = 0;
    button->addTarget([&](Control&) { ++taps; }, ControlEventTouchUpInside);
    window_->addSubview(button);

    push(SDL_MOUSEBUTTONDOWN, 2 * 50, 2 * 60);
    push(SDL_MOUSEBUTTONUP, 2 * 50, 2 * 60);
    desktop_.pump();
    EXPECT_EQ(taps, 1);

    // A press outside the button taps nothing.
    push(SDL_MOUSEBUTTONDOWN, 2 * 150, 2 * 250);
    push(SDL_MOUSEBUTTONUP, 2 * 150, 2 * 250);
    desktop_.pump();
    EXPECT_EQ(taps, 1);
}

TEST_F(DesktopWindowTest, TheWheelAndADragScrollTheViewUnderThePointer) {
    auto scroll = std::make_shared<ScrollView>(Rect{0, 0, 200, 300});
    scroll->setContentSize({200, 2000});
    window_->addSubview(scroll);

    SDL_Event wheel;
    std::memset(&wheel, 0, sizeof wheel);
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = -3;  // three notches towards the user
    // Pixel (200, 300) is point (100, 150), the middle of the scroll view.
    wheel.wheel.mouseX = 200;
    wheel.wheel.mouseY = 300;
    SDL_PushEvent(&wheel);
    desktop_.pump();
    // Three notches give 120 points, so one notch scrolls 40.
    EXPECT_DOUBLE_EQ(scroll->contentOffset().y, 120);

    // Never past the end of the content.
    wheel.wheel.y = -1000;
    // SDL_PushEvent copies the event, so the same struct can be altered and queued again. A
    // thousand notches at 40 points ask for 40000 more, far beyond the 2000 points of content.
    SDL_PushEvent(&wheel);
    desktop_.pump();
    EXPECT_DOUBLE_EQ(scroll->contentOffset().y, scroll->offsetLimits().y() + scroll->offsetLimits().height());

    scroll->setContentOffset({0, 500});
    push(SDL_MOUSEBUTTONDOWN, 200, 400);
    // Eight moves of 20 pixels take the pointer from 400 up to 240, each pumped by itself so that
    // the view gets a gradual drag and not one jump.
    for (int step = 1; step <= 8; ++step) {
        push(SDL_MOUSEMOTION, 200, 400 - step * 20);
        desktop_.pump();
        advance(0.05);
    }
    push(SDL_MOUSEBUTTONUP, 200, 240);
    desktop_.pump();
    // The 160 pixels are 80 points of travel, of which the offset must follow more than 70.
    EXPECT_GT(scroll->contentOffset().y, 500 + 70);
}

TEST_F(DesktopWindowTest, TypedKeysGoToTheInputHoldingTheKeyboardAndClosingAsksToQuit) {
    auto field = std::make_shared<TextField>(Rect{10, 10, 180, 30});
    window_->addSubview(field);
    ASSERT_TRUE(field->becomeFirstResponder());

    SDL_Event text;
    std::memset(&text, 0, sizeof text);
    text.type = SDL_TEXTINPUT;
    std::strcpy(text.text.text, "Rain");
    SDL_PushEvent(&text);
    SDL_Event key;
    std::memset(&key, 0, sizeof key);
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_BACKSPACE;
    SDL_PushEvent(&key);
    // One pump takes both events in the order they were queued, so the backspace removes the last
    // letter of the typed word.
    desktop_.pump();
    EXPECT_EQ(field->text(), "Rai");

    EXPECT_FALSE(desktop_.closeRequested());
    SDL_Event quit;
    std::memset(&quit, 0, sizeof quit);
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    desktop_.pump();
    EXPECT_TRUE(desktop_.closeRequested());
}

}  // namespace
