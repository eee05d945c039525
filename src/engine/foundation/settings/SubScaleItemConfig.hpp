/*
 * Keeps one label's texts by unit system, together with its image name, title type and position. A
 * title is read either by exact unit system or through the shared legend helper, which also weighs
 * in the title type.
 */
#pragma once

#include <optional>
#include <string>

#include "engine/foundation/settings/LegendUnits.hpp"

namespace engine {

/// One label (or image) along a legend's scale line.
class SubScaleItemConfig {
public:
    const LegendTexts& titleText() const { return titleText_; }
    void setTitle(const std::optional<std::string>& text, int unitSystem) {
        // A missing text leaves the earlier title for this unit system in place, while a present
        // but empty one overwrites it.
        if (text) titleText_[unitSystem] = *text;
    }
    std::optional<std::string> getTitleForUnitsType(int unitSystem) const {
        // Looking up with find keeps a query from adding an empty entry, as operator[] would.
        auto it = titleText_.find(unitSystem);
        return it == titleText_.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    std::optional<std::string> getUnitDependentTitle(const legend::LegendUnits& units) const {
        return legend::getUnitsDependentStringFromDictionary(titleText_, titleType_, units);
    }
    const std::string& imageName() const { return imageName_; }
    void setImageName(std::string v) { imageName_ = std::move(v); }
    int titleType() const { return titleType_; }
    void setTitleType(int v) { titleType_ = v; }
    float itemPosition() const { return itemPosition_; }
    void setItemPosition(float v) { itemPosition_ = v; }

private:
    LegendTexts titleText_;
    std::string imageName_;
    int titleType_ = kLabelText;
    float itemPosition_ = 0;
};

}  // namespace engine
