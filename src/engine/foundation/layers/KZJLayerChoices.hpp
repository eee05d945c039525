#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class DataProviderConfiguration;
class KZJMultiLayer;
class KZJOverlay;

/// What choosing a layer or an overlay reads and changes of the engine whose lists hold it:
/// the layer list and its active entry, the overlays and the data-provider configurations.
/// The engine's settings implement it; the layer model, below them, is handed it
/// (`KZJLayer::enableByIndex`, `enable`, `isEnabled`, `KZJOverlay::enableForTilvexID`,
/// `getTilvexIDForDefinitionID`) and never includes them, as the saved-locations store is made
/// over their `KZJLocationChoices`. What a choice announces is posted
/// from `notificationSender`, so only that engine follows it.
class KZJLayerChoices {
public:
    virtual ~KZJLayerChoices() = default;

    virtual const std::vector<std::shared_ptr<KZJMultiLayer>>& layersArray() const = 0;
    /// The index of the active entry of `layersArray`, -1 for none.
    virtual int activeLayer() const = 0;
    virtual void setActiveLayer(int index) = 0;
    virtual std::vector<std::shared_ptr<KZJOverlay>> overlayArray() const = 0;
    /// Switches the first overlay of the geo data type on or off.
    virtual void switchOverlayAtType(std::int32_t type) = 0;
    /// The configuration the data-provider section keeps under `definitionID`; null for none.
    virtual std::shared_ptr<DataProviderConfiguration> providerConfigurationById(
        const std::string& definitionID) const = 0;
    /// The engine's settings, as the sender of what a choice posts.
    virtual const void* notificationSender() const = 0;
};

}  // namespace engine
