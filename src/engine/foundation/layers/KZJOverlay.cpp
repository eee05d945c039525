/*
 * Keeps an overlay's on/off state and category selection, turns them into JSON and back, and finds
 * overlays by the tile-service id in their provider configuration. The selected category decides
 * which configuration is current, so selecting another one changes the id and possibly the
 * persistence key too. Single selection lives in one index with -1 for none, multiselection in a
 * separate set, and the multiselection flag decides which of them the selection methods use.
 * Changes that need new data are stored first and then announced through the notification center.
 */
#include "engine/foundation/layers/KZJOverlay.hpp"

#include <cstdio>

#include <nlohmann/json.hpp>

#include "engine/foundation/layers/KZJLayerChoices.hpp"
#include "engine/foundation/util/KZJConstants.hpp"
#include "platform/foundation/Log.hpp"
#include "platform/foundation/NotificationCenter.hpp"

namespace engine {

namespace {

// Overlays of this type keep their on/off state when a stored category selection is loaded.
constexpr std::int32_t kSelectionKeepsStateType = 25;

// "%f" writes six decimals, so 48.5 becomes "48.500000". snprintf cuts off a text that would
// outgrow the buffer instead of writing past it.
std::string overlayFixed6(double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%f", v);
    return text;
}

// Any number but 0 counts as true. Other kinds, such as null or the string "1", give nothing, and
// the caller then leaves its member as it was.
std::optional<bool> truthOf(const nlohmann::json& v) {
    if (v.is_boolean()) return v.get<bool>();
    if (v.is_number()) return v.get<double>() != 0;
    return std::nullopt;
}

}  // namespace

std::optional<std::string> KZJOverlay::tilvexID() const {
    auto config = dataProviderConfig();
    return config ? config->parameter(gTilvex30LayerIdKey) : std::nullopt;
}

std::shared_ptr<DataProviderConfiguration> KZJOverlay::dataProviderConfig() const {
    // isCategory() comes first because categories_ may be null. An index of -1 or past the end,
    // such as 3 with three categories, falls through to the overlay's own configuration. A
    // selected category without a configuration yields null, not the overlay's own.
    if (isCategory() && selectedCategory_ >= 0 && selectedCategory_ < static_cast<std::int32_t>(categories_->size()))
        return (*categories_)[static_cast<std::size_t>(selectedCategory_)]->dataProviderConfig();
    return dataProviderConfig_;
}

// A state not yet set counts as off, so 0 and 2 both become 1, and 1 becomes 2.
void KZJOverlay::switchOverlay() {
    isTurnedON_ = isTurnedON_ == kStateOn ? kStateOff : kStateOn;
}

// The data type comes from the current configuration, so the key can differ between categories.
// Without one, type 17 gives "Overlay17".
std::string KZJOverlay::overlayKey() const {
    std::string key = "Overlay" + std::to_string(overlayID_);
    if (auto config = dataProviderConfig())
        if (auto dataType = config->parameter(gDataTypeParamName)) key += *dataType;
    return key;
}

// The first category with this name decides, and its index is compared with the single selection;
// the multiselection set is not consulted.
bool KZJOverlay::isActiveCategory(const std::string& categoryName) const {
    if (!categories_) return false;
    for (std::size_t i = 0; i < categories_->size(); ++i)
        if ((*categories_)[i]->name() == categoryName) return static_cast<std::int32_t>(i) == selectedCategory_;
    return false;
}

bool KZJOverlay::categoryIsSelected(std::int32_t index) const {
    // The sign is checked before the cast, since -1 would otherwise turn into 4294967295.
    if (supportsMultiselection_) return index >= 0 && selectedCategories_.count(static_cast<std::uint32_t>(index)) > 0;
    return index == selectedCategory_;
}

// -1 removes the selection in both modes: it is stored as the index or empties the set. With
// multiselection, other negative values are ignored and selecting an index twice changes nothing.
void KZJOverlay::selectCategory(std::int32_t index) {
    if (!supportsMultiselection_) {
        selectedCategory_ = index;
    } else if (index == -1) {
        selectedCategories_.clear();
    } else if (index >= 0) {
        selectedCategories_.insert(static_cast<std::uint32_t>(index));
    }
}

void KZJOverlay::deselectCategory(std::int32_t index) {
    if (!supportsMultiselection_) {
        // With single selection the index is not compared: whatever was selected is dropped.
        selectedCategory_ = -1;
        return;
    }
    // erase returns how many entries it removed, so 0 means the index was not in the set and falls
    // through to the log line.
    if (index >= 0 && selectedCategories_.erase(static_cast<std::uint32_t>(index)) > 0) return;
    platform::log("Category " + std::to_string(index) + " in overlay " + name_ + " was not selected!");
}

bool KZJOverlay::isAnyCategorySelected() const {
    return supportsMultiselection_ ? !selectedCategories_.empty() : selectedCategory_ != -1;
}

// weak_from_this().lock() gives null for an overlay that no shared_ptr owns, such as a plain copy,
// where shared_from_this() would throw.
void KZJOverlay::postForceRefresh(const void* sender) {
    platform::postNotification(platform::NotificationCenter::defaultCenter(), gGeoObjectForceRefresh, sender,
                               weak_from_this().lock());
}

std::optional<std::string> KZJOverlay::parameter(const std::string& name) const {
    if (auto it = parameters_.find(name); it != parameters_.end()) return it->second;
    return std::nullopt;
}

void KZJOverlay::setLocation(double latitude, double longitude, const KZJSettings* refreshIn) {
    if (!hasLocation()) return;
    parameters_[std::string(gOverlayParamLatitude)] = overlayFixed6(latitude);
    parameters_[std::string(gOverlayParamLongitude)] = overlayFixed6(longitude);
    // Both parameters are stored before the refresh is posted, so whoever handles it reads the new
    // position.
    if (isActive() && refreshIn) postForceRefresh(refreshIn);
}

void KZJOverlay::setRadius(float radius, const KZJSettings* refreshIn) {
    if (!hasRadius()) return;
    parameters_[std::string(gOverlayParamRadius)] = overlayFixed6(radius);
    if (isActive() && refreshIn) postForceRefresh(refreshIn);
}

// The state is saved as a boolean, so "not yet set" is written as false and comes back as off. The
// category set is ordered, which makes its array ascending.
nlohmann::json KZJOverlay::settingsToSave() const {
    return {{"IsTurnedOn", isActive()},
            {"InQuickPick", inQuickPick_},
            {"SelectedCategory", selectedCategory_},
            {"QuickPickCategories", getQuickPickCategories()},
            {"SelectedCategories",
             nlohmann::json(std::vector<std::uint32_t>(selectedCategories_.begin(), selectedCategories_.end()))}};
}

void KZJOverlay::loadSettingsFrom(const nlohmann::json& settings) {
    // Anything but an object leaves the overlay untouched, including the quick-pick flags that a
    // missing key would clear further down.
    if (!settings.is_object()) return;
    if (auto it = settings.find("InQuickPick"); it != settings.end())
        if (auto v = truthOf(*it)) inQuickPick_ = *v;
    if (auto it = settings.find("IsTurnedOn"); it != settings.end())
        if (auto v = truthOf(*it)) isTurnedON_ = *v ? kStateOn : kStateOff;
    // This must follow "IsTurnedOn", because for an overlay with categories the selection
    // overrides the stored state: -1 turns it off, another index turns it on. Type 25 keeps the
    // state read above.
    if (auto it = settings.find("SelectedCategory"); it != settings.end() && it->is_number_integer()) {
        selectedCategory_ = it->get<std::int32_t>();
        if (isCategory() && overlayID_ != kSelectionKeepsStateType)
            isTurnedON_ = selectedCategory_ == -1 ? kStateOff : kStateOn;
    }
    if (auto it = settings.find("SelectedCategories"); it != settings.end() && it->is_array())
        for (const auto& index : *it)
            if (index.is_number_integer() && index.get<std::int64_t>() >= 0)
                selectedCategories_.insert(index.get<std::uint32_t>());
    // A missing key is passed on as null and clears the flag of each category, unlike the settings
    // above, whose absence keeps the current value.
    auto quickPick = settings.find("QuickPickCategories");
    loadQuickPickCategories(quickPick != settings.end() ? *quickPick : nlohmann::json());
}

nlohmann::json KZJOverlay::getQuickPickCategories() const {
    // Starts as an object so that an overlay without picked categories yields {} and not null.
    nlohmann::json picked = nlohmann::json::object();
    if (categories_)
        for (const auto& category : *categories_)
            if (category->inQuickPick()) picked[category->name()] = "1";
    return picked;
}

// The presence of the name alone sets the flag; the stored "1" is not read.
void KZJOverlay::loadQuickPickCategories(const nlohmann::json& categories) {
    if (!categories_) return;
    for (const auto& category : *categories_)
        category->setInQuickPick(categories.is_object() && categories.contains(category->name()));
}

// A category without an id never matches, not even an empty text, because an empty optional is
// unequal to every string. Among equal ids the first wins.
int KZJOverlay::indexOfCategoryWithTilvexID(const std::string& tilvexID) const {
    if (!categories_) return -1;
    for (std::size_t i = 0; i < categories_->size(); ++i)
        if ((*categories_)[i]->tilvexID() == tilvexID) return static_cast<int>(i);
    return -1;
}

// An id that no category carries is logged and answered with the overlay's own name, so callers
// get a name in either case.
std::string KZJOverlay::getNameForTilvexID(const std::string& tilvexID) const {
    if (!isCategory()) return name_;
    const int index = indexOfCategoryWithTilvexID(tilvexID);
    if (index >= 0) return (*categories_)[static_cast<std::size_t>(index)]->name();
    platform::log("ERROR in getNameForTilvexID: didn't find sub-category with tilvexID='" + tilvexID + "'");
    return name_;
}

// With categories the answer is whether the id belongs to the single selected index. Only a plain
// overlay or an unknown id falls back to the on/off state.
bool KZJOverlay::isEnabledForTilvexID(const std::string& tilvexID) const {
    if (!isCategory()) return isActive();
    const int index = indexOfCategoryWithTilvexID(tilvexID);
    if (index >= 0) return index == selectedCategory_;
    platform::log("ERROR in isEnabledForTilvexID: didn't find sub-category with tilvexID='" + tilvexID + "'");
    return isActive();
}

void KZJOverlay::enableForTilvexID(KZJLayerChoices& engine, const std::string& tilvexID) {
    if (!isCategory()) {
        if (!isActive()) switchOverlay();
        return;
    }
    const int index = indexOfCategoryWithTilvexID(tilvexID);
    if (index < 0) {
        platform::log("ERROR in enableForTilvexID: didn't find sub-category with tilvexID='" + tilvexID + "'");
        return;
    }
    if (index == selectedCategory_) return;
    // Set before anything is posted, so a receiver asking for the configuration gets that of the
    // new category.
    selectedCategory_ = index;
    if (isActive()) {
        postForceRefresh(engine.notificationSender());
    } else {
        engine.switchOverlayAtType(kCategoryContainerType);
        platform::postNotification(platform::NotificationCenter::defaultCenter(), gUpdateOverlay,
                                   engine.notificationSender(), weak_from_this().lock());
    }
}

// With categories only their ids count, whichever is selected; the overlay's own id is compared
// for a plain overlay alone.
bool KZJOverlay::matchesTilvexID(const std::string& tilvexID) const {
    if (isCategory()) return indexOfCategoryWithTilvexID(tilvexID) >= 0;
    return dataProviderConfig_ && dataProviderConfig_->parameter(gTilvex30LayerIdKey) == tilvexID;
}

platform::Result<std::shared_ptr<KZJOverlay>> KZJOverlay::getOverlayForTilvexID(const OverlayList& overlays,
                                                                                const std::string& tilvexID) {
    // The first match in list order is returned, and null entries are skipped.
    for (const auto& overlay : overlays) {
        if (!overlay) continue;
        if (overlay->matchesTilvexID(tilvexID)) return overlay;
    }
    return platform::Error{kOverlayLookupErrorDomain, kOverlayNotFound,
                           "ERROR: couldn't find overlay with tilvexID='" + tilvexID + "'"};
}

platform::Result<std::string> KZJOverlay::getTilvexIDForDefinitionID(const KZJLayerChoices& engine,
                                                                     const std::string& definitionID, bool logErrors) {
    // Logs the line before moving it into the error, as the text may be gone after the move.
    auto missed = [&](long code, std::string line) {
        if (logErrors) platform::log(line);
        return platform::Error{kOverlayLookupErrorDomain, code, std::move(line)};
    };
    auto config = engine.providerConfigurationById(definitionID);
    auto tilvexID = config ? config->parameter(gTilvex30LayerIdKey) : std::nullopt;
    if (!tilvexID)
        return missed(kOverlayWithoutTilvexID,
                      "ERROR: couldn't find tilvexID for definitionID (name) '" + definitionID + "'");
    // The overlay found is not used; the look-up only confirms that the list carries the id.
    if (getOverlayForTilvexID(engine.overlayArray(), *tilvexID)) return *tilvexID;
    return missed(kOverlayNotFound, "ERROR: couldn't find overlay with definitionID (name)='" + definitionID + "'");
}

}  // namespace engine
