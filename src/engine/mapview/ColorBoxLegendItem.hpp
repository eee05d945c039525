#pragma once

#include <memory>
#include <string>

#include "platform/ui/Color.hpp"
#include "platform/ui/View.hpp"

namespace platform::ui {
class Label;
}

namespace engine {

class BoxLegendItemConfig;

/// A coloured box with a centred label, as for traffic speeds.
class ColorBoxLegendItem : public platform::ui::View {
public:
    static std::shared_ptr<ColorBoxLegendItem> createLegendItem();
    static std::shared_ptr<ColorBoxLegendItem> createLegendItemWithConfig(const BoxLegendItemConfig& config);

    /// Sizes the box to the text plus twice the margins.
    void setTitle(const std::string& text);
    std::string title() const;
    void setTitleColor(const platform::ui::Color& color);
    void setBorderWidthAndColor(float width, const platform::ui::Color& color);
    void setMargins(float marginX, float marginY) { marginX_ = marginX, marginY_ = marginY; }

private:
    ColorBoxLegendItem();
    std::shared_ptr<platform::ui::Label> titleLabel_;
    float marginX_ = 0, marginY_ = 0;
};

}  // namespace engine
