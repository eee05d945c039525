/*
 * Makes a stack of sublayers answer as one layer. Capabilities and user choices go through
 * `workingLayers`, which leaves basemaps out, whereas polling, id matching and cache naming look
 * at the whole stack. Transparency and the future switch are kept both in the entry's own base
 * fields and in the working sublayers, so their setters write both.
 */
#include "engine/foundation/layers/KZJMultiLayer.hpp"

#include <nlohmann/json.hpp>

#include "engine/foundation/layers/KZJOverlay.hpp"

namespace engine {

namespace {
// Larger than any configured polling interval: the multi-layer's own polling wins when no
// sublayer polls faster.
constexpr double kPollingCeiling = 978307200.0;
}  // namespace

std::vector<std::shared_ptr<KZJLayer>> KZJMultiLayer::workingLayers() const {
    std::vector<std::shared_ptr<KZJLayer>> working;
    for (const auto& layer : layers_)
        if (layer && !layer->isBasemap()) working.push_back(layer);
    return working;
}

// The member pointer still dispatches virtually. With no working sublayer to object, an entry that
// is not a basemap answers true.
bool KZJMultiLayer::everyWorkingLayer(bool (KZJLayer::*answer)() const) const {
    if (isBasemap()) return false;
    for (const auto& layer : workingLayers())
        if (!((*layer).*answer)()) return false;
    return true;
}

bool KZJMultiLayer::isBasemap() const {
    // Only a lone basemap makes the entry one; a radar layer with a basemap under it is not. The
    // entry's own basemap flag is not consulted.
    return layers_.size() == 1 && layers_.front() && layers_.front()->isBasemap();
}

std::string KZJMultiLayer::definitionID() const {
    auto own = KZJLayer::definitionID();
    if (!own.empty()) return own;
    std::string joined;
    // Joined without a separator: sublayers "a" and "b" give "ab".
    for (const auto& layer : workingLayers()) joined += layer->definitionID();
    return joined;
}

bool KZJMultiLayer::hasFuture() const {
    return everyWorkingLayer(&KZJLayer::hasFuture);
}
bool KZJMultiLayer::hasPast() const {
    return everyWorkingLayer(&KZJLayer::hasPast);
}
bool KZJMultiLayer::isShowLoop() const {
    return everyWorkingLayer(&KZJLayer::isShowLoop);
}

std::uint32_t KZJMultiLayer::transparency() {
    auto own = KZJLayer::transparency();
    if (own != 0) return own;
    // Each pass overwrites the last, so sublayers at 20 and 40 give 40. Storing it makes later
    // calls return 40 at once, even if a sublayer is changed directly; a result of 0 is looked up
    // again next time.
    for (const auto& layer : workingLayers()) own = layer->transparency();
    KZJLayer::setTransparency(own);
    return own;
}

void KZJMultiLayer::setTransparency(std::uint32_t value) {
    KZJLayer::setTransparency(value);
    for (const auto& layer : workingLayers()) layer->setTransparency(value);
}

void KZJMultiLayer::setIsFutureActivated(bool value) {
    // Switching on needs a future id in every working sublayer, so the stack never mixes times
    // through this call; switching off is not held back.
    if (value && !hasFuture()) return;
    for (const auto& layer : workingLayers()) layer->setIsFutureActivated(value);
    if (!isBasemap()) KZJLayer::setIsFutureActivated(value);
}

double KZJMultiLayer::pollingTime() const {
    double smallest = kPollingCeiling;
    // Basemaps count here, and so does 0: intervals of 300 and 120 give 120, but 300 and 0 give 0.
    for (const auto& layer : layers_)
        if (layer && layer->polling() < smallest) smallest = layer->polling();
    return smallest < kPollingCeiling ? smallest : polling();
}

bool KZJMultiLayer::containsType(const std::string& type) const {
    for (const auto& layer : layers_)
        if (layer && layer->containsType(type)) return true;
    return false;
}

bool KZJMultiLayer::containsValidTilvexID() const {
    // One sublayer without an id, basemap included, fails the whole stack; null sublayers are
    // ignored.
    for (const auto& layer : layers_)
        if (layer && !layer->containsValidTilvexID()) return false;
    return true;
}

std::string KZJMultiLayer::cacheName() const {
    std::string joined;
    for (std::size_t i = 0; i < layers_.size(); ++i) {
        // The separator is added even around an empty name, so "a", a sublayer that caches nothing
        // and "b" give "a--b", distinct from "a-b".
        if (i > 0) joined += "-";
        if (layers_[i]) joined += layers_[i]->cacheName();
    }
    return joined;
}

std::shared_ptr<KZJOverlay> KZJMultiLayer::additionalOverlayAtType(std::int32_t type) const {
    for (const auto& layer : layers_)
        if (auto overlay = layer ? layer->additionalOverlayAtType(type) : nullptr) return overlay;
    return nullptr;
}

nlohmann::json KZJMultiLayer::settingsToSave() {
    return KZJLayer::settingsToSave();
}

void KZJMultiLayer::loadSettingsFrom(const nlohmann::json& settings) {
    if (!settings.is_object()) return;
    // A multi-layer ignores a stored 0: it stands for "take the sublayers' own values".
    nlohmann::json adjusted = settings;
    auto transparency = adjusted.find("Transparency");
    // Other unusable values are dropped with the 0, including 0.5, which the base class would cut
    // to 0. With the key gone, the base class leaves the present transparency alone.
    if (transparency != adjusted.end() &&
        !(transparency->is_number() && transparency->get<double>() >= 1 && transparency->get<double>() <= 100))
        adjusted.erase(transparency);
    KZJLayer::loadSettingsFrom(adjusted);
}

std::string KZJMultiLayer::description() {
    std::string out = descriptionBody("KZJLayer") + "\nKZJMultiLayer {";
    // Numbering starts at 1 and follows the position in the stack, so a null sublayer leaves a
    // gap.
    for (std::size_t i = 0; i < layers_.size(); ++i)
        if (layers_[i]) out += "\n[" + std::to_string(i + 1) + "] " + layers_[i]->description();
    return out + "\n}";
}

}  // namespace engine
