#include "engine/foundation/settings/KZJLegendsSettings.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "engine/foundation/localization/KZJLocaleHandler.hpp"
#include "engine/foundation/localization/KZJLocalization.hpp"
#include "engine/foundation/settings/ConfigText.hpp"
#include "engine/foundation/settings/SubScaleItemConfig.hpp"
#include "engine/foundation/util/KZJConstants.hpp"
#include "platform/foundation/Log.hpp"
#include "platform/ui/Color.hpp"
#include "platform/xml/XmlParser.hpp"

namespace engine {

namespace {

bool isUnitTextKey(std::string_view name) {
    return name == "Text" || name == "MetricUnit" || name == "ImperialUnit" || name == "MarineUnit";
}

std::string legendLocaleOf(const platform::xml::XmlAttributes& attributes) {
    return std::string(attributes.value(gAttributeLocale).value_or(""));
}

// Colour components 0 to 255 in the attributes "red", "green" and "blue"; a missing one
// reads 0.
platform::ui::Color colorFromAttributes(const platform::xml::XmlAttributes& attributes) {
    auto component = [&](std::string_view name) {
        return config_text::doubleValue(attributes.value(name).value_or("")) / 255.0;
    };
    return {component("red"), component("green"), component("blue"), 1.0};
}

// Whether the whole text (white space around it aside) reads as a decimal number.
bool isNumber(const std::string& text) {
    const char* begin = text.c_str();
    while (std::isspace(static_cast<unsigned char>(*begin))) ++begin;
    if (*begin == '\0') return false;
    char* end = nullptr;
    const double value = std::strtod(begin, &end);
    if (end == begin || !std::isfinite(value)) return false;
    while (std::isspace(static_cast<unsigned char>(*end))) ++end;
    return *end == '\0';
}

bool hasLetter(const std::string& text) {
    return std::any_of(text.begin(), text.end(), [](unsigned char c) { return std::isalpha(c) || c >= 0x80; });
}

}  // namespace

void KZJLegendsSettings::resetReadingState() {
    if (localeCollectionOpen_) localeStrings_.clearLocaleStrings();
    localeCollectionOpen_ = false;
    inLegendsConfigTag_ = inLayerLegendTag_ = inBoxLegendItemTag_ = false;
    inCustomLineLegendItemTag_ = inSubScaleItemTag_ = inTitleTag_ = inSubTitleTag_ = false;
    currentNodeName_.clear();
    tempMapLegendConfig_.reset();
    tempBoxLegendItemConfig_.reset();
    tempCustomLineLegendItemConfig_.reset();
    tempSubScalelItemConfig_.reset();
}

std::shared_ptr<MapLegendConfig> KZJLegendsSettings::legendConfigForKey(const std::string& id) const {
    auto it = legendsDict_.find(id);
    return it == legendsDict_.end() ? nullptr : it->second;
}

template <class Set>
void KZJLegendsSettings::moveUnitTexts(Set set) {
    static const std::pair<const char*, int> keys[] = {{"Text", kLegendNoUnits},
                                                       {"MetricUnit", kLegendMetric},
                                                       {"MarineUnit", kLegendMarine},
                                                       {"ImperialUnit", kLegendImperial}};
    for (const auto& [key, unitSystem] : keys) {
        auto text = localeStrings_.getLocaleStringForKey(key, true);
        if (!text) continue;
        if (!localeStrings_.isStringLocalizedForKey(key) && !isNumber(*text) && hasLetter(*text))
            text = KZJLocalization::localizedString(*text);
        set(*text, unitSystem);
        localeStrings_.removeLocaleStringsForKey(key, true);
    }
}

void KZJLegendsSettings::setTitlesOrSubTitlesForItem(CustomLineLegendItemConfig& item, bool setTitles) {
    moveUnitTexts([&](const std::string& text, int unitSystem) {
        if (setTitles)
            item.setTitle(text, unitSystem);
        else
            item.setSubTitle(text, unitSystem);
    });
}

void KZJLegendsSettings::setTitlesOrSubTitlesForItem(SubScaleItemConfig& item) {
    moveUnitTexts([&](const std::string& text, int unitSystem) { item.setTitle(text, unitSystem); });
}

void KZJLegendsSettings::startLegend(const platform::xml::XmlAttributes& attributes) {
    tempMapLegendConfig_ = std::make_shared<MapLegendConfig>();
    inLayerLegendTag_ = true;
    if (auto id = attributes.value("id"))
        legendsDict_[std::string(*id)] = tempMapLegendConfig_;
    else
        platform::log("WARNING: a LayerLegend without an id is skipped");
    if (localeCollectionOpen_) localeStrings_.clearLocaleStrings();
    localeStrings_.allocLocaleStrings();
    localeCollectionOpen_ = true;
}

void KZJLegendsSettings::endLegend() {
    if (localeCollectionOpen_) localeStrings_.clearLocaleStrings();
    localeCollectionOpen_ = false;
    inLayerLegendTag_ = false;
    tempMapLegendConfig_.reset();
}

void KZJLegendsSettings::didStartElement(platform::xml::XmlParser&, std::string_view name,
                                         const platform::xml::XmlAttributes& attributes) {
    if (name == "LegendsConfig") {
        inLegendsConfigTag_ = true;
        legendsDict_.clear();
    }
    if (!inLegendsConfigTag_) return;
    currentNodeName_ = name;

    if (name == "LayerLegend") {
        startLegend(attributes);
    } else if (inLayerLegendTag_ && name == "BoxLegendItem") {
        tempBoxLegendItemConfig_ = std::make_shared<BoxLegendItemConfig>();
        inBoxLegendItemTag_ = true;
    } else if (inBoxLegendItemTag_ && (name == "TitleColor" || name == "BackgroundColor")) {
        if (name == "TitleColor")
            tempBoxLegendItemConfig_->setTitleColor(colorFromAttributes(attributes));
        else
            tempBoxLegendItemConfig_->setBackgroundColor(colorFromAttributes(attributes));
    } else if (inLayerLegendTag_ && name == "CustomLineLegendItem") {
        tempCustomLineLegendItemConfig_ = std::make_shared<CustomLineLegendItemConfig>();
        inCustomLineLegendItemTag_ = true;
    } else if (inCustomLineLegendItemTag_) {
        const auto type = legend::legendItemLabelTypeFromString(std::string(attributes.value("type").value_or("")));
        if (name == "SubScaleItem") {
            tempSubScalelItemConfig_ = std::make_shared<SubScaleItemConfig>();
            tempSubScalelItemConfig_->setTitleType(type);
            inSubScaleItemTag_ = true;
        } else if (name == "Title") {
            tempCustomLineLegendItemConfig_->setTitleType(type);
            inTitleTag_ = true;
        } else if (name == "SubTitle") {
            tempCustomLineLegendItemConfig_->setSubTitleType(type);
            inSubTitleTag_ = true;
        }
    }

    if (!localeCollectionOpen_) return;
    if (inBoxLegendItemTag_ && name == "Title")
        localeStrings_.setLocale(legendLocaleOf(attributes), "Title");
    else if (inCustomLineLegendItemTag_ && isUnitTextKey(name))
        localeStrings_.setLocale(legendLocaleOf(attributes), std::string(name));
}

void KZJLegendsSettings::foundCharacters(platform::xml::XmlParser&, std::string_view text) {
    if (!inLegendsConfigTag_ || !inLayerLegendTag_ || !tempMapLegendConfig_) return;
    const std::string_view node = currentNodeName_;
    auto& legend = *tempMapLegendConfig_;

    if (node == "BackgroundImageName") {
        legend.setBackgroundImageName(std::string(text));
    } else if (node == "LegendItemsOrder") {
        if (text == "HorizontalOrder")
            legend.setLegendItemsOrder(MapLegendConfig::kHorizontalOrder);
        else if (text == "VerticalOrder")
            legend.setLegendItemsOrder(MapLegendConfig::kVerticalOrder);
    } else if (node == "MarginTop") {
        legend.setMarginTop(static_cast<float>(config_text::intValue(text)));
    } else if (node == "MarginLeft") {
        legend.setMarginLeft(static_cast<float>(config_text::intValue(text)));
    } else if (node == "MarginRight") {
        legend.setMarginRight(static_cast<float>(config_text::intValue(text)));
    } else if (node == "MarginBottom") {
        legend.setMarginBottom(static_cast<float>(config_text::intValue(text)));
    } else if (inBoxLegendItemTag_ && (node == "MarginX" || node == "MarginY")) {
        const auto margin = static_cast<float>(config_text::intValue(text));
        if (node == "MarginX")
            tempBoxLegendItemConfig_->setMarginX(margin);
        else
            tempBoxLegendItemConfig_->setMarginY(margin);
    } else if (inCustomLineLegendItemTag_) {
        auto& line = *tempCustomLineLegendItemConfig_;
        if (node == "ScaleImageName")
            line.setScaleImageName(std::string(text));
        else if (node == "ScaleImageMarginX")
            line.setScaleImageMarginX(config_text::floatValue(text));
        else if (node == "ScaleImageMarginY")
            line.setScaleImageMarginY(config_text::floatValue(text));
        else if (inSubScaleItemTag_ && node == "Position")
            tempSubScalelItemConfig_->setItemPosition(config_text::floatValue(text));
        else if (inSubScaleItemTag_ && node == "ImageName")
            tempSubScalelItemConfig_->setImageName(std::string(text));
    }

    if (!localeCollectionOpen_) return;
    if (inBoxLegendItemTag_ && node == "Title")
        localeStrings_.addLocaleString(std::string(text), "Title");
    else if (inCustomLineLegendItemTag_ && isUnitTextKey(node))
        localeStrings_.addLocaleString(std::string(text), std::string(node));
}

void KZJLegendsSettings::didEndElement(platform::xml::XmlParser&, std::string_view name) {
    if (!inLegendsConfigTag_) return;
    currentNodeName_.clear();
    if (name == "LegendsConfig") {
        inLegendsConfigTag_ = false;
        if (inLayerLegendTag_) endLegend();
        return;
    }
    if (!inLayerLegendTag_) return;

    if (name == "LayerLegend") {
        endLegend();
    } else if (name == "BoxLegendItem" && inBoxLegendItemTag_) {
        auto title = localeStrings_.getLocaleStringForKey("Title", true);
        if (title) {
            if (!localeStrings_.isStringLocalizedForKey("Title")) title = KZJLocalization::localizedString(*title);
            localeStrings_.removeLocaleStringsForKey("Title", true);
        } else {
            title = localeStrings_.getLocaleStringForKey("Title", false);  // "???", logged
        }
        tempBoxLegendItemConfig_->setTitleText(title.value_or("???"));
        tempMapLegendConfig_->legendItems().emplace_back(tempBoxLegendItemConfig_);
        tempBoxLegendItemConfig_.reset();
        inBoxLegendItemTag_ = false;
    } else if (name == "SubScaleItem" && inSubScaleItemTag_) {
        setTitlesOrSubTitlesForItem(*tempSubScalelItemConfig_);
        tempCustomLineLegendItemConfig_->subScaleItems().push_back(tempSubScalelItemConfig_);
        tempSubScalelItemConfig_.reset();
        inSubScaleItemTag_ = false;
    } else if (name == "Title" && inTitleTag_) {
        setTitlesOrSubTitlesForItem(*tempCustomLineLegendItemConfig_, true);
        inTitleTag_ = false;
    } else if (name == "SubTitle" && inSubTitleTag_) {
        setTitlesOrSubTitlesForItem(*tempCustomLineLegendItemConfig_, false);
        inSubTitleTag_ = false;
    } else if (name == "CustomLineLegendItem" && inCustomLineLegendItemTag_) {
        tempMapLegendConfig_->legendItems().emplace_back(tempCustomLineLegendItemConfig_);
        tempCustomLineLegendItemConfig_.reset();
        inCustomLineLegendItemTag_ = inSubScaleItemTag_ = inTitleTag_ = inSubTitleTag_ = false;
    }
}

}  // namespace engine
