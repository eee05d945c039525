#pragma once

#include <memory>

#include "platform/map/Overlay.hpp"

namespace engine {

class KZJMultiLayer;

/// The raster layer chosen by the user, as one overlay covering the whole world.
class KZJTilesOverlay : public platform::map::Overlay {
public:
    /// None for a missing layer, a layer without sublayers, or one none of whose sublayers
    /// has a data-provider configuration.
    static std::shared_ptr<KZJTilesOverlay> create(std::shared_ptr<KZJMultiLayer> multiLayer);

    platform::map::LocationCoordinate2D coordinate() const override { return {0, 0}; }
    platform::map::MapRect boundingMapRect() const override { return platform::map::kMapRectWorld; }
    const std::shared_ptr<KZJMultiLayer>& multiLayer() const { return multiLayer_; }
    /// Main thread. The overlay view the map makes afterwards draws this layer; one made
    /// before keeps the layer it was made with.
    void setMultiLayer(std::shared_ptr<KZJMultiLayer> multiLayer) { multiLayer_ = std::move(multiLayer); }

private:
    explicit KZJTilesOverlay(std::shared_ptr<KZJMultiLayer> multiLayer) : multiLayer_(std::move(multiLayer)) {}
    std::shared_ptr<KZJMultiLayer> multiLayer_;
};

}  // namespace engine
