#pragma once

#include "platform/ui/Color.hpp"
#include "platform/ui/Control.hpp"
#include "platform/ui/Geometry.hpp"

namespace platform::ui {

/// An on/off switch. A tap (touch up inside) flips it and sends value-changed; `setOn`
/// from code sends nothing.
class Switch : public Control {
public:
    static constexpr Size kSize{51, 31};

    /// The platform's switch has a fixed size: only the frame's origin is kept.
    explicit Switch(Rect frame = {});

    bool isOn() const { return on_; }
    void setOn(bool on, bool animated = false);
    Color onTintColor() const { return onTint_; }
    void setOnTintColor(const Color& c) { onTint_ = c; }

    void endTracking(const Touch& touch, const Event& event) override;
    void drawRect(_cairo* cr, Rect rect) override;
    Size sizeThatFits(Size) const override { return kSize; }

private:
    bool on_ = false;
    Color onTint_ = Color::rgb255(76, 217, 100);
};

}  // namespace platform::ui
