/*
 * Builds the grouped list of overlays from parser events and carries the user's choices for them
 * to and from the user defaults. A start tag opens a temporary overlay, category or options
 * object, text fills it according to the element being read, and the end tag hands it to its
 * owner. Names and group titles are gathered by language and resolved when their element ends.
 * Provider and legend references are looked up while reading, through the settings' other
 * sections. The temporary objects live only within an Overlays element, while the groups, titles
 * and global options outlast it.
 */
#include "engine/foundation/settings/KZJOverlaysSettings.hpp"

#include <algorithm>

#include "engine/foundation/localization/KZJLocaleHandler.hpp"
#include "engine/foundation/settings/ConfigText.hpp"
#include "engine/foundation/settings/DataProviderSettings.hpp"
#include "engine/foundation/settings/ElementRules.hpp"
#include "engine/foundation/settings/KZJLegendsSettings.hpp"
#include "engine/foundation/settings/KZJSettings.hpp"
#include "engine/foundation/util/KZJConstants.hpp"
#include "platform/foundation/Date.hpp"
#include "platform/foundation/Log.hpp"
#include "platform/xml/XmlParser.hpp"

namespace engine {

namespace {

constexpr const char* kOverlaysUserDefaultsKey = "Overlays";
constexpr const char* kTitleKey = "OverlaysTitle";
constexpr const char* kOverlayNameKey = "OverlayName";
constexpr const char* kCategoryNameKey = "CategoryName";

// Copies the value out, so it may be kept after the start event, and tells a missing attribute (no
// value) from an empty one.
std::optional<std::string> attribute(const platform::xml::XmlAttributes& attributes, std::string_view name) {
    auto value = attributes.value(name);
    return value ? std::optional<std::string>(std::string(*value)) : std::nullopt;
}

// Adapts a yes/no text to the integer state that the rule table's setter takes.
std::int32_t turnedOnState(std::string_view text) {
    return config_text::isTrueFlag(text) ? KZJOverlay::kStateOn : KZJOverlay::kStateOff;
}

using OverlayRule = config_text::ElementRule<KZJOverlay>;
using CategoryRule = config_text::ElementRule<KZJOverlayCategory>;

/// What an overlay takes from its elements, inside a category too.
constexpr OverlayRule kOverlayRules[] = {
    {"OverlayID", OverlayRule::set<&KZJOverlay::setOverlayID, config_text::intValue>},
    {"Polling", OverlayRule::set<&KZJOverlay::setPolling, config_text::doubleValue>},
    {"PollingFromFileName", OverlayRule::set<&KZJOverlay::setPollingFromFileName, config_text::plainText>},
    {"Decluttering", OverlayRule::set<&KZJOverlay::setHasDecluttering, config_text::isTruthValue>},
    {"Multiselection", OverlayRule::set<&KZJOverlay::setSupportsMultiselection, config_text::isTruthValue>},
    {"TurnOnByDefault", OverlayRule::set<&KZJOverlay::setIsTurnedON, turnedOnState>},
    {"InQuickPick", OverlayRule::set<&KZJOverlay::setInQuickPick, config_text::isTrueFlag>},
    {"ShowInMapSettings", OverlayRule::set<&KZJOverlay::setShowInMapSettings, config_text::isTruthValue>},
    {"AmountOfParticles", OverlayRule::set<&KZJOverlay::setAmountOfParticles, config_text::intValue>},
};

/// What an overlay takes from its elements only outside its categories.
constexpr OverlayRule kOverlayOwnRules[] = {
    {"LogoName", OverlayRule::set<&KZJOverlay::setLogoName, config_text::plainText>},
    {"ShowLegend", OverlayRule::set<&KZJOverlay::setIsShowLegend, config_text::isTrueSchemaBoolean>},
};

/// What a category takes from its elements.
constexpr CategoryRule kCategoryRules[] = {
    {"LogoName", CategoryRule::set<&KZJOverlayCategory::setLogoName, config_text::plainText>},
    {"InQuickPick", CategoryRule::set<&KZJOverlayCategory::setInQuickPick, config_text::isTrueFlag>},
    {"ShowLegend", CategoryRule::set<&KZJOverlayCategory::setIsShowLegend, config_text::isTrueSchemaBoolean>},
    {"SourceURL", CategoryRule::set<&KZJOverlayCategory::setSourceURL, config_text::plainText>},
};

}  // namespace

// Drops what is half read and keeps the finished groups, titles and global options. It runs at the
// end of an Overlays element and also when the settings end or abandon a document, so a document
// broken off inside an overlay leaves nothing for the next one to continue.
void KZJOverlaysSettings::resetReadingState() {
    // The locale strings are cleared only when an Overlays element has allocated them; the flag
    // keeps the two calls paired.
    if (localeCollectionOpen_) localeStrings_.clearLocaleStrings();
    localeCollectionOpen_ = false;
    inOverlaysTag_ = false;
    inGlobalStormCellsOptions_ = false;
    currentNodeName_.clear();
    windSpeedAttribute_.reset();
    parameterNameAttribute_.reset();
    tempOverlayExcludeOptions_.reset();
    tempOverlayCategory_.reset();
    tempOverlay_.reset();
}

// Counts the overlays of all groups anew at each call. Once 500 are kept, didStartElement builds
// no further overlay and addOverlay drops what it is given.
bool KZJOverlaysSettings::isFull() {
    std::size_t count = 0;
    for (const auto& g : activeOverlays_) count += g.overlays.size();
    if (count < kMaxOverlays) return false;
    // Every overlay gets a manager, a menu row and its downloads: a configuration of a
    // million would take gigabytes before the first screen.
    if (!overlayCapLogged_)
        platform::log("The configuration lists more than " + std::to_string(kMaxOverlays) +
                      " overlays: the rest are left out");
    overlayCapLogged_ = true;
    return true;
}

void KZJOverlaysSettings::addOverlay(std::shared_ptr<KZJOverlay> overlay, const std::string& group) {
    if (isFull()) return;
    auto it = std::find_if(activeOverlays_.begin(), activeOverlays_.end(),
                           [&](const OverlayGroup& g) { return g.title == group; });
    // The insert may move the vector's storage, so the iterator is taken from its result and not
    // from the earlier search.
    if (it == activeOverlays_.end()) it = activeOverlays_.insert(activeOverlays_.end(), OverlayGroup{group, {}});
    it->overlays.push_back(std::move(overlay));
}

std::vector<std::shared_ptr<KZJOverlay>> KZJOverlaysSettings::overlaysArray() const {
    std::vector<std::shared_ptr<KZJOverlay>> all;
    // Group order comes before reading order: if A, B and again A receive one overlay each, the
    // list holds both of A's and then B's. Indexes into this list depend on that.
    for (const auto& group : activeOverlays_) all.insert(all.end(), group.overlays.begin(), group.overlays.end());
    return all;
}

void KZJOverlaysSettings::saveToDefaults(platform::UserDefaults& defaults) {
    // The dictionary is built from nothing, so entries of overlays no longer configured vanish at
    // the next save. Two overlays with an equal key share one entry, and the later one's settings
    // stay.
    auto stored = nlohmann::json::object();
    for (const auto& overlay : overlaysArray()) stored[overlay->overlayKey()] = overlay->settingsToSave();
    defaults.setObject(kOverlaysUserDefaultsKey, std::move(stored));
}

void KZJOverlaysSettings::loadFromDefaults(platform::UserDefaults& defaults) {
    const auto stored = defaults.dictionaryForKey(kOverlaysUserDefaultsKey);
    if (!stored.is_object()) return;
    for (const auto& overlay : overlaysArray()) {
        // Choices are matched by overlay key and not by position, so they survive a reordered
        // configuration. An overlay without a stored object keeps its configured values.
        auto entry = stored.find(overlay->overlayKey());
        if (entry != stored.end() && entry->is_object()) overlay->loadSettingsFrom(*entry);
    }
}

// ---------------------------------------------------------------------------------------
// Parser events

void KZJOverlaysSettings::didStartElement(platform::xml::XmlParser&, std::string_view name,
                                          const platform::xml::XmlAttributes& attributes) {
    if (name == "Overlays") {
        inOverlaysTag_ = true;
        // The settings raise this flag at the start of each document. The first Overlays element
        // clears the earlier groups and lowers it, so a second Overlays element in the same
        // document adds to the first.
        if (settings_.shouldClearOverlays()) {
            overlaysGroupsTitles_.clear();
            activeOverlays_.clear();
            settings_.setShouldClearOverlays(false);
        }
        // An allocation still open is released before a new one is made.
        if (localeCollectionOpen_) localeStrings_.clearLocaleStrings();
        localeStrings_.allocLocaleStrings();
        localeCollectionOpen_ = true;
    }
    if (!inOverlaysTag_) return;
    // Text events carry no element name, so the name is kept here for foundCharacters.
    currentNodeName_ = name;

    if (name == "Overlay") {
        // Made here rather than at the first text, so an overlay whose first child starts
        // right after the tag still collects its categories and parameters. Past the cap it
        // is not made at all: a quarter million overlays built only to be dropped would
        // still pass through hundreds of megabytes.
        tempOverlay_ = isFull() ? nullptr : std::make_shared<KZJOverlay>();
        // A category left over from an unfinished overlay must not catch the new overlay's
        // elements.
        tempOverlayCategory_.reset();
    } else if (name == "Title") {
        // Sets the language for the text that follows; a missing attribute counts as an empty
        // language name.
        localeStrings_.setLocale(attribute(attributes, gAttributeLocale).value_or(""), kTitleKey);
    } else if (name == "Categories") {
        if (tempOverlay_)
            tempOverlay_->setCategories(std::make_shared<std::vector<std::shared_ptr<KZJOverlayCategory>>>());
    } else if (name == "Category") {
        // For an overlay past the cap there is no category either, and the texts inside it find no
        // object to fill.
        if (tempOverlay_) tempOverlayCategory_ = std::make_shared<KZJOverlayCategory>();
    } else if (name == "ExcludeOptions") {
        // Made even when the overlay was left out: applyExcludeOptionText then fills this object,
        // which is dropped at the end tag.
        tempOverlayExcludeOptions_ = std::make_shared<KZJOverlayExcludeOptions>();
    } else if (name == "GlobalStormCellsOptions") {
        globalStormCellOptions_ = std::make_shared<KZJOverlayExcludeOptions>();
        inGlobalStormCellsOptions_ = true;
    } else if (name == "Name") {
        localeStrings_.setLocale(attribute(attributes, gAttributeLocale).value_or(""),
                                 tempOverlayCategory_ ? kCategoryNameKey : kOverlayNameKey);
    } else if (name == "Parameters") {
        if (tempOverlay_) tempOverlay_->parameters().clear();
    } else if (name == "Parameter") {
        parameterNameAttribute_ = attribute(attributes, "name");
    } else if (name == "WindArrowColor") {
        windSpeedAttribute_ = attribute(attributes, "speed");
    }
}

// Text outside a named element, such as the white space between two tags, is ignored, because
// didEndElement clears the node name.
void KZJOverlaysSettings::foundCharacters(platform::xml::XmlParser&, std::string_view text) {
    if (!inOverlaysTag_) return;
    const std::string_view node = currentNodeName_;
    if (node.empty()) return;
    if (node == "Title" && !tempOverlayCategory_) {
        localeStrings_.addLocaleString(std::string(text), kTitleKey);
        return;
    }
    if (tempOverlay_) {
        // Inside a category both methods see the text. The overlay's goes first and takes the
        // shared elements and the category's name; the second adds what belongs to the category
        // itself.
        applyOverlayText(node, text);
        if (tempOverlayCategory_) applyCategoryText(node, text);
    }
    applyExcludeOptionText(node, text);
}

// Tries the shared rules, then the overlay's own rules when no category is open, and then the
// elements that need a lookup or a second value. Needs tempOverlay_ to be set, which
// foundCharacters checks.
void KZJOverlaysSettings::applyOverlayText(std::string_view node, std::string_view text) {
    auto& overlay = *tempOverlay_;
    const bool noCategory = !tempOverlayCategory_;
    if (config_text::applyElementRule<KZJOverlay>(kOverlayRules, node, overlay, text)) return;
    // Inside a category these elements belong to the category.
    if (noCategory && config_text::applyElementRule<KZJOverlay>(kOverlayOwnRules, node, overlay, text)) return;
    if (node == "OverlayDefinitionId" && noCategory) {
        overlay.setDefinitionID(std::string(text));
        // The lookup happens now and is not repeated, so the provider section has to exist by this
        // point; without it the overlay gets a null configuration.
        auto providers = settings_.dataProviderSettings();
        overlay.setDataProviderConfig(providers ? providers->configurationById(std::string(text)) : nullptr);
    } else if (node == "Name") {
        localeStrings_.addLocaleString(std::string(text), noCategory ? kOverlayNameKey : kCategoryNameKey);
    } else if (node == "LayerLegendId" && noCategory) {
        auto legends = settings_.legendsSettings();
        overlay.setLegendConfig(legends ? legends->legendConfigForKey(std::string(text)) : nullptr);
    } else if (node == "Parameter" && parameterNameAttribute_) {
        // The name comes from the start tag and is used up here, so it cannot label a later text.
        overlay.parameters()[*parameterNameAttribute_] = std::string(text);
        parameterNameAttribute_.reset();
    }
}

// Needs both an open overlay and an open category. For TurnOnByDefault the first category with a
// true flag wins, since the overlay's selection is set only while it is -1. The index is the
// number of categories already finished: with two in the list, the one being read selects 2, the
// place endCategory will give it.
void KZJOverlaysSettings::applyCategoryText(std::string_view node, std::string_view text) {
    auto& category = *tempOverlayCategory_;
    auto& overlay = *tempOverlay_;
    if (config_text::applyElementRule<KZJOverlayCategory>(kCategoryRules, node, category, text)) return;
    if (node == "OverlayDefinitionId") {
        auto providers = settings_.dataProviderSettings();
        category.setDataProviderConfig(providers ? providers->configurationById(std::string(text)) : nullptr);
    } else if (node == "TurnOnByDefault") {
        // The category gets this index when it ends.
        if (config_text::isTrueFlag(text) && overlay.selectedCategory() == -1)
            overlay.setSelectedCategory(overlay.categories() ? static_cast<std::int32_t>(overlay.categories()->size())
                                                             : 0);
    } else if (node == "LayerLegendId") {
        auto legends = settings_.legendsSettings();
        category.setLegendConfig(legends ? legends->legendConfigForKey(std::string(text)) : nullptr);
    } else if (node == "WindArrowColor") {
        // The color map is made at the first color, so a category without colors keeps a null map.
        if (!category.colorParameters())
            category.setColorParameters(std::make_shared<std::map<std::string, std::string>>());
        // The speed attribute is the key; a repeated speed replaces the earlier color.
        if (windSpeedAttribute_) (*category.colorParameters())[*windSpeedAttribute_] = std::string(text);
    }
}

void KZJOverlaysSettings::applyExcludeOptionText(std::string_view node, std::string_view text) {
    // Options of a single overlay go before the global ones, so an ExcludeOptions element inside
    // the global element would take the text for itself.
    auto target = tempOverlayExcludeOptions_;
    if (!target && inGlobalStormCellsOptions_) target = globalStormCellOptions_;
    if (!target) return;
    if (node == "SinceDay")
        target->setBeginDate(KZJOverlayExcludeOptions::dayInYearOf(std::string(text), platform::now()));
    else if (node == "UpToDay")
        target->setEndDate(KZJOverlayExcludeOptions::dayInYearOf(std::string(text), platform::now()));
    else if (node == "LessOrEqual")
        target->setHeight(config_text::floatValue(text));
}

void KZJOverlaysSettings::endOverlay() {
    auto overlay = std::move(tempOverlay_);
    tempOverlay_.reset();
    tempOverlayCategory_.reset();
    overlay->setName(localeStrings_.getLocaleStringForKey(kOverlayNameKey, false).value_or("???"));
    // Without this the next overlay would inherit the name versions of this one.
    localeStrings_.removeLocaleStringsForKey(kOverlayNameKey, true);
    // The title is read at the overlay's end and stays for the overlays after it. An overlay that
    // ends before any Title has been read goes to the default group.
    const auto group = localeStrings_.getLocaleStringForKey(kTitleKey, true);
    addOverlay(std::move(overlay), group && !group->empty() ? *group : std::string(kDefaultGroup));
}

// Names the category and appends it to the overlay. Its position in the list must equal the index
// that applyCategoryText may have selected, so categories are appended in reading order.
void KZJOverlaysSettings::endCategory() {
    auto category = std::move(tempOverlayCategory_);
    tempOverlayCategory_.reset();
    category->setName(localeStrings_.getLocaleStringForKey(kCategoryNameKey, false).value_or("???"));
    localeStrings_.removeLocaleStringsForKey(kCategoryNameKey, true);
    if (!tempOverlay_) return;
    // A Category may stand without an enclosing Categories element, and then the list is made
    // here.
    if (!tempOverlay_->categories())
        tempOverlay_->setCategories(std::make_shared<std::vector<std::shared_ptr<KZJOverlayCategory>>>());
    tempOverlay_->categories()->push_back(std::move(category));
}

void KZJOverlaysSettings::didEndElement(platform::xml::XmlParser&, std::string_view name) {
    if (!inOverlaysTag_) return;
    currentNodeName_.clear();
    if (name == "Overlays") {
        if (auto title = localeStrings_.getLocaleStringForKey(kTitleKey, true)) {
            // A repeated title moves to the end and is not listed twice: A, B followed by A again
            // gives B, A.
            std::erase(overlaysGroupsTitles_, *title);
            overlaysGroupsTitles_.push_back(*title);
        }
        // Also lowers inOverlaysTag_, so that isProcessingXML turns false and the settings offer
        // the next elements to other readers again.
        resetReadingState();
    } else if (name == "Overlay" && tempOverlay_) {
        endOverlay();
    } else if (name == "Category" && tempOverlayCategory_) {
        endCategory();
    } else if (name == "ExcludeOptions" && tempOverlayExcludeOptions_) {
        if (tempOverlay_) tempOverlay_->setExcludeOptions(tempOverlayExcludeOptions_);
        tempOverlayExcludeOptions_.reset();
    } else if (name == "GlobalStormCellsOptions") {
        // Only the flag falls; the options object stays available through globalStormCellOptions.
        inGlobalStormCellsOptions_ = false;
    } else if (name == "Parameter") {
        parameterNameAttribute_.reset();
    }
}

}  // namespace engine
