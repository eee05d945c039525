/*
 * Builds the layer list and the basemap list from parser events, and saves and restores the user's
 * choices for the listed layers. Start events create temporary objects, text events fill them
 * through rule tables, and end events move them into the lists. Each entry of the layer list is a
 * KZJMultiLayer; a Layer that stands alone gets a wrapper entry of its own. Localised texts gather
 * in localeStrings_ until the element that owns them ends. Provider ids are looked up as their
 * text arrives, so the provider definitions must be read before the layers.
 */
#include "engine/foundation/settings/KZJLayersSettings.hpp"

#include <algorithm>

#include "engine/foundation/localization/KZJLocaleHandler.hpp"
#include "engine/foundation/localization/KZJLocalization.hpp"
#include "engine/foundation/settings/ConfigText.hpp"
#include "engine/foundation/settings/DataProviderSettings.hpp"
#include "engine/foundation/settings/ElementRules.hpp"
#include "engine/foundation/settings/KZJLegendsSettings.hpp"
#include "engine/foundation/settings/KZJOverlaysSettings.hpp"
#include "engine/foundation/settings/KZJSettings.hpp"
#include "engine/foundation/util/KZJConstants.hpp"
#include "platform/foundation/Log.hpp"
#include "platform/xml/XmlParser.hpp"

namespace engine {

namespace {

constexpr const char* kUserDefaultsKey = "RasterLayers";

std::string localeOf(const platform::xml::XmlAttributes& attributes) {
    return std::string(attributes.value(gAttributeLocale).value_or(""));
}

/// A percentage: anything outside 0...100 would give a negative or wrapped opacity.
std::uint32_t percentValue(std::string_view text) {
    // The clamp works on the signed number, before the cast: "-5" gives 0 and "250" gives 100,
    // whereas casting first would turn -5 into a huge value.
    return static_cast<std::uint32_t>(std::clamp(config_text::intValue(text), 0, 100));
}

using LayerRule = config_text::ElementRule<KZJLayer>;
using OverlayRule = config_text::ElementRule<KZJOverlay>;

/// What a multi-layer (or a stand-alone layer's entry) takes from its own elements.
constexpr LayerRule kEntryRules[] = {
    {"ShowLegend", LayerRule::set<&KZJLayer::setIsShowLegend, config_text::isTrueFlag>},
    {"UnitDependent", LayerRule::set<&KZJLayer::setIsUnitDependent, config_text::isTrueFlag>},
    {"LogoName", LayerRule::set<&KZJLayer::setLogoName, config_text::plainText>},
    {"InQuickPick", LayerRule::set<&KZJLayer::setInQuickPick, config_text::isTrueFlag>},
};

/// What a layer takes from the elements inside its Layer element.
constexpr LayerRule kLayerRules[] = {
    {"FerroxUserType", LayerRule::set<&KZJLayer::setFerroxUserType, config_text::plainText>},
    {"Polling", LayerRule::set<&KZJLayer::setPolling, config_text::doubleValue>},
    {"ShowLegend", LayerRule::set<&KZJLayer::setIsShowLegend, config_text::isTrueFlag>},
    {"ShowLoop", LayerRule::set<&KZJLayer::setIsShowLoop, config_text::isTrueFlag>},
    {"Transparency", LayerRule::set<&KZJLayer::setTransparency, percentValue>},
    {"UnitDependent", LayerRule::set<&KZJLayer::setIsUnitDependent, config_text::isTrueFlag>},
    {"LogoName", LayerRule::set<&KZJLayer::setLogoName, config_text::plainText>},
    {"InQuickPick", LayerRule::set<&KZJLayer::setInQuickPick, config_text::isTrueFlag>},
    {"SweepArmLength", LayerRule::set<&KZJLayer::setArmLength, config_text::floatValue>},
    {"SweepArmSpeed", LayerRule::set<&KZJLayer::setArmSpeed, config_text::doubleValue>},
};

/// What an additional overlay of a layer takes from its elements.
constexpr OverlayRule kAdditionalOverlayRules[] = {
    {"OverlayID", OverlayRule::set<&KZJOverlay::setOverlayID, config_text::intValue>},
    {"Polling", OverlayRule::set<&KZJOverlay::setPolling, config_text::doubleValue>},
    {"Decluttering", OverlayRule::set<&KZJOverlay::setHasDecluttering, config_text::isTruthValue>},
};

}  // namespace

// Abandons whatever was being read but keeps the finished lists. The counter behind the additional
// overlays' names is not reset either, so those names go on counting.
void KZJLayersSettings::resetReadingState() {
    closeLocaleCollection();
    currentNodeName_.clear();
    currentLayerDefinitionId_.clear();
    inRasterLayersTag_ = inLayerTag_ = inMultiLayer_ = inAdditionalOverlays_ = inBasemapLayers_ = false;
    isDefaultLayer_ = false;
    tempLayer_.reset();
    tempMultiLayer_.reset();
    tempAddOverlay_.reset();
    tempAddOverlayParameterName_.reset();
}

// Joins the cache names of the sublayers that are not basemaps: "a" and "b" give "a-b". The dash
// depends on the position in the list, so a basemap followed by "a" gives "-a". Saving and loading
// both rely on this form, and changing it would cut users off from their stored choices.
std::string KZJLayersSettings::userDefaultsKeyForLayer(const KZJMultiLayer& layer) {
    std::string key;
    const auto& layers = layer.layers();
    for (std::size_t i = 0; i < layers.size(); ++i) {
        if (!layers[i] || layers[i]->isBasemap()) continue;
        if (i > 0) key += "-";
        key += layers[i]->cacheName();
    }
    return key;
}

// Exact match against the known combinations; applyEntryText ignores an id that is not among them.
bool KZJLayersSettings::validateMultiLayerDefinitionId(std::string_view id) {
    for (std::string_view known : {gMLRadarAndSatellite, gMLRadarOverSatellite, gMLRoadWeatherAndTrafficFlow,
                                   gMLTrafficFlowAndRadar, gMLTrafficFlowAndRoadWeather, gMLRadarAndTrafficFlow})
        if (id == known) return true;
    return false;
}

// ---------------------------------------------------------------------------------------
// Stored choices

void KZJLayersSettings::saveToDefaults(platform::UserDefaults& defaults) {
    // Starts from an empty object, so choices for layers that are no longer listed are not carried
    // over.
    auto stored = nlohmann::json::object();
    const int active = settings_.activeLayer();
    for (std::size_t i = 0; i < layersArray_.size(); ++i) {
        const auto& entry = layersArray_[i];
        for (const auto& sublayer : entry->layers()) {
            const auto name = sublayer->cacheName();
            // A sublayer without a cache name has no key to be stored under.
            if (name.empty()) continue;
            // Entries may share a sublayer; the active entry's choices win, else the first.
            if (static_cast<int>(i) == active || !stored.contains(name)) stored[name] = sublayer->settingsToSave();
        }
        // Written after the sublayers and without a check. An entry whose one sublayer is called
        // "a" also has the key "a", so there the entry's settings take the sublayer's place.
        stored[userDefaultsKeyForLayer(*entry)] = entry->settingsToSave();
    }
    defaults.setObject(kUserDefaultsKey, std::move(stored));
}

void KZJLayersSettings::loadFromDefaults(platform::UserDefaults& defaults) {
    const auto stored = defaults.dictionaryForKey(kUserDefaultsKey);
    // With nothing stored, the layers keep the values from the configuration documents.
    if (!stored.is_object()) return;
    // A key that is not found leaves the layer as it is, which is the normal case for a newly
    // added layer.
    auto load = [&](KZJLayer& layer, const std::string& key) {
        auto it = stored.find(key);
        if (it != stored.end()) layer.loadSettingsFrom(*it);
    };
    // Mirrors the keys and the order of saveToDefaults. It only visits entries that exist, so the
    // layers must have been read before this is called.
    for (const auto& entry : layersArray_) {
        for (const auto& sublayer : entry->layers()) {
            const auto name = sublayer->cacheName();
            if (!name.empty()) load(*sublayer, name);
        }
        load(*entry, userDefaultsKeyForLayer(*entry));
    }
}

// ---------------------------------------------------------------------------------------
// Parser events

void KZJLayersSettings::openLocaleCollection() {
    // Keeps each allocation paired with one clearing even when the previous element never reached
    // its end tag.
    closeLocaleCollection();
    localeStrings_.allocLocaleStrings();
    localeCollectionOpen_ = true;
}

void KZJLayersSettings::closeLocaleCollection() {
    // The flag makes repeated calls harmless, as when a reset follows a finished layer.
    if (localeCollectionOpen_) localeStrings_.clearLocaleStrings();
    localeCollectionOpen_ = false;
}

// Three cases: a basemap layer is marked and gets no entry, a layer inside a MultiLayer joins the
// entry already open, and a layer that stands alone gets a new wrapper entry.
void KZJLayersSettings::startLayer() {
    tempLayer_ = std::make_shared<KZJLayer>();
    if (inBasemapLayers_) {
        tempLayer_->setIsBasemap(true);
    } else if (!inMultiLayer_) {
        tempMultiLayer_ = std::make_shared<KZJMultiLayer>();
    }
    inLayerTag_ = true;
}

void KZJLayersSettings::didStartElement(platform::xml::XmlParser&, std::string_view name,
                                        const platform::xml::XmlAttributes& attributes) {
    if (name == "RasterLayers") {
        // Emptied at the opening tag, so a later document replaces the list instead of adding to
        // it.
        layersArray_.clear();
        inRasterLayersTag_ = true;
    } else if (name == "BasemapLayers") {
        basemapLayers_.clear();
        inBasemapLayers_ = true;
    }
    if (!isProcessingXML()) return;
    currentNodeName_ = name;

    // Must come before the setLocale calls below, which need an open collection. A Layer inside a
    // MultiLayer shares its parent's collection; opening another would lose the parent's names.
    if (name == "MultiLayer" || (name == "Layer" && !inMultiLayer_)) openLocaleCollection();
    if (name == "Layer") startLayer();

    if (name == "Name") {
        // Separate keys keep a sublayer's name from overwriting that of the MultiLayer around it.
        localeStrings_.setLocale(localeOf(attributes), inLayerTag_ ? "Name" : "MultiLayerName");
    } else if (name == "MultiLayer") {
        tempMultiLayer_ = std::make_shared<KZJMultiLayer>();
        inMultiLayer_ = true;
    } else if (name == "AdditionalOverlays" && tempLayer_) {
        tempLayer_->setAdditionalOverlays(std::make_shared<std::vector<std::shared_ptr<KZJOverlay>>>());
        inAdditionalOverlays_ = true;
    } else if (inAdditionalOverlays_ && name == "AddOverlay") {
        tempAddOverlay_ = std::make_shared<KZJOverlay>();
        tempAddOverlay_->setIsAdditional(true);
        tempAddOverlay_->setLogoName("");
        // The running number gives each additional overlay a distinct name, as none is read from
        // the document.
        tempAddOverlay_->setName("Some Additional Overlay " + std::to_string(++additionalOverlayCount_));
    } else if (inAdditionalOverlays_ && name == "Parameters") {
        if (tempAddOverlay_) tempAddOverlay_->parameters().clear();
    } else if (inAdditionalOverlays_ && name == "Parameter") {
        auto parameterName = attributes.value("name");
        tempAddOverlayParameterName_ =
            parameterName ? std::optional<std::string>(std::string(*parameterName)) : std::nullopt;
    } else if (inLayerTag_ && (name == "WarningTitle" || name == "WarningText")) {
        localeStrings_.setLocale(localeOf(attributes), std::string(name));
    } else if (inLayerTag_ && name == "SweepArmPosition") {
        // A position is all it takes to turn on the drawing of the arm. A missing coordinate reads
        // as 0.
        tempLayer_->setArmPosition({config_text::doubleValue(attributes.value("Lat").value_or("")),
                                    config_text::doubleValue(attributes.value("Long").value_or(""))});
        tempLayer_->setArmNeedDrawArm(true);
    } else if (inLayerTag_ && name == "SweepArmStyle") {
        const float opaqueness = config_text::floatValue(attributes.value("opaqueness").value_or(""));
        // Limits the value to 0...1: "2.5" gives 1, and a missing attribute gives 0.
        tempLayer_->setArmOpaqueness(std::clamp(opaqueness, 0.0f, 1.0f));
    }
}

void KZJLayersSettings::foundCharacters(platform::xml::XmlParser&, std::string_view text) {
    if (!isProcessingXML()) return;
    const std::string_view node = currentNodeName_;
    if (node.empty()) return;
    // True when exactly one flag is set: directly inside a MultiLayer, or inside a Layer that
    // stands alone. For a sublayer both are set, so its texts do not reach the entry.
    const bool entryLevel = inMultiLayer_ != inLayerTag_;

    if (node == "Name") {
        localeStrings_.addLocaleString(std::string(text), inMultiLayer_ && !inLayerTag_ ? "MultiLayerName" : "Name");
        return;
    }
    // The result is ignored on purpose: for a layer that stands alone, a text such as LogoName
    // belongs to the wrapper entry here and to the layer itself further down.
    if (entryLevel && tempMultiLayer_) applyEntryText(node, text);
    // The content is not examined; the element having text is enough. The mark lasts until
    // appendEntry uses it.
    if (node == "ShowAfterInstall" && (inMultiLayer_ || inLayerTag_)) isDefaultLayer_ = true;
    if (inLayerTag_ && tempLayer_) {
        // The overlay comes first because both tables know Polling. Without the early return, an
        // overlay's interval would also overwrite its layer's.
        if (inAdditionalOverlays_ && tempAddOverlay_ && applyAdditionalOverlayText(node, text)) return;
        applyLayerText(node, text);
    }
}

bool KZJLayersSettings::applyEntryText(std::string_view node, std::string_view text) {
    auto& entry = *tempMultiLayer_;
    if (config_text::applyElementRule<KZJLayer>(kEntryRules, node, entry, text)) return true;
    if (node == "LayerLegendId") {
        auto legends = settings_.legendsSettings();
        entry.setLegendConfig(legends ? legends->legendConfigForKey(std::string(text)) : nullptr);
    } else if (node == "LayerDefinitionId" && inMultiLayer_ && !inLayerTag_) {
        // A rejected id is logged and counts as handled. The entry stays without this id but is
        // still listed at its end tag.
        if (!validateMultiLayerDefinitionId(text)) {
            platform::log("invalid MultiLayer LayerDefinitionId: " + std::string(text));
            return true;
        }
        currentLayerDefinitionId_ = text;
        entry.setDefinitionID(std::string(text));
    } else {
        return false;
    }
    return true;
}

bool KZJLayersSettings::applyAdditionalOverlayText(std::string_view node, std::string_view text) {
    auto& overlay = *tempAddOverlay_;
    if (config_text::applyElementRule<KZJOverlay>(kAdditionalOverlayRules, node, overlay, text)) return true;
    if (node == "OverlayDefinitionId") {
        auto providers = settings_.dataProviderSettings();
        // An id without a registered provider leaves the overlay with a null configuration.
        overlay.setDataProviderConfig(providers ? providers->configurationById(std::string(text)) : nullptr);
    } else if (node == "Parameter" && tempAddOverlayParameterName_) {
        overlay.parameters()[*tempAddOverlayParameterName_] = std::string(text);
        tempAddOverlayParameterName_.reset();
    } else {
        return false;
    }
    return true;
}

void KZJLayersSettings::applyLayerText(std::string_view node, std::string_view text) {
    auto& layer = *tempLayer_;
    // Returns early for simple values; the elements below need a lookup or the locale collection.
    if (config_text::applyElementRule<KZJLayer>(kLayerRules, node, layer, text)) return;
    if (node == "LayerDefinitionId") {
        currentLayerDefinitionId_ = text;
        layer.setDefinitionID(std::string(text));
        auto providers = settings_.dataProviderSettings();
        layer.setDataProviderConfig(providers ? providers->configurationById(std::string(text)) : nullptr);
    } else if (node == "WarningTitle" || node == "WarningText") {
        // Only collected here, since several languages may follow; endLayer picks the one to use.
        localeStrings_.addLocaleString(std::string(text), std::string(node));
    }
}

void KZJLayersSettings::appendEntry(std::shared_ptr<KZJMultiLayer> entry) {
    layersArray_.push_back(std::move(entry));
    if (!isDefaultLayer_) return;
    isDefaultLayer_ = false;
    // The id is asked for by index, so the entry has to be in the list already: with three entries
    // the index is 2. If several entries are marked, the last one wins.
    settings_.setDefaultLayerID(settings_.layerDefinitionIDforIndex(static_cast<int>(layersArray_.size()) - 1));
}

void KZJLayersSettings::endLayer() {
    auto layer = std::move(tempLayer_);
    tempLayer_.reset();
    inLayerTag_ = false;
    inAdditionalOverlays_ = false;
    tempAddOverlay_.reset();

    // A layer without a usable name stays in the list under a visible placeholder.
    layer->setName(localeStrings_.getLocaleStringForKey("Name", false).value_or("???"));
    auto warningTitle = localeStrings_.getLocaleStringForKey("WarningTitle", true);
    // Falls back to the general localised title, while a missing message becomes an empty text.
    layer->setWarningTitle(warningTitle ? *warningTitle : KZJLocalization::localizedString("settings_warning_title"));
    layer->setWarningMessage(localeStrings_.getLocaleStringForKey("WarningText", true).value_or(""));
    // Sublayers share one collection, so these texts are removed lest the next sublayer inherit
    // them. MultiLayerName is left in place for endMultiLayer.
    if (inMultiLayer_) {
        for (const char* key : {"Name", "WarningTitle", "WarningText"})
            localeStrings_.removeLocaleStringsForKey(key, true);
    } else {
        closeLocaleCollection();
        // The wrapper has no Name element of its own and takes the layer's.
        if (tempMultiLayer_ && !inBasemapLayers_) tempMultiLayer_->setName(layer->name());
    }

    // Basemap layers go to their own list and leave before the code that fills entries.
    if (inBasemapLayers_) {
        basemapLayers_.push_back(std::move(layer));
        return;
    }
    if (!tempMultiLayer_) return;
    // Copied before the layer is moved away below. In a MultiLayer each sublayer does this in
    // turn, so the entry ends up with the last one's warning.
    tempMultiLayer_->setWarningTitle(layer->warningTitle());
    tempMultiLayer_->setWarningMessage(layer->warningMessage());
    tempMultiLayer_->layers().push_back(std::move(layer));
    // A wrapper is complete with its single layer, whereas a MultiLayer waits for its own end tag.
    if (!inMultiLayer_) {
        auto wrapper = std::move(tempMultiLayer_);
        tempMultiLayer_.reset();
        appendEntry(std::move(wrapper));
    }
}

void KZJLayersSettings::endMultiLayer() {
    auto entry = std::move(tempMultiLayer_);
    tempMultiLayer_.reset();
    inMultiLayer_ = false;
    // The name has to be read before the collection is closed, which clears it.
    entry->setName(localeStrings_.getLocaleStringForKey("MultiLayerName", false).value_or("???"));
    closeLocaleCollection();
    appendEntry(std::move(entry));
}

void KZJLayersSettings::didEndElement(platform::xml::XmlParser&, std::string_view name) {
    if (!isProcessingXML()) return;
    // With no current node, foundCharacters ignores the white space between elements.
    currentNodeName_.clear();
    // The temporary object is tested as well as the name, so an end tag without a matching start
    // is not dereferenced.
    if (name == "MultiLayer" && inMultiLayer_ && tempMultiLayer_) {
        endMultiLayer();
    } else if (name == "Layer" && inLayerTag_ && tempLayer_) {
        endLayer();
    } else if (name == "RasterLayers") {
        inRasterLayersTag_ = false;
    } else if (name == "BasemapLayers") {
        inBasemapLayers_ = false;
    } else if (name == "AdditionalOverlays") {
        inAdditionalOverlays_ = false;
    } else if (name == "AddOverlay" && tempAddOverlay_) {
        auto overlay = std::move(tempAddOverlay_);
        tempAddOverlay_.reset();
        // The layer and the overlay settings share one object. This call copies the pointer, so it
        // must precede the move below.
        if (tempLayer_ && tempLayer_->additionalOverlays()) tempLayer_->additionalOverlays()->push_back(overlay);
        if (auto overlays = settings_.overlaysSettings())
            overlays->addOverlay(std::move(overlay), KZJOverlaysSettings::kAdditionalGroup);
    } else if (name == "Parameter") {
        tempAddOverlayParameterName_.reset();
    }
}

}  // namespace engine
