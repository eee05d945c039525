/*
 * Holds the colours, label text, border and margins of one legend box as plain values; the setters
 * store what they get unchecked, and an item built from the object reads it once, so later changes
 * do not reach that item.
 */
#pragma once

#include <string>

#include "engine/mapview/LegendColor.hpp"

namespace engine {

/// A coloured box with a label in a legend.
class BoxLegendItemConfig {
public:
    const LegendColor& backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(LegendColor v) { backgroundColor_ = v; }
    const LegendColor& titleColor() const { return titleColor_; }
    void setTitleColor(LegendColor v) { titleColor_ = v; }
    const std::string& titleText() const { return titleText_; }
    void setTitleText(std::string v) { titleText_ = std::move(v); }
    const LegendColor& borderColor() const { return borderColor_; }
    void setBorderColor(LegendColor v) { borderColor_ = v; }
    float borderWidth() const { return borderWidth_; }
    void setBorderWidth(float v) { borderWidth_ = v; }
    float marginX() const { return marginX_; }
    void setMarginX(float v) { marginX_ = v; }
    float marginY() const { return marginY_; }
    void setMarginY(float v) { marginY_ = v; }

private:
    LegendColor backgroundColor_ = LegendColor::white();
    LegendColor titleColor_ = LegendColor::black();
    std::string titleText_;
    LegendColor borderColor_ = LegendColor::black();
    float borderWidth_ = 1.0f;
    // Each margin counts on both sides of the text: a marginX of 3 makes the box 6 wider than its
    // label.
    float marginX_ = 0;
    float marginY_ = 0;
};

}  // namespace engine
