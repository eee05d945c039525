/*
 * Passes the host's queries and transparency changes straight to one layer and keeps no copies, so
 * an answer changes as soon as the layer does. The layer's raw name is its id. Only the position
 * comes from the settings, searched for again on each call.
 */
#include "engine/sdk/KZJLayerAdapter.hpp"

#include <algorithm>

#include "engine/foundation/layers/KZJMultiLayer.hpp"
#include "engine/foundation/settings/KZJSettings.hpp"
#include "engine/foundation/settings/MapLegendConfig.hpp"
#include "platform/foundation/Bundle.hpp"

namespace engine {

KZJLayerAdapter::KZJLayerAdapter(std::shared_ptr<KZJMultiLayer> layer, const KZJSettings& settings)
    : layer_(std::move(layer)), settings_(settings) {}

int KZJLayerAdapter::index() const {
    const auto& layers = settings_.layersArray();
    // The search compares pointers, not names: a different layer object with the same name does
    // not match, and the answer is then kNotFound.
    auto it = std::find(layers.begin(), layers.end(), layer_);
    return it == layers.end() ? kNotFound : static_cast<int>(it - layers.begin());
}

std::shared_ptr<MapLegendConfig> KZJLayerAdapter::mapLegendConfig() const {
    return layer_->legendConfig();
}

std::optional<std::string> KZJLayerAdapter::getName() const {
    return platform::localized(layer_->name());
}

std::optional<std::string> KZJLayerAdapter::getID() const {
    return layer_->name();
}

std::uint32_t KZJLayerAdapter::getTransparency() const {
    return layer_->transparency();
}

void KZJLayerAdapter::setTransparency(std::uint32_t value) {
    layer_->setTransparency(value);
}

bool KZJLayerAdapter::isActive() const {
    return layer_->isObjectActive();
}

bool KZJLayerAdapter::hasFuture() const {
    return layer_->hasFuture();
}

bool KZJLayerAdapter::hasPast() const {
    return layer_->hasPast();
}

}  // namespace engine
