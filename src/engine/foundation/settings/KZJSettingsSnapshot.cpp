/*
 * Copies the live settings into a separate object, so that worker threads can read it while the
 * main thread goes on changing the originals. The capture walks the layers, basemaps and overlays
 * and clones each non-null one, then copies the service accounts, world bound, configuration
 * values, units and active layer by value. The two clone functions work down through sublayers,
 * additional overlays and categories, because copying an object that holds shared pointers copies
 * the pointers and not what they point to.
 */
#include "engine/foundation/settings/KZJSettingsSnapshot.hpp"

#include "engine/foundation/layers/KZJMultiLayer.hpp"
#include "engine/foundation/layers/KZJOverlay.hpp"
#include "engine/foundation/layers/KZJOverlayExcludeOptions.hpp"
#include "engine/foundation/settings/InrixSettings.hpp"
#include "engine/foundation/settings/KZJSettings.hpp"
#include "engine/foundation/settings/TilvexSettings.hpp"

namespace engine {

namespace {

std::shared_ptr<DataProviderConfiguration> cloneConfig(const std::shared_ptr<DataProviderConfiguration>& config) {
    return config ? std::make_shared<DataProviderConfiguration>(*config) : nullptr;
}

}  // namespace

// The dynamic type is tested first, since copying a multi-layer as a plain `KZJLayer` would slice
// off its sublayers. Sublayers go through this same function, so nested multi-layers are copied to
// any depth.
std::shared_ptr<KZJLayer> cloneLayer(const KZJLayer& layer) {
    std::shared_ptr<KZJLayer> copy;
    if (const auto* multi = dynamic_cast<const KZJMultiLayer*>(&layer)) {
        auto multiCopy = std::make_shared<KZJMultiLayer>(*multi);
        // The loop variable is a reference, so each slot of the copied list is overwritten with
        // its clone. A null slot stays null and the others keep their positions.
        for (auto& sublayer : multiCopy->layers())
            if (sublayer) sublayer = cloneLayer(*sublayer);
        copy = multiCopy;
    } else {
        copy = std::make_shared<KZJLayer>(layer);
    }
    copy->setDataProviderConfig(cloneConfig(layer.dataProviderConfig()));
    if (const auto& additional = layer.additionalOverlays()) {
        auto overlays = std::make_shared<std::vector<std::shared_ptr<KZJOverlay>>>();
        // Null overlays are left out of the new list, unlike null sublayers, whose slots remain.
        for (const auto& overlay : *additional)
            if (overlay) overlays->push_back(cloneOverlay(*overlay));
        copy->setAdditionalOverlays(std::move(overlays));
    }
    return copy;
}

std::shared_ptr<KZJOverlay> cloneOverlay(const KZJOverlay& overlay) {
    auto copy = std::make_shared<KZJOverlay>(overlay);
    copy->setDataProviderConfig(cloneConfig(overlay.dataProviderConfig()));
    if (const auto& categories = overlay.categories()) {
        auto list = std::make_shared<std::vector<std::shared_ptr<KZJOverlayCategory>>>();
        for (const auto& category : *categories) {
            if (!category) continue;
            // A category holds its provider configuration and colour map through pointers, so both
            // are copied again; a shared map would let a main-thread change reach a worker.
            auto categoryCopy = std::make_shared<KZJOverlayCategory>(*category);
            categoryCopy->setDataProviderConfig(cloneConfig(category->dataProviderConfig()));
            if (const auto& colors = category->colorParameters())
                categoryCopy->setColorParameters(std::make_shared<std::map<std::string, std::string>>(*colors));
            list->push_back(std::move(categoryCopy));
        }
        copy->setCategories(std::move(list));
    }
    if (const auto& options = overlay.excludeOptions())
        copy->setExcludeOptions(std::make_shared<KZJOverlayExcludeOptions>(*options));
    return copy;
}

std::shared_ptr<const KZJOverlay> KZJSettingsSnapshot::overlayAtType(std::int32_t type) const {
    // Entries are dereferenced without a test because `capture` adds only clones of non-null
    // overlays. If two share an id, the earlier one is returned.
    for (const auto& overlay : overlayArray)
        if (overlay->overlayID() == type) return overlay;
    return nullptr;
}

std::shared_ptr<const KZJSettingsSnapshot> KZJSettingsSnapshot::capture(const KZJSettings& settings) {
    auto snapshot = std::make_shared<KZJSettingsSnapshot>();
    // The static cast is valid because the source is a `KZJMultiLayer`, for which `cloneLayer`
    // takes its multi-layer branch.
    for (const auto& layer : settings.layersArray())
        if (layer) snapshot->layersArray.push_back(std::static_pointer_cast<const KZJMultiLayer>(cloneLayer(*layer)));
    for (const auto& layer : settings.basemapLayers())
        if (layer) snapshot->basemapLayers.push_back(cloneLayer(*layer));
    for (const auto& overlay : settings.overlayArray())
        if (overlay) snapshot->overlayArray.push_back(cloneOverlay(*overlay));
    if (auto options = settings.globalStormCellOptions())
        snapshot->globalStormCellOptions = std::make_shared<const KZJOverlayExcludeOptions>(*options);
    // Without this section the flag stays false and the account keeps its defaults, version 2.0
    // among them.
    if (auto tilvex = settings.tilvexSettings()) {
        snapshot->hasTileService = true;
        snapshot->tileService = {tilvex->version(),  tilvex->domain(), tilvex->releaseVersion(),     tilvex->culture(),
                                 tilvex->memberID(), tilvex->mapID(),  tilvex->concurrentTileLoads()};
    }
    if (auto inrix = settings.inrixSettings())
        snapshot->trafficService = {inrix->domain(), inrix->mobileToken(), inrix->vendorID()};
    const auto& bound = settings.worldBound();
    snapshot->worldBound = {bound.left, bound.right, bound.top, bound.bottom};
    snapshot->config = settings.configValues();
    snapshot->activeLayer = settings.activeLayer();
    snapshot->temperatureUnit = settings.preferences().temperatureUnit;
    snapshot->windUnit = settings.preferences().windUnit;
    snapshot->pressureUnit = settings.preferences().pressureUnit;
    snapshot->distanceMKmUnit = settings.preferences().distanceMKmUnit;
    snapshot->distanceFMUnit = settings.preferences().distanceFMUnit;
    return snapshot;
}

}  // namespace engine
