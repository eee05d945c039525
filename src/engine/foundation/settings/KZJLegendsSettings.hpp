#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/foundation/localization/KZJLocaleHandler.hpp"
#include "engine/foundation/settings/MapLegendConfig.hpp"
#include "engine/foundation/settings/XMLParsableObject.hpp"

namespace platform::xml {
class XmlAttributes;
}

namespace engine {

class SubScaleItemConfig;

/// The "LegendsConfig" section: one legend configuration per legend id, read from the
/// legends document. Layers and overlays take their legend from here by id while their own
/// documents are read. Nothing of it is kept in the user defaults.
class KZJLegendsSettings : public XMLParsableObject {
public:
    static bool canProcessTag(std::string_view name) { return name == "LegendsConfig"; }
    bool isProcessingXML() const override { return inLegendsConfigTag_; }
    void loadFromDefaults(platform::UserDefaults&) override {}
    void saveToDefaults(platform::UserDefaults&) override {}
    void resetReadingState() override;

    /// The legend read under that id, or null.
    std::shared_ptr<MapLegendConfig> legendConfigForKey(const std::string& id) const;
    const std::map<std::string, std::shared_ptr<MapLegendConfig>>& legendsDict() const { return legendsDict_; }

    void didStartElement(platform::xml::XmlParser& parser, std::string_view name,
                         const platform::xml::XmlAttributes& attributes) override;
    void foundCharacters(platform::xml::XmlParser& parser, std::string_view text) override;
    void didEndElement(platform::xml::XmlParser& parser, std::string_view name) override;

    /// Moves the collected "Text", "MetricUnit", "MarineUnit" and "ImperialUnit" texts into
    /// the titles (or subtitles) of a scale line, per unit system, and removes them from the
    /// collection. A text without a real locale that is no number and holds a letter is a
    /// key of the localized strings; "-40", "150+" and "7-15" stay as they are.
    void setTitlesOrSubTitlesForItem(CustomLineLegendItemConfig& item, bool setTitles);
    /// The same for the labels of a sub-scale item.
    void setTitlesOrSubTitlesForItem(SubScaleItemConfig& item);

private:
    /// Hands each unit system's collected text, localized when it needs to be, to `set`.
    template <class Set>
    void moveUnitTexts(Set set);
    void startLegend(const platform::xml::XmlAttributes& attributes);
    void endLegend();

    std::map<std::string, std::shared_ptr<MapLegendConfig>> legendsDict_;
    bool inLegendsConfigTag_ = false;
    std::string currentNodeName_;
    std::shared_ptr<MapLegendConfig> tempMapLegendConfig_;
    std::shared_ptr<BoxLegendItemConfig> tempBoxLegendItemConfig_;
    std::shared_ptr<CustomLineLegendItemConfig> tempCustomLineLegendItemConfig_;
    std::shared_ptr<SubScaleItemConfig> tempSubScalelItemConfig_;
    bool inLayerLegendTag_ = false;
    bool inBoxLegendItemTag_ = false;
    bool inCustomLineLegendItemTag_ = false;
    bool inSubScaleItemTag_ = false;
    bool inTitleTag_ = false;
    bool inSubTitleTag_ = false;
    bool localeCollectionOpen_ = false;
    /// The language versions of the texts of the element being read.
    KZJLocaleHandler localeStrings_;
};

}  // namespace engine
