#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "app/view/Bar.hpp"
#include "platform/ui/Color.hpp"
#include "platform/ui/View.hpp"

namespace app {

/// An indeterminate progress bar: 2n stripes (two per colour) that each sweep across the
/// whole bar from the start position in `speed` seconds, wait as long again, and sweep
/// again, the newest sweep always on top. Runs on the main run loop's clock.
class AnimatedProgressBar : public platform::ui::View {
public:
    enum Direction : std::int32_t { kDirectionLeft = 0, kDirectionRight = 1, kDirectionCenter = 2 };

    /// A built bar, or none when fewer than 2 colours are given or `speed` is not above 0.
    /// With `autoStart` the bar starts sweeping at once.
    static std::shared_ptr<AnimatedProgressBar> animatedProgressBarWithFrame(platform::ui::Rect frame,
                                                                             std::vector<platform::ui::Color> colors,
                                                                             double speed, std::int32_t direction,
                                                                             bool autoStart);

    /// Use `animatedProgressBarWithFrame`; public only for `std::make_shared`.
    AnimatedProgressBar(platform::ui::Rect frame, std::vector<platform::ui::Color> colors, double speed,
                        std::int32_t direction, bool autoStart);

    const std::vector<platform::ui::Color>& colors() const { return colors_; }
    double speed() const { return speed_; }
    std::int32_t animationDirection() const { return direction_; }
    bool autoStart() const { return autoStart_; }
    const std::vector<BarPtr>& colorBars() const { return colorBars_; }
    bool isRunning() const { return running_; }
    double startX() const { return startX_; }

    /// Schedules every stripe's first sweep after its delay; nothing when already running.
    void start();
    /// No sweep schedules another from now on; sweeps in flight or already scheduled still run once.
    void stop();
    /// One sweep of `bar`: collapse to the start position, move on top, grow over the whole bar.
    void animateBar(const BarPtr& bar);

private:
    void buildStripes();
    std::weak_ptr<AnimatedProgressBar> weakSelf();

    std::vector<platform::ui::Color> colors_;
    double speed_;
    std::int32_t direction_;
    bool autoStart_;
    std::vector<BarPtr> colorBars_;
    bool running_ = false;
    double startX_ = 0;
};

}  // namespace app
