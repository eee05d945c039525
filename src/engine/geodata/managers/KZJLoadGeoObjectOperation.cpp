#include "engine/geodata/managers/KZJLoadGeoObjectOperation.hpp"

#include "engine/datasources/KZJDataProviderProtocol.hpp"
#include "engine/geodata/managers/KZJGeoObjectManager.hpp"
#include "engine/services/KZJOverlay.hpp"
#include "platform/ui/SystemIntents.hpp"

namespace engine {

KZJLoadGeoObjectOperation::KZJLoadGeoObjectOperation(std::shared_ptr<KZJGeoObjectManager> manager, int zoom,
                                                     ProviderForType providerForType)
    : manager_(std::move(manager)), zoom_(zoom), providerForType_(std::move(providerForType)) {
    manager_->setIsBusy(true);
}

KZJLoadGeoObjectOperation::~KZJLoadGeoObjectOperation() {
    manager_->setIsBusy(false);
}

void KZJLoadGeoObjectOperation::main() {
    const auto& overlay = manager_->overlay();
    for (int pass = 0; pass < kMaxPasses; ++pass) {
        const auto parameters = overlay->parametersSnapshot();
        load();
        // The refresh that a new centre or radius asked for found this load busy and was
        // dropped: without another pass the overlay would show the old place's features.
        if (isCancelled() || !overlay->isActive() || overlay->parametersSnapshot() == parameters) return;
    }
}

void KZJLoadGeoObjectOperation::load() {
    const platform::ui::NetworkActivityScope activity;
    const auto& overlay = manager_->overlay();
    const auto config = overlay->dataProviderConfig();
    std::optional<std::string> url;
    // A provider that is not ready has no data at the moment: nothing to load.
    auto provider = config && providerForType_ ? providerForType_(config->dataProviderType()) : nullptr;
    if (provider && provider->isReady()) url = provider->urlForOverlay(*overlay, zoom_);
    manager_->setSyncUrl(std::move(url));
    manager_->refreshData();
}

}  // namespace engine
