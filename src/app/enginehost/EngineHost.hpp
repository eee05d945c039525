#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/sdk/KZJSDK.hpp"
#include "engine/sdk/KZJSDKDelegate.hpp"
#include "platform/foundation/Error.hpp"

namespace app {

/// Hosts the two weather-map engines (the weather screen's radar page and the traffic
/// screen) and keeps the lists they deliver. It is their delegate: lists replace the held
/// ones, the weather engine's errors are kept for the radar page (with `kWeatherMapError`),
/// the traffic engine's dropped; the map's user-location updates go to the traffic screen as
/// an app notification. Notifications name `sender` (the settings store) as their object.
/// Main thread only.
class EngineHost : public engine::KZJSDKDelegate,
                   public engine::KZJSDKLayersListDelegate,
                   public engine::KZJSDKLayerTimeDelegate,
                   public engine::KZJSDKOverlaysListDelegate,
                   public engine::KZJSDKCategoriesListDelegate,
                   public std::enable_shared_from_this<EngineHost> {
public:
    /// The map id of the app's tile-service account.
    static constexpr const char* kEngineMapID = "0001";

    explicit EngineHost(const void* sender) : sender_(sender) {}

    /// The engine context the engines are made over from now on (null: the process's).
    void setEngineContext(std::shared_ptr<engine::KZJEngineContext> context) { engineContext_ = std::move(context); }

    /// Creates both engines (traffic first) unless both exist, then asks the weather engine
    /// for its layers and the traffic engine for its layers, overlays and categories.
    void setupKZJ();
    /// Drops both engines and their lists; their load threads end and are joined once the
    /// last holder lets go. At quit, before static destruction.
    void releaseEngines();
    const std::shared_ptr<engine::KZJSDK>& kzjSDKweather() const { return kzjSDKweather_; }
    const std::shared_ptr<engine::KZJSDK>& kzjSDKtraffic() const { return kzjSDKtraffic_; }
    /// The last lists either engine delivered.
    const engine::KZJLayerAdapterList& layersArray() const { return layersArray_; }
    /// The weather engine's last error (main thread; a layer list with weather layers,
    /// which may arrive on another thread, outweighs it).
    const std::optional<platform::Error>& weatherMapError() const { return weatherMapError_; }
    const engine::KZJOverlayAdapterList& overlaysArray() const { return overlaysArray_; }
    const engine::KZJCategoryAdapterList& categoriesArray() const { return categoriesArray_; }

    void mapSDKError(engine::KZJSDK& sdk, const platform::Error& error) override;
    void mapSDKLayersList(engine::KZJSDK& sdk, const std::shared_ptr<engine::KZJLayerAdapterList>& list) override;
    void mapSDKLayerTime(engine::KZJSDK& sdk, const std::string& time) override;
    void mapSDKOverlaysList(engine::KZJSDK& sdk, const std::shared_ptr<engine::KZJOverlayAdapterList>& list) override;
    void mapSDKCategoriesList(engine::KZJSDK& sdk,
                              const std::shared_ptr<engine::KZJCategoryAdapterList>& list) override;
    void mapViewDidUpdateUserLocation(platform::ui::View& mapView, double latitude, double longitude) override;

private:
    const void* sender_;
    std::shared_ptr<engine::KZJEngineContext> engineContext_;
    std::shared_ptr<engine::KZJSDK> kzjSDKweather_, kzjSDKtraffic_;
    engine::KZJLayerAdapterList layersArray_;
    engine::KZJOverlayAdapterList overlaysArray_;
    engine::KZJCategoryAdapterList categoriesArray_;
    std::optional<platform::Error> weatherMapError_;
};

}  // namespace app
