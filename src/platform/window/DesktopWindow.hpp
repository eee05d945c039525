#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Result.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/ui/Geometry.hpp"

namespace platform::window {

/// The app on a desktop: an SDL window of the screen's size and scale that shows the key
/// window live and turns the pointer and keyboard into what a finger and the on-screen
/// keyboard would do. A click is a tap, a drag is a swipe or a scroll with its velocity, the
/// wheel scrolls the view under the pointer, typed text goes to the input that holds the
/// keyboard. Closing the window (or Ctrl+Q) asks the app to quit (`closeRequested`).
/// Lives on the main thread. On X11 the main run loop sleeps on the display connection, so an
/// idle window costs nothing; a frame is drawn at most 60 times a second, and only after the
/// loop ran something that may have changed the screen.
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

    /// One round: SDL's events delivered, then the key window drawn. Tests call it directly;
    /// the run loop works through the display descriptor and a frame slice instead.
    void pump();

    /// Window pixels per screen point (the window is the screen's size in points, drawn at
    /// the screen's scale, so pointer positions divide by this).
    double pixelsPerPoint() const { return scale_; }
    /// How many frames the window has shown.
    std::uint64_t framesDrawn() const { return framesDrawn_; }
    /// SDL's id of the window (0 when it is not open).
    std::uint32_t windowID() const;

private:
    struct Sdl;
    void handleEvents();
    void present();
    void startWatching();
    void stopWatching();
    std::optional<Duration> frameSlice(bool sleepsOnDisplay);
    std::optional<Duration> settle(std::optional<Duration> wait) const;
    ui::Point toPoint(int x, int y) const;

    std::unique_ptr<Sdl> sdl_;
    std::optional<SourceId> displaySource_, frameSource_;
    std::chrono::steady_clock::time_point lastFrame_{};
    std::uint64_t seenWork_ = 0;
    std::uint64_t displayWakes_ = 0;
    // The X display (an opaque Xlib pointer) when SDL runs on X11, else null.
    void* x11Display_ = nullptr;
    bool framePending_ = true;
    bool inputSinceFrame_ = false;
    std::uint64_t framesDrawn_ = 0;
    ui::Size size_;
    double scale_ = 1;
    bool pressed_ = false;
    bool closeRequested_ = false;
};

}  // namespace platform::window
