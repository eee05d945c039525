/*
 * Makes an overlay only for a layer that has something to load. The constructor is private, so
 * these checks come first; a null sublayer is passed over, and one provider among them is enough.
 */
#include "engine/mapview/KZJTilesOverlay.hpp"

#include <algorithm>

#include "engine/foundation/layers/KZJMultiLayer.hpp"

namespace engine {

std::shared_ptr<KZJTilesOverlay> KZJTilesOverlay::create(std::shared_ptr<KZJMultiLayer> multiLayer) {
    if (!multiLayer) return nullptr;
    const auto& layers = multiLayer->layers();
    const bool provided = std::any_of(layers.begin(), layers.end(),
                                      [](const auto& layer) { return layer && layer->dataProviderConfig(); });
    if (!provided) return nullptr;
    return std::shared_ptr<KZJTilesOverlay>(new KZJTilesOverlay(std::move(multiLayer)));
}

}  // namespace engine
