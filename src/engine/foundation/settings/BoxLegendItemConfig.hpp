/*
 * Carries the look of one legend box as plain values that the setters store unchecked.
 */
#pragma once

#include <string>

#include "platform/ui/Color.hpp"

namespace engine {

/// A coloured box with a label in a legend.
class BoxLegendItemConfig {
public:
    const platform::ui::Color& backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(platform::ui::Color v) { backgroundColor_ = v; }
    const platform::ui::Color& titleColor() const { return titleColor_; }
    void setTitleColor(platform::ui::Color v) { titleColor_ = v; }
    const std::string& titleText() const { return titleText_; }
    void setTitleText(std::string v) { titleText_ = std::move(v); }
    const platform::ui::Color& borderColor() const { return borderColor_; }
    void setBorderColor(platform::ui::Color v) { borderColor_ = v; }
    float borderWidth() const { return borderWidth_; }
    void setBorderWidth(float v) { borderWidth_ = v; }
    float marginX() const { return marginX_; }
    void setMarginX(float v) { marginX_ = v; }
    float marginY() const { return marginY_; }
    void setMarginY(float v) { marginY_ = v; }

private:
    // The defaults describe a usable box before any setter runs: white with a black title and a
    // black border of width 1, no text and no margins. An element missing from the configuration
    // therefore leaves a visible box instead of uninitialised values.
    platform::ui::Color backgroundColor_ = platform::ui::Color::white();
    platform::ui::Color titleColor_ = platform::ui::Color::black();
    std::string titleText_;
    platform::ui::Color borderColor_ = platform::ui::Color::black();
    float borderWidth_ = 1.0f;
    float marginX_ = 0;
    float marginY_ = 0;
};

}  // namespace engine
