#pragma once

#include "engine/sdk/KZJMapObjectWrapper.hpp"

namespace engine {

class KZJMultiLayer;
class KZJSettings;

/// One configured raster layer as the host app sees it.
class KZJLayerAdapter : public KZJMapObjectWrapper {
public:
    /// `settings` holds the layer list the index refers to and outlives the adapter.
    KZJLayerAdapter(std::shared_ptr<KZJMultiLayer> layer, const KZJSettings& settings);

    const std::shared_ptr<KZJMultiLayer>& layer() const { return layer_; }

    /// The layer's position in the settings' layer list, `kNotFound` once it is gone.
    int index() const override;
    std::shared_ptr<MapLegendConfig> mapLegendConfig() const override;
    /// The localized text of the layer's name key (the key itself without a translation).
    std::optional<std::string> getName() const override;
    std::optional<std::string> getID() const override;
    /// Read and written directly; writing here notifies nobody (the facade's
    /// `setTransparencyForActiveLayer` also tells the map).
    std::uint32_t getTransparency() const override;
    void setTransparency(std::uint32_t value) override;
    bool isActive() const override;
    bool hasFuture() const override;
    bool hasPast() const override;

private:
    std::shared_ptr<KZJMultiLayer> layer_;
    const KZJSettings& settings_;
};

}  // namespace engine
