/*
 * Answers what a raster layer can do, keeps the user's choices for it, and finds and switches
 * layers in an engine's list. `layerId` is the base: for a tile-service layer it reads the
 * provider configuration through the past/future switch, so matching, the cache folder and the
 * look-ups by provider id change with that switch. The static look-ups share one walk over the
 * list and return errors instead of logging them. `enable` goes from the layer's id to an index,
 * stores the index in the engine, then posts the change.
 */
#include "engine/foundation/layers/KZJLayer.hpp"

#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "engine/foundation/layers/KZJLayerChoices.hpp"
#include "engine/foundation/layers/KZJMultiLayer.hpp"
#include "engine/foundation/layers/KZJOverlay.hpp"
#include "engine/foundation/util/ConfigFileNames.hpp"
#include "engine/foundation/util/KZJConstants.hpp"
#include "platform/foundation/Log.hpp"
#include "platform/foundation/NotificationCenter.hpp"

namespace engine {

namespace {

const char* yesNo(bool v) {
    return v ? "YES" : "NO";
}

// First sublayer of every entry with fewer than two sublayers, with the entry's index.
template <class Visit>
void forEachSingleEntry(const KZJLayer::LayerList& layers, Visit visit) {
    for (std::size_t i = 0; i < layers.size(); ++i) {
        const auto& entry = layers[i];
        // The empty test guards `front()` below; null entries are passed over as well.
        if (!entry || entry->layers().size() >= 2 || entry->layers().empty()) continue;
        // True from `visit` ends the walk, so the first of several matches wins. The index counts
        // skipped entries too: with a two-sublayer entry at 0, the single entry after it is
        // reported as 1, its real place in the list.
        if (visit(static_cast<int>(i), entry->layers().front())) return;
    }
}

// The active entry's change, announced from the engine's settings.
void announceActiveLayer(const KZJLayerChoices& engine, int index) {
    auto& center = platform::NotificationCenter::defaultCenter();
    // Both callers store the new index before this, so an observer that reads `activeLayer` back
    // while handling either post finds the new entry.
    platform::postNotification(center, gTileWasChanged, engine.notificationSender(), false);
    platform::postNotification(center, gRasterLayerChanged, engine.notificationSender(), std::to_string(index));
}

}  // namespace

std::optional<std::string> KZJLayer::layerId() const {
    if (!dataProviderConfig_) return std::nullopt;
    switch (dataProviderConfig_->dataProviderType()) {
        case DataProviderConfiguration::kTrafficService:
            return dataProviderConfig_->parameter(gInrixLayerIdKey);
        case DataProviderConfiguration::kTileService:
            // There is no fallback from one id to the other: with the future switched on and only
            // a past id configured, the layer has no id.
            return dataProviderConfig_->parameter(isFutureActivated_ ? gLayerFutureIdKey : gLayerPastIdKey);
        default:
            return std::nullopt;
    }
}

bool KZJLayer::hasFuture() const {
    // Asks for the parameter itself rather than `layerId`, so the answer stays the same whichever
    // of past and future is switched on.
    return dataProviderConfig_ && dataProviderConfig_->dataProviderType() == DataProviderConfiguration::kTileService &&
           dataProviderConfig_->parameter(gLayerFutureIdKey).has_value();
}

bool KZJLayer::hasPast() const {
    return dataProviderConfig_ && dataProviderConfig_->dataProviderType() == DataProviderConfiguration::kTileService &&
           dataProviderConfig_->parameter(gLayerPastIdKey).has_value();
}

bool KZJLayer::containsType(const std::string& type) const {
    auto id = layerId();
    // Compares with the id in force now: a tile layer with past id "a" and future id "b" matches
    // "b" only while the future is activated. A layer without an id matches nothing.
    return id && *id == type;
}

bool KZJLayer::containsValidTilvexID() const {
    auto id = layerId();
    return id && !id->empty();
}

platform::Result<std::string> KZJLayer::cacheFolder() const {
    auto id = layerId();
    if (!id || id->empty()) return std::string();
    // The id becomes a folder name in the tile cache, so it must pass as a plain file name first.
    // Having no id is a success with an empty name; only an unsuitable id is an error.
    if (!isSafeConfigFileName(*id))
        return platform::Error{kLayerLookupErrorDomain, kLayerUnsafeId,
                               "WARNING! layer id is not a plain file name; its tiles are not cached"};
    return *id;
}

std::string KZJLayer::cacheName() const {
    return cacheFolder().valueOr(std::string());
}

std::shared_ptr<KZJOverlay> KZJLayer::additionalOverlayAtType(std::int32_t type) const {
    if (!additionalOverlays_) return nullptr;
    // Null elements are tolerated, and the first overlay wins when several share the id.
    for (const auto& overlay : *additionalOverlays_)
        if (overlay && overlay->overlayID() == type) return overlay;
    return nullptr;
}

nlohmann::json KZJLayer::settingsToSave() {
    // `transparency()` is virtual and a multi-layer's version may store a value it takes from its
    // sublayers, which is why saving is not const.
    return {
        {"ShowWarningMessage", showWarningMessage_}, {"Transparency", transparency()}, {"InQuickPick", inQuickPick_}};
}

void KZJLayer::loadSettingsFrom(const nlohmann::json& settings) {
    if (!settings.is_object()) return;
    auto warning = settings.find("ShowWarningMessage");
    // The other two choices keep their current value when their key is absent; this one becomes
    // false when the key is missing or holds neither a boolean nor a number.
    showWarningMessage_ = warning != settings.end() && warning->is_boolean()  ? warning->get<bool>()
                          : warning != settings.end() && warning->is_number() ? warning->get<double>() != 0
                                                                              : false;
    auto transparency = settings.find("Transparency");
    if (transparency != settings.end() && transparency->is_number()) {
        const double value = transparency->get<double>();
        // The range is checked before the cast because converting a negative double to an unsigned
        // type is undefined. The fraction is cut, so 42.9 loads as 42, while 101 leaves the
        // current value. The virtual setter lets a multi-layer pass the value on to its sublayers.
        if (value >= 0 && value <= 100) setTransparency(static_cast<std::uint32_t>(value));
    }
    auto quickPick = settings.find("InQuickPick");
    if (quickPick != settings.end() && (quickPick->is_boolean() || quickPick->is_number()))
        inQuickPick_ = quickPick->is_boolean() ? quickPick->get<bool>() : quickPick->get<double>() != 0;
}

std::string KZJLayer::descriptionBody(const std::string& className) {
    char polling[64];
    // Rounded to whole units, so 0.4 prints as "0"; `snprintf` cuts a longer text to the buffer.
    std::snprintf(polling, sizeof polling, "%.0f", polling_);
    std::string out = className + " {\n";
    auto line = [&out](const char* field, const std::string& value) {
        out += "\t";
        out += field;
        out += " = " + value + "\n";
    };
    line("name", name_);
    // This and `isShowLoop()` go through virtual calls, so a multi-layer prints its aggregated
    // values here, while the other lines show its own fields.
    line("transparency", std::to_string(transparency()));
    line("showWarningMessage", yesNo(showWarningMessage_));
    line("inQuickPick", yesNo(inQuickPick_));
    line("isShowLegend", yesNo(isShowLegend_));
    line("isShowLoop", yesNo(isShowLoop()));
    line("warningMessage", warningMessage_);
    line("warningTitle", warningTitle_);
    line("logoName", logoName_);
    line("isUnitDependent", yesNo(isUnitDependent_));
    line("ferroxUserType", ferroxUserType_);
    line("polling", polling);
    line("isFutureActivated", yesNo(isFutureActivated_));
    out += "}";
    return out;
}

std::string KZJLayer::description() {
    return descriptionBody("KZJLayer");
}

namespace {

platform::Error noLayerWithTilvexID(const std::string& id) {
    return platform::Error{kLayerLookupErrorDomain, kLayerNotFound,
                           "ERROR: couldn't find layer with tilvexID (name)='" + id + "'"};
}

}  // namespace

platform::Result<std::string> KZJLayer::getTilvexIDForDefinitionID(const LayerList& layers, const std::string& id) {
    std::shared_ptr<KZJLayer> found;
    forEachSingleEntry(layers, [&](int, const std::shared_ptr<KZJLayer>& layer) {
        if (layer->definitionID() != id) return false;
        found = layer;
        return true;
    });
    if (!found)
        return platform::Error{kLayerLookupErrorDomain, kLayerNotFound,
                               "ERROR: couldn't find layer with definitionID (name)='" + id + "'"};
    // Only the first layer with the definition id is examined. If it has no provider id, the
    // separate error code says so, and a later layer with the same definition id is not tried.
    auto layerId = found->layerId();
    if (!layerId)
        return platform::Error{kLayerLookupErrorDomain, kLayerWithoutTilvexID,
                               "ERROR: couldn't find tilvexID for definitionID (name) '" + id + "'"};
    return *layerId;
}

platform::Result<std::shared_ptr<KZJLayer>> KZJLayer::getLayerForTilvexID(const LayerList& layers,
                                                                          const std::string& id) {
    std::shared_ptr<KZJLayer> found;
    forEachSingleEntry(layers, [&](int, const std::shared_ptr<KZJLayer>& layer) {
        if (!layer->containsType(id)) return false;
        found = layer;
        return true;
    });
    if (!found) return noLayerWithTilvexID(id);
    return found;
}

platform::Result<int> KZJLayer::getLayerIndexForTilvexID(const LayerList& layers, const std::string& id) {
    // List indexes start at 0, so -1 can safely mark that nothing matched.
    int index = -1;
    forEachSingleEntry(layers, [&](int i, const std::shared_ptr<KZJLayer>& layer) {
        if (!layer->containsType(id)) return false;
        index = i;
        return true;
    });
    if (index < 0) return noLayerWithTilvexID(id);
    return index;
}

void KZJLayer::enableByIndex(KZJLayerChoices& engine, int index) {
    // Returning for the active index also keeps observers from being told of a change that did not
    // happen.
    if (index < 1 || index == engine.activeLayer()) return;
    engine.setActiveLayer(index);
    announceActiveLayer(engine, index);
}

int KZJLayer::indexIn(const KZJLayerChoices& engine) const {
    // The match is by id, not by object, so another layer with the same id earlier in the list
    // gives its own index. A layer inside an entry of two or more sublayers is not found through
    // that entry, as the walk skips it.
    const auto index = getLayerIndexForTilvexID(engine.layersArray(), layerId().value_or(std::string()));
    if (!index) platform::log(index.error().description);
    return index.valueOr(-1);
}

void KZJLayer::enable(KZJLayerChoices& engine) const {
    const int index = indexIn(engine);
    // A miss takes part as -1: with entry 2 active, the engine's active index becomes -1 and "-1"
    // is announced.
    if (index == engine.activeLayer()) return;
    engine.setActiveLayer(index);
    announceActiveLayer(engine, index);
}

bool KZJLayer::isEnabled(const KZJLayerChoices& engine) const {
    return indexIn(engine) == engine.activeLayer();
}

}  // namespace engine
