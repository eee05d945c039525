/*
 * Holds one colour-scale line of a legend: its texts per unit system, the scale image with its
 * margins, and the labels along it. The setters file each text under a unit system number. The
 * unit-dependent getters pass the whole map, the text type and the current units to a shared
 * legend helper, which picks the text, so a change of units needs no new reading.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/foundation/settings/LegendUnits.hpp"
#include "engine/foundation/settings/SubScaleItemConfig.hpp"

namespace engine {

/// A colour-scale line with title, subtitle and labels along it; texts are kept per unit
/// system and picked from the current units when the legend is built.
class CustomLineLegendItemConfig {
public:
    const LegendTexts& titleText() const { return titleText_; }
    const LegendTexts& subTitleText() const { return subTitleText_; }
    /// Replaces the title of the unit system; nothing for no text.
    void setTitle(const std::optional<std::string>& text, int unitSystem) {
        // Assignment replaces the text of this unit system and leaves the others alone.
        if (text) titleText_[unitSystem] = *text;
    }
    /// Appends to the subtitle of the unit system; nothing for no text.
    void setSubTitle(const std::optional<std::string>& text, int unitSystem) {
        // The index operator creates an empty text first, so the first piece needs no special
        // case: "in" followed by "/h" gives "in/h".
        if (text) subTitleText_[unitSystem] += *text;
    }
    // Looks up exactly this unit system and ignores the title type, unlike getUnitDependentTitle.
    std::optional<std::string> getTitleForUnitsType(int unitSystem) const { return find(titleText_, unitSystem); }
    std::optional<std::string> getSubTitleForUnitsType(int unitSystem) const { return find(subTitleText_, unitSystem); }
    std::optional<std::string> getUnitDependentTitle(const legend::LegendUnits& units) const {
        return legend::getUnitsDependentStringFromDictionary(titleText_, titleType_, units);
    }
    std::optional<std::string> getUnitDependentSubTitle(const legend::LegendUnits& units) const {
        return legend::getUnitsDependentStringFromDictionary(subTitleText_, subTitleType_, units);
    }

    const std::string& scaleImageName() const { return scaleImageName_; }
    void setScaleImageName(std::string v) { scaleImageName_ = std::move(v); }
    // Hands out the list itself, so whoever reads the configuration can add labels in place.
    std::vector<std::shared_ptr<SubScaleItemConfig>>& subScaleItems() { return subScaleItems_; }
    const std::vector<std::shared_ptr<SubScaleItemConfig>>& subScaleItems() const { return subScaleItems_; }
    int titleType() const { return titleType_; }
    void setTitleType(int v) { titleType_ = v; }
    int subTitleType() const { return subTitleType_; }
    void setSubTitleType(int v) { subTitleType_ = v; }
    float scaleImageMarginX() const { return scaleImageMarginX_; }
    void setScaleImageMarginX(float v) { scaleImageMarginX_ = v; }
    float scaleImageMarginY() const { return scaleImageMarginY_; }
    void setScaleImageMarginY(float v) { scaleImageMarginY_ = v; }

private:
    static std::optional<std::string> find(const LegendTexts& texts, int unitSystem) {
        // Uses find because the index operator would not compile on a const map. The result is a
        // copy, and a missing unit system differs from an empty text.
        auto it = texts.find(unitSystem);
        return it == texts.end() ? std::nullopt : std::optional<std::string>(it->second);
    }

    LegendTexts titleText_;
    LegendTexts subTitleText_;
    std::string scaleImageName_;
    std::vector<std::shared_ptr<SubScaleItemConfig>> subScaleItems_;
    int titleType_ = kLabelText;
    int subTitleType_ = kLabelText;
    float scaleImageMarginX_ = 0;
    float scaleImageMarginY_ = 0;
};

}  // namespace engine
