#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/ui/Button.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/View.hpp"

namespace platform::media {

/// What the embedded controls ask of their player, and what they show of it.
struct MoviePlayerControlsHost {
    std::function<bool()> isPlaying;
    std::function<double()> duration;  // 0 for a live stream
    std::function<double()> position;
    std::function<void()> play;
    std::function<void()> pause;
    std::function<void(double)> seek;
    std::function<void()> toggleFullscreen;
};

/// The embedded controls a movie player draws over its picture with the view toolkit: a bar
/// (the player lays it along the bottom of its view) with play/pause, the elapsed time, a
/// seek bar, the remaining time (the three left out for a live stream) and a full-screen
/// button. The player shows it on a tap of the picture; during playback it hides again
/// `kHideDelay` seconds after it was last shown or used. Main thread only.
class MoviePlayerControls : public ui::View {
public:
    static constexpr double kBarHeight = 44;
    static constexpr double kHideDelay = 3;
    /// How often the times and the seek bar follow the playhead while the bar shows.
    static constexpr double kRefreshInterval = 0.25;

    explicit MoviePlayerControls(MoviePlayerControlsHost host);
    ~MoviePlayerControls() override;
    std::string className() const override { return "MPMovieControls"; }

    /// Shows the bar and, while the player plays, hides it again after `kHideDelay`.
    void show();
    void hide();
    bool isShown() const { return !isHidden(); }
    /// Reads the player again: the play/pause icon, the times and the seek bar.
    void refresh();

    void layoutSubviews() override;

    const std::shared_ptr<ui::Button>& playPauseButton() const { return playPause_; }
    const std::shared_ptr<ui::Button>& fullscreenButton() const { return fullscreen_; }
    const std::shared_ptr<ui::Slider>& seekBar() const { return seekBar_; }
    const std::shared_ptr<ui::Label>& elapsedLabel() const { return elapsed_; }
    const std::shared_ptr<ui::Label>& remainingLabel() const { return remaining_; }

private:
    void scheduleHide();
    void cancelTimers();
    void startRefreshing();

    MoviePlayerControlsHost host_;
    std::shared_ptr<ui::Button> playPause_, fullscreen_;
    std::shared_ptr<ui::Slider> seekBar_;
    std::shared_ptr<ui::Label> elapsed_, remaining_;
    std::uint64_t hideTimer_ = 0;
    std::uint64_t refreshTimer_ = 0;
};

/// "m:ss" (or "h:mm:ss"); a remaining time gets a leading "-".
std::string formatPlaybackTime(double seconds, bool remaining = false);

}  // namespace platform::media
