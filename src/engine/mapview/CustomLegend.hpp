#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/foundation/images/KZJStationResources.hpp"
#include "engine/foundation/settings/LegendUnits.hpp"
#include "platform/ui/View.hpp"

namespace platform::ui {
class Image;
class ImageView;
class Label;
}  // namespace platform::ui

namespace engine {

class MapLegendConfig;

/// Explains the colours of the active map layer: a background image, an optional title and
/// a row (horizontal: the width shared equally) or a right-aligned column of items with one
/// point between them. Texts follow the units it is built with and its images
/// come from the resources it is built with (its engine's).
class CustomLegend : public platform::ui::View {
public:
    static constexpr const char* kFontName = "Arial-BoldMT";
    static constexpr double kFontSize = 10;

    static std::shared_ptr<CustomLegend> createLegend();
    static std::shared_ptr<CustomLegend> createLegendWithConfig(const MapLegendConfig& config,
                                                                const legend::LegendUnits& units,
                                                                const KZJStationResources& resources);

    void setBackgroundImage(std::shared_ptr<platform::ui::Image> image);
    std::shared_ptr<platform::ui::Image> backgroundImage() const;
    void setTitle(const std::string& text);
    /// `order`: 1 horizontal, 0 vertical.
    void setLegendItemsWithOrder(std::vector<std::shared_ptr<platform::ui::View>> items, int order);
    const std::vector<std::shared_ptr<platform::ui::View>>& legendItems() const { return legendItems_; }
    void setMargins(float top, float left, float right, float bottom);
    platform::ui::Rect placeholderFrame() const;

private:
    CustomLegend();
    std::shared_ptr<platform::ui::ImageView> backgroundImageView_;
    std::shared_ptr<platform::ui::View> legendItemsPlaceholder_;
    std::shared_ptr<platform::ui::Label> titleLabel_;
    std::vector<std::shared_ptr<platform::ui::View>> legendItems_;
    float marginTop_ = 0, marginLeft_ = 0, marginRight_ = 0, marginBottom_ = 0;
};

/// The label look shared by the legend views.
std::shared_ptr<platform::ui::Label> makeLegendLabel(platform::ui::Rect frame);
platform::ui::Size legendTextSize(const platform::ui::Label& label);

}  // namespace engine
