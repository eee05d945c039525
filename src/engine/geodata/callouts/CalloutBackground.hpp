#pragma once

#include <array>

#include "platform/ui/View.hpp"

namespace engine {

/// The callout's panel: a rounded rectangle (corner radius 7) filled with the given
/// components and outlined in `outlineColor`.
class CalloutBackground : public platform::ui::View {
public:
    CalloutBackground(platform::ui::Rect frame, std::array<double, 4> rgbaComponents, platform::ui::Color strokeColor);

    const std::array<double, 4>& RGBComponents() const { return components_; }
    const platform::ui::Color& outlineColor() const { return outlineColor_; }
    double outlineSize() const { return outlineSize_; }
    void setOutlineSize(double size) { outlineSize_ = size; }

    void drawRect(_cairo* cr, platform::ui::Rect rect) override;

private:
    std::array<double, 4> components_;
    platform::ui::Color outlineColor_;
    double outlineSize_ = 1.0;
};

}  // namespace engine
