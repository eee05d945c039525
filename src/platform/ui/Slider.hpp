#pragma once

#include "platform/ui/Color.hpp"
#include "platform/ui/Control.hpp"
#include "platform/ui/Geometry.hpp"

namespace platform::ui {

/// A horizontal track with a thumb that sets a value between a minimum and a maximum.
/// A touch that starts on the thumb drags it; while it moves the control sends value-changed
/// (every move when continuous, else once on release), and touch-up inside or outside when
/// the finger lifts.
class Slider : public Control {
public:
    static constexpr double kThumbSize = 28;

    explicit Slider(Rect frame = {});

    double value() const { return value_; }
    /// Clamped to the limits; sends no event (like the platform).
    void setValue(double value, bool animated = false);
    double minimumValue() const { return minimum_; }
    void setMinimumValue(double v);
    double maximumValue() const { return maximum_; }
    void setMaximumValue(double v);
    bool isContinuous() const { return continuous_; }
    void setContinuous(bool c) { continuous_ = c; }
    Color minimumTrackTintColor() const { return minimumTrackTint_.value_or(tintColor()); }
    void setMinimumTrackTintColor(std::optional<Color> c) { minimumTrackTint_ = c; }
    Color maximumTrackTintColor() const { return maximumTrackTint_; }
    void setMaximumTrackTintColor(const Color& c) { maximumTrackTint_ = c; }

    /// Where the thumb is drawn for the current value, in bounds coordinates.
    Rect thumbRect() const;

    bool beginTracking(const Touch& touch, const Event& event) override;
    bool continueTracking(const Touch& touch, const Event& event) override;
    void endTracking(const Touch& touch, const Event& event) override;
    /// Sideways drags that start on the slider, whether on its thumb or its track.
    bool takesDrag(Point start, Point movement) override;
    void drawRect(_cairo* cr, Rect rect) override;
    Size sizeThatFits(Size size) const override;

private:
    double valueAt(double x) const;

    double value_ = 0;
    double minimum_ = 0;
    double maximum_ = 1;
    bool continuous_ = true;
    bool changedWhileTracking_ = false;
    double grabOffset_ = 0;
    std::optional<Color> minimumTrackTint_;
    Color maximumTrackTint_ = Color::rgb255(183, 183, 183);
};

}  // namespace platform::ui
