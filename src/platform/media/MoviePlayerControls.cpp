/*
 * Draws and runs a movie player's control bar, reaching the player only through the host's
 * callbacks. Taps and seeks call the host, then `show()`, which reveals the bar, has `refresh()`
 * copy the player's state into the widgets and starts two main run loop timers. One repeats
 * `refresh()` while the bar is up; the other hides the bar during playback. A timer id of 0 means
 * that timer is not set, and the starting, hiding and cancelling code relies on this.
 */
#include "platform/media/MoviePlayerControls.hpp"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/foundation/RunLoop.hpp"
#include "platform/ui/Control.hpp"
#include "platform/ui/Font.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Screen.hpp"

namespace platform::media {
namespace {
using ui::Rect;

constexpr double kButtonWidth = 44;
constexpr double kTimeWidth = 52;

// `AlwaysOriginal` keeps the white drawn here instead of letting a tint recolour it. Callers hold
// the result in a static, so each icon is drawn once, at the screen scale of its first use.
std::shared_ptr<ui::Image> glyph(const std::function<void(cairo_t*)>& draw) {
    return ui::Image::draw({22, 22}, ui::Screen::main().scale(),
                           [&](cairo_t* cr) {
                               cairo_set_source_rgb(cr, 1, 1, 1);
                               draw(cr);
                           })
        ->withRenderingMode(ui::ImageRenderingMode::AlwaysOriginal);
}

std::shared_ptr<ui::Image> playGlyph() {
    static const auto image = glyph([](cairo_t* cr) {
        cairo_move_to(cr, 5, 3);
        cairo_line_to(cr, 19, 11);
        cairo_line_to(cr, 5, 19);
        cairo_close_path(cr);
        cairo_fill(cr);
    });
    return image;
}

std::shared_ptr<ui::Image> pauseGlyph() {
    static const auto image = glyph([](cairo_t* cr) {
        cairo_rectangle(cr, 5, 3, 4, 16);
        cairo_rectangle(cr, 13, 3, 4, 16);
        cairo_fill(cr);
    });
    return image;
}

// Four corners pointing outwards.
std::shared_ptr<ui::Image> fullscreenGlyph() {
    static const auto image = glyph([](cairo_t* cr) {
        cairo_set_line_width(cr, 2);
        // Each entry is a corner and the direction of its arms into the picture: {19, 3, -1, 1}
        // runs from (13, 3) to (19, 3) to (19, 9).
        for (const auto& [x, y, dx, dy] :
             {std::array<double, 4>{3, 3, 1, 1}, {19, 3, -1, 1}, {3, 19, 1, -1}, {19, 19, -1, -1}}) {
            cairo_move_to(cr, x + dx * 6, y);
            cairo_line_to(cr, x, y);
            cairo_line_to(cr, x, y + dy * 6);
        }
        cairo_stroke(cr);
    });
    return image;
}

std::shared_ptr<ui::Label> timeLabel(ui::TextAlignment alignment) {
    auto label = std::make_shared<ui::Label>();
    label->setFont(ui::Font::systemFont(12));
    label->setTextColor(ui::Color::white());
    label->setTextAlignment(alignment);
    return label;
}
}  // namespace

// Rounding comes before the choice of form, so 3599.6 becomes 3600 and prints "1:00:00", not
// "60:00". Negative input counts as 0.
std::string formatPlaybackTime(double seconds, bool remaining) {
    const long total = std::lround(std::max(0.0, seconds));
    char text[32];
    if (total >= 3600)
        std::snprintf(text, sizeof text, "%s%ld:%02ld:%02ld", remaining ? "-" : "", total / 3600, total / 60 % 60,
                      total % 60);
    else
        std::snprintf(text, sizeof text, "%s%ld:%02ld", remaining ? "-" : "", total / 60, total % 60);
    return text;
}

// `refresh()` runs at the end, so the host's `isPlaying` and `duration` must be callable by now.
// No timer starts here: they need `weak_from_this()`, which works only once a shared pointer owns
// the bar.
MoviePlayerControls::MoviePlayerControls(MoviePlayerControlsHost host) : host_(std::move(host)) {
    setBackgroundColor(ui::Color::rgba(0, 0, 0, 0.6));
    playPause_ = ui::Button::create();
    // `show()` comes after the play or pause call because it reads `isPlaying` to decide whether
    // to start the hide countdown.
    playPause_->addTarget(
        [this](ui::Control&) {
            if (host_.isPlaying())
                host_.pause();
            else
                host_.play();
            refresh();
            show();
        },
        ui::ControlEventTouchUpInside);
    fullscreen_ = ui::Button::create();
    fullscreen_->setImage(fullscreenGlyph());
    fullscreen_->addTarget(
        [this](ui::Control&) {
            host_.toggleFullscreen();
            show();
        },
        ui::ControlEventTouchUpInside);
    seekBar_ = std::make_shared<ui::Slider>();
    seekBar_->setContinuous(false);
    seekBar_->setMinimumTrackTintColor(ui::Color::white());
    seekBar_->setMaximumTrackTintColor(ui::Color::rgba(1, 1, 1, 0.35));
    seekBar_->addTarget(
        [this](ui::Control&) {
            host_.seek(seekBar_->value());
            refresh();
            show();
        },
        ui::ControlEventValueChanged);
    // The alignments push both texts towards the seek bar between them.
    elapsed_ = timeLabel(ui::TextAlignment::Right);
    remaining_ = timeLabel(ui::TextAlignment::Left);
    for (const auto& view :
         std::initializer_list<std::shared_ptr<ui::View>>{playPause_, elapsed_, seekBar_, remaining_, fullscreen_})
        addSubview(view);
    setHidden(true);
    refresh();
}

MoviePlayerControls::~MoviePlayerControls() {
    cancelTimers();
}

void MoviePlayerControls::layoutSubviews() {
    const double w = bounds().width(), h = bounds().height();
    playPause_->setFrame({0, 0, kButtonWidth, h});
    fullscreen_->setFrame({w - kButtonWidth, 0, kButtonWidth, h});
    const double middle = w - 2 * kButtonWidth;
    elapsed_->setFrame({kButtonWidth, 0, kTimeWidth, h});
    remaining_->setFrame({w - kButtonWidth - kTimeWidth, 0, kTimeWidth, h});
    // At a width of 320 the bar starts at 104 and is 232 - 104 - 16 = 112 wide, ending at 216, 8
    // short of the remaining time at 224. Below 208 the width stays 0 instead of going negative.
    seekBar_->setFrame({kButtonWidth + kTimeWidth + 8, 0, std::max(0.0, middle - 2 * kTimeWidth - 16), h});
}

void MoviePlayerControls::refresh() {
    playPause_->setImage(host_.isPlaying() ? pauseGlyph() : playGlyph());
    const double duration = host_.duration();
    const bool live = duration <= 0;
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{elapsed_, seekBar_, remaining_})
        view->setHidden(live);
    if (live) return;
    // The early return guarantees a positive duration, which `std::clamp` needs for its bounds to
    // be in order.
    const double position = std::clamp(host_.position(), 0.0, duration);
    elapsed_->setText(formatPlaybackTime(position));
    remaining_->setText(formatPlaybackTime(duration - position, true));
    // During a drag the thumb belongs to the user; without this check the repeating refresh would
    // pull it back to the playhead.
    if (!seekBar_->isTracking()) {
        seekBar_->setMaximumValue(duration);
        seekBar_->setValue(position);
    }
}

void MoviePlayerControls::show() {
    setHidden(false);
    refresh();
    startRefreshing();
    scheduleHide();
}

void MoviePlayerControls::hide() {
    setHidden(true);
    cancelTimers();
}

// Each call drops the previous countdown, so repeated use of the bar keeps postponing the hide.
void MoviePlayerControls::scheduleHide() {
    if (hideTimer_) RunLoop::main().cancel(hideTimer_);
    hideTimer_ = 0;
    // A paused player keeps its controls until it plays again.
    if (!host_.isPlaying()) return;
    // A weak pointer, so that a pending timer doesn't keep the bar alive.
    std::weak_ptr<View> weak = weak_from_this();
    hideTimer_ = RunLoop::main().schedule(seconds(kHideDelay), Duration::zero(), [weak] {
        auto self = std::static_pointer_cast<MoviePlayerControls>(weak.lock());
        if (!self) return;
        // This timer has fired, so its id is forgotten before `scheduleHide()` could try to cancel
        // it. A drag in progress earns another full delay; a paused player gets no new timer and
        // the bar stays.
        self->hideTimer_ = 0;
        if (self->seekBar_->isTracking() || !self->host_.isPlaying())
            self->scheduleHide();
        else
            self->hide();
    });
}

void MoviePlayerControls::startRefreshing() {
    // `show()` may run while the bar is already up; a second timer would overwrite the first one's
    // id, leaving that one impossible to cancel.
    if (refreshTimer_) return;
    std::weak_ptr<View> weak = weak_from_this();
    refreshTimer_ = RunLoop::main().schedule(seconds(kRefreshInterval), seconds(kRefreshInterval), [weak] {
        if (auto self = std::static_pointer_cast<MoviePlayerControls>(weak.lock())) self->refresh();
    });
}

void MoviePlayerControls::cancelTimers() {
    // Looping over pointers lets the ids themselves be zeroed, so a second call, such as the
    // destructor's after `hide()`, does nothing.
    for (auto* timer : {&hideTimer_, &refreshTimer_}) {
        if (*timer) RunLoop::main().cancel(*timer);
        *timer = 0;
    }
}

}  // namespace platform::media
