#pragma once

#include <memory>
#include <string>

#include "platform/foundation/Result.hpp"
#include "platform/ui/Geometry.hpp"

namespace platform {
class Timer;
}

namespace platform::window {

/// The app on a desktop: an SDL window of the screen's size and scale that shows the key
/// window live and turns the pointer and keyboard into what a finger and the on-screen
/// keyboard would do. A click is a tap, a drag is a swipe or a scroll with its velocity, the
/// wheel scrolls the view under the pointer, typed text goes to the input that holds the
/// keyboard. Closing the window (or Ctrl+Q) asks the app to quit (`closeRequested`).
/// Lives on the main thread; it polls SDL from a timer on the main run loop.
class DesktopWindow {
public:
    DesktopWindow();
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    /// Opens the window for a screen of `size` points at `scale` and starts showing the key
    /// window. Fails with SDL's reason when there is no display to open it on.
    Result<void> open(const std::string& title, ui::Size size, double scale);
    bool isOpen() const;
    bool closeRequested() const { return closeRequested_; }

    /// One round: SDL's events delivered, then the key window drawn when it may have
    /// changed. The timer calls it; tests call it directly.
    void pump();

    /// Window pixels per screen point (the window is the screen's size in points, drawn at
    /// the screen's scale, so pointer positions divide by this).
    double pixelsPerPoint() const { return scale_; }

private:
    struct Sdl;
    void handleEvents();
    void present();
    ui::Point toPoint(int x, int y) const;

    std::unique_ptr<Sdl> sdl_;
    std::shared_ptr<Timer> timer_;
    ui::Size size_;
    double scale_ = 1;
    bool pressed_ = false;
    bool closeRequested_ = false;
};

}  // namespace platform::window
