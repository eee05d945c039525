#pragma once

#include <memory>
#include <vector>

#include "engine/foundation/layers/KZJMultiLayer.hpp"
#include "engine/foundation/layers/KZJOverlay.hpp"

namespace engine {

/// What the settings ask of the map-layers section: its lists, in configuration order.
class LayerListSource {
public:
    virtual ~LayerListSource() = default;
    virtual const std::vector<std::shared_ptr<KZJMultiLayer>>& layersArray() const = 0;
    virtual const std::vector<std::shared_ptr<KZJLayer>>& basemapLayers() const = 0;
};

/// What the settings ask of the overlays section: every configured overlay, in an order
/// that stays the same while the configuration does (adapters address overlays by index).
class OverlayListSource {
public:
    virtual ~OverlayListSource() = default;
    virtual std::vector<std::shared_ptr<KZJOverlay>> overlaysArray() const = 0;
};

}  // namespace engine
