#include "platform/window/DesktopWindow.hpp"

#include <SDL.h>
#include <cairo.h>

#include <algorithm>

#include "platform/foundation/Log.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/ui/Application.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Keyboard.hpp"
#include "platform/ui/ScrollView.hpp"
#include "platform/ui/Window.hpp"

// Last: Xlib's macros (None, Status, Bool…) must not reach our headers.
#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace platform::window {

namespace {

/// The shortest time between two frames: often enough that a drag follows the pointer and an
/// animation looks smooth.
constexpr auto kFrameInterval = std::chrono::duration_cast<Duration>(std::chrono::duration<double>(1.0 / 60));
/// Points the content moves for one notch of the wheel.
constexpr double kWheelStep = 40;

ui::ScrollView* scrollViewAt(ui::Window& window, ui::Point point) {
    for (auto* view = window.hitTest(point); view; view = view->superview()) {
        auto* scroll = dynamic_cast<ui::ScrollView*>(view);
        if (scroll && scroll->isScrollEnabled()) return scroll;
    }
    return nullptr;
}

void scrollBy(ui::ScrollView& scroll, double dx, double dy) {
    const ui::Rect limits = scroll.offsetLimits();
    const ui::Point now = scroll.contentOffset();
    scroll.setContentOffset({std::clamp(now.x + dx, limits.x(), limits.x() + limits.width()),
                             std::clamp(now.y + dy, limits.y(), limits.y() + limits.height())});
}

}  // namespace

struct DesktopWindow::Sdl {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;

    ~Sdl() {
        if (texture) SDL_DestroyTexture(texture);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

DesktopWindow::DesktopWindow() = default;

DesktopWindow::~DesktopWindow() {
    stopWatching();
}

Result<void> DesktopWindow::open(const std::string& title, ui::Size size, double scale) {
    // The frames are drawn by cairo and only copied to the window. Left to itself, SDL would
    // back the software renderer's surface with an OpenGL texture and, to get one, destroy the
    // window it had just made and make another: the window would flash, and anything that found
    // the first one (a test's click, a window manager) would be left holding a dead window.
    // An SDL_FRAMEBUFFER_ACCELERATION set in the environment still wins.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // A window is asked for to be seen: without a display SDL would go on to its offscreen
    // driver, and the run would carry on with a window nobody can see. An SDL_VIDEODRIVER set
    // in the environment (the tests' offscreen one) still wins.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,wayland");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return Error{"platform.window", 1, std::string("No display to open a window on: ") + SDL_GetError()};
    auto sdl = std::make_unique<Sdl>();
    const int width = static_cast<int>(size.width * scale);
    const int height = static_cast<int>(size.height * scale);
    sdl->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, 0);
    if (sdl->window) sdl->renderer = SDL_CreateRenderer(sdl->window, -1, SDL_RENDERER_SOFTWARE);
    if (sdl->renderer)
        sdl->texture =
            SDL_CreateTexture(sdl->renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (!sdl->texture) return Error{"platform.window", 2, std::string("Cannot open a window: ") + SDL_GetError()};
    sdl_ = std::move(sdl);
    size_ = size;
    scale_ = scale;
    closeRequested_ = false;
    SDL_StartTextInput();
    present();
    startWatching();
    return {};
}

std::uint32_t DesktopWindow::windowID() const {
    return sdl_ && sdl_->window ? SDL_GetWindowID(sdl_->window) : 0;
}

void DesktopWindow::startWatching() {
    auto& loop = RunLoop::main();
    // On X11 the loop sleeps on the display connection and wakes for input; other video
    // drivers give no descriptor, so their events are fetched once a frame.
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    const bool x11 = SDL_GetWindowWMInfo(sdl_->window, &info) && info.subsystem == SDL_SYSWM_X11;
    if (x11) {
        x11Display_ = info.info.x11.display;
        displaySource_ = loop.addFileDescriptor(ConnectionNumber(info.info.x11.display), POLLIN, [this](short) {
            ++displayWakes_;
            handleEvents();
        });
    }
    frameSource_ = loop.addSlice([this, x11]() -> std::optional<Duration> { return frameSlice(x11); });
}

void DesktopWindow::stopWatching() {
    auto& loop = RunLoop::main();
    if (displaySource_) loop.removeSource(*displaySource_);
    if (frameSource_) loop.removeSource(*frameSource_);
    displaySource_.reset();
    frameSource_.reset();
    x11Display_ = nullptr;
}

std::optional<Duration> DesktopWindow::frameSlice(bool sleepsOnDisplay) {
    if (!sdl_) return std::nullopt;
    const std::optional<Duration> idle = sleepsOnDisplay ? std::nullopt : std::optional<Duration>(kFrameInterval);
    // Xlib may have read events off the connection during a drawing round trip; those wake
    // nothing, so every turn takes what is queued.
    handleEvents();
    // Turns woken by the display alone leave the picture as it was; anything else the loop
    // ran may have changed it.
    const auto work = RunLoop::main().workCount();
    if (inputSinceFrame_ || work - seenWork_ > displayWakes_) framePending_ = true;
    seenWork_ = work;
    displayWakes_ = 0;
    if (!framePending_) return settle(idle);
    const auto now = std::chrono::steady_clock::now();
    const auto untilFrame = std::chrono::duration_cast<Duration>(lastFrame_ + kFrameInterval - now);
    if (untilFrame > Duration::zero()) return settle(untilFrame);
    present();
    lastFrame_ = now;
    framePending_ = false;
    inputSinceFrame_ = false;
    return settle(idle);
}

std::optional<Duration> DesktopWindow::settle(std::optional<Duration> wait) const {
    // Drawing waits for the X server's replies, and Xlib queues the events that arrive
    // meanwhile off the connection: the descriptor then stays quiet while they wait, so the
    // loop must not sleep on it.
    if (x11Display_ && XEventsQueued(static_cast<Display*>(x11Display_), QueuedAlready) > 0) return Duration::zero();
    return wait;
}

bool DesktopWindow::isOpen() const {
    return sdl_ != nullptr;
}

void DesktopWindow::pump() {
    if (!sdl_) return;
    handleEvents();
    present();
}

ui::Point DesktopWindow::toPoint(int x, int y) const {
    return {x / scale_, y / scale_};
}

void DesktopWindow::handleEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        inputSinceFrame_ = true;
        auto* window = ui::Window::keyWindow();
        switch (event.type) {
            case SDL_QUIT:
                closeRequested_ = true;
                break;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_CLOSE) closeRequested_ = true;
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (window && event.button.button == SDL_BUTTON_LEFT) {
                    pressed_ = true;
                    window->touchesDown({toPoint(event.button.x, event.button.y)});
                }
                break;
            case SDL_MOUSEMOTION:
                if (window && pressed_) window->touchesMove({toPoint(event.motion.x, event.motion.y)});
                break;
            case SDL_MOUSEBUTTONUP:
                if (window && pressed_ && event.button.button == SDL_BUTTON_LEFT) {
                    pressed_ = false;
                    window->touchesUp();
                }
                break;
            case SDL_MOUSEWHEEL: {
                if (!window) break;
                // The wheel turned towards the user moves the content up, as a drag upwards would.
                if (auto* scroll = scrollViewAt(*window, toPoint(event.wheel.mouseX, event.wheel.mouseY)))
                    scrollBy(*scroll, -event.wheel.x * kWheelStep, -event.wheel.y * kWheelStep);
                break;
            }
            case SDL_TEXTINPUT:
                ui::Keyboard::shared().typeText(event.text.text);
                break;
            case SDL_KEYDOWN:
                // Ctrl+Q closes the window where no window manager offers a close button.
                if (event.key.keysym.sym == SDLK_q && (event.key.keysym.mod & KMOD_CTRL)) closeRequested_ = true;
                // Ctrl+R turns the device, where the screen on top allows it.
                if (event.key.keysym.sym == SDLK_r && (event.key.keysym.mod & KMOD_CTRL)) {
                    auto& application = ui::Application::shared();
                    const bool portrait = application.interfaceOrientation() == ui::InterfaceOrientation::Portrait;
                    application.rotateToInterfaceOrientation(portrait ? ui::InterfaceOrientation::LandscapeLeft
                                                                      : ui::InterfaceOrientation::Portrait);
                }
                if (event.key.keysym.sym == SDLK_BACKSPACE) ui::Keyboard::shared().deleteBackward();
                if (event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER)
                    ui::Keyboard::shared().pressReturn();
                if (event.key.keysym.sym == SDLK_ESCAPE) ui::Keyboard::shared().dismiss();
                if (event.key.keysym.sym == SDLK_TAB) {
                    if (auto* key = ui::Window::keyWindow()) key->focusNextTextInput();
                }
                break;
            default:
                break;
        }
    }
}

void DesktopWindow::present() {
    auto* window = ui::Window::keyWindow();
    if (!window) return;
    auto image = window->renderImage();
    if (!image || !image->surface()) return;
    cairo_surface_t* surface = image->surface();
    cairo_surface_flush(surface);
    int width = 0;
    int height = 0;
    SDL_QueryTexture(sdl_->texture, nullptr, nullptr, &width, &height);
    // The screen may have been resized or rescaled: the texture follows the picture, and the
    // renderer stretches it over the window.
    if (width != image->pixelWidth() || height != image->pixelHeight()) {
        SDL_DestroyTexture(sdl_->texture);
        sdl_->texture = SDL_CreateTexture(sdl_->renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                          image->pixelWidth(), image->pixelHeight());
        if (!sdl_->texture) return;
        // A turned screen turns the window with it.
        int windowWidth = 0;
        int windowHeight = 0;
        SDL_GetWindowSize(sdl_->window, &windowWidth, &windowHeight);
        if ((windowWidth > windowHeight) != (image->pixelWidth() > image->pixelHeight()))
            SDL_SetWindowSize(sdl_->window, windowHeight, windowWidth);
    }
    SDL_UpdateTexture(sdl_->texture, nullptr, cairo_image_surface_get_data(surface),
                      cairo_image_surface_get_stride(surface));
    SDL_RenderClear(sdl_->renderer);
    SDL_RenderCopy(sdl_->renderer, sdl_->texture, nullptr, nullptr);
    SDL_RenderPresent(sdl_->renderer);
    ++framesDrawn_;
}

}  // namespace platform::window
