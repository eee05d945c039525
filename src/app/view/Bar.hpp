#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/ui/Color.hpp"
#include "platform/ui/View.hpp"

namespace app {

/// One stripe of an `AnimatedProgressBar`: its view (coloured with the stripe's colour), the
/// length of one sweep, the wait from `start` to its first sweep, and its place in the bar.
class Bar {
public:
    static std::shared_ptr<Bar> barWithView(std::shared_ptr<platform::ui::View> view, const platform::ui::Color& color,
                                            double duration, double delay, std::int32_t barID);

    const std::shared_ptr<platform::ui::View>& view() const { return view_; }
    void setView(std::shared_ptr<platform::ui::View> view) { view_ = std::move(view); }
    const platform::ui::Color& color() const { return color_; }
    void setColor(const platform::ui::Color& color) { color_ = color; }
    double duration() const { return duration_; }
    void setDuration(double duration) { duration_ = duration; }
    double delay() const { return delay_; }
    void setDelay(double delay) { delay_ = delay; }
    std::int32_t barID() const { return barID_; }
    void setBarID(std::int32_t barID) { barID_ = barID; }

    /// "Bar { barID: 0, view:<View [x y w h]>; color:#96262a; duration:0.750000; delay:0.250000 }"
    std::string description() const;

private:
    std::shared_ptr<platform::ui::View> view_;
    platform::ui::Color color_;
    double duration_ = 0;
    double delay_ = 0;
    std::int32_t barID_ = 0;
};

using BarPtr = std::shared_ptr<Bar>;

}  // namespace app
