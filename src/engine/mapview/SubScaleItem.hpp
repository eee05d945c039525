/*
 * Declares a view that carries both an image view and a label, filled from a configuration or
 * through the setters. Setting content resizes the view, whereas the position is a mere fraction
 * that the code laying out the scale has to read and turn into a coordinate.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/foundation/images/KZJStationResources.hpp"
#include "engine/foundation/settings/LegendUnits.hpp"
#include "platform/ui/View.hpp"

namespace platform::ui {
// Declarations are enough because this header only handles pointers to these types.
class Image;
class ImageView;
class Label;
}  // namespace platform::ui

namespace engine {

class SubScaleItemConfig;

/// A label or an image placed along a legend's colour scale, at a position from 0 (start)
/// to 1 (end).
class SubScaleItem : public platform::ui::View {
public:
    static std::shared_ptr<SubScaleItem> createSubScaleItem();
    static std::shared_ptr<SubScaleItem> createSubScaleItemWithConfig(const SubScaleItemConfig& config,
                                                                      const legend::LegendUnits& units,
                                                                      const KZJStationResources& resources);

    void setConfiguration(const SubScaleItemConfig& config, const legend::LegendUnits& units,
                          const KZJStationResources& resources);
    float itemPosition() const { return position_; }
    void setItemPosition(float position);
    std::string title() const;
    void setTitle(const std::optional<std::string>& text);
    std::shared_ptr<platform::ui::Image> image() const;
    void setImage(std::shared_ptr<platform::ui::Image> image);

private:
    // Private, so items come from the factories, which put them in a shared pointer and set the
    // resizing mask.
    SubScaleItem();
    std::shared_ptr<platform::ui::ImageView> imageView_;
    std::shared_ptr<platform::ui::Label> titleLabel_;
    // Stays within 0 to 1, as setItemPosition clamps it.
    float position_ = 0;
};

}  // namespace engine
