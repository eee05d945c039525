#pragma once

#include <memory>
#include <optional>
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

class CustomLineLegendItemConfig;
class SubScaleItem;

/// A colour-scale image with its title on the left, an optional subtitle under the title
/// and labels or images placed along the scale, as for radar or temperature.
class CustomLineLegendItem : public platform::ui::View {
public:
    static std::shared_ptr<CustomLineLegendItem> createLegendItem();
    static std::shared_ptr<CustomLineLegendItem> createLegendItemWithConfig(const CustomLineLegendItemConfig& config,
                                                                            const legend::LegendUnits& units,
                                                                            const KZJStationResources& resources);

    void setConfiguration(const CustomLineLegendItemConfig& config, const legend::LegendUnits& units,
                          const KZJStationResources& resources);
    void setTitleText(const std::string& text);
    std::string titleText() const;
    void setSubTitleText(const std::string& text);
    std::string subTitleText() const;
    void setScaleImage(std::shared_ptr<platform::ui::Image> image);
    std::shared_ptr<platform::ui::Image> scaleImage() const;
    void setSubScaleItems(std::vector<std::shared_ptr<SubScaleItem>> items);
    const std::vector<std::shared_ptr<SubScaleItem>>& subScaleItems() const { return subScaleItems_; }
    void updateViewFrame();
    /// Stretches the scale to the new width and places the sub-scale items again.
    void setItemFrame(platform::ui::Rect frame);
    void setScaleImageMargins(float x, float y) { scaleImageMarginX_ = x, scaleImageMarginY_ = y; }
    float scaleImageMarginX() const { return scaleImageMarginX_; }
    float scaleImageMarginY() const { return scaleImageMarginY_; }
    platform::ui::Rect scaleFrame() const;
    platform::ui::Rect titleFrame() const;
    platform::ui::Rect subTitleFrame() const;
    platform::ui::Rect subScalePlaceholderFrame() const;

    /// The least room between two labels under the scale, in points.
    static constexpr double kSubScaleGap = 4;

private:
    CustomLineLegendItem();
    void placeSubScaleItems();
    void separateSubScaleItems(double width);

    std::shared_ptr<platform::ui::ImageView> scaleImageView_;
    std::shared_ptr<platform::ui::Label> titleLabel_;
    std::shared_ptr<platform::ui::View> subScaleViewPlaceholder_;
    std::shared_ptr<platform::ui::Label> subTitleLabel_;
    std::vector<std::shared_ptr<SubScaleItem>> subScaleItems_;
    float scaleImageMarginX_ = 0, scaleImageMarginY_ = 0;
};

}  // namespace engine
