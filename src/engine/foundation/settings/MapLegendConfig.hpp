/*
 * Holds one map legend as a plain mutable value: its items, background image name, direction and
 * margins. The setters store what they get without checking it. The items are shared pointers, so
 * a copied legend shares its items with the original.
 */
#pragma once

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/foundation/settings/BoxLegendItemConfig.hpp"
#include "engine/foundation/settings/CustomLineLegendItemConfig.hpp"

namespace engine {

/// One legend item: a box or a scale line.
using LegendItemConfig =
    std::variant<std::shared_ptr<BoxLegendItemConfig>, std::shared_ptr<CustomLineLegendItemConfig>>;

/// The legend of a layer, overlay or category as the legends document describes it.
class MapLegendConfig {
public:
    // The order is kept as a plain int, so the setter accepts values other than these two.
    enum : int { kVerticalOrder = 0, kHorizontalOrder = 1 };

    // Gives the list itself, so items can be appended in place.
    std::vector<LegendItemConfig>& legendItems() { return legendItems_; }
    const std::vector<LegendItemConfig>& legendItems() const { return legendItems_; }
    void setLegendItems(std::vector<LegendItemConfig> v) { legendItems_ = std::move(v); }
    const std::string& backgroundImageName() const { return backgroundImageName_; }
    void setBackgroundImageName(std::string v) { backgroundImageName_ = std::move(v); }
    int legendItemsOrder() const { return legendItemsOrder_; }
    void setLegendItemsOrder(int v) { legendItemsOrder_ = v; }
    float marginTop() const { return marginTop_; }
    void setMarginTop(float v) { marginTop_ = v; }
    float marginLeft() const { return marginLeft_; }
    void setMarginLeft(float v) { marginLeft_ = v; }
    float marginRight() const { return marginRight_; }
    void setMarginRight(float v) { marginRight_ = v; }
    float marginBottom() const { return marginBottom_; }
    void setMarginBottom(float v) { marginBottom_ = v; }

private:
    // Check an element's pointer before use: a default-made one is a null box.
    std::vector<LegendItemConfig> legendItems_;
    std::string backgroundImageName_;
    int legendItemsOrder_ = kHorizontalOrder;
    float marginTop_ = 0;
    float marginLeft_ = 0;
    float marginRight_ = 0;
    float marginBottom_ = 0;
};

}  // namespace engine
